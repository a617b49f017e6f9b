// The special attacks built from the fight data and played in a running
// fight: charge, reach, effects, their timed ends and what the log says.

#include <gtest/gtest.h>

#include "combat/CombatSkillsController.h"
#include "combat/FightCharacterController.h"
#include "platform/anim/Animator.h"
#include "tests/flow/FlowFixture.h"

namespace Korvane::Testing {
namespace {

// Most tests here call TryUseSkill and then the impact method by hand, without waiting for the
// animation to reach it, so each step can be checked alone.
class SpecialAttacksTest : public FlowTest {
protected:
    // The log's entries without the common keys.
    static Json Entries() {
        Json out = Json::array();
        // Each entry is copied, so erasing keys leaves the log itself whole.
        for (Json entry : Log()) {
            // These keys depend on health, time and earlier entries; without them an expected list
            // can be written out in full.
            for (const char* key : {"player_hp", "enemy_hp", "time_since_combat_start", "log_id"})
                entry.erase(key);
            out.push_back(entry);
        }
        return out;
    }
    Skill& SkillOf(FightCharacter* fighter, ESkillName name) {
        Skill* skill = fighter->Talents().GetSkill(name);
        EXPECT_NE(nullptr, skill);
        static Skill none(ESkillName::TREMOR);
        return skill ? *skill : none;
    }
    // Sets a place on the z axis measured from the origin, which equals the distance between the
    // fighters only while the player stands at the origin.
    void PlaceEnemyAt(float distance) { enemy->GetTransform().SetPosition({0, 0, distance}); }
    // The special-attack state is over (the animator's reset would do it).
    void EndSpecialAttack(FightCharacter* fighter) {
        // Needed after a use made by hand, before the fighter's next one, since these tests do not
        // play the animation to its end.
        fighter->doingSpecialAttack = false;
        fighter->ResetSpecialAttackDamages();
    }
};

TEST_F(SpecialAttacksTest, TheTremorStartsHalfChargedReachesTwoAndStunsOnlyStrictlyCloser) {
    StartFight(FlowSide({{"tremor_skill_data",
                          {{"damage_to_charge", 100},
                           {"initial_charge", 0.5},
                           {"duration", 3},
                           {"distance_to_hit", 2},
                           {"requires_hit", false}}}}));
    Skill& tremor = SkillOf(player, ESkillName::TREMOR);
    // An initial charge is a share of the full one: 0.5 of 100 gives 50.
    EXPECT_EQ(50, tremor.CurrentCharge());
    EXPECT_EQ(0.5f, tremor.ChargeLeftFactor());
    PlaceEnemyAt(2);
    // The enemy is within reach here, so it is the half charge that forbids the use.
    EXPECT_FALSE(tremor.IsSkillUsable(*player));
    // Damage taken fills the charge: 50 + 50 = 100. The next 30 change nothing, because the charge
    // stops at its full value.
    player->Hurt(50, false);
    EXPECT_EQ(100, tremor.CurrentCharge());
    player->Hurt(30, false);
    EXPECT_EQ(100, tremor.CurrentCharge());

    // Reach for use is inclusive; at exactly 2 the impact stuns no one.
    PlaceEnemyAt(2.01f);
    // Fully charged now, so only the extra 0.01 of distance forbids the use.
    EXPECT_FALSE(tremor.IsSkillUsable(*player));
    PlaceEnemyAt(2);
    ASSERT_TRUE(player->TryUseSkill(ESkillName::TREMOR));
    // The use itself does not spend the charge; TremorDone does, even when it stuns no one.
    EXPECT_EQ(100, tremor.CurrentCharge());
    player->TremorDone();
    EXPECT_FALSE(enemy->IsStunned());
    EXPECT_EQ(0, tremor.CurrentCharge());
    EndSpecialAttack(player);

    // Drops the entries of the hurts and of the first use, so the list below holds the second use
    // only.
    CombatActionsLogger::GetInstance()->ClearAttacksList();
    tremor.SetCurrentCharge(100);
    PlaceEnemyAt(1.5f);
    ASSERT_TRUE(player->TryUseSkill(ESkillName::TREMOR));
    player->TremorDone();
    EXPECT_TRUE(enemy->IsStunned());
    EXPECT_EQ(0, tremor.CurrentCharge());
    // Objects of this JSON type keep their keys in order and compare in that order, so the keys
    // must be written as the log writes them. The effect comes before the skill that caused it.
    const Json expected = Json::parse(R"([
        {"type":"SKILL_EFFECT","skill_effect":"stun","info":"stun","subject":"enemy",
         "status":"starts","duration":3,"value":""},
        {"type":"SKILL","attacker":"player","skill_name":"tremor"}])");
    EXPECT_EQ(expected, Entries());
    ASSERT_FALSE(hud->buffs.empty());
    EXPECT_EQ(ICombatBuffManagerUI::ECondition::STUN_TREMOR, hud->buffs.back().condition);
    // Index 1 is the enemy, the one who is stunned, not the user.
    EXPECT_EQ(1, hud->buffs.back().index);
    EXPECT_EQ(3, hud->buffs.back().duration);
    EndSpecialAttack(player);
    // 2.9 and then 3.1 seconds lie on either side of the duration of 3.
    Advance(2.9);
    EXPECT_TRUE(enemy->IsStunned());
    Advance(0.2);
    EXPECT_FALSE(enemy->IsStunned());
}

TEST_F(SpecialAttacksTest, AStunOnAStunnedFighterAddsItsWholeDuration) {
    // The text "FALSE" counts as false, so no hit is needed first. No reach is given, and the
    // default of 5 covers the 1.5 used here.
    StartFight(FlowSide({{"tremor_skill_data",
                          {{"initial_charge", 1}, {"duration", 3}, {"requires_hit", "FALSE"}}}}));
    PlaceEnemyAt(1.5f);
    enemy->CallStun(1);
    Advance(0.5);
    ASSERT_TRUE(player->TryUseSkill(ESkillName::TREMOR));
    player->TremorDone();
    // 0.5 left of the first, plus 3.
    Advance(3.4);
    // 3.4 is less than the 3.5 in total, and 3.6 is past it. A stun that only restarted at 3 would
    // already be over at the first check.
    EXPECT_TRUE(enemy->IsStunned());
    Advance(0.2);
    EXPECT_FALSE(enemy->IsStunned());
}

TEST_F(SpecialAttacksTest, BlindRageRaisesTheUsersDamageForItsDurationAndKeepsItsChargeMeanwhile) {
    StartFight(FlowSide({{"blind_rage_skill_data",
                          {{"damage_multiplier", 1.5},
                           {"duration", 5},
                           {"initial_charge", 1},
                           {"damage_to_charge", 40}}}}));
    Skill& rage = SkillOf(player, ESkillName::BLIND_RAGE);
    ASSERT_TRUE(player->TryUseSkill(ESkillName::BLIND_RAGE));
    // The raise begins with the use, so no impact method is called, and ending the attack state
    // does not end it.
    EndSpecialAttack(player);
    EXPECT_EQ(1.5f, player->m_blindRageActiveDamageMultiplier);
    player->SetLastAttackDamage(false, false, false, false);
    // The normal damage of 10 times 1.5.
    EXPECT_FLOAT_EQ(15, player->m_currentAttackDamage.damage);
    Advance(4.9);
    // At 4.9 of 5 seconds the charge is still the full 40, yet the skill cannot be used again
    // while it runs.
    EXPECT_EQ(40, rage.CurrentCharge());
    EXPECT_FALSE(rage.IsSkillUsable(*player));
    Advance(0.2);
    // The end of the duration empties the charge and puts the multiplier back to 1.
    EXPECT_EQ(0, rage.CurrentCharge());
    EXPECT_EQ(1, player->m_blindRageActiveDamageMultiplier);
    // The start entry carries the duration and the multiplier as text; the end entry has neither
    // key.
    const Json expected = Json::parse(R"([
        {"type":"SKILL_EFFECT","skill_effect":"player_stat_increase",
         "info":"damage_done_blind_rage","subject":"player","status":"starts","duration":5,
         "value":"1.5"},
        {"type":"SKILL","attacker":"player","skill_name":"blind_rage"},
        {"type":"SKILL_EFFECT","skill_effect":"player_stat_increase",
         "info":"damage_done_blind_rage","subject":"player","status":"ends"}])");
    EXPECT_EQ(expected, Entries());
    EXPECT_FALSE(player->GetComponent<FightCharacterController>()->m_persistentInputBlindRage);
}

