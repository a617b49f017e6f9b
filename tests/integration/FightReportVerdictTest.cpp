// The local server's side of a campaign fight over real sockets: which node
// requests it answers with a fight, and its verdict on the fight's report
// (accepted with the rewards credited once, refused with the reason).

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include <nlohmann/json.hpp>

#include "combat/data/CombatActionsLogger.h"
#include "combat/data/CombatDataManager.h"
#include "connection/ConnectionManager.h"
#include "connection/CoreManager.h"
#include "connection/SocketManager.h"
#include "tests/support/SignedInWireTest.h"

namespace {

using Json = nlohmann::ordered_json;
using Korvane::CombatActionsLogger;
using Korvane::CombatDataManager;
using Korvane::CoreManager;
using Korvane::ECharacterType;
using Korvane::SocketManager;

// Stands in for the running fight, so the logger can be used without one. Only the enemy's hit
// points vary; the player's 200 and the time of 2.5 seconds are fixed.
class Readings : public CombatActionsLogger::IFightReadings {
public:
    float PlayerHitPoints() const override { return 200.0f; }
    float EnemyHitPoints() const override { return enemy; }
    double TimeSinceCombatStart() const override { return 2.5; }
    // Zero means a beaten opponent, which suits a reported win. A test for a standing one sets it
    // before Fight.
    float enemy = 0;
};

// Requests and reports go out through CoreManager as in a game, and the server's decision is then
// read from its own records through control commands. Checks therefore see the verdict itself and
// not just what the client made of it.
class CampaignServerTest : public TestSupport::SignedInWireTest {
protected:
    void SetUp() override {
        StartServer({{"id", "u7"},
                     {"password", "secret-7"},
                     {"tutorial_done", true},
                     {"completed_nodes", 3}});
        // A fatal failure inside StartServer returns only from that function, so SetUp has to stop
        // itself before it tries to connect.
        if (HasFatalFailure())
            return;
        rewardsListener = CoreManager::FightRewardsReceived.Add([this](const Json& message) {
            ++rewardsReceived;
            lastRewards = message.value("rewards", Json::object());
        });
        logger->ClearAttacksList();
        // The logger is a shared instance that outlives the fixture, and it is given the address
        // of a member. TearDown clears it before the member is destroyed.
        logger->SetFightReadings(&readings);
        ConnectAndSignIn();
    }
    void TearDown() override {
        CoreManager::FightRewardsReceived.Remove(rewardsListener);
        logger->ClearFightReadings(&readings);
        logger->ClearAttacksList();
        CombatDataManager::GetInstance()->ClearData();
        SignedInWireTest::TearDown();
    }
    // The answer the server gave the request for that node.
    std::string Ask(int node) {
        // The number of earlier requests is taken before sending, and the wait ends when the list
        // has grown. The last entry is then the answer to this request and not to an older one. If
        // none arrives, the result is an empty string.
        const size_t before = m_server.Control("fight_requests", Json::object())["requests"].size();
        core->S_TryToFightCampaignNode(node);
        std::string answer;
        RunUntil([&] {
            const Json list = m_server.Control("fight_requests", Json::object())["requests"];
            if (list.size() <= before)
                return false;
            answer = list.back().value("answer", "");
            return true;
        });
        return answer;
    }
    // Gets a real fight from the server and waits until its id has reached the client. The log
    // then holds just two consumed rolls, one for each side.
    void Fight() {
        ASSERT_EQ("fight", Ask(2));
        ASSERT_TRUE(
            RunUntil([] { return !CombatDataManager::GetInstance()->LastFightId.empty(); }));
        logger->ClearAttacksList();
        logger->SetRollConsumedLog("Enemy");
        logger->SetRollConsumedLog("Player");
    }
    Json Report(int winner, int hp) {
        // The integer is cast without a check, which lets a test send a winner outside the known
        // values, such as 2. In these tests 0 stands for a win by the player.
        CombatDataManager::GetInstance()->LastFightWinner = static_cast<ECharacterType>(winner);
        CombatDataManager::GetInstance()->EndCombatEnemyHP = hp;
        const size_t before = m_server.Control("combat_reports", Json::object())["reports"].size();
        core->S_SendCombatReport(logger->GetLogsList());
        Json reports;
        RunUntil([&] {
            // The report is judged on the server's side, so this polls until the list is longer
            // than before and hands back its newest entry.
            reports = m_server.Control("combat_reports", Json::object())["reports"];
            return reports.size() > before;
        });
        return reports.empty() ? Json::object() : reports.back();
    }

