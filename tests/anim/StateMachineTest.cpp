/*
 * Runs an Animator on a small state graph and checks which state is current, which one is being
 * faded to and what becomes of the parameters. Tests write parameters or call Play and CrossFade,
 * then run frames with Step; transitions are evaluated during the frame, while Play and CrossFade
 * take effect at once. The frame that starts a transition does not count towards its fade or the
 * new state's time, and the step lengths here rely on that. The remaining tests cover logging of
 * misuse, controller swaps, frame order and an engine restart.
 */
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/SmoothDamp.h"
#include "tests/anim/AnimTestSupport.h"

namespace {

using namespace AnimTest;

// Conditions of one transition must all hold: Idle goes to Walk with speed above 0.2 and cover
// off. Hurt and Win have no way out of their own, so a test that reaches them can read them frames
// later. A duration of 0 switches within the frame, without a transition to observe.
const char* kMachine = R"({
  "parameters": [
    {"name":"speed","type":"float"}, {"name":"side","type":"int"},
    {"name":"cover","type":"bool"}, {"name":"hit","type":"trigger"},
    {"name":"won","type":"trigger"}, {"name":"other","type":"trigger"}],
  "layers": [{"name":"Base","defaultState":"Idle","states":[
    {"name":"Idle","tag":"IDLE","length":1,"loop":true,"transitions":[
      {"to":"Walk","conditions":[{"parameter":"speed","mode":"greater","threshold":0.2},
                                 {"parameter":"cover","mode":"ifNot"}],"duration":0.25},
      {"to":"Block","conditions":[{"parameter":"side","mode":"equals","threshold":3}],"duration":0},
      {"to":"Win","conditions":[{"parameter":"won","mode":"if"},{"parameter":"other","mode":"if"}],"duration":0}]},
    {"name":"Walk","tag":"MOVEMENT","length":1,"loop":true,"transitions":[
      {"to":"Idle","conditions":[{"parameter":"speed","mode":"less","threshold":0.2}],"duration":0.5,"fixedDuration":false}]},
    {"name":"Block","length":1,"transitions":[
      {"to":"Idle","hasExitTime":true,"exitTime":0.75,"duration":0}]},
    {"name":"Hurt","tag":"INJURED","length":0.5},
    {"name":"Win","length":1}],
   "anyStateTransitions":[{"to":"Hurt","conditions":[{"parameter":"hit","mode":"if"}],"duration":0}]}]})";

class StateMachineTest : public AnimFixture {};

