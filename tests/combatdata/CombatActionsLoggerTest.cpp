/*
 * Checks the entries CombatActionsLogger appends during a fight, down to key order and number
 * text. The fixture registers a FakeFight with the shared logger, which takes hit points and fight
 * time from it, and the tests call the writers and inspect GetLogsList. Because the logger is a
 * single instance, its list is emptied around each fixture test, while its entry counter runs on
 * from test to test. Tests therefore compare ids with one read from the logger and not with fixed
 * numbers.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "combat/data/CombatActionsLogger.h"
#include "platform/core/Log.h"
#include "tests/combatdata/CombatDataFixtures.h"

namespace Korvane {
namespace {

using Json = nlohmann::ordered_json;
using Testing::Fixture;

// The logger's header cannot name this type, and a scoped enum does not convert to an integer by
// itself, so SetSkillEffectLog has to accept the effect generically.
enum class TestEffect { STUN = 0, DAMAGE = 1, PLAYER_STAT_INCREASE = 2 };

// A blow record as the fighter keeps it.
struct FighterBlow {
    float attackId = 0;
    float damage = 0;
    bool isCritical = false;
    glm::vec2 bleed{0.0f};
    float totalMultiplier = 1;
    float skillsMultiplier = 1;
    float passivesMultiplier = 1;
    bool hasBeenUsed = false;
};

// Stands in for a running fight; the fields are public so that a test can change a reading just
// before a write. The defaults are exact in binary, so no rounding shows up in the expected text.
class FakeFight : public CombatActionsLogger::IFightReadings {
public:
    float PlayerHitPoints() const override { return player; }
    float EnemyHitPoints() const override { return enemy; }
    double TimeSinceCombatStart() const override { return time; }

    float player = 87.5f;
    float enemy = 40.0f;
    double time = 12.25;
};

class CombatActionsLoggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Entries left by an earlier test would break the size checks and the reads of element 0.
        logger->ClearAttacksList();
        logger->SetFightReadings(&fight);
    }
    void TearDown() override {
        // The logger outlives the fixture, so it must let go of the fight before that member is
        // destroyed.
        logger->ClearFightReadings(&fight);
        logger->ClearAttacksList();
    }

    CombatActionsLogger* logger = CombatActionsLogger::GetInstance();
    FakeFight fight;
};

TEST(DecimalTextTest, WritesAtMostSevenSignificantDigits) {
    struct Case {
        float value;
        const char* text;
    };
    // The cases sit on both sides of each switch of notation: 0.0001 stays plain but 0.00001
    // becomes 1E-05, and 123456.7 stays plain but 1e7 becomes 1E+07. Floats between 8388608 and
    // 16777216 are whole numbers, so 9999999.5f is already 10000000 before it is formatted.
    // Negative zero loses its sign.
    const Case cases[] = {
        {12.5f, "12.5"},
        {40.0f, "40"},
        {1.0f / 3.0f, "0.3333333"},
        {1e7f, "1E+07"},
        {1234.5678f, "1234.568"},
        {9999999.5f, "1E+07"},
        {123456.7f, "123456.7"},
        {0.1f, "0.1"},
        {0.0001f, "0.0001"},
        {0.00001f, "1E-05"},
        {1.5e-7f, "1.5E-07"},
        {-2.5f, "-2.5"},
        {0.0f, "0"},
        {-0.0f, "0"},
        {3e38f, "3E+38"},
        {12345678.0f, "1.234568E+07"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CombatActionsLogger::DecimalText(c.value), c.text) << c.text;
}

// Each writer against the entry the server expects, byte for byte in key order.
TEST_F(CombatActionsLoggerTest, EveryEntryTypeHasItsWireLayout) {
    // The player's hit points are set per case because the cheat death entry is written at 1 hit
    // point, the others at 87.5.
    struct Case {
        const char* fixture;
        float playerHp;
        std::function<void(CombatActionsLogger&)> write;
    };
    const Case cases[] = {
        {"log/attack.json", 87.5f,
         [](CombatActionsLogger& log) {
             FighterBlow blow;
             blow.attackId = 4321.5f;
             blow.damage = 12.5f;
             blow.isCritical = true;
             blow.skillsMultiplier = 1.5f;
             blow.passivesMultiplier = 1.2f;
             log.SetAttackLog("Player_Fighter", blow, 2.0f, false, "DEVASTATING_ATTACK", "");
         }},
        {"log/bleeding.json", 87.5f,
         [](CombatActionsLogger& log) {
             log.SetBleedingLog("ENEMY_fighter", 9, 3, 3, 17.25f, 2, 1, "invulnerability");
         }},
        {"log/skill.json", 87.5f,
         [](CombatActionsLogger& log) { log.SetSkillUseLog(4, "Player_Fighter"); }},
        {"log/skill_effect.json", 87.5f,
         [](CombatActionsLogger& log) {
             log.SetSkillEffectLog(TestEffect::PLAYER_STAT_INCREASE, "damage_done_blind_rage",
                                   "Player_Fighter", true, "1.5", 5);
         }},
        {"log/skill_effect_ends.json", 87.5f,
         [](CombatActionsLogger& log) {
             log.SetSkillEffectLog(TestEffect::STUN, "stun", "Enemy_Fighter", false, "", 3);
         }},
        {"log/reflected_damage.json", 87.5f,
         [](CombatActionsLogger& log) { log.SetReflectedDamageLog("Enemy_Fighter", 7.5f, 2); }},
        {"log/roll.json", 87.5f,
         [](CombatActionsLogger& log) { log.SetRollConsumedLog("Enemy_Fighter"); }},
        {"log/cheat_death.json", 1.0f,
         [](CombatActionsLogger& log) { log.SetCheatDeathUsedLog("PLAYER_FIGHTER"); }},
    };
    for (const Case& c : cases) {
        logger->ClearAttacksList();
        fight.player = c.playerHp;
        // Read before the write, since the entry takes the number the counter holds at that
        // moment.
        const int id = logger->GetLogId();
        c.write(*logger);
        // Stops the test here on a wrong count, because element 0 is read below.
        ASSERT_EQ(logger->GetLogsList().size(), 1u) << c.fixture;
        Json expected = Fixture(c.fixture);
        // The number depends on how many entries earlier tests wrote, so the fixture's own is
        // replaced. Assigning to a key that ordered_json already holds keeps its position, so the
        // fixture must contain log_id in the right place for the dumps to match.
        expected["log_id"] = id;
        EXPECT_EQ(logger->GetLogsList()[0].dump(), expected.dump()) << c.fixture;
    }
}

TEST_F(CombatActionsLoggerTest, EntryNumbersContinueIntoTheNextFight) {
    logger->SetRollConsumedLog("a");
    logger->SetCheatDeathUsedLog("a");
    // Has to be copied out before the list is emptied; the entry it comes from is gone afterwards.
    const int lastOfFirstFight = logger->GetLogsList().back()["log_id"].get<int>();
    // The next fight's data empties the log.
    logger->ClearAttacksList();
    logger->SetRollConsumedLog("b");
    ASSERT_EQ(logger->GetLogsList().size(), 1u);
    EXPECT_EQ(logger->GetLogsList()[0]["log_id"], lastOfFirstFight + 1);
}

TEST_F(CombatActionsLoggerTest, WritesNothingWithoutARunningFight) {
    FakeFight other;
    // A fight that was never registered must not remove the one that is, as could happen when an
    // old fight is torn down after a new one has started.
    logger->ClearFightReadings(&other);
    EXPECT_TRUE(logger->HasFightReadings()) << "only the registered fight clears itself";
    logger->ClearFightReadings(&fight);
    // A refused write must not use up a number, or the sequence would show a gap.
    const int id = logger->GetLogId();
    Platform::LogCapture log;
    logger->SetRollConsumedLog("a");
    EXPECT_TRUE(logger->GetLogsList().empty());
    EXPECT_EQ(logger->GetLogId(), id);
    EXPECT_TRUE(log.Contains("ROLL"));
}

TEST_F(CombatActionsLoggerTest, TheFightTimeIsANumberInTheFloatsShortForm) {
    // As a double, a third would dump as 0.3333333333333333. The entry must hold the seven-digit
    // value, yet as a JSON number and not as a string.
    fight.time = 1.0 / 3.0;
    logger->SetRollConsumedLog("a");
    const Json& time = logger->GetLogsList()[0]["time_since_combat_start"];
    ASSERT_TRUE(time.is_number());
    EXPECT_EQ(time.dump(), "0.3333333");
}

}  // namespace
}  // namespace Korvane
