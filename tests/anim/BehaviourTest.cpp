/*
 * Tests when an animator calls the behaviours attached to its states, and that it survives what
 * they do in return. The fixture registers behaviour types by name, controllers written as JSON
 * ask for those names, and Spawn builds an animator from one. Probe writes each callback into the
 * fixture's list through g_calls, which the tests compare with the expected order; Actor runs
 * whatever action the test has put into its static hooks. Types must be registered before Spawn,
 * since the controller's behaviours are built from their names.
 */
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/anim/StateMachineBehaviour.h"
#include "platform/core/Log.h"
#include "tests/anim/AnimTestSupport.h"

namespace {

using namespace AnimTest;

// Probes are made by a factory that gets only JSON, so they reach the running test's list through
// this global. It is null between tests, and Note then writes nothing.
std::vector<std::string>* g_calls = nullptr;

// Writes "<label> <enter|update|exit> <state>@<layer>" to g_calls.
class Probe : public StateMachineBehaviour {
public:
    // Without fields the label is "p" and updates are not logged, which keeps the expected lists
    // short in tests that care only about enter and exit.
    explicit Probe(const nlohmann::json& fields)
        : m_label(fields.value("label", std::string("p"))),
          m_logUpdates(fields.value("updates", false)) {}
    void OnStateEnter(Animator&, const AnimatorStateInfo& s, int layer) override {
        Note("enter", s, layer);
    }
    void OnStateUpdate(Animator&, const AnimatorStateInfo& s, int layer) override {
        if (m_logUpdates)
            Note("update", s, layer);
    }
    void OnStateExit(Animator&, const AnimatorStateInfo& s, int layer) override {
        Note("exit", s, layer);
    }
    const std::string& Label() const { return m_label; }

private:
    void Note(const char* what, const AnimatorStateInfo& s, int layer) {
        if (g_calls)
            g_calls->push_back(m_label + " " + what + " " + std::string(s.name) + "@" +
                               std::to_string(layer));
    }
    std::string m_label;
    bool m_logUpdates;
};

// Runs a scripted action from one of its callbacks.
class Actor : public StateMachineBehaviour {
public:
    // Static because the animator creates the instances and a test cannot hand them anything. An
    // Actor also reads nothing of its own after the action returns, which matters when the action
    // replaces the controller it came from.
    static std::function<void(Animator&)> onEnter;
    static std::function<void(Animator&)> onUpdate;
    static std::function<void(Animator&)> onExit;
    explicit Actor(const nlohmann::json&) {}
    void OnStateEnter(Animator& a, const AnimatorStateInfo&, int) override {
        if (onEnter)
            onEnter(a);
    }
    void OnStateUpdate(Animator& a, const AnimatorStateInfo&, int) override {
        if (onUpdate)
            onUpdate(a);
    }
    void OnStateExit(Animator& a, const AnimatorStateInfo&, int) override {
        if (onExit)
            onExit(a);
    }
};
std::function<void(Animator&)> Actor::onEnter;
std::function<void(Animator&)> Actor::onUpdate;
std::function<void(Animator&)> Actor::onExit;

class BehaviourTest : public AnimFixture {
protected:
    void SetUp() override {
        AnimFixture::SetUp();
        g_calls = &calls;
        StateBehaviours::Register(
            "Probe", [](const nlohmann::json& f) { return std::make_unique<Probe>(f); });
        StateBehaviours::Register(
            "Actor", [](const nlohmann::json& f) { return std::make_unique<Actor>(f); });
        // The return type is spelled out because a lambda that only throws would otherwise be
        // deduced to return void, which does not fit a factory.
        StateBehaviours::Register(
            "Throws", [](const nlohmann::json&) -> std::unique_ptr<StateMachineBehaviour> {
                throw std::runtime_error("bad fields");
            });
    }
    void TearDown() override {
        // The hooks may hold references to a test's locals, so they are emptied along with g_calls
        // before the base class tears down its objects.
        Actor::onEnter = Actor::onUpdate = Actor::onExit = nullptr;
        g_calls = nullptr;
        StateBehaviours::Unregister("Probe");
        StateBehaviours::Unregister("Actor");
        StateBehaviours::Unregister("Throws");
        AnimFixture::TearDown();
    }
    std::vector<std::string> calls;
};

// A fades into B over 0.5 once "go" is set. Both states last 1, so the fade is the same whether
// read as seconds or as a share of the state.
const char* kTwo =
    R"({"parameters":[{"name":"go","type":"trigger"}],"layers":[{"name":"Base","states":[
    {"name":"A","length":1,"loop":true,"behaviours":[{"type":"Probe","fields":{"label":"a","updates":true}}],
     "transitions":[{"to":"B","conditions":[{"parameter":"go","mode":"if"}],"duration":0.5}]},
    {"name":"B","length":1,"loop":true,"behaviours":[{"type":"Probe","fields":{"label":"b","updates":true}}]}]}]})";

