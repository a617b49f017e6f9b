// Fight requests over real sockets: the campaign and tower loaders ask the
// local server, which answers with the fight data, the fight id, its end
// and the opponent; the loader then asks for [arena, "combatLogic"]. An
// unknown node is answered with the server's error and no scene changes.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "combat/data/CombatDataManager.h"
#include "connection/ConnectionManager.h"
#include "connection/CoreManager.h"
#include "connection/SocketManager.h"
#include "fight/FightLoader.h"
#include "fight/FightLoaderTowerEvent.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/scenes/LoadingManager.h"
#include "foundation/settings/GameState.h"
#include "platform/core/GameObject.h"
#include "platform/net/IoLoop.h"
#include "progression/data/CampaignDatabase.h"
#include "tests/support/SignedInWireTest.h"

namespace {

using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;
using namespace Korvane;

class FightRequestWireTest : public TestSupport::SignedInWireTest {
protected:
    void SetUp() override {
        // The whole campaign reached: every node may be asked for.
        StartServer({{"id", "u1"}, {"password", "secret"}, {"completed_nodes", 23}});
        if (HasFatalFailure())
            return;
        // The campaign the server knows.
        std::ifstream in("tools/game-server/fixtures/initial_data.json");
        const Json initial = Json::parse(in, nullptr, false);
        for (const auto& pack : initial["packs"]) {
            for (const auto& sub : pack) {
                if (sub.value("command", "") == "s_update_campaign_database") {
                    ASSERT_TRUE(CampaignDatabase::GetInstance().SetData(sub));
                }
            }
        }
        ConnectAndSignIn();
    }
    void TearDown() override {
        CombatDataManager::GetInstance()->ClearData();
        CampaignDatabase::ResetInstance();
        CharacterManager::ResetForTesting();
        SignedInWireTest::TearDown();
    }

    std::vector<std::string> Scenes() const {
        return LoadingManager::GetInstance()->GetScenesToLoad();
    }
};

TEST_F(FightRequestWireTest, CampaignNodeEndsInItsArenaAndTheFightScene) {
    FightLoader loader;
    loader.TryToFightCampaignNode(1);
    ASSERT_TRUE(RunUntil([&] { return !loader.IsWaiting(); }));
    EXPECT_EQ(Scenes(), (std::vector<std::string>{"arena02", "combatLogic"}));
    EXPECT_FALSE(CombatDataManager::GetInstance()->LastFightId.empty());
    // The node's opponent, at the node's level.
    EXPECT_EQ(CharacterManager::Enemy.Level, 2);
}

TEST_F(FightRequestWireTest, TowerFightEndsInTheThirdArena) {
    GameState::SetLastCombatEventExcelId(2);
    auto loader = Platform::GameObject::Create("Tower")->AddComponent<FightLoaderTowerEvent>();
    loader->TryToFight(ETowerEventFightType::ROOM, "room-1");
    ASSERT_TRUE(RunUntil([&] { return !loader->IsWaiting(); }));
    EXPECT_EQ(Scenes(), (std::vector<std::string>{"arena03", "combatLogic"}));
    const Json requests = m_server.Control("fight_requests", Json::object())["requests"];
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["event_excel_id"], 2);
    EXPECT_EQ(requests[0]["tower_event_fight_type"], 1);
    EXPECT_EQ(requests[0]["room_id"], "room-1");
}

// Nodes the client's catalogue holds but the server does not know end at
// the server's error.
TEST_F(FightRequestWireTest, ServerErrorEndsTheWaitWithoutAScene) {
    ASSERT_TRUE(m_server.ControlOk("fight_request_faults", {{"error_next", 1}}));
    FightLoader loader;
    loader.TryToFightCampaignNode(1);
    ASSERT_TRUE(RunUntil([&] { return !loader.IsWaiting(); }));
    EXPECT_TRUE(Scenes().empty());
}

// What the server answers, by request.
TEST_F(FightRequestWireTest, ServerAnswersByRequest) {
    struct Case {
        int node;
        const char* answer;
    };
    for (const Case& c : {Case{0, "fight"}, Case{23, "fight"}, Case{999, "ERR_NODE_NOT_FOUND"},
                          Case{-1, "ERR_NODE_NOT_FOUND"}}) {
        m_server.Control("fight_requests", {{"clear", true}});
        core->S_TryToFightCampaignNode(c.node);
        Json requests;
        ASSERT_TRUE(RunUntil([&] {
            requests = m_server.Control("fight_requests", Json::object())["requests"];
            return !requests.empty();
        }));
        EXPECT_EQ(requests[0]["answer"], c.answer) << c.node;
    }
    m_server.Control("fight_requests", {{"clear", true}});
    core->S_TryToFightTowerEvent(1, 5, "");
    Json requests;
    ASSERT_TRUE(RunUntil([&] {
        requests = m_server.Control("fight_requests", Json::object())["requests"];
        return !requests.empty();
    }));
    EXPECT_EQ(requests[0]["answer"], "ERR_WRONG_FIGHT_TYPE");
}

}  // namespace
