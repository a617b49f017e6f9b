// The fighter AI's state machine on the manual clock: requests and their
// delays, the forced attack of a usable special attack, plans and combos,
// the reactions to the opponent's attacks, and its tuning from bad data.

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Assets.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "tests/inputs/InputsFixture.h"
#include "tests/support/TempFolder.h"

namespace Korvane::Testing {
namespace {

using S = FightCharacterAIStateName;
using A = FightCharacterAttackAIState::ActionType;

// Puts the opponent's AI under test. SetUp gives it its values but does not enable it: requests
// still complete then, but it does not move or react by itself, so each test enables it when it
// needs that.
class FighterAITest : public InputsTest {
protected:
    void SetUp() override {
        InputsTest::SetUp();
        ai = &AIOf(enemy);
        ai->SetAICombatValues(enemy->GetCombatData());
        Step();
    }
    // A tuning asset of fixed values at both ends.
    void Tune(int combo, float dodgeFirst, float cover, float defend) {
        // Equal ends make the interpolation give the same value whatever the fighter's own
        // statistics are: between 0.8 and 0.8 there is only 0.8.
        auto values = std::make_shared<AIValuesScriptableObject>();
        for (AggressivityValues* a : {&values->minAggressivity, &values->maxAggressivity}) {
            a->maxAttacksInCombo = combo;
            a->forwardMovementSpeed = {0.8f, 0.8f};
            a->timeToExitNearMovementState = {1.0f, 1.0f};
        }
        for (IntelligenceValues* i : {&values->minIntelligence, &values->maxIntelligence})
            i->probabilityOfDodgeBeforeAttack = dodgeFirst;
        for (ParryValues* p : {&values->minParry, &values->maxParry}) {
            p->probabilityOfCover = cover;
            p->probabilityOfDefendFromAttack = defend;
        }
        ai->aiValues = values;
    }
    // Enters ATTACK now (forced), planning anew.
    std::vector<A> Replan() {
        // Forced, because an unforced request for the state that is already current is dropped,
        // and a second call would then keep the old plan.
        ai->ChangeState(S::ATTACK, true, 0);
        Step();
        return ai->attackState->PlannedTypes();
    }
    FightCharacterInputAI* ai = nullptr;
};

TEST_F(FighterAITest, StartsInNearMovementAndStepsOnlyWhileEnabled) {
    EXPECT_EQ(ai->CurrentStateName(), S::NEAR_MOVEMENT);
    // Well beyond the reach of 2.5, so an enabled AI has a reason to walk.
    Place(8);
    Step();
    EXPECT_FALSE(ControllerOf(enemy).m_shouldMove) << "disabled: no Move of its own";
    ai->Enable(true);
    Step();
    EXPECT_TRUE(ControllerOf(enemy).m_shouldMove);
}

TEST_F(FighterAITest, AUsableSpecialAttackTurnsADefenseRequestIntoAForcedAttack) {
    GiveSkill(enemy, ESkillName::DEVASTATING_ATTACK, 5);
    ai->Enable(true);
    // The request is not forced, which leaves the AI free to replace it with the attack.
    ai->ChangeState(S::DEFENSE, false, 0);
    Step();
    EXPECT_EQ(ai->CurrentStateName(), S::ATTACK);
    EXPECT_EQ(ai->attackState->PlannedTypes(), std::vector<A>{A::DEVASTATING});
    Step();
    EXPECT_TRUE(enemy->doingSpecialAttack || !ai->attackState->sequence.empty());
    EXPECT_TRUE(ai->attackState->sequence.front()->isDone) << "launched in reach";

    // Hurt: the request goes through as asked.
    ControllerOf(enemy).m_persistentInputInjured = true;
    ai->ChangeState(S::STOP, false, 0);
    Step();
    EXPECT_EQ(ai->CurrentStateName(), S::STOP);
}

TEST_F(FighterAITest, SameStateIsJudgedWhenAsked) {
    // Already the current state, so the request is dropped when asked and nothing is queued.
    ai->ChangeState(S::NEAR_MOVEMENT, false, 0);
    EXPECT_EQ(ai->PendingRequestCount(), 0u);
    ai->ChangeState(S::STOP, false, 0.2f);
    ai->ChangeState(S::STOP, false, 0.2f);
    EXPECT_EQ(ai->PendingRequestCount(), 2u) << "the state was not STOP when either was asked";
    // Past both delays of 0.2 s: the second request also leaves the queue, although the first has
    // already brought the AI to STOP.
    Advance(0.25);
    EXPECT_EQ(ai->PendingRequestCount(), 0u);
    EXPECT_EQ(ai->CurrentStateName(), S::STOP);
}

TEST_F(FighterAITest, TwoDefenseRequestsPendingCompleteInExpiryOrder) {
    ai->Enable(true);
    std::vector<S> entered;
    Place(1.5f);
    ai->ChangeState(S::DEFENSE, false, 0.3f);
    ai->ChangeState(S::DEFENSE, false, 0.1f);
    for (int i = 0; i < 30; ++i) {
        Step();
        // Notes changes only, so the list is the path through the states and not one entry per
        // frame.
        if (entered.empty() || entered.back() != ai->CurrentStateName())
            entered.push_back(ai->CurrentStateName());
    }
    ASSERT_GE(entered.size(), 5u);
    // The 0.1 s request comes due first and its dodge leads on to PRIORITY_ATTACK. That state
    // waits 0.3 s before striking, so it is still current when the 0.3 s request arrives and
    // starts the same pair again.
    EXPECT_EQ(std::vector<S>(entered.begin(), entered.begin() + 5),
              (std::vector<S>{S::NEAR_MOVEMENT, S::DEFENSE, S::PRIORITY_ATTACK, S::DEFENSE,
                              S::PRIORITY_ATTACK}));
}

TEST_F(FighterAITest, DelaysWaitOnScaledGameTime) {
    Platform::Time::SetTimeScale(0.5f);
    ai->ChangeState(S::STOP, false, 0.2f);
    Advance(0.35);
    EXPECT_EQ(ai->CurrentStateName(), S::NEAR_MOVEMENT) << "0.175 s of game time so far";
    // 0.45 s of real time at half speed is 0.225 s of game time, past the delay of 0.2.
    Advance(0.1);
    EXPECT_EQ(ai->CurrentStateName(), S::STOP);
}

TEST_F(FighterAITest, PriorityAttackIsSilentForThreeTenthsThenStrikes) {
    ai->Enable(true);
    Place(1.5f);
    ai->ChangeState(S::PRIORITY_ATTACK, false, 0);
    Step();
    ASSERT_EQ(ai->CurrentStateName(), S::PRIORITY_ATTACK);
    EXPECT_NE(ai->priorityAttackState->attackType, EAttackType::LOADED);
    // Clears inputs latched earlier, so that a press seen below can only come from this state.
    ClearLatched(enemy);
    Advance(0.25);
    EXPECT_FALSE(ControllerOf(enemy).m_persistentInputPressAttackA);
    EXPECT_FALSE(ControllerOf(enemy).m_cover);
    // 0.35 s in all, past the 0.3 s of silence.
    Advance(0.1);
    EXPECT_TRUE(ControllerOf(enemy).m_persistentInputPressAttackA);
    // Press and release come together for an ordinary blow; a loaded one would be pressed and
    // held.
    EXPECT_TRUE(ControllerOf(enemy).m_persistentInputReleaseAttackA);
    Step();
    EXPECT_EQ(ai->CurrentStateName(), S::NEAR_MOVEMENT);
}

TEST_F(FighterAITest, StopStandsStillForFourTenths) {
    ai->Enable(true);
    ai->ChangeState(S::STOP, false, 0);
    Step();
    Advance(0.35);
    EXPECT_EQ(ai->CurrentStateName(), S::STOP);
    // 0.35 s was short of the 0.4 s stop, and 0.45 s is past it.
    Advance(0.1);
    EXPECT_EQ(ai->CurrentStateName(), S::PRIORITY_ATTACK);
}

TEST_F(FighterAITest, DefenseDodgesWithOneOfThreeYaws) {
    ai->Enable(true);
    std::set<float> yaws;
    // The yaw is drawn at random, so it is drawn often: with equal chances, 40 draws would miss
    // one of the three about 3 times in ten million.
    for (int i = 0; i < 40; ++i) {
        ai->ChangeState(S::DEFENSE, true, 0);
        Step();
        yaws.insert(ai->defenseState->dodgeYaw);
    }
    // The set compares floats exactly, so these must be the same rounded literals the state uses
    // for a half turn and a quarter turn to either side; a more precise pi would fail here.
    EXPECT_EQ(yaws, (std::set<float>{3.1416f, 1.57f, -1.57f}));
}

TEST_F(FighterAITest, CombosFollowTheBlowPlannedLast) {
    // Up to five blows a plan and no leading dodge, so that the plans hold many pairs of
    // neighbouring blows.
    Tune(5, 0, 0, 0);
    std::set<A> afterUpRight, afterDownRight, afterLeft;
    for (int i = 0; i < 200; ++i) {
        const auto plan = Replan();
        // Starts at the second entry, since each blow is filed under the one planned just before
        // it.
        for (size_t k = 1; k < plan.size(); ++k) {
            if (plan[k - 1] == A::ATTACK_UP_RIGHT)
                afterUpRight.insert(plan[k]);
            if (plan[k - 1] == A::ATTACK_DOWN_RIGHT)
                afterDownRight.insert(plan[k]);
            if (plan[k - 1] == A::ATTACK_UP_LEFT || plan[k - 1] == A::ATTACK_DOWN_LEFT)
                afterLeft.insert(plan[k]);
        }
    }
    EXPECT_EQ(afterUpRight.size(), 6u) << "the default six after UP_RIGHT";
    // A right blow from below is followed only by left blows, and a left blow only by right ones.
    EXPECT_EQ(afterDownRight, (std::set<A>{A::ATTACK_UP_LEFT, A::ATTACK_DOWN_LEFT}));
    EXPECT_EQ(afterLeft, (std::set<A>{A::ATTACK_UP_RIGHT, A::ATTACK_DOWN_RIGHT}));
}

TEST_F(FighterAITest, LoadedFirstAgainstACoveringOpponentInReachAndNoReleaseSent) {
    Tune(3, 0, 0, 0);
    // Nothing drives the player: its cover stays up.
    UserOf(player).SetEnabled(false);
    ControllerOf(player).m_cover = true;
    // Repeated because planning draws at random: the loaded blow must come first each time, not
    // just be likely.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Replan().front(), A::ATTACK_LOADED);
    // The cover is dropped only after planning, so the loaded blow already in the plan is what
    // gets launched below.
    ControllerOf(player).m_cover = false;
    ai->Enable(true);
    ClearLatched(enemy);
    Step();
    EXPECT_TRUE(ControllerOf(enemy).m_persistentInputPressAttackA);
    EXPECT_FALSE(ControllerOf(enemy).m_persistentInputReleaseAttackA) << "the loaded blow is held";
}

TEST_F(FighterAITest, ALeadingDodgeWaitsForTheNextBlowsReach) {
    // A probability of 1 puts a dodge at the head of each plan, and a combo of 1 leaves one blow
    // after it.
    Tune(1, 1, 0, 0);
    Place(6);
    const auto plan = Replan();
    ASSERT_TRUE(plan.front() == A::DODGE_LEFT || plan.front() == A::DODGE_RIGHT);
    ai->Enable(true);
    Step();
    EXPECT_FALSE(ai->attackState->sequence.front()->isDone);
    // 0.8 is the speed Tune fixed at both ends of the range.
    EXPECT_FLOAT_EQ(ai->attackState->movement.y, 0.8f) << "walks in first";
    // Inside the reach of 2.5, so the dodge that was held back at 6 now goes out.
    Place(2);
    Step();
    EXPECT_TRUE(ai->attackState->sequence.front()->isDone);
    EXPECT_TRUE(ControllerOf(enemy).m_persistentInputDodge);
}

TEST_F(FighterAITest, NearMovementTurnsAtItsThresholds) {
    ai->Enable(true);
    auto& near = *ai->nearMovementState;
    ASSERT_EQ(ai->CurrentStateName(), S::NEAR_MOVEMENT);
    // Keeps the state's own timer from leaving it while the distances are tried.
    near.maxTimeToExitState = 100;
    struct Case {
        bool goingNear;
        float distance;
        bool after;
    };
    // Reach 2.5: 2.0 going near, 2.75 going away.
    for (const Case c : {Case{true, 2.05f, true}, Case{true, 1.95f, false},
                         Case{false, 2.7f, false}, Case{false, 2.8f, true}}) {
        near.isGoingNear = c.goingNear;
        Place(c.distance);
        Step();
        EXPECT_EQ(near.isGoingNear, c.after) << c.goingNear << " at " << c.distance;
    }
}

TEST_F(FighterAITest, ReactionsToTheOpponentsAttack) {
    // A defend probability of 1 takes chance out of whether the AI reacts; only the delay stays
    // random.
    Tune(1, 0, 0, 1);
    ai->Enable(true);
    auto& constants = GlobalInfo::GetInstance();
    constants.AiDodgeDistanceOffset = 0;
    constants.AiStopDistanceOffset = 2;
    // Raises the player's attack event directly, with no blow or animation, so that only the AI's
    // answer is tested.
    auto attack = [&] { ControllerOf(player).OnAttackDone.Invoke(EAttackType::CENTER); };

    Place(2);
    attack();
    ASSERT_EQ(ai->PendingRequestCount(), 1u);
    Advance(0.35);
    EXPECT_NE(ai->CurrentStateName(), S::NEAR_MOVEMENT) << "a dodge within 0 to 0.3 s";

    ai->ChangeState(S::NEAR_MOVEMENT, true, 0);
    Step();
    Place(4);  // out of reach unless 2 nearer
    attack();
    Step();
    EXPECT_EQ(ai->CurrentStateName(), S::STOP);

    // With the stop offset of 2 the distance counts as 4, still beyond the reach of 2.5.
    Place(6);
    ai->ChangeState(S::NEAR_MOVEMENT, true, 0);
    Step();
    attack();
    EXPECT_EQ(ai->PendingRequestCount(), 0u) << "out of both reaches";

    // In a priority attack only when the server allows it.
    Place(2);
    ai->ChangeState(S::PRIORITY_ATTACK, false, 0);
    Step();
    constants.CanAiDodgeInPriorityState = false;
    attack();
    EXPECT_EQ(ai->PendingRequestCount(), 0u);
    // Only this switch changes between the two attacks, so it alone accounts for the request.
    constants.CanAiDodgeInPriorityState = true;
    attack();
    EXPECT_EQ(ai->PendingRequestCount(), 1u);

    ai->Enable(false);
    // Lets the request still pending from above run out, so that the count of 0 below speaks for
    // the last attack alone.
    Advance(0.5);
    attack();
    EXPECT_EQ(ai->PendingRequestCount(), 0u) << "a disabled AI does not react";
}

TEST_F(FighterAITest, ForcedCounterAttackOnlyWhileEnabled) {
    ai->ForceCounterAttack();
    EXPECT_EQ(ai->PendingRequestCount(), 0u);
    ai->Enable(true);
    ai->ForceCounterAttack();
    Step();
    EXPECT_EQ(ai->CurrentStateName(), S::PRIORITY_ATTACK);
}

TEST(AIValuesTest, TuningOutsideZeroToOneClampsAndNonFiniteReadsZero) {
    struct Case {
        float t, expected;
    };
    // -404 clamps to 0 and gives 2, and 2 clamps to 1 and gives 6. Infinity is not clamped to 1
    // but read as 0, like NAN, so it gives 2.
    for (const Case c : {Case{-404, 2}, Case{2, 6}, Case{NAN, 2}, Case{INFINITY, 2}, Case{0.5f, 4}})
        EXPECT_FLOAT_EQ(AIValuesScriptableObject::Lerp(2, 6, c.t), c.expected) << c.t;
}

TEST(AIValuesTest, BadAssetFieldsAreMended) {
    Platform::Testing::TempFolder folder;
    Platform::Files::WriteAtomically(
        folder.Path() / "AI" / "Bad.json",
        R"({"minAggressivity":{"maxAttacksInCombo":0,"forwardMovementSpeed":"fast"},
            "maxAggressivity":{"maxAttacksInCombo":-3},
            "minParry":{"probabilityOfCover":7,"probabilityOfDefendFromAttack":-1}})");
    Platform::Assets::SetRoot(folder.Path());
    auto values = AIValuesScriptableObject::Load("AI/Bad");
    // The combo lengths 0 and -3 are raised to 1, so a plan has at least one blow. The text in
    // place of a speed range leaves the default, and the probabilities 7 and -1 clamp to 1 and 0.
    EXPECT_EQ(values->minAggressivity.maxAttacksInCombo, 1);
    EXPECT_EQ(values->maxAggressivity.maxAttacksInCombo, 1);
    EXPECT_EQ(values->minAggressivity.forwardMovementSpeed,
              AggressivityValues{}.forwardMovementSpeed);
    EXPECT_FLOAT_EQ(values->minParry.probabilityOfCover, 1);
    EXPECT_FLOAT_EQ(values->minParry.probabilityOfDefendFromAttack, 0);

    // A missing file still yields an object with usable values, so callers get no null.
    auto missing = AIValuesScriptableObject::Load("AI/Missing");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->maxAggressivity.maxAttacksInCombo, 1);
    // The root is shared by the whole process; left on the temporary folder, it would make later
    // tests look for their assets there.
    Platform::Assets::SetRoot(KORVANE_SOURCE_DIR "/assets");
}

TEST(AIValuesTest, TheShippedAssetLoads) {
    // Reads the text itself, because Load gives usable values even without a file and would hide a
    // missing asset.
    const auto text = Platform::Assets::ReadText(AIValuesScriptableObject::K_DEFAULT_KEY);
    ASSERT_TRUE(text);
    auto values = AIValuesScriptableObject::Parse(*text, "shipped");
    EXPECT_GE(values->minAggressivity.maxAttacksInCombo, 1);
    // Keeps a more aggressive fighter from being given shorter combos than a timid one.
    EXPECT_GE(values->maxAggressivity.maxAttacksInCombo, values->minAggressivity.maxAttacksInCombo);
}

}  // namespace
}  // namespace Korvane::Testing