TEST_F(StateMachineTest, TransitionsFollowTheirConditions) {
    struct Case {
        const char* name;
        std::function<void(Animator&)> set;
        const char* current;  // after one frame
        const char* next;     // "" outside a transition
    };
    // "greater" is strict: a speed of exactly 0.2 stays in Idle. The ParamName cases repeat string
    // cases and must end in the same states.
    const Case cases[] = {
        {"nothing set", [](Animator&) {}, "Idle", ""},
        {"speed above", [](Animator& a) { a.SetFloat("speed", 0.5f); }, "Idle", "Walk"},
        {"speed at the threshold", [](Animator& a) { a.SetFloat("speed", 0.2f); }, "Idle", ""},
        {"speed but covering",
         [](Animator& a) {
             a.SetFloat("speed", 0.5f);
             a.SetBool("cover", true);
         },
         "Idle", ""},
        {"int equals, no duration", [](Animator& a) { a.SetInteger("side", 3); }, "Block", ""},
        {"int not equal", [](Animator& a) { a.SetInteger("side", 2); }, "Idle", ""},
        {"names hashed once: speed above",
         [](Animator& a) { a.SetFloat(ParamName{"speed"}, 0.5f); }, "Idle", "Walk"},
        {"names hashed once: speed but covering",
         [](Animator& a) {
             // The form with a damping time and a time step; with a damping time of 0 the value is
             // set at once.
             a.SetFloat(ParamName{"speed"}, 0.5f, 0.0f, 0.1f);
             a.SetBool(ParamName{"cover"}, true);
         },
         "Idle", ""},
        {"names hashed once: int equals", [](Animator& a) { a.SetInteger(ParamName{"side"}, 3); },
         "Block", ""},
        {"any-state trigger", [](Animator& a) { a.SetTrigger("hit"); }, "Hurt", ""},
        {"any-state first",
         [](Animator& a) {
             // Both Hurt and Block are open from Idle now; the any-state transition wins.
             a.SetTrigger("hit");
             a.SetInteger("side", 3);
         },
         "Hurt", ""},
        {"one of two triggers", [](Animator& a) { a.SetTrigger("won"); }, "Idle", ""},
        {"both triggers",
         [](Animator& a) {
             a.SetTrigger("won");
             a.SetTrigger("other");
         },
         "Win", ""},
        {"a reset trigger",
         [](Animator& a) {
             a.SetTrigger("hit");
             a.ResetTrigger("hit");
         },
         "Idle", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh animator for each case, so no parameter or trigger of one case can fire a
        // transition in the next.
        Spawn(kMachine);
        c.set(Anim());
        Step();
        EXPECT_EQ(c.current, Current());
        EXPECT_EQ(c.next, std::string(Anim().GetNextAnimatorStateInfo(0).name));
        // An empty expected name means no transition may be running, so both ways of asking have
        // to agree.
        EXPECT_EQ(*c.next != 0, Anim().IsInTransition(0));
        Destroy(m_object);
        Step(0);
    }
}

TEST_F(StateMachineTest, ATriggerIsUsedUpByTheTransitionItFires) {
    Spawn(kMachine);
    Anim().SetTrigger("hit");
    // A pending trigger reads as a true bool until a transition takes it.
    EXPECT_TRUE(Anim().GetBool("hit"));
    Step();
    EXPECT_EQ("Hurt", Current());
    EXPECT_FALSE(Anim().GetBool("hit"));
    // Not used up while no transition takes it: only "won" of the pair.
    Anim().Play("Idle");
    Anim().SetTrigger("won");
    // Two frames, to show that a trigger outlives the frame it was set in while Idle -> Win still
    // lacks "other".
    Step();
    Step();
    EXPECT_TRUE(Anim().GetBool("won"));
    Anim().SetTrigger("other");
    Step();
    EXPECT_EQ("Win", Current());
    // Both triggers of the condition list are used up together.
    EXPECT_FALSE(Anim().GetBool("won"));
    EXPECT_FALSE(Anim().GetBool("other"));
}

TEST_F(StateMachineTest, AnyStateSkipsItsOwnDestinationUnlessAllowed) {
    Spawn(kMachine);
    Anim().SetTrigger("hit");
    Step();
    EXPECT_EQ("Hurt", Current());
    // Already in Hurt, so the any-state transition to Hurt is passed over.
    Anim().SetTrigger("hit");
    Step(0.1);
    EXPECT_EQ("Hurt", Current());
    // 0.1 s of Hurt's 0.5 s. A restart of the state would read 0 here.
    EXPECT_NEAR(0.2f, Anim().GetCurrentAnimatorStateInfo(0).normalizedTime, 1e-5);
    EXPECT_TRUE(Anim().GetBool("hit"));  // not taken
}

TEST_F(StateMachineTest, CrossFadeDurationsFixedAndNormalized) {
    Spawn(kMachine);
    Anim().SetFloat("speed", 1.0f);
    Step(0.1);  // Idle -> Walk over 0.25 s
    EXPECT_TRUE(Anim().IsInTransition(0));
    // 0.2 s into the fade, since the 0.1 s frame that started it does not count; the next step
    // makes it 0.26 s and ends it.
    Step(0.2);
    EXPECT_TRUE(Anim().IsInTransition(0));
    Step(0.06);
    EXPECT_FALSE(Anim().IsInTransition(0));
    EXPECT_EQ("Walk", Current());
    // A hash of 0 marks an info without a state.
    EXPECT_EQ(0u, Anim().GetNextAnimatorStateInfo(0).fullPathHash);
    // Walk -> Idle over half of Walk's 1 s.
    Anim().SetFloat("speed", 0.0f);
    Step(0.1);
    EXPECT_TRUE(Anim().IsInTransition(0));
    // 0.45 s of the 0.5 s fade; 0.06 s more ends it.
    Step(0.45);
    EXPECT_TRUE(Anim().IsInTransition(0));
    Step(0.06);
    EXPECT_FALSE(Anim().IsInTransition(0));
    EXPECT_EQ("Idle", Current());
}

TEST_F(StateMachineTest, ExitTimeWaitsForTheSourcesTime) {
    Spawn(kMachine);
    Anim().SetInteger("side", 3);
    Step();
    ASSERT_EQ("Block", Current());
    // Left at 3, it would open Idle -> Block again once Block is left.
    Anim().SetInteger("side", 0);
    // Block is 1 s long, so seconds equal normalized time: 0.7 is short of the exit time 0.75, 0.8
    // is past it.
    Step(0.7);
    EXPECT_EQ("Block", Current());
    Step(0.1);
    EXPECT_EQ("Idle", Current());
}

TEST_F(StateMachineTest, ExitTimeInALoopComesBackEachPass) {
    Spawn(R"({"parameters":[{"name":"go","type":"bool"}],"layers":[{"name":"Base","states":[
        {"name":"A","length":1,"loop":true,"transitions":[{"to":"B","hasExitTime":true,"exitTime":0.5,
          "duration":0,"conditions":[{"parameter":"go","mode":"if"}]}]},
        {"name":"B","length":1}]}]})");
    Step(0.7);  // past the exit point without the condition
    Anim().SetBool("go", true);
    // The exit point was passed while "go" was off, and the transition still fires in this pass
    // rather than waiting for 1.5.
    Step(0.1);  // 0.8: past 0.5 in this pass
    EXPECT_EQ("B", Current());

    Spawn(R"({"parameters":[{"name":"go","type":"bool"}],"layers":[{"name":"Base","states":[
        {"name":"A","length":1,"loop":true,"transitions":[{"to":"B","hasExitTime":true,"exitTime":0.5,
          "duration":0,"conditions":[{"parameter":"go","mode":"if"}]}]},
        {"name":"B","length":1}]}]})");
    // The other order: the condition holds first and the exit time is what is waited for, from 0.4
    // to 0.6.
    Step(0.2);
    Anim().SetBool("go", true);
    Step(0.2);  // 0.4: not yet
    EXPECT_EQ("A", Current());
    Step(0.2);
    EXPECT_EQ("B", Current());
}

