// The right hand's hit windows: which on events count, the attack event
// before the object goes into use, and the unclamped window counter.

#include <gtest/gtest.h>

#include "tests/blows/BlowsFixture.h"

namespace Korvane::Testing {
namespace {

// Drives the player's hand handlers, directly or through clip events, and compares one ordered
// list of strings with the expected one. The recording composer writes the hand calls to that
// list, and the listener added in SetUp writes the attack events, so the order between the two is
// checked as well. The table tests reuse one player for their rows, so each row first clears the
// list and resets the window counter.
class HandWindowTest : public BlowsTest {
protected:
    void SetUp() override {
        BlowsTest::SetUp();
        // SetSides ends by subscribing the fight controller, so the unsubscribing below has to
        // come after it.
        SetSides(BlowSide(), BlowSide());
        // Only the windows here: a landed forced blow would end the counter-attack.
        combat->UnsubscribeFighterEvents();
        // The attack events land in the same list as the hand objects.
        player->OnCharacterHasAttacked.Add([this](FightCharacter&, const std::string& skill) {
            // A normal blow has no skill text and leaves "attack event " with its trailing space,
            // which the expected lists must keep.
            HandsOf(player).push_back("attack event " + skill);
        });
    }
};

struct WindowCase {
    const char* name;
    // "on TEXT", "off TEXT" ("on" and "off" for no text), "stun"
    std::vector<std::string> events;
    std::vector<std::string> hands;
    // May be negative: in the stun row the extra off takes 0 to -1, the swing's on brings it back
    // to 0 and its off to -1 again.
    int counter;
};

// An on adds one to the counter, an off takes one away, and the hand is released when an off
// leaves it at zero or below. The first row goes 3, 2, 1, 0 and releases once, with "last" from
// the closing text. In the second row LAST_ATTACK only brings 2 to 1, so it is dropped and the
// later plain off releases without "last".
TEST_F(HandWindowTest, WindowsKeepTheWeaponInUseUntilTheLastClosesAndTheCounterIsNotClamped) {
    const std::vector<WindowCase> cases = {
        {"three overlapping windows of a special attack",
         {"on DEVASTATING_ATTACK", "on DEVASTATING_ATTACK", "on DEVASTATING_ATTACK", "off", "off",
          "off LAST_ATTACK"},
         {"attack event DEVASTATING_ATTACK", "right attack", "attack event DEVASTATING_ATTACK",
          "right attack", "attack event DEVASTATING_ATTACK", "right attack", "right off last"},
         0},
        {"an early LAST_ATTACK does not end the blow while a window is open",
         {"on TREMOR", "on TREMOR", "off LAST_ATTACK", "off"},
         {"attack event TREMOR", "right attack", "attack event TREMOR", "right attack",
          "right off"},
         0},
        {"the stun's extra off, then a normal swing",
         {"stun", "on", "off"},
         {"right off", "left off", "attack event ", "right attack", "right off"},
         -1},
        {"a normal blow's on/off pair",
         {"on", "off"},
         {"attack event ", "right attack", "right off"},
         0},
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(c.name);
        HandsOf(player).clear();
        // The stun row leaves -1 behind; without this reset the normal pair after it would end at
        // -1 instead of 0.
        player->m_rightHandObjectActivations = 0;
        AnimatorOf(player).Play("Swing", 0);
        for (const std::string& event : c.events) {
            if (event == "stun") {
                player->CallStun(0.5f);
                Step();
                continue;
            }
            // "on TREMOR" has an 'n' at index 1 and is cut after 3 characters, "off LAST_ATTACK"
            // after 4. A bare "on" or "off" is too short for either cut and gives an empty text.
            const std::string text = event.size() > 3 && event[1] == 'n' ? event.substr(3)
                                     : event.size() > 4                  ? event.substr(4)
                                                                         : "";
            if (event.rfind("on", 0) == 0)
                player->SetRightHandObjectInUseAttackOn(text);
            else
                player->SetRightHandObjectInUseOff(text);
        }
        EXPECT_EQ(c.hands, HandsOf(player));
        EXPECT_EQ(c.counter, player->m_rightHandObjectActivations);
        Advance(1);
    }
}

struct CountsCase {
    const char* name;
    const char* state;
    bool fadeOut;
    bool forceAttack;
    std::string skill;
    // Expected for the right hand; the left hand's result is worked out in the loop.
    bool counts;
};

// A forced attack or a special attack's text is enough alone; otherwise the state must be an
// attack state and the animator out of transition.
TEST_F(HandWindowTest, AnOnEventCountsOnlyInAnAttackStateOutOfTransitionForASpecialAttackOrForced) {
    const std::vector<CountsCase> cases = {
        {"in the attack state", "Swing", false, false, "", true},
        {"outside any attack state", "Idle", false, false, "", false},
        {"the attack state fading out", "Swing", true, false, "", false},
        {"a special attack's blow anywhere", "Idle", false, false, "HEMORRHAGE", true},
        {"a forced counter-attack while blending", "Swing", true, true, "", true},
        {"a forced counter-attack outside attacks", "Idle", false, true, "", true},
    };
    for (const CountsCase& c : cases) {
        SCOPED_TRACE(c.name);
        HandsOf(player).clear();
        player->m_rightHandObjectActivations = 0;
        player->ForceAttack = c.forceAttack;
        AnimatorOf(player).Play(c.state, 0);
        if (c.fadeOut)
            AnimatorOf(player).CrossFade("Idle", 0.5f, 0);
        // No time passes after the cross-fade starts, so the events arrive inside the blend. If
        // this failed, the row would be testing a different condition.
        ASSERT_EQ(c.fadeOut, AnimatorOf(player).IsInTransition(0));
        player->SetRightHandObjectInUseAttackOn(c.skill);
        player->SetLeftHandObjectInUseAttackOn();
        if (c.counts) {
            const std::vector<std::string> expected = {"attack event " + c.skill, "right attack",
                                                       "attack event ", "left attack"};
            // The left hand has no text: it counts only where a normal blow would.
            const bool leftCounts =
                c.forceAttack || (!c.fadeOut && std::string(c.state) == "Swing");
            // For HEMORRHAGE in Idle only the first two entries remain, those of the right hand,
            // which is called first.
            EXPECT_EQ(leftCounts ? expected
                                 : std::vector<std::string>(expected.begin(), expected.begin() + 2),
                      HandsOf(player));
            // Still 1 in the rows where the left hand counted too: its on event does not touch the
            // right hand's counter.
            EXPECT_EQ(1, player->m_rightHandObjectActivations);
        } else {
            EXPECT_TRUE(HandsOf(player).empty());
            EXPECT_EQ(0, player->m_rightHandObjectActivations);
        }
        Advance(1);
    }
}

// The events name the handlers as strings. The clip has length 1 and does not loop, so advancing
// by 1 passes the events at 0.3 and 0.6 once each. Swing is the controller's sole state and runs
// without a Play call.
TEST_F(HandWindowTest, TheAnimatorsClipEventsReachTheHands) {
    auto controller = Platform::Anim::AnimatorController::Parse(
        R"({"layers":[{"name":"Base","states":[
        {"name":"Swing","tag":"attack","length":1,"loop":false,"events":[
          {"function":"SetRightHandObjectInUseAttackOn","time":0.3,"string":""},
          {"function":"SetRightHandObjectInUseOff","time":0.6,"string":"LAST_ATTACK"}]}]}]})",
        "swing");
    ASSERT_NE(nullptr, controller);
    AnimatorOf(player).SetRuntimeAnimatorController(controller);
    HandsOf(player).clear();
    Advance(1);
    EXPECT_EQ((std::vector<std::string>{"attack event ", "right attack", "right off last"}),
              HandsOf(player));
}

}  // namespace
}  // namespace Korvane::Testing
