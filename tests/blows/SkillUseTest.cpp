// Starting a special attack, the intercept's sprint start and the tremor's
// impact, the initial charge and the duration routines.

#include <gtest/gtest.h>

#include "combat/IFightCameraController.h"
#include "tests/blows/BlowsFixture.h"

namespace Korvane::Testing {
namespace {

// Drives a player and an enemy with default sides through special attacks, fixture calls doing the
// heavy work. GiveSkill hands a fighter a skill, a call on the fighter starts or settles it, and
// the tests then read the action log, the skill's charge and remaining duration, and the inputs
// held by the fighters' controllers. Several tests loop over a table and put the shared fighters
// back by hand before each row, since one row's state would otherwise carry into the next. Where
// time matters, Step and Advance move the engine on.
class SkillUseTest : public BlowsTest {
protected:
    void SetUp() override {
        BlowsTest::SetUp();
        SetSides(BlowSide(), BlowSide());
    }
};

struct InterceptCase {
    float distance;
    float startTime;
};

// Stands in for the intercept camera by just holding a value. The 0.95 it starts with is what the
// test expects to find again after the use, so it must differ from the 3.0 the fighter sets.
struct InertiaCamera : IFightCameraController {
    Platform::Routine Shake() override { co_return; }
    float GetCurrentStateInertia() const override { return inertia; }
    void SetCurrentStateInertia(float value) override { inertia = value; }
    float inertia = 0.95f;
};

TEST_F(SkillUseTest, TheInterceptStartsItsSprintLaterTheCloserToAStrideBeyondItsBase) {
    // The expected starts fit one minus the fractional part of (distance - 4.12) / 2.84. At 5.54
    // that is half a stride over, so 0.5; at 4.12 nothing is over, so 1.0; one and a quarter
    // strides over gives 0.75. At 3.41, a quarter short of the base, the expected start is 0.25.
    const std::vector<InterceptCase> cases = {
        {5.54f, 0.5f}, {4.12f, 1.0f}, {4.12f + 2.84f * 1.25f, 0.75f}, {3.41f, 0.25f}};
    for (const InterceptCase& c : cases) {
        SCOPED_TRACE(c.distance);
        // Back to Idle first, so that finding the Intercept state below is the work of this case
        // and not left over from the one before.
        AnimatorOf(player).Play("Idle", 0);
        enemy->GetTransform().SetPosition({0, 0, c.distance});
        player->InterceptAndUseSkill();
        const auto state = AnimatorOf(player).GetCurrentAnimatorStateInfo(0);
        EXPECT_TRUE(state.IsName("Intercept"));
        // The state has to be entered at once, without a blend, because the start time is read
        // from the current state straight after the call.
        EXPECT_FALSE(AnimatorOf(player).IsInTransition(0));
        EXPECT_NEAR(c.startTime, state.normalizedTime, 1e-4);
    }
    // Raised to the fighter's while it intercepts; its use puts it back.
    auto camera = Platform::GameObject::Create("InterceptCamera");
    auto* inertia = camera->AddComponent<InertiaCamera>().Get();
    combat->m_interceptCamera = camera;
    player->InterceptAndUseSkill();
    EXPECT_EQ(3.0f, inertia->inertia);
    Skill& intercept = GiveSkill(player, ESkillName::INTERCEPT, 3);
    // Use reports false here, yet it still has to restore the camera and clear the latched
    // intercept input.
    EXPECT_FALSE(intercept.Use(*player));
    EXPECT_EQ(0.95f, inertia->inertia);
    EXPECT_FALSE(ControllerOf(player).m_persistentInputIntercept);
}

// One row of the table: the skill's settings, then the charge, the duration entry and the log
// entries expected right after the use.
struct UseCase {
    const char* name;
    ESkillName skill;
    int duration;
    bool requiresHit;
    bool owned;
    float chargeAfter;
    bool durationRunning;
    std::vector<std::string> log;
};

TEST_F(SkillUseTest, UsingASpecialAttackSettlesItsChargeAndDurationByItsKind) {
    using S = ESkillName;
    // The charge of 10 survives only where an effect on the user itself has a duration to run; the
    // other rows end at 0. The zero-duration row has a second SKILL_EFFECT, as its effect is
    // already over when the log is read, while the five-second rows still have theirs ahead of
    // them.
    const std::vector<UseCase> cases = {
        {"shorter than a second",
         S::BLIND_RAGE,
         0,
         false,
         true,
         0,
         false,
         {"SKILL_EFFECT", "SKILL", "SKILL_EFFECT"}},
        {"not owned", S::BLIND_RAGE, 5, false, false, 0, false, {}},
        {"needs its blow to land", S::DEMORALIZING_HOWL, 5, true, true, 0, false, {"SKILL"}},
        {"on the opponent",
         S::DEMORALIZING_HOWL,
         5,
         false,
         true,
         0,
         true,
         {"SKILL_EFFECT", "SKILL"}},
        {"on itself only", S::BLIND_RAGE, 5, false, true, 10, true, {"SKILL_EFFECT", "SKILL"}},
        // The raise applies at use whatever the flag says, so it runs and ends.
        {"blind rage that requires its hit",
         S::BLIND_RAGE,
         5,
         true,
         true,
         10,
         true,
         {"SKILL_EFFECT", "SKILL"}},
    };
    for (const UseCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each use leaves log entries, duration entries and doingSpecialAttack behind. Without
        // these resets the checks below could pass or fail on the previous row's results.
        CombatActionsLogger::GetInstance()->ClearAttacksList();
        player->doingSpecialAttack = false;
        player->m_skillDurations.clear();
        player->Talents().m_isBlindRageActive = false;
        player->Talents().m_isDemoralizingHowlActive = false;
        Skill& skill = GiveSkill(player, c.skill, 3);
        // Lowered again after GiveSkill, so the row enters the use without the talent flag
        // whatever granting the skill did to it. The use itself still succeeds; it only logs
        // nothing and starts no duration.
        if (!c.owned)
            player->Talents().m_isBlindRageActive = false;
        skill.m_duration = c.duration;
        skill.m_requiresHit = c.requiresHit;
        int used = 0;
        // The listener captures locals of this iteration by reference, so it has to be removed
        // before the row ends. Comparing addresses checks that the event passes the very skill
        // that was given, not a copy.
        const int listener = player->SkillUsedEvent.Add([&](Skill& s) {
            EXPECT_EQ(&skill, &s);
            ++used;
        });
        EXPECT_TRUE(player->TryUseSkill(c.skill));
        player->SkillUsedEvent.Remove(listener);
        EXPECT_EQ(1, used);
        EXPECT_TRUE(player->doingSpecialAttack);
        EXPECT_EQ(c.log, LogTypes());
        EXPECT_EQ(c.chargeAfter, skill.CurrentCharge());
        EXPECT_EQ(c.durationRunning, player->m_skillDurations.count(c.skill) == 1);
    }
}

// The two checks are plain function pointers, so the lambdas in the table must not capture
// anything; all they can read is the controller passed in.
struct InputCase {
    ESkillName skill;
    bool opponentStunned;
    // Reads the inputs of the user's and the opponent's drivers.
    bool (*own)(const FightCharacterController&);
    bool (*opponent)(const FightCharacterController&);
};

TEST_F(SkillUseTest, EachSpecialAttackSetsItsInputAndWarnsTheOpponent) {
    using C = const FightCharacterController&;
    // The range checks measure to the opponent the driver is given.
    ControllerOf(player).SetEnemy(&enemy->GetTransform());
    ControllerOf(enemy).SetEnemy(&player->GetTransform());
    // At 1.5 apart every skill in the table is expected to start, and the bleeding strike and the
    // hemorrhage not to be marked as failed.
    enemy->GetTransform().SetPosition({0, 0, 1.5f});
    const std::vector<InputCase> cases = {
        {ESkillName::TREMOR, false, [](C c) { return c.m_persistentInputTremor; },
         [](C c) { return !c.m_specialAttackIncomingNoLook; }},
        {ESkillName::DEVASTATING_ATTACK, false, [](C c) { return c.m_persistentInputDevasting; },
         [](C c) { return c.m_specialAttackIncomingNoLook; }},
        // Its use at the start clears the latched input again.
        {ESkillName::INTERCEPT, false, [](C c) { return !c.m_persistentInputIntercept; },
         [](C c) { return c.m_specialAttackIncomingNoLook; }},
        {ESkillName::DEMORALIZING_HOWL, false,
         [](C c) { return c.m_persistentInputDemoralizingHowl; },
         [](C c) {
             return c.m_specialAttackIncomingSmoothLook &&
                    c.m_persistentInputDemoralizingHowlReceived;
         }},
        {ESkillName::DEMORALIZING_HOWL, true,
         [](C c) { return c.m_persistentInputDemoralizingHowl; },
         [](C c) {
             // A stunned opponent is still made to look, but does not take up the howl's reaction.
             return c.m_specialAttackIncomingSmoothLook &&
                    !c.m_persistentInputDemoralizingHowlReceived;
         }},
        {ESkillName::BLIND_RAGE, false,
         [](C c) { return c.m_persistentInputBlindRage && c.m_blindRageAnimBlend == 1; },
         [](C) { return true; }},
        {ESkillName::BLEEDING_STRIKE, false,
         [](C c) { return c.m_persistentInputBleedingStrike && !c.m_bleedingStrikeFailed; },
         [](C) { return true; }},
        {ESkillName::HEMORRHAGE, false,
         [](C c) { return c.m_persistentInputHemorrhage && !c.m_hemorrhageFailed; },
         [](C) { return true; }},
    };
    for (const InputCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.skill));
        // The stunned howl row expects the received flag to be down right after a row that raised
        // it, so the warning flags are lowered on both drivers before each use.
        for (FightCharacter* f : {player, enemy}) {
            FightCharacterController& driver = ControllerOf(f);
            driver.m_specialAttackIncomingNoLook = false;
            driver.m_specialAttackIncomingSmoothLook = false;
            driver.m_persistentInputDemoralizingHowlReceived = false;
        }
        player->doingSpecialAttack = false;
        enemy->SetIsStunned(c.opponentStunned);
        GiveSkill(player, c.skill, 3).m_duration = 5;
        EXPECT_TRUE(player->TryUseSkill(c.skill));
        EXPECT_TRUE(c.own(ControllerOf(player)));
        EXPECT_TRUE(c.opponent(ControllerOf(enemy)));
        enemy->SetIsStunned(false);
    }
}

