// An auto-battle chain through the real executable and the local server: a
// completed node's auto-battle pop-up, two fights under automatic control
// with the countdown between them, both reported, the chain's summary and
// back to the menu.

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/RoadFixture.h"

namespace E2E {
namespace {

using namespace std::chrono_literals;

constexpr const char* K_CHAIN = "EndCombatCanvas/CombatEnd/BottomButtons/AutoCombatButtons/";

class AutoBattleRoadTest : public RoadTest {
protected:
    // The "auto_combat" lines of one event.
    std::vector<Json> Chain(const std::string& event) const {
        std::vector<Json> out;
        for (const Json& line : client.Lines("auto_combat"))
            if (line.value("event", "") == event)
                out.push_back(line);
        return out;
    }
    bool WaitChain(const std::string& event, size_t count, std::chrono::milliseconds limit) {
        const bool ok =
            client.WaitFor([&](const Json&) { return Chain(event).size() >= count; }, limit);
        EXPECT_TRUE(ok) << "no " << count << " \"" << event << "\" line(s)";
        return ok;
    }
    size_t FightScenes() const {
        const std::vector<std::string> scenes = client.ScenesLoaded();
        return static_cast<size_t>(std::count(scenes.begin(), scenes.end(), "combatLogic"));
    }
};

TEST_F(AutoBattleRoadTest, ATwoFightChainCountsBothReportsThemAndEndsWithItsSummary) {
    ASSERT_TRUE(server
                    .Control("arena_constants", {{"max_number_of_auto_combats", 2},
                                                 {"seconds_to_auto_replay_combat", 1}})
                    .value("ok", false));
    SignIn({{"id", "5f0c0ffee0000000000000e1"},
            {"password", "pw-auto-battle-road-1"},
            {"is_customized", true},
            {"tutorial_done", true},
            {"last_completed_tutorial_block", 6},
            {"completed_nodes", 3}});
    WaitForMenu();

    ASSERT_TRUE(OpenFirstChapterMap());
    ASSERT_TRUE(Click("MapCanvas/Scroll/Content/NodeBlock0"));
    ASSERT_TRUE(Click("NodePopupCanvas/Panel/AutoFightButton"));
    ASSERT_TRUE(WaitChain("popup", 1, 10s));
    ASSERT_TRUE(Click("AutoBattlePopupCanvas/Panel/FightButton"));

    // Fight 1: no finger touches it but for the speed, which the next keeps.
    ASSERT_TRUE(client.WaitFor([&](const Json&) { return FightScenes() >= 1; }, 40s));
    ASSERT_TRUE(Click("StartCombatCanvas/SkipButton"));
    ASSERT_TRUE(Click("CombatCanvas/InGameUI/CombatSpeed/Speed2"));
    ASSERT_TRUE(WaitChain("counter", 1, 150s));
    ASSERT_TRUE(WaitChain("decision", 1, 40s));
    EXPECT_TRUE(Chain("decision")[0].value("countdown", false)) << Chain("decision")[0].dump();

    // The countdown's end asks for the same node again.
    ASSERT_TRUE(client.WaitFor([&](const Json&) { return FightScenes() >= 2; }, 40s));
    ASSERT_TRUE(Click("StartCombatCanvas/SkipButton"));
    ASSERT_TRUE(WaitChain("counter", 2, 150s));
    ASSERT_TRUE(WaitChain("decision", 2, 40s));
    EXPECT_FALSE(Chain("decision")[1].value("countdown", true)) << Chain("decision")[1].dump();
    ASSERT_TRUE(client.WaitFor(
        [&](const Json&) { return client.Lines("combat_results_buttons").size() >= 2; }, 20s));

    // No countdown runs: a tap ends the chain with its summary.
    ASSERT_TRUE(Click(std::string(K_CHAIN) + "CancelArea", 10));
    ASSERT_TRUE(WaitChain("summary", 1, 10s));
    ASSERT_TRUE(Click(std::string(K_CHAIN) + "BackButton", 10));
    ASSERT_TRUE(Ok({{"cmd", "wait"}, {"scene", "menuScene"}, {"timeout_s", 40}}, 50s));
    EXPECT_TRUE(Ok({{"cmd", "quit"}}));
    ASSERT_TRUE(client.WaitForExit(15s));
    EXPECT_EQ(client.ExitCode(), 0);

    // The road as the trace tells it.
    const std::vector<Json> counters = Chain("counter");
    ASSERT_EQ(2u, counters.size());
    EXPECT_EQ("Combat 1/2", counters[0].value("text", ""));
    EXPECT_EQ("Combat 2/2", counters[1].value("text", ""));
    const std::vector<Json> asked = Sent("c_try_to_fight_campaign_node");
    ASSERT_EQ(2u, asked.size());
    EXPECT_EQ(asked[0].value("node_excel_id", -1), asked[1].value("node_excel_id", -2));
    ASSERT_EQ(2u, Sent("c_send_combat_report").size());
    const Json reports = server.Control("combat_reports")["reports"];
    ASSERT_EQ(2u, reports.size()) << reports.dump();
    int gold = 0;
    for (const Json& report : reports) {
        EXPECT_EQ("accepted", report.value("verdict", "")) << report.value("reason", "");
        gold += report.value("winner", -1) == 0 ? 120 : 20;
    }
    // Both fights were under automatic control: the player's blows came
    // without a touch.
    size_t playerBlows = 0;
    for (const Json& line : client.Lines("combat_log"))
        playerBlows += line.value("attacker", "") == "player";
    EXPECT_GT(playerBlows, 0u);

    const std::vector<Json> summary = Chain("summary");
    ASSERT_EQ(1u, summary.size());
    EXPECT_EQ(2, summary[0].value("fights", 0));
    EXPECT_EQ(gold, summary[0].value("gold", -1)) << summary[0].dump();
    const std::vector<Json> shown = client.Lines("fight_rewards_shown");
    ASSERT_EQ(3u, shown.size());
    const Json& tiles = shown.back()["tiles"];
    ASSERT_TRUE(tiles.is_array());
    ASSERT_FALSE(tiles.empty());
    EXPECT_EQ("Gold", tiles[0].value("tile", ""));
    EXPECT_EQ(gold, tiles[0].value("quantity", 0));
    EXPECT_EQ("menuScene", client.ScenesLoaded().back());
}

}  // namespace
}  // namespace E2E