TEST_F(StateMachineTest, CrossFadeReadsItsStartTimeAtOnce) {
    Spawn(kMachine);
    // Arguments are the state, the fade, the layer and the start time. No frame runs before the
    // reads below, so they see what the call itself set up.
    Anim().CrossFade("Walk", 0.3f, 0, 0.5f);
    EXPECT_TRUE(Anim().IsInTransition(0));
    const auto next = Anim().GetNextAnimatorStateInfo(0);
    EXPECT_EQ("Walk", std::string(next.name));
    EXPECT_FLOAT_EQ(0.5f, next.normalizedTime);
    EXPECT_TRUE(next.IsTag("MOVEMENT"));
    // Both the bare state name and the one with its layer in front match.
    EXPECT_TRUE(next.IsName("Base.Walk"));
    // No time: at once the current state.
    Anim().CrossFade("Hurt", 0.0f, 0, 0.5f);
    EXPECT_FALSE(Anim().IsInTransition(0));
    EXPECT_EQ("Hurt", Current());
    EXPECT_FLOAT_EQ(0.5f, Anim().GetCurrentAnimatorStateInfo(0).normalizedTime);
    // With -1 for the layer the state is still found on the base layer.
    Anim().Play("Idle", -1, 0.25f);
    EXPECT_EQ("Idle", Current());
    EXPECT_FLOAT_EQ(0.25f, Anim().GetCurrentAnimatorStateInfo(0).normalizedTime);
    // A state can also be named by the hash of its full path.
    Anim().Play(HashName("Base.Walk"));
    EXPECT_EQ("Walk", Current());
}