// Goes through the refusals one at a time: no skill at all, a charge of 5 where 10 is needed, then
// a full charge while the opponent is in its own special attack. Only with the last obstacle gone
// is a skill reported as available.
TEST_F(SkillUseTest, AnUnusableOrMissingSpecialAttackStartsNothing) {
    EXPECT_FALSE(player->TryUseSkill(ESkillName::HEMORRHAGE));
    Skill& skill = GiveSkill(player, ESkillName::HEMORRHAGE, 3);
    skill.SetCurrentCharge(5);
    EXPECT_FALSE(player->TryUseSkill(ESkillName::HEMORRHAGE));
    EXPECT_FALSE(player->IsAnySkillAvailable());
    skill.SetCurrentCharge(10);
    enemy->doingSpecialAttack = true;
    EXPECT_FALSE(player->TryUseSkill(ESkillName::HEMORRHAGE));
    enemy->doingSpecialAttack = false;
    EXPECT_TRUE(player->IsAnySkillAvailable());
    // The refused tries must leave no trace, neither the flag nor a log entry.
    EXPECT_FALSE(player->doingSpecialAttack);
    EXPECT_TRUE(Log().empty());

    // A name outside the seven.
    Skill stray(static_cast<ESkillName>(12), 1);
    // Given a charge so that the refusal does not come from an empty skill.
    stray.SetCurrentCharge(1);
    EXPECT_FALSE(player->UseSkill(stray));
    EXPECT_FALSE(player->doingSpecialAttack);
}