TEST_F(SpecialAttacksTest, AHowlCutsTheOpponentsDamageToSeventyPercentAndEmptiesAtOnce) {
    StartFight(FlowSide({{"demoralizing_howl_skill_data",
                          {{"damage_multiplier", 0.3},
                           {"duration", 4},
                           {"initial_charge", 1},
                           {"requires_hit", false}}}}));
    Skill& howl = SkillOf(player, ESkillName::DEMORALIZING_HOWL);
    ASSERT_TRUE(player->TryUseSkill(ESkillName::DEMORALIZING_HOWL));
    EndSpecialAttack(player);
    // Spent at the use, unlike the blind rage, which holds its charge until its effect ends.
    EXPECT_EQ(0, howl.CurrentCharge());
    enemy->SetLastAttackDamage(false, false, false, false);
    // The multiplier is the share taken away: 10 * (1 - 0.3) = 7. For the blind rage the number is
    // the factor itself.
    EXPECT_FLOAT_EQ(7, enemy->m_currentAttackDamage.damage);
    Advance(4.1);
    enemy->SetLastAttackDamage(false, false, false, false);
    EXPECT_FLOAT_EQ(10, enemy->m_currentAttackDamage.damage);
    // The last entry is the end of the effect, which falls within the 4.1 seconds.
    EXPECT_EQ((std::vector<std::string>{"SKILL_EFFECT", "SKILL", "SKILL_EFFECT"}), LogTypes());
}