// After the step that starts the fade, 0.3 leaves it unfinished and the next 0.3 makes 0.6, past
// 0.5, so A exits there. A still updates in that last step, before its exit.
TEST_F(BehaviourTest, DestinationEntersWhenTheFadeBeginsSourceExitsWhenItEnds) {
    Spawn(kTwo);
    Step(0.1);
    EXPECT_EQ((std::vector<std::string>{"a enter A@0", "a update A@0"}), calls);
    calls.clear();
    Anim().SetTrigger("go");
    Step(0.1);  // A updates, the fade begins: B enters
    EXPECT_EQ((std::vector<std::string>{"a update A@0", "b enter B@0"}), calls);
    calls.clear();
    Step(0.3);  // both update
    EXPECT_EQ((std::vector<std::string>{"a update A@0", "b update B@0"}), calls);
    calls.clear();
    Step(0.3);  // the fade ends: A exits
    EXPECT_EQ((std::vector<std::string>{"a update A@0", "b update B@0", "a exit A@0"}), calls);
    calls.clear();
    Step(0.1);
    EXPECT_EQ((std::vector<std::string>{"b update B@0"}), calls);
}

// The list is checked straight after Play with no step between, so exit and enter must happen
// inside the call, without a fade. Both probes log updates, so the exact list also shows that Play
// runs none.
TEST_F(BehaviourTest, PlayExitsWhatPlayedAndEntersTheNewState) {
    Spawn(kTwo);
    Step();
    calls.clear();
    Anim().Play("B");
    EXPECT_EQ((std::vector<std::string>{"a exit A@0", "b enter B@0"}), calls);
}

TEST_F(BehaviourTest, EachAnimatorHasItsOwnInstancesBuiltFromTheFields) {
    Spawn(kTwo);
    auto first = m_animator;
    // Uses the very same controller object as the first animator, so differing Probe pointers
    // prove that instances belong to the animator and not to the controller.
    auto second =
        GameObject::Create("Other")->AddComponent<Animator>(first->GetRuntimeAnimatorController());
    ASSERT_NE(nullptr, first->GetBehaviour<Probe>());
    EXPECT_NE(first->GetBehaviour<Probe>(), second->GetBehaviour<Probe>());
    // Both states' probes are present although B was never entered, and they come in the order of
    // the states.
    ASSERT_EQ(2u, first->GetBehaviours<Probe>().size());
    EXPECT_EQ("a", first->GetBehaviours<Probe>()[0]->Label());
    EXPECT_EQ("b", first->GetBehaviours<Probe>()[1]->Label());
}

TEST_F(BehaviourTest, UnknownTypesAndFailingFactoriesAreSkippedWithALog) {
    LogCapture log;
    // The two bad entries stand before the good one, so the Probe is built only if loading carries
    // on past each failure.
    Spawn(R"({"layers":[{"name":"Base","states":[{"name":"A","length":1,"behaviours":[
        {"type":"NoSuchType"},{"type":"Throws"},{"type":"Probe"}]}]}]})");
    Spawn(
        R"({"layers":[{"name":"Base","states":[{"name":"A","length":1,"behaviours":[{"type":"NoSuchType"}]}]}]})");
    EXPECT_TRUE(log.Contains("NoSuchType"));
    EXPECT_TRUE(log.Contains("bad fields"));
    Step();
    // The single line comes from the first controller's Probe, with its default label; the second
    // controller has no usable behaviour and adds nothing.
    EXPECT_EQ((std::vector<std::string>{"p enter A@0"}), calls);
}

class ThrowingBehaviour : public StateMachineBehaviour {
public:
    void OnStateEnter(Animator&, const AnimatorStateInfo&, int) override {
        throw std::runtime_error("enter failed");
    }
};

TEST_F(BehaviourTest, AThrowingCallbackIsLoggedAndTheOthersRun) {
    StateBehaviours::Register("ThrowsOnEnter", [](const nlohmann::json&) {
        return std::make_unique<ThrowingBehaviour>();
    });
    LogCapture log;
    // The throwing behaviour is listed first, so the Probe's line shows that the remaining
    // callbacks still run after the exception.
    Spawn(R"({"layers":[{"name":"Base","states":[{"name":"A","length":1,"behaviours":[
        {"type":"ThrowsOnEnter"},{"type":"Probe"}]}]}]})");
    Step();
    EXPECT_TRUE(log.Contains("enter failed"));
    EXPECT_EQ((std::vector<std::string>{"p enter A@0"}), calls);
    // TearDown removes only the three types registered in SetUp, so this one has to be removed
    // here.
    StateBehaviours::Unregister("ThrowsOnEnter");
}

// Actor stands before Probe in A, so its action runs while that state still has a callback to
// come. Each layer has an event at 0.5, and C does not loop. The tests using this controller never
// set "go", so they leave A only through an action.
const char* kActing =
    R"({"parameters":[{"name":"go","type":"trigger"}],"layers":[{"name":"Base","states":[
    {"name":"A","length":1,"loop":true,"behaviours":[{"type":"Actor"},{"type":"Probe","fields":{"label":"a"}}],
     "events":[{"time":0.5,"function":"Mid"}],
     "transitions":[{"to":"B","conditions":[{"parameter":"go","mode":"if"}],"duration":0.2}]},
    {"name":"B","length":1,"loop":true,"behaviours":[{"type":"Probe","fields":{"label":"b"}}]},
    {"name":"C","length":1,"behaviours":[{"type":"Probe","fields":{"label":"c"}}]}]},
   {"name":"Upper","states":[{"name":"U","length":1,"loop":true,"events":[{"time":0.5,"function":"Up"}]}]}]})";

