// The fight loaders against a scripted server: what is recorded and sent,
// which fighter receives the opponent, which scenes load, and how a wait ends.

#include <fstream>
#include <functional>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "combat/CombatWatcher.h"
#include "combat/FightCharacter.h"
#include "combat/IMainMenuPresence.h"
#include "connection/ConnectionManager.h"
#include "fight/FightLoader.h"
#include "fight/FightLoaderTowerEvent.h"
#include "fight/NewTutorialCombatHelper.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/scenes/LoadingManager.h"
#include "foundation/settings/GameState.h"
#include "foundation/ui/WaitingUI.h"
#include "platform/core/GameObject.h"
#include "progression/data/CampaignDatabase.h"
#include "tests/support/DispatchSupport.h"

namespace {

using Json = Korvane::Testing::Json;
using namespace Korvane;

// The local server's campaign, with the arena of node 2 set to -1 and of
// node 3 set to 3 (both outside the arenas).
Json CampaignCatalogue() {
    // The path is relative, so the tests have to run from the directory that holds tools.
    std::ifstream in("tools/game-server/fixtures/initial_data.json");
    const Json initial = Json::parse(in, nullptr, false);
    for (const auto& pack : initial.value("packs", Json::array()))
        for (const auto& sub : pack)
            if (sub.value("command", "") == "s_update_campaign_database") {
                // Edits a copy, as the parsed file is const. Nodes are addressed by their position
                // in node_data, and the others keep the arenas of the file.
                Json copy = sub;
                copy["campaign_database"]["node_data"][2]["arena_id"] = -1;
                copy["campaign_database"]["node_data"][3]["arena_id"] = 3;
                return copy;
            }
    return Json::object();
}

// The local server's opponent at that level.
Json EnemyCharacter(int level) {
    std::ifstream in("tools/game-server/fixtures/enemy_character.json");
    Json data = Json::parse(in, nullptr, false).value("data", Json::object());
    // A reference into data, so the fields written below end up in the returned object. The level
    // is the caller's, which lets a test recognise the reply that arrived.
    Json& character = data["character"];
    character["_id"] = "npc_x";
    character["character_name"] = "npc_x";
    character["level"] = level;
    character["class"] = "WARRIOR";
    return data;
}

// Gives the loader a menu whose fighter the test picks. It stays null until set, and the menu does
// not own it.
class MenuStandIn : public IMainMenuPresence {
public:
    bool IsInVersusOrInventory() const override { return false; }
    FightCharacter* GetMenuFighter() const override { return fighter; }
    FightCharacter* fighter = nullptr;
};

// A signed-in client on a scripted socket. A test sends a request through a loader, reads what
// went out with Sent, answers with DeliverFight or a raw message, and then looks at the scenes to
// load, the overlay and the recorded characters. Nothing answers by itself, so a request stays
// open until the test replies or lets time run.
class FightLoaderTest : public Korvane::Testing::SignedInFixture {
protected:
    void SetUp() override {
        SignedInFixture::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so without this
        // check the code below would go on with a half-made fixture.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(CampaignDatabase::GetInstance().SetData(CampaignCatalogue()));
        // The flag is static and could still hold the value of an earlier test.
        CombatWatcher::s_lastFightIsCampaignFight = false;
        // Drops the traffic of signing in, so what a test finds was sent by its own requests.
        socket->emits.clear();
    }
    void TearDown() override {
        IMainMenuPresence::SetInstance(nullptr);
        SignedInFixture::TearDown();
    }