    CombatActionsLogger* logger = CombatActionsLogger::GetInstance();
    Readings readings;
    int rewardsListener = 0;
    int rewardsReceived = 0;
    Json lastRewards;
};

// With three nodes completed, node 3 is the next one open and 4 is still closed, while 99 does not
// exist. Energy is lowered only after the successful request, so the last refusal can come from
// nothing else.
TEST_F(CampaignServerTest, OnlyAReachedNodeWithEnoughEnergyIsFought) {
    EXPECT_EQ("ERR_NODE_NOT_FOUND", Ask(99));
    EXPECT_EQ("ERR_NODE_NOT_AVAILABLE", Ask(4));
    EXPECT_EQ("fight", Ask(3));
    ASSERT_TRUE(m_server.ControlOk("set_account", {{"id", "u7"}, {"energy", 4}}));
    EXPECT_EQ("ERR_NOT_ENOUGH_ENERGY", Ask(0));
}

// Both reports belong to the same fight, since Fight runs once. The client is told its rewards
// twice, but the credited gold stays at 120 and does not become 240.
TEST_F(CampaignServerTest, AnAcceptedReportIsRewardedAndItsRepeatGetsTheSameRewardsCreditedOnce) {
    Fight();
    const Json first = Report(0, 0);
    EXPECT_EQ("accepted", first.value("verdict", "")) << first.dump();
    ASSERT_TRUE(RunUntil([this] { return rewardsReceived == 1; }));
    // The reward message carries gold as text, while the server's credits hold it as a number.
    EXPECT_EQ("120", lastRewards.value("gold_reward", ""));
    EXPECT_EQ(120, first["credits"].value("gold", 0));
    EXPECT_EQ(85, first["credits"].value("experience", 0));

    const Json again = Report(0, 0);
    EXPECT_EQ("repeated", again.value("verdict", ""));
    ASSERT_TRUE(RunUntil([this] { return rewardsReceived == 2; }));
    EXPECT_EQ("120", lastRewards.value("gold_reward", ""));
    EXPECT_EQ(120, again["credits"].value("gold", 0)) << "credited once";
}

// One way in which a report can contradict the fight: enemyHp is what the log readings give,
// winner and hp are what the report claims, and reason is a part of the expected refusal text.
struct RefusalCase {
    const char* name;
    float enemyHp;
    int winner;
    int hp;
    const char* reason;
};

class ReportRefusalTest : public CampaignServerTest,
                          public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(ReportRefusalTest, AReportThatDoesNotAddUpIsRefused) {
    const RefusalCase& c = GetParam();
    // Set before Fight, because the log entries are made there and the report is compared with the
    // last of them.
    readings.enemy = c.enemyHp;
    Fight();
    const Json report = Report(c.winner, c.hp);
    EXPECT_EQ("refused", report.value("verdict", ""));
    EXPECT_NE(std::string::npos, report.value("reason", "").find(c.reason)) << report.dump();
    EXPECT_EQ(0, rewardsReceived);
}

// Each case breaks one rule. In the first, 12 agrees with the logged 12.5 without its fraction, so
// only the win over a standing opponent is wrong. In the second the log says 0 and the report 5.
// In the third the hit points agree and the winner 2 is unknown. The names become part of the test
// names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReportRefusalTest,
    ::testing::Values(RefusalCase{"WinWithTheOpponentStanding", 12.5f, 0, 12, "standing"},
                      RefusalCase{"HitPointsNotTheLogs", 0, 0, 5, "last entry"},
                      RefusalCase{"UnknownWinner", 0, 2, 0, "winner"}),
    [](const auto& info) { return std::string(info.param.name); });

// The fight and its log are genuine; only the id is replaced before reporting, so the refusal has
// to rest on the server not knowing that id.
TEST_F(CampaignServerTest, AReportOfAFightNeverIssuedIsRefused) {
    Fight();
    CombatDataManager::GetInstance()->LastFightId = "fight-made-up";
    const Json report = Report(1, 0);
    EXPECT_EQ("refused", report.value("verdict", ""));
    EXPECT_NE(std::string::npos, report.value("reason", "").find("not issued"));
}

}  // namespace