TEST_F(SpecialAttacksTest, ADurationOfZeroEndsItsEffectsRightAfterTheUse) {
    StartFight(FlowSide({{"blind_rage_skill_data",
                          {{"damage_multiplier", 2}, {"duration", 0}, {"initial_charge", 1}}}}));
    Skill& rage = SkillOf(player, ESkillName::BLIND_RAGE);
    ASSERT_TRUE(player->TryUseSkill(ESkillName::BLIND_RAGE));
    // The clock has not moved since the use, so the effect began and ended inside TryUseSkill, and
    // the log already holds both its start and its end.
    EXPECT_EQ(0, rage.CurrentCharge());
    EXPECT_EQ(1, player->m_blindRageActiveDamageMultiplier);
    EXPECT_EQ((std::vector<std::string>{"SKILL_EFFECT", "SKILL", "SKILL_EFFECT"}), LogTypes());
}

TEST_F(SpecialAttacksTest, TheInterceptAtFiveFiftyFourStartsMidSprintAndWritesTwoSkillEntries) {
    StartFight(FlowSide({{"intercept_skill_data",
                          {{"damage_multiplier", 1.5}, {"initial_charge", 1}, {"duration", 1}}}}));
    Skill& intercept = SkillOf(player, ESkillName::INTERCEPT);
    PlaceEnemyAt(5.54f);
    ASSERT_TRUE(player->TryUseSkill(ESkillName::INTERCEPT));
    // Read before any frame passes, so this is the point where the animation was started, not one
    // it played to.
    const auto state =
        player->GetComponent<Platform::Anim::Animator>()->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(state.IsName("Intercept"));
    EXPECT_NEAR(0.5f, state.normalizedTime, 1e-3);
    EXPECT_EQ(1.5f, player->Talents().m_intercept);
    // Called by hand in place of the strike; the charge is gone after it.
    player->UseIntercept();
    EXPECT_EQ(0, intercept.CurrentCharge());
    EXPECT_EQ((std::vector<std::string>{"SKILL", "SKILL"}), LogTypes());
}

// The input of a player who does not touch the screen: the fighter's
// controller is driven every frame with no stick.
class StillStick : public Platform::Component {
protected:
    void Update() override {
        if (auto controller = GetComponent<FightCharacterController>())
            controller->Move({0.0f, 0.0f}, false, false, {0.0f, 0.0f}, false, 0, false);
    }
};

// The sprint runs as many strides as the distance needs, so the strike starts
// at the same distance from wherever the intercept was used.
TEST_F(SpecialAttacksTest, TheInterceptLandsFromEveryDistanceItCanBeUsedAt) {
    // All three distances are beyond the distance_to_hit of 5, and the intercept can still be used
    // from them.
    for (const float distance : {5.5f, 7.5f, 8.5f}) {
        SCOPED_TRACE(distance);
        // Each distance gets its own engine and scene; the first pass also replaces what SetUp
        // prepared.
        Restart();
        StartFight(FlowSide(
            {{"intercept_skill_data",
              {{"damage_multiplier", 1.5}, {"initial_charge", 1}, {"distance_to_hit", 5}}}}));
        PlaceEnemyAt(distance);
        // Keeps the controller moving every frame, as a real input would, so that the sprint can
        // run its course.
        player->GetGameObject().AddComponent<StillStick>();
        CombatActionsLogger::GetInstance()->ClearAttacksList();
        ASSERT_TRUE(player->TryUseSkill(ESkillName::INTERCEPT));
        Json landed;
        // Stops at the first frame in which the log holds an attack by the player, or after 360
        // frames.
        for (int frame = 0; frame < 60 * 6 && landed.is_null(); ++frame) {
            Step();
            for (const Json& entry : Log())
                if (entry.value("type", "") == "ATTACK" && entry.value("attacker", "") == "player")
                    landed = entry;
        }
        EXPECT_FALSE(landed.is_null());
        // Goes on to the next distance, so one miss does not hide the results of the others.
        if (landed.is_null())
            continue;
        EXPECT_EQ("INTERCEPT", landed.value("skill_used", ""));
        EXPECT_EQ("", landed.value("notes", "-"));
        EXPECT_LT(enemy->HealthPoints, 100);
    }
}