    // The "data" of the commands of that name, in order.
    std::vector<Json> Sent(const std::string& name) const {
        std::vector<Json> out;
        for (const auto& e : socket->emits)
            if (e.event == "command" && e.data.value("command", "") == name)
                out.push_back(e.data.value("data", Json::object()));
        return out;
    }
    void DeliverPack(const Json& subcommands) {
        // The sequence number is one past the last acknowledged, which makes this the next pack in
        // order however many came before.
        socket->Deliver(
            "subcommands_pack",
            Json::array({Json{{"seq", core->Ack() + 1}, {"subcommands", subcommands}}}));
    }
    // Sends the server's answer to a fight request as one pack, the fight data ahead of the
    // opponent. Without the fight data only the opponent arrives, which is one of the ways a wait
    // ends with no fight.
    void DeliverFight(int enemyLevel, bool withCombatData = true) {
        Json pack = Json::array();
        if (withCombatData) {
            std::ifstream in("tools/game-server/fixtures/fight_data.json");
            const Json fights = Json::parse(in, nullptr, false);
            // The file names its default variant, and that name picks the fight.
            pack.push_back(Sub("s_get_combat_data",
                               {{"data", fights["variants"][fights.value("default", "")]}}));
        }
        pack.push_back(
            Sub("s_load_enemy_character_command", {{"data", EnemyCharacter(enemyLevel)}}));
        DeliverPack(pack);
    }
    std::vector<std::string> Scenes() const {
        return LoadingManager::GetInstance()->GetScenesToLoad();
    }
    bool OverlayShown() const { return WaitingUI::GetInstance()->IsActive(); }
};

TEST_F(FightLoaderTest, CampaignRequestRecordsTheNodeThenSendsIt) {
    FightLoader loader;
    loader.TryToFightCampaignNode(5);
    EXPECT_TRUE(CombatWatcher::s_lastFightIsCampaignFight);
    EXPECT_EQ(GameState::GetLastNodePlayed(), 5);
    // Map, chapter and order depend on the catalogue, so they are compared with what the loader
    // itself looked up for the node.
    EXPECT_EQ(GameState::GetLastMapPlayed(), loader.m_lastMapTriedToPlay);
    EXPECT_EQ(GameState::GetLastChapterPlayed(), loader.m_lastChapterTriedToPlay);
    EXPECT_EQ(GameState::GetLastOrderMapPlayed(), loader.m_lastMapOrderTriedToPlay);
    // Rules out a negative map, which the equality above would accept if both sides held it.
    EXPECT_GE(loader.m_lastMapTriedToPlay, 0);
    EXPECT_EQ(GameState::GetLastCombatMode(), ECombatMode::CAMPAIGN);
    EXPECT_TRUE(OverlayShown());
    const auto sent = Sent("c_try_to_fight_campaign_node");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (Json{{"node_excel_id", 5}}));
}

TEST_F(FightLoaderTest, UnknownNodeIsNotAskedFor) {
    FightLoader loader;
    loader.TryToFightCampaignNode(999);
    // Nothing is sent and no wait begins, so there is no overlay to take down; the logged error is
    // the only trace.
    EXPECT_TRUE(Sent("c_try_to_fight_campaign_node").empty());
    EXPECT_FALSE(loader.IsWaiting());
    EXPECT_FALSE(Messages(Platform::LogLevel::Error).empty());
}

// ArenaIndex 0..2 is the arena; outside it any of the three.
TEST_F(FightLoaderTest, ArenaByTheNodesIndex) {
    struct Case {
        int node;
        std::set<std::string> arenas;
    };
    const std::set<std::string> any{"arena01", "arena02", "arena03"};
    // An index n gives arena0(n+1): node 1 has index 1 and gets arena02. Nodes 2 and 3 were set to
    // -1 and 3 by CampaignCatalogue, just below and just above the range, so they draw from all
    // three.
    const Case cases[] = {{1, {"arena02"}}, {0, {"arena01"}}, {5, {"arena03"}}, {2, any}, {3, any}};
    for (const Case& c : cases) {
        FightLoader loader;
        // Set directly, since choosing the arena needs the node but no request.
        loader.m_lastNodeTriedToPlay = c.node;
        std::set<std::string> seen;
        // Sixty draws make a missed arena practically impossible: with equal odds one given arena
        // stays out with a chance of (2/3)^60. For the fixed nodes they show that the choice does
        // not vary.
        for (int i = 0; i < 60; ++i) seen.insert(loader.ChooseArena());
        EXPECT_EQ(seen, c.arenas) << "node " << c.node;
    }
}

