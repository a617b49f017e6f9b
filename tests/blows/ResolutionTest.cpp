// The fight controller settling a blow: facing angle, reach, the roll dodge,
// the log, the counter-attack threshold, reflected damage and the tutorial's
// safety net.

#include <gtest/gtest.h>

#include "foundation/settings/GameState.h"
#include "tests/blows/BlowsFixture.h"

namespace Korvane::Testing {
namespace {

// Loads fight data for both sides, lets one fighter strike, and reads the result from the fight
// log, the list indexes, the hit points and the received-attack counters. SetSides has to come
// before a strike, since it sets the data, initialises the fighters and subscribes the fight
// controller to their attack events. Fighters and log outlive a table row, so rows that count
// entries clear the log first and rows that change a flag set it again. A few tests skip the blow
// and ask the range or reaction methods directly.
class ResolutionTest : public BlowsTest {
protected:
    // Whether the player's blow landed: entries written and its lists moved.
    struct Outcome {
        // Counts the ATTACK entries in the whole log, not just this blow's, so the caller clears
        // the log beforehand.
        size_t attackEntries;
        // Position in the player's critical list: 0 when the blow was not settled, 1 after one
        // roll was taken. It would be -1 if the list were absent.
        int rollIndex;
    };
    Outcome PlayerBlowOutcome(const std::string& skill) {
        Strike(player, skill);
        size_t attacks = 0;
        for (const auto& entry : Log()) attacks += entry.value("type", "") == "ATTACK";
        return {attacks, ListIndex(player, EListType::CRITICAL_CHANCE_ROLLS)};
    }
};

struct AngleCase {
    const char* name;
    glm::vec3 enemyPosition;
    Json common;
    bool lands;
};

// The enemy ahead is at 0 degrees, at the side at 90 and behind at 180. So 90 lands under 91 but
// not under 89, and 180 under a limit of 180 fails just as 0 under 0 does. Without a limit nothing
// lands.
TEST_F(ResolutionTest, TheFacingAngleMustBeStrictlyBelowTheCommonLimit) {
    const std::vector<AngleCase> cases = {
        {"straight ahead, limit 0 (equal)", {0, 0, 2}, {{"max_fov_angle", 0}}, false},
        {"straight ahead, limit 0.01", {0, 0, 2}, {{"max_fov_angle", 0.01}}, true},
        {"at the side, limit 91", {2, 0, 0}, {{"max_fov_angle", 91}}, true},
        {"at the side, limit 89", {2, 0, 0}, {{"max_fov_angle", 89}}, false},
        {"behind, limit 180", {0, 0, -2}, {{"max_fov_angle", 180}}, false},
        {"no common limit", {0, 0, 2}, Json::object(), false},
    };
    for (const AngleCase& c : cases) {
        SCOPED_TRACE(c.name);
        CombatActionsLogger::GetInstance()->ClearAttacksList();
        enemy->GetTransform().SetPosition(c.enemyPosition);
        // Setting the sides again for each row also starts the lists from index 0, which the roll
        // index check depends on.
        SetSides(BlowSide(), BlowSide(), c.common);
        const Outcome outcome = PlayerBlowOutcome("");
        EXPECT_EQ(c.lands ? 1u : 0u, outcome.attackEntries);
        EXPECT_EQ(c.lands ? 1 : 0, outcome.rollIndex);
    }
}

struct ReachCase {
    const char* name;
    // A negative value means the side has no "center" key at all.
    float centerReach;
    std::string skill;
    float skillReach;  // 0: the attacker lacks it
    bool lands;
};

// A normal blow needs 2 < reach, so 2 fails and 2.01 lands. A special attack compares squares and
// accepts equality: 4 against 4 lands, 4 against 1.99 squared (3.9601) does not. The last two rows
// have a center reach of 5 to show that it does not stand in for a missing skill.
TEST_F(ResolutionTest, ABlowReachesStrictlyBelowItsReachASpecialAttackAtItsReach) {
    // The fighters stand exactly 2 apart.
    const std::vector<ReachCase> cases = {
        {"normal blow, reach equal", 2, "", 0, false},
        {"normal blow, reach above", 2.01f, "", 0, true},
        {"normal blow, no reach", -1, "", 0, false},
        {"special attack, reach equal", 0, "DEVASTATING_ATTACK", 2, true},
        {"special attack, reach below", 0, "DEVASTATING_ATTACK", 1.99f, false},
        {"special attack it lacks", 5, "INTERCEPT", 0, false},
        {"no such special attack", 5, "FIREBALL", 0, false},
    };
    for (const ReachCase& c : cases) {
        SCOPED_TRACE(c.name);
        CombatActionsLogger::GetInstance()->ClearAttacksList();
        Json side = BlowSide({{"center", c.centerReach}});
        if (c.centerReach < 0)
            side.erase("center");
        SetSides(side, BlowSide());
        // Each row starts without skills, so skillReach alone decides whether the player owns one.
        player->Talents().SkillsDictionary.clear();
        if (c.skillReach > 0)
            GiveSkill(player, ESkillName::DEVASTATING_ATTACK, c.skillReach);
        // A normal blow is measured with the reach of the last attack direction, so this selects
        // the "center" value the row has set.
        ControllerOf(player).m_lastAttackDirection = EAttackType::CENTER;
        const Outcome outcome = PlayerBlowOutcome(c.skill);
        EXPECT_EQ(c.lands ? 1u : 0u, outcome.attackEntries);
        EXPECT_EQ(c.lands ? 1 : 0, outcome.rollIndex);
    }
}

TEST_F(ResolutionTest, EachAttackTypeUsesItsOwnReach) {
    // At distance 2 the up_right reach of 1 falls short, while 3 for loaded and the default 2.5
    // for the others are enough.
    SetSides(BlowSide({{"up_right", 1}, {"loaded", 3}}), BlowSide());
    EXPECT_TRUE(player->IsAttackTypeOnHitRange(EAttackType::CENTER));
    EXPECT_FALSE(player->IsAttackTypeOnHitRange(EAttackType::UP_RIGHT));
    EXPECT_FALSE(player->IsAttackTypeOnHitRange(static_cast<EAttackType>(9)));
    EXPECT_EQ(
        (std::vector<EAttackType>{EAttackType::CENTER, EAttackType::UP_LEFT, EAttackType::DOWN_LEFT,
                                  EAttackType::DOWN_RIGHT, EAttackType::LOADED}),
        player->AttacksInRange());
    // The AI's test: 0.5 apart reads as 1, so a reach of 1 is never in range.
    enemy->GetTransform().SetPosition({0, 0, 0.5f});
    EXPECT_FALSE(player->IsAttackTypeInRange(EAttackType::UP_RIGHT, 0));
    EXPECT_TRUE(player->IsAttackTypeInRange(EAttackType::CENTER, 0));
    enemy->GetTransform().SetPosition({0, 0, 4});
    // The second argument widens the reach: at distance 4, loaded gives 3 + 0.5 = 3.5 and fails,
    // then 3 + 1.5 = 4.5 and passes.
    EXPECT_FALSE(player->IsAttackTypeInRange(EAttackType::LOADED, 0.5f));
    EXPECT_TRUE(player->IsAttackTypeInRange(EAttackType::LOADED, 1.5f));
}

TEST_F(ResolutionTest, ARolledAwayBlowWritesARollAndConsumesNoList) {
    Texts texts;
    SetSides(BlowSide(), BlowSide());
    enemy->IsRolling = true;
    Strike(player);
    EXPECT_EQ((std::vector<std::string>{"ROLL"}), LogTypes());
    for (EListType list : {EListType::NORMAL_DAMAGE, EListType::CRITICAL_CHANCE_ROLLS,
                           EListType::MISS_CHANCE_ROLLS, EListType::BLEEDING_CHANCE_ROLLS}) {
        // Both sides' indexes must stay put, or a dodge would shift the rolls that later blows
        // take.
        EXPECT_EQ(0, ListIndex(player, list));
        EXPECT_EQ(0, ListIndex(enemy, list));
    }
    EXPECT_EQ(100, enemy->HealthPoints);
    // The dodged blow counts as received but does not bring the forced counter-attack any closer.
    EXPECT_EQ(1, enemy->AttacksReceived);
    EXPECT_EQ(0, enemy->AttacksReceivedToForceAttack);
    Advance(0.2);
    EXPECT_EQ((std::vector<std::string>{"1 dodge"}), texts.shown);

    // On cooldown the roll does not help; a special attack is never rolled away from.
    Strike(player);
    GiveSkill(player, ESkillName::DEVASTATING_ATTACK, 3);
    // Waits past the roll cooldown of 3, so the cooldown can no longer be why the special attack
    // lands.
    Advance(4);
    Strike(player, "DEVASTATING_ATTACK");
    EXPECT_EQ((std::vector<std::string>{"ROLL", "ATTACK", "ATTACK"}), LogTypes());
}

TEST_F(ResolutionTest, ThePlayersThirdLandedBlowMakesTheAIStrikeBackAndItsBlowRedrawsTheThreshold) {
    SetSides(BlowSide(), BlowSide());
    // Fixes the threshold, which is otherwise drawn at random, so that the third blow is the one
    // that reaches it.
    combat->aiMaxAttacksReceivedToForceAttack = 3;
    Strike(player);
    Strike(player);
    EXPECT_FALSE(enemy->ForceAttack);
    EXPECT_EQ(0, AIOf(enemy).counterAttacks);
    Strike(enemy);
    // The enemy's ordinary blow raises the player's counter but leaves its own at 2, so the next
    // player blow makes 3.
    EXPECT_EQ(1, player->AttacksReceivedToForceAttack);
    Strike(player);
    EXPECT_TRUE(enemy->ForceAttack);
    EXPECT_EQ(1, AIOf(enemy).counterAttacks);
    // Reaching the threshold clears the striking player's counter; the enemy keeps its 3 until its
    // forced blow lands.
    EXPECT_EQ(0, player->AttacksReceivedToForceAttack);
    EXPECT_EQ(3, enemy->AttacksReceivedToForceAttack);

    // The forced blow lands: the AI's own counter is cleared, a new threshold drawn.
    Strike(enemy);
    EXPECT_FALSE(enemy->ForceAttack);
    EXPECT_EQ(0, enemy->AttacksReceivedToForceAttack);
    EXPECT_EQ(1, player->AttacksReceivedToForceAttack);
    // The new threshold is random, so only its bounds of 3 and 4 can be checked.
    EXPECT_GE(combat->aiMaxAttacksReceivedToForceAttack, 3);
    EXPECT_LE(combat->aiMaxAttacksReceivedToForceAttack, 4);
    // The player's own counter never triggers a forced counter-attack here.
    EXPECT_EQ(0, AIOf(player).counterAttacks);
}

struct CounterCase {
    const char* name;
    bool cover;
    bool stunned;
    // Expected rise of both counters, the total and the one leading to a forced attack.
    float added;
    Json attackerSide = BlowSide();
};

// The value comes from the attacker's side: 1 for a normal hit, 0.5 for a blocked one. A null
// override removes the key, and a missing value adds 0.
TEST_F(ResolutionTest, ALandedBlowAddsItsHitValueUnlessTheDefenderIsStunned) {
    const std::vector<CounterCase> cases = {
        {"unblocked", false, false, 1},
        {"blocked", true, false, 0.5f},
        {"on a stunned defender", false, true, 0},
        {"no hit value in the fight data", false, false, 0,
         BlowSide({{"normal_hit_value", nullptr}})},
    };
    for (const CounterCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetSides(c.attackerSide, BlowSide());
        enemy->AttacksReceived = 0;
        enemy->AttacksReceivedToForceAttack = 0;
        ControllerOf(enemy).m_cover = c.cover;
        enemy->SetIsStunned(c.stunned);
        // Far above what one blow adds, so no counter-attack starts and disturbs the counters.
        combat->aiMaxAttacksReceivedToForceAttack = 100;
        Strike(player);
        EXPECT_EQ(c.added, enemy->AttacksReceived);
        EXPECT_EQ(c.added, enemy->AttacksReceivedToForceAttack);
        enemy->SetIsStunned(false);
    }
}

struct ReflectCase {
    int damage;
    float multiplier;
    float reflected;
};

// The products are 3.5, 2.1, 0.35, 2.5 and 1.5, giving 4, 2, 0, 2 and 2. The 2.5 row tells this
// rounding from half up, the 3.5 and 1.5 rows from cutting off the fraction.
TEST_F(ResolutionTest, ABlockedBlowReflectsItsDamageRoundedHalfToEven) {
    const std::vector<ReflectCase> cases = {
        {7, 0.5f, 4}, {7, 0.3f, 2}, {7, 0.05f, 0}, {5, 0.5f, 2}, {3, 0.5f, 2}};
    for (const ReflectCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.damage) + " x " + std::to_string(c.multiplier));
        CombatActionsLogger::GetInstance()->ClearAttacksList();
        // The damage belongs to the attacker's side, the reflect roll and the multiplier to the
        // defender's.
        SetSides(BlowSide({{"blocked_damage", {c.damage}}}),
                 BlowSide({{"reflected_damage_chance_rolls", {1}},
                           {"reflected_damage_multiplier", c.multiplier}}));
        ControllerOf(enemy).m_cover = true;
        Strike(player);
        EXPECT_EQ(100 - c.damage, enemy->HealthPoints);
        EXPECT_EQ(100 - c.reflected, player->HealthPoints);
        // A reflection rounded to 0 writes no log entry.
        const std::vector<std::string> expected =
            c.reflected > 0 ? std::vector<std::string>{"ATTACK", "REFLECTED_DAMAGE"}
                            : std::vector<std::string>{"ATTACK"};
        EXPECT_EQ(expected, LogTypes());
        if (c.reflected > 0) {
            // The subject is the defender who reflects, not the player who is hurt.
            EXPECT_EQ("Enemy", Log()[1].value("subject", ""));
        }
    }
}