// One settings map and what ReadSkill should make of it.
struct BuildCase {
    const char* name;
    Json settings;
    bool built;
    // Compared with the squared distance: a distance_to_hit of 3 gives 9, and the default of 25
    // stands for 5.
    float reach;
    int duration;
    float full;
    float initial;
    bool requiresHit;
};

TEST_F(SpecialAttacksTest, SettingsMapsTakeTheirDefaultsForWhatIsMissingOrUnusable) {
    // The first row shows the defaults. Values out of range fall back to them instead of being
    // clamped: an initial charge of 4 becomes 0, not 1. Each key is judged alone, so the 0.25
    // survives next to an unusable duration.
    const BuildCase cases[] = {
        {"only an id", {{"id", 4}}, true, 25, 0, 1, 0, true},
        {"texts", {{"distance_to_hit", "3"}, {"requires_hit", "false"}}, true, 9, 0, 1, 0, false},
        {"wrong types",
         {{"duration", "soon"}, {"requires_hit", 2}, {"damage_to_charge", {1}}},
         true,
         25,
         0,
         1,
         0,
         true},
        {"out of range",
         {{"duration", -3},
          {"initial_charge", 4},
          {"distance_to_hit", 1e30},
          {"damage_to_charge", -1}},
         true,
         25,
         0,
         1,
         0,
         true},
        {"huge duration",
         {{"duration", 1e12}, {"initial_charge", 0.25}},
         true,
         25,
         0,
         1,
         0.25f,
         true},
    };
    for (const BuildCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto skill = CombatSkillsController::ReadSkill(ESkillName::TREMOR, c.settings);
        // Fatal, because the lines below read through the pointer.
        ASSERT_EQ(c.built, skill != nullptr);
        EXPECT_EQ(c.reach, skill->m_minSqrDistanceNeeded);
        EXPECT_EQ(c.duration, skill->m_duration);
        EXPECT_EQ(c.full, skill->m_damageToCharge);
        EXPECT_EQ(c.initial, skill->m_talentInitialCharge);
        EXPECT_EQ(c.requiresHit, skill->m_requiresHit);
    }
    // A raise or a cut without its size is not built.
    EXPECT_EQ(nullptr,
              CombatSkillsController::ReadSkill(ESkillName::BLIND_RAGE, {{"duration", 5}}));
    EXPECT_EQ(nullptr,
              CombatSkillsController::ReadSkill(ESkillName::DEMORALIZING_HOWL, {{"duration", 5}}));
    // A zero full charge reads as an empty ratio, never NaN.
    const auto free =
        CombatSkillsController::ReadSkill(ESkillName::TREMOR, {{"damage_to_charge", 0}});
    EXPECT_EQ(0, free->ChargeLeftFactor());
    // A NaN is not kept; the charge reads back as 0.
    free->SetCurrentCharge(std::nanf(""));
    EXPECT_EQ(0, free->CurrentCharge());
}

TEST_F(SpecialAttacksTest, OnlyTheMapsPresentAreBuiltTheBleedingStrikeUnderItsWireKey) {
    StartFight(FlowSide({{"trauma_skill_data", {{"id", 7}}},
                         {"blind_rage_skill_data", {{"duration", 5}}},
                         {"hemorrhage_skill_data", {{"id", 9}}}}));
    TalentTree& talents = player->Talents();
    // Three maps are given but two skills are built: the blind rage lacks its damage_multiplier.
    // The "trauma_skill_data" map becomes the BLEEDING_STRIKE.
    EXPECT_EQ(2u, talents.SkillsDictionary.size());
    EXPECT_NE(nullptr, talents.GetSkill(ESkillName::BLEEDING_STRIKE));
    EXPECT_NE(nullptr, talents.GetSkill(ESkillName::HEMORRHAGE));
    EXPECT_TRUE(talents.m_isBleedingStrikeActive);
    EXPECT_FALSE(talents.m_isBlindRageActive);
    EXPECT_TRUE(enemy->Talents().SkillsDictionary.empty());
    // True even though this skill was not built, so CanUseSkill does not tell whether a fighter
    // has a skill.
    EXPECT_TRUE(player->GetCombatSkillsController()->CanUseSkill(ESkillName::BLIND_RAGE));
}

}  // namespace
}  // namespace Korvane::Testing