TEST_F(SkillUseTest, TheTremorWaitsForItsImpact) {
    auto camera = Platform::GameObject::Create("FightCamera");
    struct Shaker : IFightCameraController {
        // The count goes up inside the coroutine's body, so it counts shakes that ran.
        Platform::Routine Shake() override {
            ++shakes;
            co_return;
        }
        int shakes = 0;
    };
    auto* shaker = camera->AddComponent<Shaker>().Get();
    combat->m_combatCamera = camera;
    Skill& tremor = GiveSkill(player, ESkillName::TREMOR, 3);
    tremor.m_duration = 2;
    tremor.m_requiresHit = false;
    EXPECT_TRUE(player->TryUseSkill(ESkillName::TREMOR));
    // Starting the tremor spends and logs nothing: the full charge of 10 stays until TremorDone
    // settles the attack.
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(10, tremor.CurrentCharge());

    player->TremorDone();
    Step();
    EXPECT_EQ((std::vector<std::string>{"SKILL_EFFECT", "SKILL"}), LogTypes());
    EXPECT_TRUE(enemy->IsStunned());
    EXPECT_EQ(0, tremor.CurrentCharge());
    EXPECT_EQ(1, shaker->shakes);
    // The tremor's time runs on the skill without an entry in the user's m_skillDurations, so
    // DurationLeft is what to read. One step into the 2 seconds it is still above 1.9.
    EXPECT_EQ(0u, player->m_skillDurations.count(ESkillName::TREMOR));
    EXPECT_GT(tremor.DurationLeft(), 1.9f);
    // Past the 2 seconds, the stun has to end together with the duration.
    Advance(2.1);
    EXPECT_EQ(0, tremor.DurationLeft());
    EXPECT_FALSE(enemy->IsStunned());

    // Without a tremor the impact does nothing.
    player->Talents().SkillsDictionary.clear();
    // No expectation follows; returning normally with an empty dictionary is the check.
    player->TremorDone();
}

