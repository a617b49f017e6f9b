// The talent tree of a character record: binding to its fighter and side,
// resets, the side's rolls and the upgrade request, reached from the record's
// library through the hooks the fighter library registers.

#include <gtest/gtest.h>

#include "combat/Skill.h"
#include "combat/data/FightCharacterSignals.h"
#include "platform/core/Log.h"
#include "progression/data/TalentDef.h"
#include "tests/fighter/FighterFixture.h"
#include "tests/fighter/FighterSides.h"

namespace Korvane::Testing {
namespace {

// Drives a talent tree through a live fighter: each test sets the tree's fields or its side's
// fight data, calls the tree, then reads the result from the tree, the fighter or a signal.
// Fighters, records and the side data are shared through CharacterManager and CombatDataManager,
// so a change made through one is seen through the other. The upgrade sender is static and belongs
// to no single tree, so it has to be cleared between tests.
class TalentTreeTest : public FighterTest {
protected:
    void TearDown() override {
        // The upgrade test's sender captures a local vector by reference, so a sender left
        // registered would write to a dead object when called later.
        TalentTree::SetTalentUpgradeSender(nullptr);
        FighterTest::TearDown();
    }
};

TEST_F(TalentTreeTest, BindingTakesTheFightersOwnSide) {
    auto* manager = CombatDataManager::GetInstance();
    EXPECT_EQ(player->Talents().Character.Get(), player);
    EXPECT_EQ(player->Talents().combatData, &manager->PlayerCombatData());
    EXPECT_EQ(enemy->Talents().Character.Get(), enemy);
    EXPECT_EQ(enemy->Talents().combatData, &manager->EnemyCombatData());
    // Addresses are compared: the fighter hands out its record's own tree, not a copy.
    EXPECT_EQ(&player->Talents(), &CharacterManager::Player.Talents());
}

TEST_F(TalentTreeTest, ResettingTheTreeStartsItsFighterAgain) {
    SetSides(Side({{"init_hitpoints", 70}}), Side());
    TalentTree& talents = player->Talents();
    talents.m_isTremorActive = true;
    talents.m_canEquipShield = true;
    talents.m_hasCheatDeathBeenUsed = true;
    talents.m_intercept = 2;
    talents.LastRollConsumedTime = 5;
    auto skill = std::make_shared<Skill>(ESkillName::TREMOR, 10.0f);
    skill->SetCurrentCharge(8);
    // The test keeps its own shared pointer, so the skill can still be inspected once the
    // dictionary has let go of it.
    talents.SkillsDictionary[ESkillName::TREMOR] = skill;
    player->HealthPoints = 12;
    int inits = 0;
    player->OnCharacterInit.Add([&] { ++inits; });

    talents.ResetTree();
    EXPECT_FALSE(talents.m_isTremorActive);
    EXPECT_FALSE(talents.m_canEquipShield);
    EXPECT_FALSE(talents.m_hasCheatDeathBeenUsed);
    EXPECT_EQ(talents.m_intercept, 0);
    // The reset value is the lowest float, not 0, so no finite roll time comes before it.
    EXPECT_EQ(talents.LastRollConsumedTime, std::numeric_limits<float>::lowest());
    EXPECT_TRUE(talents.SkillsDictionary.empty());
    EXPECT_EQ(skill->CurrentCharge(), 0);  // its times were reset before it was dropped
    EXPECT_EQ(inits, 1);
    EXPECT_EQ(player->HealthPoints, 70);  // initialised again from the fight data

    talents.Apply();
    EXPECT_EQ(inits, 2);
}

TEST_F(TalentTreeTest, ATreeNeverBoundResetsWithoutAFighter) {
    // With no fighter bound, resetting and applying must still clear the flags, and the damage
    // factor stays at a neutral 1.
    TalentTree tree;
    tree.m_isBlindRageActive = true;
    tree.ResetTree();
    tree.Apply();
    EXPECT_FALSE(tree.m_isBlindRageActive);
    EXPECT_EQ(tree.GetDamagePlusInCombat(), 1);
}

TEST_F(TalentTreeTest, ATreeWhoseFighterIsGoneInitialisesNothing) {
    TalentTree& talents = enemy->Talents();
    Platform::Destroy(enemy->GetGameObject());
    // The fighter is gone only after a frame; the tree belongs to the record, so the reference
    // stays usable.
    Step();
    EXPECT_EQ(talents.Character.Get(), nullptr);
    talents.m_isHemorrhageActive = true;
    talents.ResetTree();
    EXPECT_FALSE(talents.m_isHemorrhageActive);
}

TEST_F(TalentTreeTest, TheSidesRolls) {
    // Rolls are consumed in order, and each list has its own position: two reflect calls take 1
    // then 0, giving 0.4 then 0, and the bleeding calls still start at their own 0, giving false
    // then true.
    SetSides(Side({{"reflected_damage_chance_rolls", {1, 0}},
                   {"reflected_damage_multiplier", 0.4},
                   {"bleeding_chance_rolls", {0, 1}},
                   {"bleeding_damage_multiplier", 0.25},
                   {"bleeding_duration", 4}}),
             Side());
    TalentTree& talents = player->Talents();
    EXPECT_FLOAT_EQ(talents.GetReflectDamage(), 0.4f);
    EXPECT_EQ(talents.GetReflectDamage(), 0);
    EXPECT_FALSE(talents.ShouldThisAttackBleed());
    EXPECT_TRUE(talents.ShouldThisAttackBleed());
    EXPECT_EQ(talents.GetBleedingMultiplier(), 0.25f);
    EXPECT_EQ(talents.GetBleedingDuration(), 4);
}

TEST_F(TalentTreeTest, UpgradeTalentGoesThroughTheRegisteredSender) {
    TalentDef talent("talent_7", 7, 0, -1, 0);
    Platform::LogCapture log;
    // No sender is registered yet, so the request ends as one logged error.
    player->Talents().UpgradeTalent(talent);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 1u);

    std::vector<std::string> sent;
    TalentTree::SetTalentUpgradeSender([&](const std::string& id) { sent.push_back(id); });
    player->Talents().UpgradeTalent(talent);
    EXPECT_EQ(sent, std::vector<std::string>{"talent_7"});
}

TEST_F(TalentTreeTest, TheFightersReadySignalIsTheLoadingScreensOne) {
    int raised = 0;
    const int id = FightCharacterSignals::OnHideLoadingScreen.Add([&] { ++raised; });
    FightCharacter::OnHideLoadingScreen.Invoke();
    // The handler refers to a local counter and the signal outlives the test, so it is removed by
    // its id.
    FightCharacterSignals::OnHideLoadingScreen.Remove(id);
    EXPECT_EQ(raised, 1);
}

}  // namespace
}  // namespace Korvane::Testing
