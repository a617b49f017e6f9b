/*
 * Pins down the life cycle of objects and components: when callbacks run, when destruction takes
 * effect, how searches treat inactive or dying objects, and how the hierarchy changes. A recording
 * component appends each callback to a shared log, and the tests compare that log with an exact
 * list after each action, so a missing, extra or misplaced call fails. Hooks on the component let
 * a test act from inside a callback. The log is global and is cleared before each test.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "tests/support/EngineTest.h"

using namespace Platform;

namespace {

std::vector<std::string> g_calls;

// Records every callback as "<label>.<callback>".
class Recorder : public Component {
public:
    explicit Recorder(std::string label) : m_label(std::move(label)) {}
    std::string m_label;
    // Empty unless a test sets it. It runs after the callback is logged, so the entry is in the
    // log even when the hook throws.
    std::function<void(Recorder&)> onUpdate;
    std::function<void(Recorder&)> onAwake;
    // While this is false, fixed steps leave no trace in the log, and expected lists need not
    // depend on how many of them fit into a frame.
    bool recordFixed = false;

protected:
    void Awake() override {
        Log("Awake");
        if (onAwake)
            onAwake(*this);
    }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void FixedUpdate() override {
        if (recordFixed)
            Log("FixedUpdate");
    }
    void Update() override {
        Log("Update");
        if (onUpdate)
            onUpdate(*this);
    }
    void LateUpdate() override { Log("LateUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }

private:
    void Log(const char* what) { g_calls.push_back(m_label + "." + what); }
};

class Marker : public Component {};
class OtherMarker : public Component {};

class ObjectModelTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_calls.clear();
    }
    // Hands over the log and empties it, so each check sees only the calls made since the last
    // one. The clear is needed because a moved-from vector is valid but not promised to be empty.
    std::vector<std::string> Take() {
        auto out = std::move(g_calls);
        g_calls.clear();
        return out;
    }
};

using Calls = std::vector<std::string>;

}  // namespace

TEST_F(ObjectModelTest, CallbacksRunInEngineOrder) {
    auto object = GameObject::Create("Hero");
    auto recorder = object->AddComponent<Recorder>("a");
    recorder->recordFixed = true;
    EXPECT_EQ(Take(), (Calls{"a.Awake", "a.OnEnable"}));

    Step(0.02);  // exactly one fixed step
    EXPECT_EQ(Take(), (Calls{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));

    Step(0.01);  // no fixed step is due
    EXPECT_EQ(Take(), (Calls{"a.Update", "a.LateUpdate"}));

    recorder->SetEnabled(false);
    // This frame is long enough for a fixed step, yet the disabled component gets no callback: the
    // log holds only the two from switching it off and on.
    Step(0.02);
    recorder->SetEnabled(true);
    EXPECT_EQ(Take(), (Calls{"a.OnDisable", "a.OnEnable"}));  // Start and Awake only once

    Destroy(object);
    EXPECT_TRUE(recorder);  // still there until the end of the frame
    // Destroy itself calls nothing. OnDisable and OnDestroy come with the next frame, and only
    // then do the handles read null.
    EXPECT_TRUE(Take().empty());
    Step(0.01);
    // Already marked: no Update in its last frame.
    EXPECT_EQ(Take(), (Calls{"a.OnDisable", "a.OnDestroy"}));
    EXPECT_FALSE(recorder);
    EXPECT_FALSE(object);
    EXPECT_EQ(recorder.Get(), nullptr);
}

TEST_F(ObjectModelTest, ComponentAddedDuringUpdateStartsNextFrameBeforeItsUpdate) {
    auto object = GameObject::Create("Spawner");
    auto spawner = object->AddComponent<Recorder>("s");
    Ref<Recorder> child;
    // Captures child by reference, so the hook may run only while this test body does. The guard
    // limits it to one spawn, since it is called again in the second frame.
    spawner->onUpdate = [&](Recorder& self) {
        if (!child)
            child = self.GetGameObject().AddComponent<Recorder>("c");
    };
    Take();
    Step(0.01);
    // The new component wakes at once, inside the spawner's Update, but gets neither Update nor
    // LateUpdate in this frame because it has not started.
    EXPECT_EQ(Take(), (Calls{"s.Start", "s.Update", "c.Awake", "c.OnEnable", "s.LateUpdate"}));
    Step(0.01);
    EXPECT_EQ(Take(), (Calls{"c.Start", "s.Update", "c.Update", "s.LateUpdate", "c.LateUpdate"}));
}

TEST_F(ObjectModelTest, InactiveObjectsWaitForAwakeAndGetNoUpdates) {
    auto parent = GameObject::Create("Parent");
    parent->SetActive(false);
    auto child = GameObject::Create("Child", parent);
    child->AddComponent<Recorder>("c");
    // The child's own flag is untouched by the inactive parent; only the state worked out through
    // the hierarchy is false, and that one holds back Awake.
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());
    Step();
    EXPECT_TRUE(Take().empty());

    parent->SetActive(true);
    // Awake and OnEnable run inside SetActive, before any frame. Start waits for the next one.
    EXPECT_EQ(Take(), (Calls{"c.Awake", "c.OnEnable"}));
    Step(0.01);
    EXPECT_EQ(Take(), (Calls{"c.Start", "c.Update", "c.LateUpdate"}));

    parent->SetActive(false);
    EXPECT_EQ(Take(), (Calls{"c.OnDisable"}));

    // A disabled component still wakes with its object but is not enabled.
    auto late = GameObject::Create("Late");
    late->SetActive(false);
    auto r = late->AddComponent<Recorder>("l");
    r->SetEnabled(false);
    late->SetActive(true);
    EXPECT_EQ(Take(), (Calls{"l.Awake"}));
}

TEST_F(ObjectModelTest, ConstructionScopeCompletesObjectsBeforeAwake) {
    bool sawMarker = false;
    {
        // Holds back Awake and OnEnable until the block ends. Without it the recorder would wake
        // inside AddComponent, before its hook is set and before the Marker exists.
        ConstructionScope scope;
        auto object = GameObject::Create("Built");
        auto r = object->AddComponent<Recorder>("b");
        r->onAwake = [&](Recorder& self) { sawMarker = bool(self.GetComponent<Marker>()); };
        object->AddComponent<Marker>();
        EXPECT_TRUE(Take().empty());
    }
    EXPECT_TRUE(sawMarker);
    EXPECT_EQ(Take(), (Calls{"b.Awake", "b.OnEnable"}));
}

TEST_F(ObjectModelTest, DestroyIsDeferredAndTakesChildren) {
    auto other = GameObject::Create("Other");
    auto killer = other->AddComponent<Recorder>("k");
    auto root = GameObject::Create("Root");
    auto child = GameObject::Create("Child", root);
    auto grandchild = GameObject::Create("Grandchild", child);
    grandchild->AddComponent<Recorder>("g");
    // Gets the first frame's Start calls out of the way, so the list below holds only what the
    // destruction causes.
    Step();
    Take();

    // Destroyed from an earlier component's Update: the later one is skipped this frame.
    killer->onUpdate = [&](Recorder&) { Destroy(root); };
    Step(0.01);
    // The grandchild goes although only the root was destroyed, two levels above it. The killer
    // still gets its LateUpdate first, as removal waits for the end of the frame.
    EXPECT_EQ(Take(), (Calls{"k.Update", "k.LateUpdate", "g.OnDisable", "g.OnDestroy"}));
    EXPECT_FALSE(root);
    EXPECT_FALSE(child);
    EXPECT_FALSE(grandchild);
    EXPECT_TRUE(other);
    killer->onUpdate = nullptr;
    // Destroying the dead again is harmless.
    Destroy(root);
    Step();
}

TEST_F(ObjectModelTest, DestroyingAComponentKeepsItsObject) {
    auto object = GameObject::Create("Box");
    auto marker = object->AddComponent<Marker>();
    object->AddComponent<OtherMarker>();
    Destroy(marker);
    EXPECT_FALSE(object->GetComponent<Marker>());  // already skipped by lookups
    EXPECT_TRUE(marker);
    Step();
    EXPECT_FALSE(marker);
    EXPECT_TRUE(object);
    EXPECT_EQ(object->ComponentCount(), 1u);
}

TEST_F(ObjectModelTest, DelayedDestroyFollowsScaledTime) {
    auto object = GameObject::Create("Temp");
    // At half speed a delay of 1 second takes 2 seconds of Advance: 1.5 gives 0.75 scaled seconds,
    // and the further 0.5 brings it to 1.0, where the object is gone.
    Time::SetTimeScale(0.5f);
    Destroy(object, 1.0f);
    Advance(1.5, 0.25);
    EXPECT_TRUE(object);  // 0.75 scaled seconds
    Advance(0.5, 0.25);
    EXPECT_FALSE(object);
}

TEST_F(ObjectModelTest, FindsByNamePathTagAndType) {
    auto canvas = GameObject::Create("Canvas");
    auto panel = GameObject::Create("Panel", canvas);
    auto title = GameObject::Create("Title", panel);
    title->SetTag("Header");
    title->AddComponent<Marker>();
    auto hidden = GameObject::Create("Hidden");
    hidden->AddComponent<Marker>();
    hidden->SetTag("Header");
    hidden->SetActive(false);

    // A bare name matches at any depth. In a path each part must be a direct child of the one
    // before, so Canvas/Title fails with Panel left out, and a leading slash demands that the
    // first part is a root.
    EXPECT_EQ(GameObject::Find("Title"), title);
    EXPECT_EQ(GameObject::Find("Canvas/Panel/Title"), title);
    EXPECT_EQ(GameObject::Find("/Canvas/Panel"), panel);
    EXPECT_FALSE(GameObject::Find("/Panel"));  // not a root
    EXPECT_FALSE(GameObject::Find("Canvas/Title"));
    EXPECT_FALSE(GameObject::Find("Hidden"));  // inactive objects are not found
    EXPECT_FALSE(GameObject::Find(""));
    EXPECT_EQ(GameObject::FindWithTag("Header"), title);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Header").size(), 1u);
    EXPECT_EQ(FindObjectsOfType<Marker>().size(), 1u);
    // The flag takes in inactive objects, which adds the Marker on the hidden one.
    EXPECT_EQ(FindObjectsOfType<Marker>(true).size(), 2u);
    EXPECT_EQ(FindObjectOfType<Component>().As<Marker>(), title->GetComponent<Marker>());
    EXPECT_EQ(panel->GetComponentInChildren<Marker>(), title->GetComponent<Marker>());
    // The search upwards begins with the object itself, so Title finds its own Marker. It does not
    // look down, so Canvas finds none.
    EXPECT_EQ(title->GetComponentInParent<Marker>(), title->GetComponent<Marker>());
    EXPECT_FALSE(canvas->GetComponentInParent<Marker>());
    EXPECT_EQ(canvas->GetTransform().Find("Panel/Title"), &title->GetTransform());

    Destroy(title);
    EXPECT_FALSE(GameObject::Find("Title"));  // pending destroy is skipped
}

TEST_F(ObjectModelTest, SiblingOrderAndReparenting) {
    auto parent = GameObject::Create("P");
    auto a = GameObject::Create("A", parent);
    auto b = GameObject::Create("B", parent);
    auto c = GameObject::Create("C", parent);
    // The order becomes C, A, B, which puts A at index 1. Index 3 is one past the last child and
    // reads as null.
    c->GetTransform().SetAsFirstSibling();
    EXPECT_EQ(parent->GetTransform().GetChild(0), &c->GetTransform());
    EXPECT_EQ(a->GetTransform().GetSiblingIndex(), 1u);
    EXPECT_EQ(parent->GetTransform().GetChild(3), nullptr);

    // A parent below itself is refused.
    LogCapture log;
    // Accepting this would close a loop, P under A under P. The refusal is logged and leaves P a
    // root.
    parent->GetTransform().SetParent(&a->GetTransform());
    EXPECT_EQ(parent->GetTransform().GetParent(), nullptr);
    EXPECT_TRUE(log.Contains("below itself"));

    // A null parent makes B a root of the same scene, listed after the existing root P.
    b->GetTransform().SetParent(nullptr);
    EXPECT_EQ(parent->GetTransform().ChildCount(), 2u);
    EXPECT_EQ(b->GetScene(), parent->GetScene());
    auto roots = parent->GetScene().GetRootGameObjects();
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[1], b);
}

TEST_F(ObjectModelTest, AFaultyCallbackIsLoggedAndTheFrameGoesOn) {
    auto bad = GameObject::Create("Bad")->AddComponent<Recorder>("x");
    auto good = GameObject::Create("Good")->AddComponent<Recorder>("y");
    bad->onUpdate = [](Recorder&) { throw std::runtime_error("boom"); };
    // The hook throws in this frame too; the frame serves to get the Start calls out of the log
    // before the capture begins.
    Step();
    Take();
    LogCapture log;
    Step(0.01);
    // The exception costs only the rest of that one callback: the other object is still updated,
    // and the faulty component still gets its LateUpdate.
    EXPECT_EQ(Take(), (Calls{"x.Update", "y.Update", "x.LateUpdate", "y.LateUpdate"}));
    EXPECT_TRUE(log.Contains("Recorder on \"Bad\""));
    EXPECT_TRUE(log.Contains("boom"));
}

TEST_F(ObjectModelTest, ShutdownDestroysEverythingAndHandlesReadNull) {
    auto object = GameObject::Create("Keep");
    auto r = object->AddComponent<Recorder>("k");
    DontDestroyOnLoad(object);
    EXPECT_EQ(object->GetScene().GetName(), "DontDestroyOnLoad");
    Engine::Shutdown();
    // There is no Start because no frame ran, yet shutdown still calls OnDisable before OnDestroy.
    // Being kept across scene loads does not spare the object.
    EXPECT_EQ(Take(), (Calls{"k.Awake", "k.OnEnable", "k.OnDisable", "k.OnDestroy"}));
    EXPECT_FALSE(object);
    EXPECT_FALSE(GameObject::Create("AfterShutdown"));
    Engine::Init({std::make_unique<ManualClock>()});  // the fixture shuts down again
}