TEST_F(StateMachineTest, StateInfoCarriesNamesTagsAndHashes) {
    Spawn(kMachine);
    const auto info = Anim().GetCurrentAnimatorStateInfo(0);
    EXPECT_EQ(HashName("Base.Idle"), info.fullPathHash);
    EXPECT_EQ(HashName("Idle"), info.shortNameHash);
    EXPECT_EQ(HashName("IDLE"), info.tagHash);
    EXPECT_TRUE(info.IsName("Idle"));
    EXPECT_FALSE(info.IsName("Walk"));
    EXPECT_TRUE(info.IsTag("IDLE"));
    EXPECT_TRUE(info.loop);
    EXPECT_EQ(1.0f, info.length);
    EXPECT_EQ(0u, Anim().GetNextAnimatorStateInfo(0).fullPathHash);
    // A layer out of range, above or below, gives an empty info instead of failing, and an empty
    // info matches no tag, not even "".
    EXPECT_EQ(0u, Anim().GetCurrentAnimatorStateInfo(5).fullPathHash);
    EXPECT_FALSE(Anim().GetCurrentAnimatorStateInfo(-1).IsTag(""));
    EXPECT_EQ(1, Anim().GetLayerCount());
}

TEST_F(StateMachineTest, MisuseIsLoggedOnceAndIgnored) {
    Spawn(kMachine);
    LogCapture log;
    // Three rounds of four mistakes log four warnings, one for each distinct mistake; the NaN
    // below makes the fifth.
    for (int i = 0; i < 3; ++i) {
        Anim().SetFloat("nope", 1.0f);
        Anim().SetBool("speed", true);  // a float
        Anim().Play("Nowhere");
        Anim().SetBool(ParamName{"hashedNope"}, true);
    }
    // Refused, so speed keeps its 0. A NaN let in would fail every later comparison with a
    // threshold.
    Anim().SetFloat("speed", std::nanf(""));
    EXPECT_EQ(5u, log.Count(LogLevel::Warning));
    EXPECT_TRUE(log.Contains("\"nope\""));
    EXPECT_TRUE(log.Contains("\"hashedNope\""));
    EXPECT_EQ(0.0f, Anim().GetFloat("speed"));
    EXPECT_EQ("Idle", Current());
    EXPECT_TRUE(Anim().ContainsParam("side"));
    EXPECT_FALSE(Anim().ContainsParam("nope"));
}

TEST_F(StateMachineTest, DampedFloatsMoveAsTheSpringDoes) {
    Spawn(kMachine);
    float expected = 0.0f;
    float velocity = 0.0f;
    for (int i = 0; i < 10; ++i) {
        // No frame runs in this test: the call itself moves the value, by the time step it is
        // given. The test carries its own value and velocity alongside, so a velocity lost between
        // calls would show from the second one on.
        Anim().SetFloat("speed", 1.0f, 0.1f, 1.0f / 60);
        expected = SmoothDamp(expected, 1.0f, velocity, 0.1f, 1.0f / 60);
        EXPECT_FLOAT_EQ(expected, Anim().GetFloat("speed"));
    }
    EXPECT_GT(Anim().GetFloat("speed"), 0.5f);
    EXPECT_LT(Anim().GetFloat("speed"), 1.0f);
    // 10 s in all, a hundred times the damping time, so the value has settled.
    for (int i = 0; i < 600; ++i) Anim().SetFloat("speed", 1.0f, 0.1f, 1.0f / 60);
    EXPECT_NEAR(1.0f, Anim().GetFloat("speed"), 1e-4);
    // No damping time: set at once.
    Anim().SetFloat("speed", -3.0f, 0.0f, 1.0f / 60);
    EXPECT_EQ(-3.0f, Anim().GetFloat("speed"));
}

