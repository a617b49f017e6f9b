// The first fight's lesson: the attack lesson's hit table played as whole
// hit sequences, and the script over a running fight (its starting charges
// and counter-attack threshold, the step events' analytics, the dodge
// attempts and the tremor that ends it).

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fight/tutorial/TutorialManagerCombat.h"
#include "platform/services/Analytics.h"
#include "tests/flow/FlowFixture.h"

namespace Korvane::Testing {
namespace {

using Lesson = TutorialManagerCombat;

// Checks the lesson's rules on two levels. ReactToEnemyHit is called alone with strings of hits,
// which pins the hit table without a fight. The fixture then runs the real manager: StartLesson
// creates the fight and the manager, Initialize starts the script, and hurts or skill events
// invoked on the fighters drive it forward. Results are read from the manager's flags and from the
// analytics events recorded locally, in the order they were sent.
struct HitSequence {
    const char* name;
    // 'c' a charged hit, 'n' a plain one.
    std::string hits;
    int endsAt;           // hit that ends the lesson, 0 for none
    int chargedLessonAt;  // hit that raises the charged lesson, 0 for none
};

class HitTableTest : public ::testing::TestWithParam<HitSequence> {};

TEST_P(HitTableTest, TheLessonEndsAtTheRightHit) {
    const HitSequence& c = GetParam();
    // Carried from hit to hit and updated by the call. A plain fifth hit raises the charged lesson
    // after four plain ones but ends the lesson after a charged fourth, although its number and
    // kind are the same, so a fresh value for each hit would break the table.
    bool pending = true;
    int ended = 0;
    int charged = 0;
    // Stops at the hit that ends the lesson, so the ninth hit of the nine-hit case is never
    // played. Hits are numbered from 1, which leaves 0 free to mean that it did not happen.
    for (size_t i = 0; i < c.hits.size() && !ended; ++i) {
        const int n = static_cast<int>(i) + 1;
        const Lesson::HitReaction r = Lesson::ReactToEnemyHit(n, c.hits[i] == 'c', pending);
        // Only a plain third hit asks for cover and god mode, and this is checked at every hit
        // played, not just the third.
        EXPECT_EQ(r.coverAndGodMode, n == 3 && c.hits[i] == 'n') << n;
        if (r.chargedLesson)
            charged = n;
        if (r.endLesson)
            ended = n;
    }
    EXPECT_EQ(ended, c.endsAt);
    EXPECT_EQ(charged, c.chargedLessonAt);
}

// Charged hits count from the fourth on: before that they change nothing, so "ccnnnnnn" still
// raises the charged lesson at 5 and ends at 8. A charged fourth ends the lesson one hit later,
// and a charged fifth or sixth ends it at once.
INSTANTIATE_TEST_SUITE_P(
    Sequences, HitTableTest,
    ::testing::Values(HitSequence{"SevenPlainHitsKeepItGoing", "nnnnnnn", 0, 5},
                      HitSequence{"TheEighthPlainHitEndsIt", "nnnnnnnnn", 8, 5},
                      HitSequence{"AChargedFourthSkipsTheChargedLesson", "nnncn", 5, 0},
                      HitSequence{"AChargedFifthEndsItWithoutTheChargedLesson", "nnnnc", 5, 0},
                      HitSequence{"AChargedSixthAfterTheLessonEndsIt", "nnnnnc", 6, 5},
                      HitSequence{"EarlyChargedHitsCountAsPlain", "ccnnnnnn", 8, 5}),
    [](const auto& info) { return std::string(info.param.name); });

class TutorialCombatTest : public FlowTest {
protected:
    void StartLesson() {
        StartFight(FlowSide({{"intercept_skill_data", {{"damage_to_charge", 40}}},
                             {"devastating_attack_skill_data", {{"damage_to_charge", 80}}}}),
                   FlowSide({{"tremor_skill_data", {{"damage_to_charge", 50}}}}));
        // With no service set, the events can be read back from Local(), which Events() relies on.
        Platform::Analytics::SetService(nullptr);
        Platform::Analytics::Local()->SetEventFile(std::nullopt);
        auto object = Platform::GameObject::Create("TutorialCombat");
        lesson = object->AddComponent<TutorialManagerCombat>().Get();
        // Both fighters are assigned before the Step, so the manager already has them when it
        // first updates.
        lesson->player = Platform::Ref<FightCharacter>(player);
        lesson->enemy = Platform::Ref<FightCharacter>(enemy);
        Step();
    }
    std::vector<std::string> Events() const {
        std::vector<std::string> names;
        for (const auto& e : Platform::Analytics::Local()->Events()) names.push_back(e.name);
        return names;
    }
    TutorialManagerCombat* lesson = nullptr;
};

TEST_F(TutorialCombatTest, InitializeRigsTheChargesAndHoldsTheTremorEmpty) {
    StartLesson();
    lesson->Initialize();
    EXPECT_TRUE(GlobalInfo::GetInstance().IsTutorialInProcess);
    EXPECT_EQ(enemy->AttacksReceivedToForceAttack, -999.0f);
    // The rigged charges leave the interceptor 6 short of its 40 and the devastator 60 short of
    // its 80.
    EXPECT_FLOAT_EQ(player->Talents().GetSkill(ESkillName::INTERCEPT)->CurrentCharge(), 34.0f);
    EXPECT_FLOAT_EQ(player->Talents().GetSkill(ESkillName::DEVASTATING_ATTACK)->CurrentCharge(),
                    20.0f);
    // The opponent's hurts would charge its tremor: it stays empty.
    enemy->Hurt(30, false);
    // The script needs this Step to empty the tremor again. The hurt of 30 is below the 50 that
    // fills it, so a charge left alone would show as 30 and not pass for an empty one.
    Step();
    EXPECT_EQ(lesson->EnemySkillTremor()->CurrentCharge(), 0.0f);
    EXPECT_TRUE(lesson->checkMovementTutorialDistance);
    GlobalInfo::GetInstance().IsTutorialInProcess = false;
}

TEST_F(TutorialCombatTest, PlainHitsRaiseTheChargedLessonLateAndTheEighthEndsTheAttackLesson) {
    StartLesson();
    lesson->Initialize();
    // Five plain hits pass the third, which asks for god mode, and reach the fifth, which raises
    // the charged lesson.
    for (int i = 0; i < 5; ++i) enemy->Hurt(1, false);
    EXPECT_TRUE(enemy->godMode);
    // The charged lesson's event is delayed: it must be absent 0.4 s after the fifth hit and
    // present at 0.6 s.
    Advance(0.4);
    EXPECT_TRUE(Events().empty());
    Advance(0.2);
    EXPECT_EQ(Events(), std::vector<std::string>{"TUTORIAL_COMBAT_CHARGED_ATTACK"});
    enemy->Hurt(1, false);
    enemy->Hurt(1, false);
    // Hits six and seven must leave the attack lesson open. Only the eighth moves on to the dodge
    // lesson.
    EXPECT_FALSE(lesson->checkDodgeTutorialDistance);
    enemy->Hurt(1, false);
    Step();
    EXPECT_TRUE(lesson->checkDodgeTutorialDistance);
    EXPECT_TRUE(player->godMode);
    EXPECT_FALSE(lesson->canShowHandAttack);
    EXPECT_EQ(Events().back(), "TUTORIAL_COMBAT_PREPARE_DODGE");
    GlobalInfo::GetInstance().IsTutorialInProcess = false;
}

TEST_F(TutorialCombatTest, TheOpponentsFirstSpecialAttackEndsTheScript) {
    StartLesson();
    lesson->Initialize();
    Skill* tremor = lesson->EnemySkillTremor();
    ASSERT_NE(tremor, nullptr);
    // The event is invoked directly, so the script's reaction is tested without the tremor being
    // played out in the fight.
    enemy->SkillUsedEvent.Invoke(*tremor);
    EXPECT_TRUE(lesson->IsScriptOver());
    EXPECT_FALSE(GlobalInfo::GetInstance().IsTutorialInProcess);
    EXPECT_EQ(Events(), std::vector<std::string>{"COMBAT_ENEMY_TREMOR_USED"});
    // Reported once: the listener is gone.
    enemy->SkillUsedEvent.Invoke(*tremor);
    EXPECT_EQ(Events().size(), 1u);
}

TEST_F(TutorialCombatTest, TheDevastatorsAnalyticsEventIsSentOnce) {
    StartLesson();
    lesson->Initialize();
    Skill* devastator = player->Talents().GetSkill(ESkillName::DEVASTATING_ATTACK);
    ASSERT_NE(devastator, nullptr);
    // Used twice, reported once. Unlike the enemy's tremor this does not end the script, which is
    // why the flag is cleared below.
    player->SkillUsedEvent.Invoke(*devastator);
    player->SkillUsedEvent.Invoke(*devastator);
    EXPECT_EQ(Events(), std::vector<std::string>{"COMBAT_PLAYER_DEVASTATOR_USED"});
    GlobalInfo::GetInstance().IsTutorialInProcess = false;
}

// The fight over at any stage of the lesson (its timer ran out): the lesson
// stops there, and nothing of it goes on over the results.
struct LessonStage {
    const char* name;
    int enemyHurtsBefore;  // 0 movement, 5 charged lesson pending, 8 dodge lesson
};

// The parameter comes in through WithParamInterface because TutorialCombatTest already derives
// from the test base class, and TestWithParam would bring in a second one.
class FightEndTest : public TutorialCombatTest,
                     public ::testing::WithParamInterface<LessonStage> {};

TEST_P(FightEndTest, AFightEndingMidLessonEndsTheLesson) {
    StartLesson();
    lesson->Initialize();
    for (int i = 0; i < GetParam().enemyHurtsBefore; ++i) enemy->Hurt(1, false);
    Step();
    // Counted after the Step and before the end, so it doubles as the index of the first event
    // that the end itself sends.
    const size_t events = Events().size();
    lesson->SetLastCompletedBlock(0);
    EXPECT_TRUE(lesson->IsScriptOver());
    EXPECT_FALSE(lesson->checkMovementTutorialDistance);
    EXPECT_FALSE(lesson->checkAttackTutorialDistance);
    EXPECT_FALSE(lesson->checkDodgeTutorialDistance);
    EXPECT_FALSE(GlobalInfo::GetInstance().IsTutorialInProcess);
    // Steps already asked for, hurts and dodges raise nothing more.
    for (int i = 0; i < 8; ++i) enemy->Hurt(1, false);
    player->Hurt(1, false);
    // Long enough for the charged lesson's delayed event to arrive, had the end not cancelled it.
    Advance(1.0);
    const std::vector<std::string> after = Events();
    // Checked with ASSERT first, because after.back() and after[events] need that extra event to
    // exist.
    ASSERT_GE(after.size(), events + 1);
    EXPECT_EQ(after.size(), events + 1) << after.back();
    // rfind with position 0 tests for a prefix, so the rest of the event's name is left open.
    EXPECT_EQ(after[events].rfind("Finalizar", 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(Stages, FightEndTest,
                         ::testing::Values(LessonStage{"Movement", 0},
                                           LessonStage{"ChargedLessonPending", 5},
                                           LessonStage{"DodgeLesson", 8}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Korvane::Testing
