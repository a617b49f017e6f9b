/*
 * Checks loading, unloading and replacing scenes through the order of events they cause. Builders
 * registered by name each create one root object with a probe component, and the probes and the
 * scene callbacks write to one shared log. Outside a frame a plain load takes effect at once;
 * asked for during a frame, it waits for the frame's end. Asynchronous loads and unloads hand back
 * an operation that moves on as the test steps the engine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "tests/support/EngineTest.h"

using namespace Platform;

namespace {

// Shared by the probes and the scene callbacks, so one list shows their relative order.
std::vector<std::string> g_events;

class Probe : public Component {
public:
    explicit Probe(std::string label) : m_label(std::move(label)) {}
    // Lets a test run code in the middle of a frame; an empty function is skipped.
    std::function<void()> onUpdate;

protected:
    void Awake() override { g_events.push_back(m_label + ".Awake"); }
    void Start() override { g_events.push_back(m_label + ".Start"); }
    void Update() override {
        if (onUpdate)
            onUpdate();
    }
    void OnDestroy() override { g_events.push_back(m_label + ".OnDestroy"); }

private:
    std::string m_label;
};

class SceneManagerTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_events.clear();
        for (const char* name : {"connection", "menuScene", "arena01", "combatLogic"}) {
            // Captures a pointer to a string literal, which stays valid for as long as the program
            // runs, so the builder may be called long after this loop.
            SceneManager::Register(name, [name](Scene) {
                GameObject::Create(std::string(name) + "Root")->AddComponent<Probe>(name);
            });
        }
        SceneManager::SceneLoaded().Add([](Scene s, ELoadSceneMode mode) {
            g_events.push_back("loaded " + s.GetName() + " " + ToString(mode));
        });
        SceneManager::SceneUnloaded().Add(
            [](Scene s) { g_events.push_back("unloaded " + s.GetName()); });
    }
    std::vector<std::string> Take() {
        auto out = std::move(g_events);
        // A moved-from vector is valid but its content is unspecified, so it is emptied
        // explicitly.
        g_events.clear();
        return out;
    }
};

using Events = std::vector<std::string>;

}  // namespace

TEST_F(SceneManagerTest, PersistentObjectsSurviveASingleLoadAndAdditiveKeepsOthers) {
    TraceCapture trace;
    auto early = GameObject::Create("BeforeAnyScene");
    ASSERT_TRUE(SceneManager::LoadScene("connection"));
    EXPECT_FALSE(early);  // the start-up scene went with the first single load
    // Awake runs while the scene is being built, before the loaded callback. Start is absent since
    // no frame has run yet.
    EXPECT_EQ(Take(), (Events{"connection.Awake", "loaded connection single"}));

    auto manager = GameObject::Create("ConnectionManager");
    manager->AddComponent<Probe>("manager");
    DontDestroyOnLoad(manager);
    auto connectionRoot = GameObject::Find("connectionRoot");
    // Lets the pending Start calls run, and the Take after it discards them so that the next check
    // sees only the scene change.
    Step();
    Take();

    ASSERT_TRUE(SceneManager::LoadScene("menuScene"));
    // The old scene is torn down completely before the new one is built. No "manager.OnDestroy"
    // appears, because that object was moved out of the scene's reach.
    EXPECT_EQ(Take(), (Events{"connection.OnDestroy", "unloaded connection", "menuScene.Awake",
                              "loaded menuScene single"}));
    EXPECT_TRUE(manager);
    EXPECT_FALSE(connectionRoot);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "menuScene");

    ASSERT_TRUE(SceneManager::LoadScene("combatLogic", ELoadSceneMode::ADDITIVE));
    EXPECT_TRUE(GameObject::Find("menuSceneRoot"));
    EXPECT_TRUE(GameObject::Find("combatLogicRoot"));
    EXPECT_TRUE(SceneManager::IsLoaded("menuScene"));
    EXPECT_TRUE(SceneManager::IsLoaded("combatLogic"));
    EXPECT_EQ(SceneManager::SceneCount(), 2u);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "menuScene");  // additive keeps the active scene
    EXPECT_EQ(GameObject::Find("combatLogicRoot")->GetScene().GetName(), "combatLogic");

    auto lines = trace.Lines("scene_loaded");
    // One line for each load so far: connection, menuScene and combatLogic.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[2].find("\"name\":\"combatLogic\",\"mode\":\"additive\""), std::string::npos);
    EXPECT_EQ(trace.Count("scene_unloaded"), 1u);  // the nameless start-up scene is not traced
}

TEST_F(SceneManagerTest, AsyncLoadReportsProgressAndWaitsForActivation) {
    SceneManager::LoadScene("connection");
    Take();
    auto op = SceneManager::LoadSceneAsync("menuScene");
    // Set before the first step, so the load can get ready but not switch scenes.
    op->SetAllowSceneActivation(false);
    bool completed = false;
    op->OnCompleted([&] { completed = true; });
    std::vector<float> progress;
    for (int i = 0; i < 5; ++i) {
        Step();
        progress.push_back(op->Progress());
    }
    EXPECT_FLOAT_EQ(progress[0], 0.3f);
    EXPECT_FLOAT_EQ(progress[1], 0.6f);
    // Progress grows by 0.3 in each of the first two frames and then stands at 0.9 for as long as
    // activation is held back; 1.0 is reported only once the scene is in place.
    EXPECT_FLOAT_EQ(progress[4], 0.9f);
    EXPECT_FALSE(op->IsDone());
    EXPECT_FALSE(SceneManager::IsLoaded("menuScene"));
    // The old scene went on running during the load, hence its Start and nothing about its end.
    EXPECT_EQ(Take(), (Events{"connection.Start"}));

    op->SetAllowSceneActivation(true);
    Step();
    EXPECT_TRUE(op->IsDone());
    EXPECT_FALSE(op->Failed());
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
    EXPECT_TRUE(SceneManager::IsLoaded("menuScene"));
    EXPECT_FALSE(SceneManager::IsLoaded("connection"));
    // One more frame, so that the new scene's Start is in the log as well.
    Step();
    EXPECT_EQ(Take(), (Events{"connection.OnDestroy", "unloaded connection", "menuScene.Awake",
                              "loaded menuScene single", "menuScene.Start"}));
}

TEST_F(SceneManagerTest, LoadAskedDuringAFrameHappensAtItsEnd) {
    SceneManager::LoadScene("connection");
    auto root = GameObject::Find("connectionRoot");
    bool asked = false;
    // The callback belongs to an object of the scene being replaced. Loading on the spot would
    // destroy that object while its own Update is still running.
    root->GetComponent<Probe>()->onUpdate = [&] {
        if (asked)
            return;
        asked = true;
        SceneManager::LoadScene("arena01");
        SceneManager::LoadScene("combatLogic", ELoadSceneMode::ADDITIVE);
        // Checked inside the callback: the request has been taken, but nothing has changed yet.
        EXPECT_FALSE(SceneManager::IsLoaded("arena01"));
    };
    Take();
    Step();
    EXPECT_TRUE(SceneManager::IsLoaded("arena01"));
    EXPECT_TRUE(SceneManager::IsLoaded("combatLogic"));
    EXPECT_FALSE(root);
    // Both requests are carried out in the order asked, within the same step. The other way round,
    // the single load would have thrown combatLogic out again. The new scenes show no Start, which
    // waits for the next frame.
    EXPECT_EQ(Take(), (Events{"connection.Start", "connection.OnDestroy", "unloaded connection",
                              "arena01.Awake", "loaded arena01 single", "combatLogic.Awake",
                              "loaded combatLogic additive"}));
}

TEST_F(SceneManagerTest, UnloadRulesAndFailures) {
    LogCapture log;
    EXPECT_FALSE(SceneManager::LoadScene("nowhere"));
    auto failed = SceneManager::LoadSceneAsync("nowhere");
    // An unknown name fails right away, without a step.
    EXPECT_TRUE(failed->IsDone());
    EXPECT_TRUE(failed->Failed());

    SceneManager::LoadScene("arena01");
    SceneManager::LoadScene("combatLogic", ELoadSceneMode::ADDITIVE);
    // Unloading the active scene is allowed while another one is loaded, and that one then becomes
    // active.
    auto unloadActive = SceneManager::UnloadSceneAsync("arena01");
    Step();
    EXPECT_TRUE(unloadActive->IsDone());
    EXPECT_FALSE(unloadActive->Failed());
    EXPECT_EQ(SceneManager::ActiveSceneName(), "combatLogic");

    // Refused because one scene must stay loaded. The second request names a scene that was never
    // loaded, and both operations report failure instead of throwing.
    auto unloadLast = SceneManager::UnloadSceneAsync("combatLogic");
    auto unloadMissing = SceneManager::UnloadSceneAsync("menuScene");
    Step();
    EXPECT_TRUE(unloadLast->Failed());
    EXPECT_TRUE(unloadMissing->Failed());
    EXPECT_TRUE(SceneManager::IsLoaded("combatLogic"));
    EXPECT_TRUE(log.Contains("last loaded scene"));
}

TEST_F(SceneManagerTest, TimeSinceLevelLoadRestartsOnSingleLoads) {
    Advance(1.0, 0.25);
    EXPECT_DOUBLE_EQ(Time::TimeSinceLevelLoad(), 1.0);
    SceneManager::LoadScene("menuScene");
    EXPECT_DOUBLE_EQ(Time::TimeSinceLevelLoad(), 0.0);
    Advance(0.5, 0.25);
    SceneManager::LoadScene("combatLogic", ELoadSceneMode::ADDITIVE);
    EXPECT_DOUBLE_EQ(Time::TimeSinceLevelLoad(), 0.5);
    EXPECT_DOUBLE_EQ(Time::TimeSinceStart(), 1.5);
}

TEST_F(SceneManagerTest, BuilderFaultIsContainedAndRuntimeObjectsJoinTheActiveScene) {
    SceneManager::Register("broken", [](Scene) {
        GameObject::Create("Half");
        throw std::runtime_error("missing asset");
    });
    LogCapture log;
    // True even though the builder throws: the scene counts as loaded, with whatever was created
    // before the exception.
    EXPECT_TRUE(SceneManager::LoadScene("broken"));
    EXPECT_TRUE(log.Contains("missing asset"));
    EXPECT_TRUE(SceneManager::IsLoaded("broken"));
    auto spawned = GameObject::Create("Spawned");
    EXPECT_EQ(spawned->GetScene().GetName(), "broken");
    // "Half", left by the builder, and "Spawned", which joined because this scene is the active
    // one.
    EXPECT_EQ(SceneManager::GetSceneByName("broken").RootCount(), 2u);
}
