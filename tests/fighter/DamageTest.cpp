// A fighter's hit points and the damage of a blow: the attacker's lists and
// factors, the defender's side of a landed blow and applying damage.

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "combat/TimeController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"

#include "combat/FightCharacterNumbers.h"
#include "combat/Skill.h"
#include "foundation/sound/SoundManager.h"
#include "platform/core/Log.h"
#include "tests/fighter/FighterFixture.h"
#include "tests/fighter/FighterSides.h"

namespace Korvane::Testing {
namespace {

using Platform::LogCapture;

// Sends blows and plain hurts through two fighters and checks what each one costs. SetSides starts
// a fight from one JSON per side. HasBeenAttacked covers the whole blow, with the attacker's
// lists, the rolls and the defender's cover and reactions, while Hurt goes straight to applying
// the damage. Damage texts are shown later, so a test has to Advance before it reads FakeHud. List
// positions, factors and the used cheat death carry over between blows, which is why the case
// loops set them up again.
class DamageTest : public FighterTest {
protected:
    // The enemy lands a normal blow on the player.
    float EnemyHitsPlayer(bool isNormalAttack = true) {
        // Returns the damage of the blow, 0 for a miss and -1 when the fight is not active. The
        // last argument asks for the default injured reaction.
        return player->HasBeenAttacked(true, nullptr, isNormalAttack, true);
    }
};

TEST_F(DamageTest, FightStartTakesHitPointsFromOwnSide) {
    std::vector<std::tuple<int, float, float>> raised;
    // InitHealthPoints is shared by all fighters and raised during SetSides, so the listener goes
    // in before it. It captures a local by reference and must be removed before the test returns.
    const int id = FightCharacter::InitHealthPoints.Add(
        [&](int index, float hp, float max) { raised.emplace_back(index, hp, max); });
    SetSides(Side({{"hitpoints", 120}, {"init_hitpoints", 90}}), Side({{"hitpoints", 80}}));
    FightCharacter::InitHealthPoints.Remove(id);

    EXPECT_EQ(player->FinalMaxHealthPoints, 120);
    EXPECT_EQ(player->HealthPoints, 90);
    EXPECT_EQ(enemy->FinalMaxHealthPoints, 80);
    EXPECT_EQ(player->m_healthPointsToIncrementMusic, 48);  // 0.4 x 120
    // The enemy's side names only a maximum of 80, yet its starting 100 is raised as it stands:
    // starting points are not cut to the maximum.
    EXPECT_EQ(raised, (std::vector<std::tuple<int, float, float>>{{0, 90, 120}, {1, 100, 80}}));
}

TEST_F(DamageTest, MusicShareRoundsHalfToEven) {
    struct Case {
        float share;
        float max;
        int expected;
    };
    // The last three shares fall on a half: 2.5 gives 2, 3.5 gives 4 and 2.5 gives 2 again.
    // Rounding halves up would give 3 for the 2.5s.
    for (const Case& c :
         {Case{0.4f, 100, 40}, Case{0.5f, 5, 2}, Case{0.5f, 7, 4}, Case{0.25f, 10, 2}}) {
        // Set before SetSides, because the fight's start is what computes the rounded share.
        player->hpBarPercentageToIncrementMusic = c.share;
        SetSides(Side({{"hitpoints", c.max}}), Side());
        EXPECT_EQ(player->m_healthPointsToIncrementMusic, c.expected) << c.share << " x " << c.max;
    }
}

TEST_F(DamageTest, OutsideAFightHitPointsStayZeroAndTheMaximumIsKept) {
    SetSides(Side({{"hitpoints", 120}}), Side());
    Platform::Destroy(combat->GetGameObject());
    // The Step lets the destruction take effect. Until the singleton is gone, Init would still
    // find a fight.
    Step();
    ASSERT_EQ(CombatController::GetInstance(), nullptr);
    player->Init(true);
    EXPECT_EQ(player->HealthPoints, 0);
    EXPECT_EQ(player->FinalMaxHealthPoints, 120);
}

// The floor covers zero, negative and NaN damage as well as fractions. Above 1 the loss keeps its
// fraction and only the text drops it: 7.9 costs 7.9 and shows 7.
TEST_F(DamageTest, EveryHurtCostsAtLeastOneHitPoint) {
    struct Case {
        float damage;
        float lost;
        int text;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Case& c :
         {Case{0.4f, 1, 1}, Case{0, 1, 1}, Case{-5, 1, 1}, Case{nan, 1, 1}, Case{7.9f, 7.9f, 7}}) {
        SetSides(Side(), Side());
        // A new HUD for each case, so that exactly one text is expected every time.
        FakeHud hud;
        player->Hurt(c.damage, false);
        Advance(0.2);
        EXPECT_FLOAT_EQ(player->HealthPoints, 100 - c.lost) << c.damage;
        ASSERT_EQ(hud.texts.size(), 1u) << c.damage;
        EXPECT_EQ(hud.texts[0].value, c.text) << c.damage;
    }
}

TEST_F(DamageTest, ABlowOfLessThanOneLandsForOne) {
    SetSides(Side(), Side({{"normal_damage", {2}}}));
    enemy->m_blindRageActiveDamageMultiplier = 0.2f;  // 2 x 0.2 = 0.4
    FakeHud hud;
    // The return value is the raw 0.4. The raise to 1 happens when the damage is applied, so only
    // the hit points and the text show it.
    EXPECT_FLOAT_EQ(EnemyHitsPlayer(), 0.4f);
    Advance(0.2);
    EXPECT_EQ(player->HealthPoints, 99);
    ASSERT_EQ(hud.texts.size(), 1u);
    EXPECT_EQ(hud.texts[0].value, 1);
}

TEST_F(DamageTest, CheatDeathKeepsOneHitPointOncePerFight) {
    struct Case {
        const char* name;
        float blow;
        Json cheatDeath;
        bool godMode;
        float hpAfter;
        int text;
        bool used;
    };
    // A lethal blow is cut down to leave one point: from 10 points, 25 turns into 9, and so does a
    // blow of exactly 10. A blow of 9 leaves 1 by itself and does not spend the cheat death. God
    // mode spends it and shows 9 while the points stay at 10. An absent roll counts as 0, and the
    // full 25 leads to -15.
    const Case cases[] = {
        {"lethal blow", 25, 1, false, 1, 9, true},
        {"exactly the hit points", 10, 1, false, 1, 9, true},
        {"not lethal", 9, 1, false, 1, 9, false},
        {"god mode", 25, 1, true, 10, 9, true},
        {"roll 0", 25, 0, false, -15, 25, false},
        {"absent", 25, nullptr, false, -15, 25, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The logger is a singleton that goes on collecting, so entries of the previous case would
        // spoil the count of CHEAT_DEATH.
        CombatActionsLogger::GetInstance()->ClearAttacksList();
        // Each case is a fight of its own: the last one's end is forgotten.
        combat->m_endingCombat = false;
        combat->SetCombatActive(true);
        // A lethal case leaves the end's slow motion behind, which would stretch the waits of the
        // next case.
        TimeController::SetTimeScale(1);
        SetSides(Side({{"init_hitpoints", 10}, {"cheat_death_roll", c.cheatDeath}}), Side());
        player->godMode = c.godMode;
        player->HasLost = false;
        FakeHud hud;
        player->Hurt(c.blow, false);
        // A lethal blow ends the fight: its text comes in the end's slow motion.
        Advance(1.0);
        EXPECT_EQ(player->HealthPoints, c.hpAfter);
        ASSERT_EQ(hud.texts.size(), 1u);
        EXPECT_EQ(hud.texts[0].value, c.text);
        EXPECT_EQ(player->Talents().m_hasCheatDeathBeenUsed, c.used);
        ASSERT_EQ(LogOfType("CHEAT_DEATH").size(), c.used ? 1u : 0u);
        if (c.used) {
            EXPECT_EQ(LogOfType("CHEAT_DEATH")[0]["user"], "player");
            // The hit points logged are those after the blow, written as text: 1 when the fighter
            // was saved, 10 under god mode.
            EXPECT_EQ(LogOfType("CHEAT_DEATH")[0]["player_hp"], c.godMode ? "10" : "1");
        }
        EXPECT_EQ(player->HasLost, c.hpAfter <= 0);
        // Without this the flag would still read as used in the next case.
        player->Talents().ResetCheatDeath();
    }
}

TEST_F(DamageTest, AfterTheCheatDeathTheNextLethalBlowKills) {
    SetSides(Side({{"init_hitpoints", 10}, {"cheat_death_roll", 1}}), Side());
    player->Hurt(25, false);
    ASSERT_EQ(player->HealthPoints, 1);
    EXPECT_FALSE(player->HasLost);
    player->Hurt(25, false);
    // Hit points are not stopped at zero: 1 - 25 stays -24.
    EXPECT_EQ(player->HealthPoints, -24);
    EXPECT_TRUE(player->HasLost);
    EXPECT_TRUE(combat->m_endingCombat);
    // The list is compared whole, so it also proves that the first, survived blow played no sound
    // and set off no reaction.
    EXPECT_EQ(SoundsOf(player), std::vector<std::string>{"PlayCharacterDeathFX"});
    EXPECT_EQ(ReactionsOf(player), std::vector<std::string>{"SetInjured(true)"});
}

TEST_F(DamageTest, GodModeShowsAndReportsButKeepsHitPointsAndCharge) {
    SetSides(Side(), Side());
    // Put in by hand, so that there is a skill the hurt could charge. Without it the zero charge
    // below would prove nothing.
    auto skill = std::make_shared<Skill>(ESkillName::INTERCEPT, 100.0f);
    player->Talents().SkillsDictionary[ESkillName::INTERCEPT] = skill;
    player->godMode = true;
    std::vector<std::pair<int, float>> received;
    const int id = FightCharacter::DamageReceived.Add(
        [&](int index, float hp) { received.emplace_back(index, hp); });
    player->Hurt(30, false);
    FightCharacter::DamageReceived.Remove(id);
    EXPECT_EQ(player->HealthPoints, 100);
    EXPECT_EQ(skill->CurrentCharge(), 0);
    // Even a hurt that costs nothing reports both fighters, each with its current hit points.
    EXPECT_EQ(received, (std::vector<std::pair<int, float>>{{0, 100}, {1, 100}}));
}

TEST_F(DamageTest, HurtRaisesBothFightersHitPointsAndChargesTheHurtFightersSkills) {
    SetSides(Side(), Side({{"init_hitpoints", 60}}));
    auto mine = std::make_shared<Skill>(ESkillName::TREMOR, 50.0f);
    auto theirs = std::make_shared<Skill>(ESkillName::TREMOR, 50.0f);
    player->Talents().SkillsDictionary[ESkillName::TREMOR] = mine;
    enemy->Talents().SkillsDictionary[ESkillName::TREMOR] = theirs;
    std::vector<std::pair<int, float>> received;
    int tutorial = 0;
    const int id = FightCharacter::DamageReceived.Add(
        [&](int index, float hp) { received.emplace_back(index, hp); });
    player->DamageReceivedTutorial.Add([&] { ++tutorial; });
    player->Hurt(30, false);
    player->Hurt(30, false);  // the charge stops at full
    FightCharacter::DamageReceived.Remove(id);
    // One hurt raises two reports, the hurt fighter's index first and then the opponent's
    // unchanged 60.
    EXPECT_EQ(received, (std::vector<std::pair<int, float>>{{0, 70}, {1, 60}, {0, 40}, {1, 60}}));
    EXPECT_EQ(tutorial, 2);
    // Two hurts of 30 make 60, held at the full 50. The skill charged belongs to the fighter who
    // was hurt, so the attacker's stays at 0.
    EXPECT_EQ(mine->CurrentCharge(), 50);
    EXPECT_EQ(theirs->CurrentCharge(), 0);
}

TEST_F(DamageTest, CriticalBlowAtFullHealthWithTheAboveRaise) {
    SetSides(Side(), Side({{"normal_damage", {20}},
                           {"critical_chance_rolls", {1}},
                           {"above_hp_threshold_value", 80},
                           {"above_hp_damage_multiplier_value", 20}}));
    // 20 x 1.2 for being above 80 % x 1.5 for the critical gives 36.
    EXPECT_FLOAT_EQ(EnemyHitsPlayer(), 36);
    EXPECT_TRUE(enemy->m_currentAttackDamage.isCritical);
    EXPECT_FLOAT_EQ(enemy->m_currentAttackDamage.passivesMultiplier, 1.2f);
    EXPECT_EQ(enemy->m_currentAttackDamage.skillsMultiplier, 1);
    // The passive raise and the critical are kept out of this factor, which stays 1 although the
    // blow grew.
    EXPECT_EQ(enemy->m_currentAttackDamage.totalMultiplier, 1);
    EXPECT_TRUE(enemy->m_currentAttackDamage.hasBeenUsed);
}

TEST_F(DamageTest, PassiveFactor) {
    struct Case {
        const char* name;
        float attackerHp;  // of 100
        Json thresholds;
        float howl;
        float rage;
        float factor;
    };
    // Raises are percentages, so 20 means a factor of 1.2, and two that apply together multiply:
    // 1.2 x 1.5 = 1.8. Howl is the share taken away, so 0.3 leaves 0.7, while 0 and 1 both mean no
    // howl. A product of zero is replaced by 1.
    const Case cases[] = {
        {"neutral", 100, Json::object(), 1, 1, 1},
        {"above",
         90,
         {{"above_hp_threshold_value", 80}, {"above_hp_damage_multiplier_value", 20}},
         1,
         1,
         1.2f},
        {"at the threshold is not above",
         80,
         {{"above_hp_threshold_value", 80}, {"above_hp_damage_multiplier_value", 20}},
         1,
         1,
         1},
        {"below",
         20,
         {{"below_hp_threshold_value", 30}, {"below_hp_damage_multiplier_value", 50}},
         1,
         1,
         1.5f},
        {"both raises",
         70,
         {{"above_hp_threshold_value", 50},
          {"above_hp_damage_multiplier_value", 20},
          {"below_hp_threshold_value", 90},
          {"below_hp_damage_multiplier_value", 50}},
         1,
         1,
         1.8f},
        {"howl 0.3 leaves 70 %", 100, Json::object(), 0.3f, 1, 0.7f},
        {"howl 1 is no howl", 100, Json::object(), 1, 1, 1},
        {"howl 0 takes nothing", 100, Json::object(), 0, 1, 1},
        {"blind rage", 100, Json::object(), 1, 1.5f, 1.5f},
        {"howl and rage", 100, Json::object(), 0.5f, 1.5f, 0.75f},
        {"zero becomes one", 100, Json::object(), 1, 0, 1},
        // Read as -404 they would make the factor -3.04: every blow negative.
        {"absent values give no raise",
         100,
         {{"above_hp_threshold_value", nullptr}, {"above_hp_damage_multiplier_value", nullptr}},
         1,
         1,
         1},
        {"a raise without its size is not applied",
         20,
         {{"above_hp_threshold_value", 10},
          {"above_hp_damage_multiplier_value", nullptr},
          {"below_hp_threshold_value", 30},
          {"below_hp_damage_multiplier_value", 50}},
         1,
         1,
         1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetSides(Side(), Side(c.thresholds));
        // Set after SetSides, which would otherwise overwrite it with the starting hit points.
        enemy->HealthPoints = c.attackerHp;
        enemy->m_demoralizingHowlActiveDamageMultiplier = c.howl;
        enemy->m_blindRageActiveDamageMultiplier = c.rage;
        EXPECT_NEAR(enemy->Talents().GetDamagePlusInCombat(), c.factor, 1e-5f);
    }
}

TEST_F(DamageTest, SpecialAttackFactorIsTheSumOfActiveFactors) {
    TalentTree& talents = enemy->Talents();
    // With no factor set the answer is a neutral 1, not an empty sum of 0.
    EXPECT_EQ(talents.GetDamageMultiplierFromActiveSkills(), 1);
    talents.m_devastatingAttack = 2.5f;
    EXPECT_EQ(talents.GetDamageMultiplierFromActiveSkills(), 2.5f);
    talents.m_hemorrhage = 0.5f;
    // Active factors add up and do not multiply: 2.5 + 0.5 = 3.
    EXPECT_EQ(talents.GetDamageMultiplierFromActiveSkills(), 3);
    talents.m_areTalentsActive = false;
    // Inactive talents give 0, although both factors are still set.
    EXPECT_EQ(talents.GetDamageMultiplierFromActiveSkills(), 0);
}

TEST_F(DamageTest, AMissRollStillAdvancesTheLists) {
    SetSides(Side(), Side({{"normal_damage", {10, 20}},
                           {"critical_chance_rolls", {0, 1}},
                           {"miss_chance_rolls", {1, 0}}}));
    // The miss is reported as 0 and leaves no hurt flag, no lost points and no sound.
    EXPECT_EQ(EnemyHitsPlayer(), 0);
    EXPECT_FALSE(player->LastAttackHurt);
    EXPECT_EQ(player->HealthPoints, 100);
    EXPECT_TRUE(SoundsOf(player).empty());
    // The second blow reads the second entry of every list.
    EXPECT_FLOAT_EQ(EnemyHitsPlayer(), 30);
    EXPECT_TRUE(player->LastAttackHurt);
    EXPECT_EQ(player->HealthPoints, 70);
}

TEST_F(DamageTest, ASpecialAttacksBlowIgnoresTheMissRoll) {
    SetSides(Side(), Side({{"normal_damage", {20}}, {"miss_chance_rolls", {1}}}));
    enemy->Talents().m_devastatingAttack = 2;
    // The roll of 1 would make a normal attack miss. Passed as not normal, the blow lands for 20 x
    // 2 = 40.
    EXPECT_FLOAT_EQ(EnemyHitsPlayer(false), 40);
    EXPECT_EQ(player->HealthPoints, 60);
}

TEST_F(DamageTest, ABlowOnAnUnbrokenCoverUsesTheBlockedListAndIsRejected) {
    // A bleeding roll taken on the cover would leave the 0 for the second blow.
    SetSides(Side(), Side({{"normal_damage", {20}},
                           {"blocked_damage", {3}},
                           {"bleeding_chance_rolls", {1, 0}}}));
    ControllerOf(player).m_cover = true;
    // The cover picks the blocked list, so 3 is returned and not 20.
    EXPECT_EQ(EnemyHitsPlayer(), 3);
    EXPECT_EQ(player->m_lastDamageReceivedType, FightCharacter::EDamageReceivedType::COVER);
    EXPECT_EQ(enemy->m_currentAttackDamage.bleed, glm::vec2(0.0f));
    EXPECT_EQ(SoundsOf(player).front(), "PlayCoverSoundFX");
    // The attacker's half of the blow. It reads how the defender took it and plays the rejection
    // if the cover held.
    enemy->HasAttacked(nullptr);
    EXPECT_EQ(ReactionsOf(enemy), std::vector<std::string>{"SetAttackRejected(true, 0)"});

    // Breaking the cover takes the normal list, breaks it and may bleed.
    ReactionsOf(enemy).clear();
    ControllerOf(enemy).m_lastAttackBreakCover = true;
    EXPECT_EQ(EnemyHitsPlayer(), 20);
    EXPECT_EQ(player->m_lastDamageReceivedType, FightCharacter::EDamageReceivedType::NORMAL);
    EXPECT_TRUE(ControllerOf(player).m_coverBroken);
    // The first bleeding roll, 1, is still unread because the covered blow took none, so this blow
    // bleeds.
    EXPECT_NE(enemy->m_currentAttackDamage.bleed, glm::vec2(0.0f));
    enemy->HasAttacked(nullptr);
    EXPECT_TRUE(ReactionsOf(enemy).empty());
}

TEST_F(DamageTest, ALandedBlowPlaysTheDefendersReactionAndSounds) {
    SetSides(Side(), Side());
    // The direction is read from the attacker's controller, so it has to be set there before the
    // blow.
    ControllerOf(enemy).m_lastAttackDirection = EAttackType::UP_RIGHT;
    EXPECT_EQ(EnemyHitsPlayer(), 10);
    EXPECT_EQ(ReactionsOf(player), std::vector<std::string>{"SetInjured(true, direction)"});
    EXPECT_TRUE(ControllerOf(player).m_persistentInputInjured);
    // The enemy faces -z: a blow from its right comes along its own right.
    const glm::vec3 expected = enemy->GetTransform().Right();
    EXPECT_NEAR(glm::distance(ControllerOf(player).m_lastInjuredDirection, expected), 0, 1e-5f);
    EXPECT_EQ(SoundsOf(player).back(), "PlayHitSoundFX");

    // Without the default reaction the controller is not asked.
    ReactionsOf(player).clear();
    player->HasBeenAttacked(true, nullptr, true, false);
    EXPECT_TRUE(ReactionsOf(player).empty());
}

TEST_F(DamageTest, HurtSoundByChanceOrBelowAThirdOfTheHitPoints) {
    // 34 of 100 is just below 0.35, and ten blows of 1 only take it further down, so chance has no
    // part in this half.
    SetSides(Side({{"init_hitpoints", 34}}), Side({{"normal_damage", {1}}}));
    for (int i = 0; i < 10; ++i) EnemyHitsPlayer();
    int hurts = 0;
    for (const auto& call : SoundsOf(player)) hurts += call == "PlayHurtFX";
    EXPECT_EQ(hurts, 10);  // below 0.35 every landed blow cries out

    // Above it, about every other blow (a seeded draw).
    SetSides(Side({{"hitpoints", 1000}, {"init_hitpoints", 1000}}), Side({{"normal_damage", {1}}}));
    SoundsOf(player).clear();
    for (int i = 0; i < 40; ++i) EnemyHitsPlayer();
    hurts = 0;
    for (const auto& call : SoundsOf(player)) hurts += call == "PlayHurtFX";
    // The bounds are wide around the expected 20, so the test does not hang on one particular
    // sequence of draws.
    EXPECT_GT(hurts, 5);
    EXPECT_LT(hurts, 35);
}

TEST_F(DamageTest, DamageDirectionTurnsTheAttackersForwardForSideBlows) {
    struct Case {
        EAttackType side;
        glm::vec3 expected;
    };
    enemy->GetTransform().SetEulerAngles({0, 0, 0});  // attacker faces +z
    // With the attacker facing +z, its right is +x. LOADED counts as a blow from the right, and a
    // value outside the named ones falls back to the attacker's forward.
    for (const Case& c :
         {Case{EAttackType::CENTER, {0, 0, 1}}, Case{EAttackType::UP_RIGHT, {1, 0, 0}},
          Case{EAttackType::DOWN_RIGHT, {1, 0, 0}}, Case{EAttackType::LOADED, {1, 0, 0}},
          Case{EAttackType::UP_LEFT, {-1, 0, 0}}, Case{EAttackType::DOWN_LEFT, {-1, 0, 0}},
          Case{static_cast<EAttackType>(9), {0, 0, 1}}}) {
        const glm::vec3 d = player->CalculateDamageDirection(c.side);
        EXPECT_NEAR(glm::distance(d, c.expected), 0, 1e-5f) << static_cast<int>(c.side);
    }
}

TEST_F(DamageTest, NothingHappensOnceTheFightIsNotActive) {
    SetSides(Side(), Side());
    combat->SetCombatActive(false);
    FakeHud hud;
    // -1 sets a blow outside the fight apart from a miss, which returns 0.
    EXPECT_EQ(EnemyHitsPlayer(), -1);
    player->Hurt(50, false);
    Advance(0.2);
    EXPECT_EQ(player->HealthPoints, 100);
    EXPECT_TRUE(hud.texts.empty());
}

TEST_F(DamageTest, AFighterInItsOwnSpecialAttackTakesNothing) {
    SetSides(Side(), Side());
    player->doingSpecialAttack = true;
    FakeHud hud;
    int received = 0;
    // The event is shared by both fighters, so a count of 0 shows that neither side's hit points
    // were reported.
    const int id = FightCharacter::DamageReceived.Add([&](int, float) { ++received; });
    EXPECT_EQ(EnemyHitsPlayer(), 10);  // reported as done; the fight controller logs it
    player->Hurt(50, false);
    FightCharacter::DamageReceived.Remove(id);
    Advance(0.2);
    EXPECT_EQ(player->HealthPoints, 100);
    EXPECT_TRUE(hud.texts.empty());
    EXPECT_EQ(received, 0);
    // The defender is told that it is not injured, so a reaction call is still made although
    // nothing was taken.
    EXPECT_EQ(ReactionsOf(player).back(), "SetInjured(false)");
}

TEST_F(DamageTest, MusicStepsUpOnceWhenCrossingTheShare) {
    SetSides(Side({{"init_hitpoints", 50}}), Side());
    ASSERT_NE(SoundManager::GetInstance(), nullptr);
    // The fight's start plays the first layer; a step starts the next one
    // beside it while the first fades out.
    auto playing = [] {
        size_t count = 0;
        for (const auto& source : Platform::FindObjectsOfType<Platform::AudioSource>(true))
            count += source->IsPlaying();
        return count;
    };
    const size_t before = playing();
    player->Hurt(15, false);  // 50 -> 35, the share is 40
    const size_t afterFirst = playing();
    // 50 -> 35 goes below the 40 that the default share of 0.4 gives, which adds one source.
    EXPECT_EQ(afterFirst, before + 1);
    player->Hurt(15, false);  // 35 -> 20
    // 35 -> 20 starts below the share, so there is no second crossing and the count stays.
    EXPECT_EQ(playing(), afterFirst);
}

TEST_F(DamageTest, DamageTextsOfOneFighterAreSpacedByATenthOfASecond) {
    SetSides(Side(), Side());
    FakeHud hud;
    auto* composer = player->GetGameObject().AddComponent<FakeComposer>().Get();
    // Time passes first, so that no earlier text can push back the first one measured here.
    Advance(2.0);
    const double hurtAt = Platform::Time::TimeSinceLevelLoad();
    player->Hurt(5, false);
    player->Hurt(6, false);
    Advance(0.5);
    ASSERT_EQ(hud.texts.size(), 2u);
    EXPECT_EQ(hud.texts[0].value, 5);
    EXPECT_EQ(hud.texts[1].value, 6);
    // The first shows on the next frame, the one that follows within 0.1 s waits 0.1 s.
    constexpr double kFrame = 1.0 / 60.0;
    // A text can only appear on a frame, hence one frame of slack on the upper limits. The 1e-6
    // absorbs rounding in the clock.
    EXPECT_LE(hud.texts[0].time - hurtAt, kFrame + 1e-6);
    EXPECT_GE(hud.texts[1].time - hurtAt, 0.1 - 1e-6);
    EXPECT_LE(hud.texts[1].time - hurtAt, 0.1 + kFrame + 1e-6);
    EXPECT_EQ(hud.texts[0].position, composer->head);
    EXPECT_EQ(hud.texts[0].index, 0);
    // Each hurt passes on the share of hit points left after it: 95 of 100, then 89 of 100.
    EXPECT_EQ(composer->bloodDecals, (std::vector<float>{0.95f, 0.89f}));
}

TEST_F(DamageTest, TheTextIsCriticalOnlyForTheOpponentsCriticalBlow) {
    struct Case {
        bool critical;
        bool bleeding;
        bool reflected;
        bool shown;
    };
    SetSides(Side(), Side());
    for (const Case& c : {Case{true, false, false, true}, Case{true, true, false, false},
                          Case{true, false, true, false}, Case{false, false, false, false}}) {
        FakeHud hud;
        // The critical flag is read from the opponent's last blow and not from the fighter who is
        // hurt.
        enemy->m_currentAttackDamage.isCritical = c.critical;
        // The routine is started directly so that bleeding and reflected can be set freely. Either
        // one hides the critical look, as that damage is not the opponent's blow itself.
        player->StartRoutine(player->ShowDamageText(12.7f, c.bleeding, "", c.reflected));
        Advance(0.2);
        ASSERT_EQ(hud.texts.size(), 1u);
        EXPECT_EQ(hud.texts[0].critical, c.shown);
        EXPECT_EQ(hud.texts[0].value, 12);
    }
}

TEST_F(DamageTest, ASpecialAttacksBlowShakesItsCameraButBleedingDoesNot) {
    SetSides(Side(), Side());
    auto devastating = Platform::GameObject::Create("DevastatingCamera");
    auto intercept = Platform::GameObject::Create("InterceptCamera");
    auto* devastatingShake = devastating->AddComponent<FakeCamera>().Get();
    auto* interceptShake = intercept->AddComponent<FakeCamera>().Get();
    combat->m_devastatingAttackCamera = devastating;
    combat->m_interceptCamera = intercept;

    // No special attack factor is set yet, so neither camera may shake.
    player->Hurt(5, false);
    EXPECT_EQ(devastatingShake->shakes + interceptShake->shakes, 0);
    // A factor above zero marks the interceptor as the running attack, and that picks its camera.
    enemy->Talents().m_intercept = 1.5f;
    player->Hurt(5, false);
    EXPECT_EQ(interceptShake->shakes, 1);
    // The interceptor's factor is still set, so this shows that only the first match shakes and
    // not both cameras.
    enemy->Talents().m_devastatingAttack = 2;  // first in order
    player->Hurt(5, false);
    EXPECT_EQ(devastatingShake->shakes, 1);
    EXPECT_EQ(interceptShake->shakes, 1);
    // Passing true marks the damage as bleeding. The devastator's factor is still on, yet its
    // camera stays still.
    player->Hurt(5, true);
    EXPECT_EQ(devastatingShake->shakes, 1);
}

TEST_F(DamageTest, WithoutAMaximumEveryShareReadsOneWithOneError) {
    // The null removes the maximum, so a share of hit points would divide by zero if it were
    // computed as usual.
    SetSides(Side({{"hitpoints", nullptr}}), Side({{"normal_damage", {5}},
                                                   {"above_hp_threshold_value", 80},
                                                   {"above_hp_damage_multiplier_value", 20}}));
    auto* composer = player->GetGameObject().AddComponent<FakeComposer>().Get();
    enemy->HealthPoints = 100;
    LogCapture log;
    player->Hurt(10, false);
    player->Hurt(10, false);
    // Both hurts report a share of 1, a finite value, although hit points were lost.
    EXPECT_EQ(composer->bloodDecals, (std::vector<float>{1, 1}));
    size_t errors = 0;
    for (const auto& e : log.Entries())
        errors += e.message.find("no maximum hit points") != std::string::npos;
    // Two hurts read the share but the error is logged once, which keeps a long fight from filling
    // the log.
    EXPECT_EQ(errors, 1u);
    // The attacker without a maximum reads full health: the above raise applies.
    enemy->FinalMaxHealthPoints = 0;
    // The share of 1 lies above the threshold of 80 %, so the raise of 20 gives 1.2.
    EXPECT_FLOAT_EQ(enemy->Talents().GetDamagePlusInCombat(), 1.2f);
}

TEST_F(DamageTest, BlowEndClearsTheFactorsAndStartsAHemorrhageThatHit) {
    SetSides(Side(), Side());
    auto hemorrhage = std::make_shared<Skill>(ESkillName::HEMORRHAGE);
    TalentTree& talents = enemy->Talents();
    talents.SkillsDictionary[ESkillName::HEMORRHAGE] = hemorrhage;
    struct Case {
        bool hurt;
        bool active;
        float factor;
        size_t effects;
    };
    // The effect needs all three at once: a blow that hurt, active talents and a hemorrhage factor
    // above zero. Each of the last three cases takes one of them away.
    for (const Case& c : {Case{true, true, 1.5f, 1}, Case{false, true, 1.5f, 0},
                          Case{true, false, 1.5f, 0}, Case{true, true, 0, 0}}) {
        // The same skill object serves every case, so its mark is taken off before each one.
        hemorrhage->m_effectHasBeenApplied = false;
        talents.m_areTalentsActive = c.active;
        talents.m_hemorrhage = c.factor;
        talents.m_intercept = 2;
        enemy->m_currentAttackDamage.isCritical = true;
        enemy->m_currentAttackDamage.damage = 17;
        player->LastAttackHurt = c.hurt;
        enemy->BlowEnded();
        EXPECT_EQ(hemorrhage->m_effectHasBeenApplied, c.effects == 1);
        // Both factors must be cleared in every case, also when no effect started, or the next
        // plain blow would inherit them.
        EXPECT_EQ(talents.m_hemorrhage + talents.m_intercept, 0);
        EXPECT_FALSE(player->LastAttackHurt);
        EXPECT_FALSE(enemy->m_currentAttackDamage.isCritical);
        EXPECT_EQ(enemy->m_currentAttackDamage.damage, 17);  // kept for a later bleeding
    }
}

// In C++ converting a double outside int's range is undefined, so both conversions have to catch
// these values first. Infinity and 1e20 end at the nearest limit and NaN becomes 0. In range the
// two differ: 3.5 gives 3 and 4, -3.7 gives -3 and -4.
TEST(FightNumbersTest, ConversionsSaturate) {
    struct Case {
        double value;
        int truncated;
        int rounded;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const int max = std::numeric_limits<int>::max();
    const int min = std::numeric_limits<int>::min();
    for (const Case& c : {Case{2.5, 2, 2}, Case{3.5, 3, 4}, Case{-2.5, -2, -2}, Case{-3.7, -3, -4},
                          Case{3.333, 3, 3}, Case{1e20, max, max}, Case{-1e20, min, min},
                          Case{inf, max, max}, Case{-inf, min, min}, Case{std::nan(""), 0, 0}}) {
        EXPECT_EQ(FightNumbers::TruncateToInt(c.value), c.truncated) << c.value;
        EXPECT_EQ(FightNumbers::RoundHalfEvenToInt(c.value), c.rounded) << c.value;
    }
}

TEST_F(DamageTest, AHugeBlowShowsASaturatedText) {
    SetSides(Side(), Side());
    FakeHud hud;
    // 1e30 fits a float but is far beyond int, so the text depends on the saturating conversion.
    player->Hurt(1e30f, false);
    // The blow ends the fight: its text comes in the end's slow motion.
    Advance(1.0);
    ASSERT_EQ(hud.texts.size(), 1u);
    EXPECT_EQ(hud.texts[0].value, std::numeric_limits<int>::max());
}

}  // namespace
}  // namespace Korvane::Testing
