// A fight's numbers over real sockets: the client asks for the tutorial
// fight, takes the server's fight data and fight id, writes one fight-log
// entry of every kind and sends the report; the server checks every entry
// against the layouts it reads.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "combat/data/CombatActionsLogger.h"
#include "combat/data/CombatDataManager.h"
#include "connection/ConnectionManager.h"
#include "connection/CoreManager.h"
#include "connection/SocketManager.h"
#include "platform/net/IoLoop.h"
#include "tests/support/SignedInWireTest.h"

namespace {

using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;
using Korvane::CombatActionsLogger;
using Korvane::CombatDataManager;
using Korvane::CoreManager;
using Korvane::SocketManager;

// Signs in to a locally started server, fetches the tutorial fight through CoreManager, writes
// entries with the CombatActionsLogger and sends its list as a report, then reads the server's
// verdict over the control channel. The logger draws hit points and time from the fixed readings
// registered in SetUp, so the entries don't depend on a running fight. Logger and
// CombatDataManager are reached through shared instances, so the fixture clears both between
// tests. The fight id has to arrive before the report goes out, because the report is expected to
// carry it.
class Fight : public CombatActionsLogger::IFightReadings {
public:
    float PlayerHitPoints() const override { return 231.5f; }
    float EnemyHitPoints() const override { return 0.0f; }
    double TimeSinceCombatStart() const override { return time; }
    double time = 3.5;
};

// The logger cannot know this local type, so it takes it through a template and reads the fields
// by name: renaming one breaks the call. The bleed pair, 5.625 and 3, and the attack id 812.25 are
// the values the bleeding entry is also written with.
struct Blow {
    float attackId = 812.25f;
    float damage = 18.75f;
    bool isCritical = true;
    glm::vec2 bleed{5.625f, 3.0f};
    float totalMultiplier = 1;
    float skillsMultiplier = 1.5f;
    float passivesMultiplier = 1;
};

class FightReportWireTest : public TestSupport::SignedInWireTest {
protected:
    void SetUp() override {
        StartServer({{"id", "u1"}, {"password", "secret"}});
        // A fatal assertion in a helper returns only from that helper, so the caller has to check
        // before going on.
        if (HasFatalFailure())
            return;
        // Entries left by an earlier test would be counted in this report.
        logger->ClearAttacksList();
        logger->SetFightReadings(&fight);
    }
    void TearDown() override {
        // The readings are registered by address and live in the fixture, so they are detached
        // before it is destroyed.
        logger->ClearFightReadings(&fight);
        logger->ClearAttacksList();
        CombatDataManager::GetInstance()->ClearData();
        SignedInWireTest::TearDown();
    }

    // Signed in, the tutorial fight's data and id taken.
    void StartFight() {
        ConnectAndSignIn();
        if (HasFatalFailure())
            return;
        core->C_GetTutorialFightData();
        ASSERT_TRUE(
            RunUntil([] { return !CombatDataManager::GetInstance()->LastFightId.empty(); }));
    }
    // Eight calls for seven kinds: the skill effect is written twice, once with a value of "0.3"
    // and once with an empty one.
    void WriteOneOfEach() {
        logger->SetAttackLog("Player", Blow{}, 1.0f, false, "", "");
        logger->SetBleedingLog("Player", 5.625f, 3, 2, 812.25f, 1, 1, "");
        logger->SetSkillEffectLog(3, "damage_done_demoralizing_howl", "Enemy", true, "0.3", 4);
        logger->SetSkillUseLog(3, "Player");
        logger->SetSkillEffectLog(3, "damage_done_demoralizing_howl", "Enemy", false, "", 4);
        logger->SetReflectedDamageLog("Enemy", 7, 2);
        logger->SetRollConsumedLog("Enemy");
        logger->SetCheatDeathUsedLog("Enemy");
    }
    Json Reports() {
        Json reports;
        // The result of the wait is not checked here: on a timeout the array stays empty and the
        // caller's size assertion fails.
        RunUntil([&] {
            reports = m_server.Control("combat_reports", Json::object())["reports"];
            return !reports.empty();
        });
        return reports;
    }

    CombatActionsLogger* logger = CombatActionsLogger::GetInstance();
    Fight fight;
};

TEST_F(FightReportWireTest, EveryEntryKindPassesTheServersCheck) {
    StartFight();
    ASSERT_TRUE(CombatDataManager::GetInstance()->PlayerCombatData().ExistsDataInDictionary(
        Korvane::EListType::NORMAL_DAMAGE));
    WriteOneOfEach();
    CombatDataManager::GetInstance()->LastFightWinner = Korvane::ECharacterType::PLAYER;
    // The fraction does not survive into the report: 0.4 is expected back as 0.
    CombatDataManager::GetInstance()->SetEndCombatEnemyHP(0.4f);
    core->S_SendCombatReport(logger->GetLogsList());

    const Json reports = Reports();
    ASSERT_EQ(reports.size(), 1u);
    const Json& report = reports[0];
    EXPECT_EQ(report["fight_id"], CombatDataManager::GetInstance()->LastFightId);
    EXPECT_EQ(report["winner"], 0);
    EXPECT_EQ(report["end_combat_enemy_hp"], 0);
    EXPECT_EQ(report["entries"], 8);
    EXPECT_TRUE(report["check"]["ok"].get<bool>()) << report["check"].dump();
    // ordered_json compares objects in key order, so the kinds must stand in the order they were
    // first written. Their counts add up to the 8 entries.
    EXPECT_EQ(report["check"]["types"], (Json{{"ATTACK", 1},
                                              {"BLEEDING", 1},
                                              {"SKILL_EFFECT", 2},
                                              {"SKILL", 1},
                                              {"REFLECTED_DAMAGE", 1},
                                              {"ROLL", 1},
                                              {"CHEAT_DEATH", 1}}));
}

// The check is no rubber stamp: a key out of place and an upper-case name
// are caught, as the real server would.
TEST_F(FightReportWireTest, TheServerCatchesAnEntryOutOfLayout) {
    StartFight();
    logger->SetRollConsumedLog("enemy");
    Json log = logger->GetLogsList();
    // The other test passes "Enemy" to the logger and its entry is accepted, so the bad name has
    // to be put into the copied list afterwards.
    log[0]["consumed_by"] = "Enemy";
    // ordered_json keeps insertion order, so these keys reach the server exactly as listed.
    log.push_back({{"type", "ROLL"}, {"player_hp", "1"}, {"consumed_by", "enemy"}});
    core->S_SendCombatReport(log);

    const Json reports = Reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_FALSE(reports[0]["check"]["ok"].get<bool>());
    const std::string errors = reports[0]["check"]["errors"].dump();
    EXPECT_NE(errors.find("entry 0"), std::string::npos) << errors;
    EXPECT_NE(errors.find("entry 1"), std::string::npos) << errors;
}

}  // namespace