TEST_F(ResolutionTest, AnUnblockedBlowReflectsNothingAndTakesNoReflectRoll) {
    SetSides(BlowSide(), BlowSide({{"reflected_damage_chance_rolls", {1}}}));
    Strike(player);
    EXPECT_EQ(100, player->HealthPoints);
    // The roll of 1 would succeed, but the list is not even read for an unblocked blow.
    EXPECT_EQ(0, ListIndex(enemy, EListType::REFLECTED_DAMAGE_CHANCE_ROLLS));
}

TEST_F(ResolutionTest, AMissIsShownAndLoggedOnlyOnALivingDefender) {
    Texts texts;
    SetSides(BlowSide({{"miss_chance_rolls", {1}}}), BlowSide());
    Strike(player);
    ASSERT_EQ(1u, Log().size());
    EXPECT_EQ("miss", Log()[0].value("notes", ""));
    Advance(0.2);
    EXPECT_EQ((std::vector<std::string>{"1 miss"}), texts.shown);

    // The second miss falls on a defender without hit points, so the log stays at one entry.
    enemy->HealthPoints = 0;
    Strike(player);
    EXPECT_EQ(1u, Log().size());
}

TEST_F(ResolutionTest, ABlowOnADefenderInItsOwnSpecialAttackIsNotedInvulnerability) {
    SetSides(BlowSide(), BlowSide());
    enemy->doingSpecialAttack = true;
    Strike(player);
    ASSERT_EQ(1u, Log().size());
    // The blow is still logged although it takes no hit points.
    EXPECT_EQ("invulnerability", Log()[0].value("notes", ""));
    EXPECT_EQ(100, enemy->HealthPoints);
}