TEST_F(FightLoaderTest, CampaignReplyLoadsIntoTheMenusOpponentAndChangesScene) {
    auto player = Platform::GameObject::Create("P")->AddComponent<FightCharacter>();
    auto enemy = Platform::GameObject::Create("E")->AddComponent<FightCharacter>();
    enemy->m_characterIndex = 1;
    // The menu supplies the player's fighter, and the opponent is reached through this link.
    player->m_enemy = enemy;
    MenuStandIn menu;
    menu.fighter = player.Get();
    IMainMenuPresence::SetInstance(&menu);

    FightLoader loader;
    loader.TryToFightCampaignNode(1);
    DeliverFight(7);
    EXPECT_FALSE(loader.IsWaiting());
    EXPECT_FALSE(OverlayShown());
    EXPECT_EQ(CharacterManager::Enemy.Level, 7);
    // Node 1's arena comes first, then the scene with the fight's logic.
    EXPECT_EQ(Scenes(), (std::vector<std::string>{"arena02", "combatLogic"}));
}

// The results screen's repeat: into the fight's enemy (none here: the record
// alone), the flag cleared for the next request.
TEST_F(FightLoaderTest, RepeatFromResultsUsesTheFightsOpponentOnce) {
    FightLoader loader;
    loader.SetUseCombatControllerFighter(true);
    loader.TryToFightCampaignNode(1);
    DeliverFight(9);
    EXPECT_FALSE(loader.UseCombatControllerFighter());
    EXPECT_EQ(CharacterManager::Enemy.Level, 9);
    EXPECT_EQ(Scenes(), (std::vector<std::string>{"arena02", "combatLogic"}));
}

TEST_F(FightLoaderTest, TowerFightFromResultsSendsNoRoom) {
    GameState::SetLastCombatEventExcelId(4);
    // Switched on beforehand, so that the check below shows the request turning it off.
    GameState::SetIsAutoCombatSequence(true);
    auto loader = Platform::GameObject::Create("Tower")->AddComponent<FightLoaderTowerEvent>();
    loader->TryToFight(ETowerEventFightType::NO_ROOM, "");
    EXPECT_EQ(GameState::GetLastCombatMode(), ECombatMode::TOWER_EVENT);
    EXPECT_EQ(GameState::GetLastCombatTowerEventType(), ETowerEventFightType::NO_ROOM);
    EXPECT_FALSE(GameState::GetIsAutoCombatSequence());
    const auto sent = Sent("c_try_to_fight_tower_event");
    ASSERT_EQ(sent.size(), 1u);
    // The fight type travels as its number, and room_id is sent even when it is empty.
    EXPECT_EQ(sent[0],
              (Json{{"event_excel_id", 4}, {"tower_event_fight_type", 0}, {"room_id", ""}}));
    DeliverFight(3);
    EXPECT_EQ(Scenes(), (std::vector<std::string>{"arena03", "combatLogic"}));
}

TEST_F(FightLoaderTest, OneRequestAtATime) {
    FightLoader loader;
    loader.TryToFightCampaignNode(1);
    // The first request is still open, so this one is neither sent nor recorded: the last node
    // played stays 1 and does not become 2.
    loader.TryToFightCampaignNode(2);
    EXPECT_EQ(Sent("c_try_to_fight_campaign_node").size(), 1u);
    DeliverFight(4);
    EXPECT_EQ(GameState::GetLastNodePlayed(), 1);
}