TEST_F(SkillUseTest, TheInterceptIsUsedAtItsMomentAndTheDurationRestarts) {
    Skill& intercept = GiveSkill(player, ESkillName::INTERCEPT, 3);
    player->UseIntercept();
    EXPECT_EQ((std::vector<std::string>{"SKILL"}), LogTypes());
    EXPECT_EQ(0, intercept.CurrentCharge());
    EXPECT_EQ(1, player->Talents().m_intercept);

    intercept.m_duration = 1;
    player->StartSkillDuration(intercept);
    Advance(0.5);
    // Restarted at 0.5 s, the one-second effect ends at 1.5 s. At 1.2 s that leaves 0.3 s, where
    // the first routine alone would have run out at 1.0 s.
    player->StartSkillDuration(intercept);
    Advance(0.7);
    // The first routine was stopped: the effect runs a second from the restart.
    EXPECT_NEAR(0.3f, intercept.DurationLeft(), 0.02f);
    Advance(0.4);
    EXPECT_EQ(0, intercept.DurationLeft());
    // The entry stays in the map after the effect has run out, so its presence does not mean that
    // a duration is still running.
    EXPECT_EQ(1u, player->m_skillDurations.count(ESkillName::INTERCEPT));
}

// The share is taken of a full charge of 10: 0.25 gives 2.5. A share of 3 would give 30 and is
// held at 10.
TEST_F(SkillUseTest, EachSpecialAttackStartsAtItsInitialShareOfAFullCharge) {
    Skill& howl = GiveSkill(player, ESkillName::DEMORALIZING_HOWL, 3);
    howl.m_talentInitialCharge = 0.25f;
    Skill& rage = GiveSkill(player, ESkillName::BLIND_RAGE, 3);
    rage.m_talentInitialCharge = 3;
    player->SetSkillsInitialCharge();
    EXPECT_EQ(2.5f, howl.CurrentCharge());
    EXPECT_EQ(10, rage.CurrentCharge());
}

// Left is negative x and up is positive y, each half a unit long; a loaded attack has no side and
// gives zero. An empty list falls back to CENTER, and a list of one takes the chance out of the
// random pick.
TEST_F(SkillUseTest, SideDirectionsOfTheAttackTypes) {
    EXPECT_EQ(glm::vec2(-0.5f, 0.5f),
              FightCharacter::GenerateVectorBasedOnESideInput(EAttackType::UP_LEFT));
    EXPECT_EQ(glm::vec2(0.5f, -0.5f),
              FightCharacter::GenerateVectorBasedOnESideInput(EAttackType::DOWN_RIGHT));
    EXPECT_EQ(glm::vec2(0.0f),
              FightCharacter::GenerateVectorBasedOnESideInput(EAttackType::LOADED));
    EXPECT_EQ(EAttackType::CENTER, FightCharacter::GetRandomAttackFromPossibleList({}));
    EXPECT_EQ(EAttackType::DOWN_LEFT,
              FightCharacter::GetRandomAttackFromPossibleList({EAttackType::DOWN_LEFT}));
}

// One metal piece is enough, whichever of the two it is. Without any metal the label is the mail
// and cloth one, also for a fighter wearing nothing.
TEST_F(SkillUseTest, AFallSoundsOfPlateWhenTorsoOrLegsAreMetal) {
    using M = EItemMaterialType;
    const struct {
        M torso, legs;
        const char* label;
    } cases[] = {{M::METAL, M::CLOTH, "BODY_FALL_PLATE"},
                 {M::LEATHER, M::METAL, "BODY_FALL_PLATE"},
                 {M::LEATHER, M::CLOTH, "BODY_FALL_MAIL_CLOTH"},
                 {M::NONE, M::NONE, "BODY_FALL_MAIL_CLOTH"}};
    for (const auto& c : cases) {
        player->CurrentTorsoWeight = c.torso;
        player->CurrentLegsWeight = c.legs;
        EXPECT_STREQ(c.label, player->BodyFallSoundLabel());
    }
}

}  // namespace
}  // namespace Korvane::Testing