TEST_F(StateMachineTest, ControllerSwapStartsFromTheNewDefaults) {
    Spawn(kMachine);
    Anim().SetInteger("side", 3);
    Step();
    ASSERT_EQ("Block", Current());
    // Built to tell a swap from a leftover: "side" exists in both controllers but must read 9, not
    // 3, and the default state is B although A comes first.
    auto other = Make(R"({"parameters":[{"name":"side","type":"int","default":9},
        {"name":"fresh","type":"bool","default":true}],
        "layers":[{"name":"Base","defaultState":"B","states":[{"name":"A","length":1},{"name":"B","length":2}]},
                  {"name":"Cover","weight":0.5,"states":[{"name":"C","length":1}]}]})");
    Anim().SetRuntimeAnimatorController(other);
    EXPECT_EQ(other, Anim().GetRuntimeAnimatorController());
    EXPECT_EQ("B", Current());
    EXPECT_EQ(0.0f, Anim().GetCurrentAnimatorStateInfo(0).normalizedTime);
    EXPECT_EQ(9, Anim().GetInteger("side"));
    EXPECT_TRUE(Anim().GetBool("fresh"));
    EXPECT_FALSE(Anim().ContainsParam("speed"));
    EXPECT_EQ(2, Anim().GetLayerCount());
    EXPECT_EQ(0.5f, Anim().GetLayerWeight(1));
    EXPECT_EQ(1, Anim().GetLayerIndex("Cover"));
    // Weights are clamped: 2 becomes 1.
    Anim().SetLayerWeight(1, 2.0f);
    EXPECT_EQ(1.0f, Anim().GetLayerWeight(1));
    // Unbound: nothing plays, nothing breaks.
    Anim().SetRuntimeAnimatorController(nullptr);
    EXPECT_EQ(0, Anim().GetLayerCount());
    Step();
    // Without a controller there is no such parameter or state; both calls must simply return.
    Anim().SetFloat("x", 1);
    Anim().Play("A");
}

TEST_F(StateMachineTest, RebindRestartsTheStatesAndKeepsParameters) {
    Spawn(kMachine);
    Anim().SetFloat("speed", 0.1f);
    Anim().Play("Walk", 0, 0.3f);
    // Unlike a controller swap, this puts back the state and its time but not the parameter
    // values.
    Anim().Rebind();
    EXPECT_EQ("Idle", Current());
    EXPECT_EQ(0.0f, Anim().GetCurrentAnimatorStateInfo(0).normalizedTime);
    EXPECT_EQ(0.1f, Anim().GetFloat("speed"));
}

TEST_F(StateMachineTest, ADisabledAnimatorStandsStill) {
    Spawn(kMachine);
    Step(0.25);
    Anim().SetEnabled(false);
    Step(0.5);
    EXPECT_FLOAT_EQ(0.25f, Anim().GetCurrentAnimatorStateInfo(0).normalizedTime);
    Anim().SetEnabled(true);
    // Goes on from 0.25: the 0.5 s spent disabled are not caught up.
    Step(0.25);
    EXPECT_FLOAT_EQ(0.5f, Anim().GetCurrentAnimatorStateInfo(0).normalizedTime);
    Anim().SetSpeed(2.0f);
    Step(0.25);
    // 0.5 + 0.25 s x 2. The time of a looping state counts on and is not wrapped to 0 at the end
    // of a pass.
    EXPECT_FLOAT_EQ(1.0f, Anim().GetCurrentAnimatorStateInfo(0).normalizedTime);
}

// Sets a trigger in Update and reads the animator in LateUpdate.
class Driver : public Component {
public:
    // Has to be set before the first frame, because both updates use it without a check.
    Ref<Animator> animator;
    bool sawTransitionInLate = false;
    bool sawTransitionInUpdate = false;

protected:
    void Update() override {
        // Read before speed is written, so it shows the state left by the frame before.
        sawTransitionInUpdate = animator->IsInTransition(0);
        animator->SetFloat("speed", 1.0f);
    }
    void LateUpdate() override { sawTransitionInLate = animator->IsInTransition(0); }
};

TEST_F(StateMachineTest, UpdatesAfterUpdateAndBeforeLateUpdate) {
    Spawn(kMachine);
    auto driver = m_object->AddComponent<Driver>();
    driver->animator = m_animator;
    // One frame has to do it all: Update sets speed, the animator starts Idle -> Walk, LateUpdate
    // sees it. An animator updating before Update would leave the late flag false.
    Step();
    EXPECT_FALSE(driver->sawTransitionInUpdate);
    EXPECT_TRUE(driver->sawTransitionInLate);
}

TEST_F(StateMachineTest, SurvivesAnEngineRestart) {
    Spawn(kMachine);
    Step();
    // Shut down with a spawned object still around, then brought up again with a new clock; the
    // second Spawn must work without anything from the first.
    Platform::Engine::Shutdown();
    Platform::Engine::Init({std::make_unique<Platform::ManualClock>()});
    Spawn(kMachine, {"A"});
    Anim().SetTrigger("hit");
    Step();
    EXPECT_EQ("Hurt", Current());
}

}  // namespace