// How a wait ends without a fight: no scene change, overlay hidden, a late
// opponent ignored.
TEST_F(FightLoaderTest, WaitEnds) {
    enum class End { TIMEOUT, SERVER_ERROR, NO_COMBAT_DATA };
    for (End end : {End::TIMEOUT, End::SERVER_ERROR, End::NO_COMBAT_DATA}) {
        // Clears the opponent of the round before, so that its level cannot pass for one recorded
        // in this round.
        CharacterManager::ResetForTesting();
        FightLoader loader;
        loader.TryToFightCampaignNode(1);
        switch (end) {
            case End::TIMEOUT:
                // Still waiting at 14.5 seconds and finished at 15.5, so the limit lies between
                // the two.
                Advance(14.5);
                EXPECT_TRUE(loader.IsWaiting());
                Advance(1.0);
                break;
            case End::SERVER_ERROR:
                socket->Deliver("s_send_error",
                                Json::array({Json{{"message", "ERR_GENERIC"}, {"error_code", 1}}}));
                break;
            case End::NO_COMBAT_DATA:
                // The opponent alone is recorded, level 6 included, but without the fight data no
                // scene follows.
                DeliverFight(6, false);
                EXPECT_EQ(CharacterManager::Enemy.Level, 6);
                break;
        }
        // Taken after the wait has ended. The late reply brings level 8, so accepting it would
        // change the number.
        const int level = CharacterManager::Enemy.Level;
        EXPECT_FALSE(loader.IsWaiting()) << static_cast<int>(end);
        EXPECT_FALSE(OverlayShown()) << static_cast<int>(end);
        DeliverFight(8);
        EXPECT_EQ(CharacterManager::Enemy.Level, level) << "late reply taken";
        EXPECT_TRUE(Scenes().empty()) << static_cast<int>(end);
    }
}

// A request that brings no fight leaves nothing behind: the results
// screen's use-the-fight's-opponent flag is for that request only, and an
// unknown node marks no campaign fight.
TEST_F(FightLoaderTest, ARequestWithoutAFightLeavesNoFlags) {
    struct Case {
        const char* name;
        int node;
        std::function<void()> end;
        bool campaignFight;
    };
    // The last column is the campaign mark left at the end: a known node sets it and a failed wait
    // does not take it back, while node 999 is turned away before it is set.
    const Case cases[] = {
        {"timed out", 1, [this] { Advance(15.5); }, true},
        {"refused", 1,
         [this] {
             socket->Deliver("s_send_error",
                             Json::array({Json{{"message", "ERR_GENERIC"}, {"error_code", 1}}}));
         },
         true},
        {"without fight data", 1, [this] { DeliverFight(6, false); }, true},
        {"unknown node", 999, [] {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CombatWatcher::s_lastFightIsCampaignFight = false;
        FightLoader loader;
        loader.SetUseCombatControllerFighter(true);
        loader.TryToFightCampaignNode(c.node);
        // For the unknown node this does nothing, so the request itself has to clear the opponent
        // flag.
        c.end();
        EXPECT_FALSE(loader.IsWaiting());
        EXPECT_FALSE(loader.UseCombatControllerFighter());
        EXPECT_EQ(c.campaignFight, CombatWatcher::s_lastFightIsCampaignFight);
    }
}

TEST_F(FightLoaderTest, TutorialFillsPlayerThenOpponent) {
    auto player = Platform::GameObject::Create("P")->AddComponent<FightCharacter>();
    auto enemy = Platform::GameObject::Create("E")->AddComponent<FightCharacter>();
    enemy->m_characterIndex = 1;
    player->m_enemy = enemy;
    auto helper = Platform::GameObject::Create("H")->AddComponent<NewTutorialCombatHelper>();
    // Only the player is handed over; the opponent comes from its m_enemy.
    helper->player = player;
    // A frame for the helper to start up before the event is raised.
    Step();
    ConnectionManager::OnStartFightTutorial.Invoke();
    EXPECT_EQ(socket->CommandsSent().back(), "c_get_tutorial_fight_data");
    // Both characters come in one command. Their levels, 3 and 2, differ, so a swap of player and
    // opponent would show.
    DeliverPack(
        Json::array({Sub("s_load_tutorial_characters", {{"player_data", EnemyCharacter(3)},
                                                        {"enemy_data", EnemyCharacter(2)}})}));
    EXPECT_EQ(CharacterManager::Player.Level, 3);
    EXPECT_EQ(CharacterManager::Enemy.Level, 2);
    EXPECT_EQ(Scenes(), (std::vector<std::string>{"arena02", "combatLogic"}));
}

}  // namespace
