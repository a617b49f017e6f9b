// A player past the arena level opens the arena from the fight hub, picks a
// listed opponent, fights it under auto control and comes back to the
// arena's rankings, through the real executable and the local server. A
// map-finishing campaign node stored from an earlier fight must not send
// the campaign back to its chapters after this arena fight.

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/KeyValueStore.h"
#include "tests/e2e/RoadFixture.h"

namespace E2E {
namespace {

using namespace std::chrono_literals;

constexpr const char* K_ID = "5f0c0ffee00000000000a4e1";
constexpr const char* K_PASSWORD = "pw-arena-road-1";

class ArenaRoadTest : public RoadTest {
protected:
    // The last campaign fight was on the first map's last node (a map finisher).
    void SeedLastCampaignNode() {
        std::filesystem::create_directories(data);
        Platform::KeyValueStore store;
        store.Open(data / Platform::KeyValueStore::kFileName);
        store.SetInt("last_node_played", 11);
        store.SetInt("last_map_played", 1);
        store.SetInt("last_order_map_played", 1);
        store.SetInt("last_chapter_played", 0);
        store.SetInt("must_bypass_to_chapter_selection", 0);
        store.Save();
    }
    bool WaitSent(const std::string& name, std::chrono::milliseconds limit = 20s) {
        const bool sent = client.WaitFor([&](const Json&) { return !Sent(name).empty(); }, limit);
        EXPECT_TRUE(sent) << "no " << name;
        return sent;
    }
};

TEST_F(ArenaRoadTest, AnOpponentIsChosenFoughtAndTheRankingsFollow) {
    // The fight ends by its time if no one falls first: a short one keeps the road quick.
    ASSERT_TRUE(server.Control("fight_data", {{"expire_seconds", 30}}).value("ok", false));
    SeedLastCampaignNode();
    SignIn({{"id", K_ID},
            {"password", K_PASSWORD},
            {"is_customized", true},
            {"tutorial_done", true},
            {"last_completed_tutorial_block", 6},
            {"level", 12},
            {"completed_nodes", 12}},
           {});
    WaitForMenu();

    ASSERT_TRUE(Click("PermanentCanvas/DropDownMenu/FightButton"));
    ASSERT_TRUE(Ok({{"cmd", "sleep"}, {"seconds", 0.8}}));
    ASSERT_TRUE(Click("FightCanvas/ArenaButton"));
    ASSERT_TRUE(WaitSent("c_get_arena_attack_list"));
    ASSERT_TRUE(Click("ArenaCanvas/Window/Attack/Scroll/Viewport/Content/AttackRow"));
    ASSERT_TRUE(WaitSent("c_get_enemy_public_data"));
    ASSERT_TRUE(WaitTrace("arena_opponent", 30));
    ASSERT_TRUE(Click("ArenaCanvas/FightGroup/FightButton"));
    ASSERT_TRUE(client.WaitForScene("combatLogic", 40s));
    ASSERT_TRUE(Click("StartCombatCanvas/SkipButton"));
    // An arena fight plays itself to its end; nothing on this road hangs on
    // how long it takes, so at the fastest speed a player can pick.
    ASSERT_TRUE(Click("CombatCanvas/InGameUI/CombatSpeed/Speed2"));
    ASSERT_TRUE(WaitTrace("combat_ended", 240));
    ASSERT_TRUE(WaitTrace("combat_results_buttons", 40));
    ASSERT_TRUE(Click("EndCombatCanvas/CombatEnd/BottomButtons/ArenaButtons/BackButton", 20));
    ASSERT_TRUE(Ok({{"cmd", "wait"}, {"scene", "menuScene"}, {"timeout_s", 40}}, 50s));
    ASSERT_TRUE(WaitSent("c_get_current_tournament_ranking", 30s));
    ASSERT_TRUE(Ok({{"cmd", "quit"}}));
    ASSERT_TRUE(client.WaitForExit(15s));
    EXPECT_EQ(client.ExitCode(), 0);

    // The road as the trace tells it, in order.
    const std::vector<std::string> sent = client.CommandsSent();
    const auto at = [&](const std::string& name) {
        return std::find(sent.begin(), sent.end(), name) - sent.begin();
    };
    const long end = static_cast<long>(sent.size());
    for (const char* name :
         {"c_get_arena_attack_list", "c_get_enemy_public_data", "c_try_to_fight_arena",
          "c_send_combat_report", "c_get_current_tournament_ranking"})
        EXPECT_LT(at(name), end) << name;
    EXPECT_LT(at("c_get_enemy_public_data"), at("c_try_to_fight_arena"));
    EXPECT_LT(at("c_try_to_fight_arena"), at("c_send_combat_report"));
    const std::vector<Json> chosen = Sent("c_get_enemy_public_data");
    ASSERT_FALSE(chosen.empty());
    const std::string foe = chosen[0].value("character_to_get_data_id", "");
    const std::vector<Json> fought = Sent("c_try_to_fight_arena");
    ASSERT_FALSE(fought.empty());
    EXPECT_EQ(foe, fought[0].value("enemy_character_id", ""));

    const std::vector<std::string> scenes = client.ScenesLoaded();
    const auto combat = std::find(scenes.begin(), scenes.end(), "combatLogic");
    ASSERT_NE(combat, scenes.end());
    ASSERT_NE(combat, scenes.begin());
    const std::string stage = *(combat - 1);
    EXPECT_TRUE(stage == "arena01" || stage == "arena02" || stage == "arena03") << stage;
    EXPECT_EQ("menuScene", scenes.back());
    EXPECT_TRUE(PackReceivedAfter("s_send_fight_rewards", 0));

    const Json reports = server.Control("combat_reports")["reports"];
    ASSERT_EQ(1u, reports.size()) << reports.dump();
    EXPECT_EQ("accepted", reports[0].value("verdict", "")) << reports[0].value("reason", "");

    // The arena fight left the campaign's return alone.
    Platform::KeyValueStore store;
    store.Open(data / Platform::KeyValueStore::kFileName);
    EXPECT_EQ(0, store.GetInt("must_bypass_to_chapter_selection", 0));
}

TEST_F(ArenaRoadTest, AnUnavailableOpponentIsMarkedAndANewListFollows) {
    // Every opponent unavailable: whichever row is pressed cannot be loaded.
    const Json all = {"arena-foe-1", "arena-foe-2", "arena-foe-3", "arena-foe-4", "arena-foe-5"};
    ASSERT_TRUE(server.Control("arena", {{"unavailable", all}}).value("ok", false));
    SignIn({{"id", K_ID},
            {"password", K_PASSWORD},
            {"is_customized", true},
            {"tutorial_done", true},
            {"last_completed_tutorial_block", 6},
            {"level", 12}},
           {});
    WaitForMenu();
    ASSERT_TRUE(Click("PermanentCanvas/DropDownMenu/FightButton"));
    ASSERT_TRUE(Ok({{"cmd", "sleep"}, {"seconds", 0.8}}));
    ASSERT_TRUE(Click("FightCanvas/ArenaButton"));
    ASSERT_TRUE(WaitSent("c_get_arena_attack_list"));
    ASSERT_TRUE(Click("ArenaCanvas/Window/Attack/Scroll/Viewport/Content/AttackRow"));
    ASSERT_TRUE(WaitSent("c_refresh_arena_attack_list"));
    EXPECT_EQ(1u, Sent("c_get_enemy_public_data").size());
    // The screen's notice.
    EXPECT_TRUE(WaitTrace("dialog_shown", 10));
    ASSERT_TRUE(Ok({{"cmd", "quit"}}));
    ASSERT_TRUE(client.WaitForExit(15s));
}

}  // namespace
}  // namespace E2E
