// The campaign's main road through the real executable and the local
// server: the fight hub, chapter I, its first map, its first node, the
// fight played with taps, the report, the rewards and back to the menu,
// which reopens the map with the node won and the next one open.

#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/KeyValueStore.h"
#include "tests/e2e/RoadFixture.h"

namespace E2E {
namespace {

using namespace std::chrono_literals;

class CampaignRoadTest : public RoadTest {
protected:
    // The nodes of the last "campaign_map" line, by node id.
    static Json NodesOf(const Json& line) {
        Json nodes = Json::object();
        for (const Json& node : line.value("nodes", Json::array()))
            nodes[std::to_string(node.value("node", -1))] = node;
        return nodes;
    }
};

TEST_F(CampaignRoadTest, AFirstNodeIsWonAndTheMapShowsItCompletedWithTheNextOpen) {
    SignIn({{"id", "5f0c0ffee0000000000000d7"},
            {"password", "pw-campaign-road-1"},
            {"is_customized", true},
            {"tutorial_done", true},
            {"last_completed_tutorial_block", 6},
            {"completed_nodes", 0}});
    WaitForMenu();

    ASSERT_TRUE(OpenFirstChapterMap());
    // The map is built by the press itself, before the click's answer.
    ASSERT_TRUE(
        client.WaitFor([&](const Json&) { return !client.Lines("campaign_map").empty(); }, 10s));
    const Json first = NodesOf(client.Lines("campaign_map").back());
    ASSERT_TRUE(first.contains("0")) << first.dump();
    EXPECT_TRUE(first["0"].value("available", false));
    EXPECT_FALSE(first["0"].value("completed", true));
    EXPECT_FALSE(first["1"].value("available", true));

    ASSERT_TRUE(Click("MapCanvas/Scroll/Content/NodeBlock0"));
    ASSERT_TRUE(Click("NodePopupCanvas/Panel/FightButton"));
    ASSERT_TRUE(client.WaitForScene("combatLogic", 40s));
    ASSERT_TRUE(Click("StartCombatCanvas/SkipButton"));
    // A node not yet won offers no auto control: the player strikes with
    // taps on the right half until the fight ends.
    for (int i = 0; i < 300 && client.Lines("combat_ended").empty(); ++i) {
        ASSERT_TRUE(Ok({{"cmd", "tap"}, {"x", 1500}, {"y", 540}}));
        ASSERT_TRUE(Ok({{"cmd", "sleep"}, {"seconds", 0.4}}));
    }
    ASSERT_FALSE(client.Lines("combat_ended").empty());
    ASSERT_TRUE(client.WaitFor(
        [](const Json& line) { return line.value("kind", "") == "combat_results_buttons"; }, 40s));
    const size_t mapsBefore = client.Lines("campaign_map").size();
    ASSERT_TRUE(Click("EndCombatCanvas/CombatEnd/BottomButtons/CampaignButtons/BackButton", 20));
    ASSERT_TRUE(Ok({{"cmd", "wait"}, {"scene", "menuScene"}, {"timeout_s", 40}}, 50s));
    ASSERT_TRUE(client.WaitFor(
        [&](const Json&) { return client.Lines("campaign_map").size() > mapsBefore; }, 40s));
    EXPECT_TRUE(Ok({{"cmd", "quit"}}));
    ASSERT_TRUE(client.WaitForExit(15s));
    EXPECT_EQ(client.ExitCode(), 0);

    const std::vector<Json> asked = Sent("c_try_to_fight_campaign_node");
    ASSERT_EQ(1u, asked.size());
    EXPECT_EQ(0, asked[0].value("node_excel_id", -1));
    ASSERT_EQ(1u, Sent("c_send_combat_report").size());
    EXPECT_EQ(1u, client.Lines("fight_rewards_shown").size());
    const Json reports = server.Control("combat_reports")["reports"];
    ASSERT_EQ(1u, reports.size()) << reports.dump();
    EXPECT_EQ("accepted", reports[0].value("verdict", ""));
    ASSERT_EQ(0, reports[0].value("winner", -1)) << "the first node was lost";

    const std::vector<Json> returns = client.Lines("campaign_return");
    ASSERT_EQ(1u, returns.size());
    EXPECT_FALSE(returns[0].value("bypass", true));
    EXPECT_EQ(0, returns[0].value("map", -1));
    const Json after = NodesOf(client.Lines("campaign_map").back());
    EXPECT_TRUE(after["0"].value("completed", false)) << after.dump();
    EXPECT_TRUE(after["1"].value("available", false)) << after.dump();
    EXPECT_FALSE(after["1"].value("completed", true));
    EXPECT_EQ("menuScene", client.ScenesLoaded().back());

    Platform::KeyValueStore store;
    store.Open(data / Platform::KeyValueStore::kFileName);
    EXPECT_EQ(0, store.GetInt("last_combat_mode", -1));
}

}  // namespace
}  // namespace E2E