struct ReactionCase {
    std::string skill;
    bool defenderForced;
    bool reaction;
    bool rangeFailed = false;
};

// A forced defender does not flinch in any row that sets the flag. TREMOR, DEMORALIZING_HOWL and
// BLIND_RAGE give no standard reaction, and BLEEDING_STRIKE and HEMORRHAGE give it only when
// marked as failed on the attacker.
TEST_F(ResolutionTest, TheStandardHurtReactionFollowsTheKindOfBlow) {
    SetSides(BlowSide(), BlowSide());
    const std::vector<ReactionCase> cases = {
        {"", false, true},
        {"", true, false},
        {"DEVASTATING_ATTACK", false, true},
        {"INTERCEPT", false, true},
        {"INTERCEPT", true, false},
        {"TREMOR", false, false},
        {"DEMORALIZING_HOWL", false, false},
        {"BLIND_RAGE", false, false},
        {"BLEEDING_STRIKE", false, false},
        {"BLEEDING_STRIKE", false, true, true},
        {"HEMORRHAGE", false, false},
        {"HEMORRHAGE", false, true, true},
        {"HEMORRHAGE", true, false, true},
    };
    for (const ReactionCase& c : cases) {
        SCOPED_TRACE(c.skill);
        enemy->ForceAttack = c.defenderForced;
        // Both flags are written in every row, so a failure from an earlier row cannot carry over.
        ControllerOf(player).m_bleedingStrikeFailed = c.rangeFailed;
        ControllerOf(player).m_hemorrhageFailed = c.rangeFailed;
        EXPECT_EQ(c.reaction, combat->MustReproduceDefaultInjuredAnimation(*player, c.skill));
    }
}

struct TutorialCase {
    bool tutorialDone;
    float afterThirdBlow;
};

// Blows of 40 take 100 to 60, then to 20, which is below a quarter of 100 and turns godMode on, so
// the third blow changes nothing. With the tutorial done the third blow gives -20: hit points are
// not held at zero.
TEST_F(ResolutionTest, InTheTutorialThePlayerStopsLosingHitPointsBelowAQuarter) {
    for (const TutorialCase& c : {TutorialCase{false, 20}, TutorialCase{true, -20}}) {
        SCOPED_TRACE(c.tutorialDone);
        GameState::SetIsTutorialDone(c.tutorialDone);
        // The first row ends with godMode on, which would shield the player throughout the second.
        player->godMode = false;
        SetSides(BlowSide(), BlowSide({{"normal_damage", {40}}}));
        Strike(enemy);
        EXPECT_EQ(60, player->HealthPoints);
        EXPECT_FALSE(player->godMode);
        Strike(enemy);
        EXPECT_EQ(20, player->HealthPoints);
        EXPECT_EQ(!c.tutorialDone, player->godMode);
        Strike(enemy);
        EXPECT_EQ(c.afterThirdBlow, player->HealthPoints);
    }
}

}  // namespace
}  // namespace Korvane::Testing