// Each case changes the animator from inside its own callback and then checks which state it ends
// in. "Play self from enter forever" asks for A again on every enter, so merely finishing shows
// that the animator bounds the recursion. After unbinding, the state name is expected to be empty.
TEST_F(BehaviourTest, CallbacksMayPlayDestroyOrSwapMidUpdate) {
    struct Case {
        const char* name;
        std::function<void(Animator&)> onEnter, onUpdate;
        const char* current;
    };
    const auto other = Make(R"({"layers":[{"name":"Base","states":[{"name":"Z","length":1}]}]})");
    const Case cases[] = {
        {"Play from enter", [](Animator& a) { a.Play("C"); }, nullptr, "C"},
        {"CrossFade from enter", [](Animator& a) { a.CrossFade("B", 0.0f); }, nullptr, "B"},
        {"Play from update", nullptr, [](Animator& a) { a.Play("C"); }, "C"},
        {"Play self from enter forever", [](Animator& a) { a.Play("A"); }, nullptr, "A"},
        {"swap from enter", [&](Animator& a) { a.SetRuntimeAnimatorController(other); }, nullptr,
         "Z"},
        {"swap from update", nullptr, [&](Animator& a) { a.SetRuntimeAnimatorController(other); },
         "Z"},
        {"unbind from update", nullptr,
         [](Animator& a) { a.SetRuntimeAnimatorController(nullptr); }, ""},
        {"destroy from update", nullptr, [](Animator& a) { Destroy(a.GetGameObject()); }, "A"},
        {"rebind from update", nullptr, [](Animator& a) { a.Rebind(); }, "A"},
        {"disable from enter", [](Animator& a) { a.SetEnabled(false); }, nullptr, "A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before Spawn, so the first enter of A already finds its action.
        Actor::onEnter = c.onEnter;
        Actor::onUpdate = c.onUpdate;
        LogCapture log;
        Spawn(kActing, {"Mid", "Up"});
        // Five steps of 0.2 add up to 1.0, a full length of A, so the events at 0.5 are passed as
        // well.
        for (int i = 0; i < 5; ++i) Step(0.2);
        // The destroy case leaves this Ref empty. There is no state to read then, so its "A" is
        // not compared and the case passes by getting this far.
        if (m_animator) {
            EXPECT_EQ(c.current, Current());
        }
        Actor::onEnter = Actor::onUpdate = nullptr;
        // Each case removes its object so that it does not keep running during the next one; the
        // step of 0 gives the engine a frame without moving the animation on.
        if (m_object)
            Destroy(m_object);
        Step(0);
    }
}

// The action runs in the middle of event delivery. Playing another state on the base layer leaves
// the upper layer's event to arrive, while swapping, destroying or disabling must stop it, so "Up"
// is missing from those lists.
TEST_F(BehaviourTest, ReceiversMayPlayDestroyOrSwapMidEvent) {
    const auto other = Make(R"({"layers":[{"name":"Base","states":[{"name":"Z","length":1}]}]})");
    struct Case {
        const char* name;
        std::function<void(Animator&)> action;
        std::vector<std::string> events;  // taken over 1.2 s
    };
    const Case cases[] = {
        {"nothing", [](Animator&) {}, {"Mid", "Up"}},
        {"Play", [](Animator& a) { a.Play("C"); }, {"Mid", "Up"}},
        {"swap", [&](Animator& a) { a.SetRuntimeAnimatorController(other); }, {"Mid"}},
        {"destroy", [](Animator& a) { Destroy(a.GetGameObject()); }, {"Mid"}},
        {"disable", [](Animator& a) { a.SetEnabled(false); }, {"Mid"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A non-empty function list is needed for Spawn to create the EventLog, on which the
        // receivers below are registered.
        Spawn(kActing, {"Up"});
        std::vector<std::string> seen;
        Animator* animator = m_animator.Get();
        // The event is noted before the action runs, so "Mid" is recorded even when the action
        // destroys the object.
        AnimationEvents::AddReceiver(*m_log, "Mid", [&, animator](const AnimationEvent& e) {
            seen.emplace_back(e.function);
            c.action(*animator);
        });
        AnimationEvents::AddReceiver(
            *m_log, "Up", [&](const AnimationEvent& e) { seen.emplace_back(e.function); });
        // One step of 1.2 passes 0.5 once in each layer and stops short of the next pass at 1.5,
        // so each event is due exactly once. The fixture's raised frame limit lets the step arrive
        // whole.
        Step(1.2);
        EXPECT_EQ(c.events, seen);
        // The receivers refer to seen and c, which end with this pass of the loop, so the object
        // must go before they do.
        if (m_object)
            Destroy(m_object);
        Step(0);
    }
}

}  // namespace
