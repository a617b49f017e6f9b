// A player with a created character replays a completed campaign node from
// the campaign map, through the real executable and the local server: the intro
// skipped, the fight under auto control, the report the server accepts,
// the rewards it sends shown as tiles, and back to the menu.

#include <chrono>
#include <iostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/KorvaneProcess.h"
#include "tests/support/GameServerProcess.h"
#include "tests/support/TempFolder.h"

namespace E2E {
namespace {

using namespace std::chrono_literals;

// Plays one road through the real client against a local server and then checks it from both
// sides. The fixture starts the server, and the test adds an account, seeds the client's settings
// with the same credentials and sends commands over the control channel. Each click or wait must
// be answered before the next is sent, so the steps follow the screens in order. After the client
// has quit, its trace gives the order of commands and scenes, and the server gives its verdict on
// the report.
constexpr const char* K_ID = "5f0c0ffee0000000000000c3";
constexpr const char* K_PASSWORD = "pw-campaign-fight-1";

class CampaignFightRoadTest : public ::testing::Test {
protected:
    // The server must be up before the test body asks for its address and adds the account. The
    // data path is only worked out here; the client is started later, by the test.
    void SetUp() override {
        TestSupport::GameServerConfig config;
        config.path = "/core/";
        std::string error;
        ASSERT_TRUE(server.Start(config, &error)) << error;
        data = temp.Path() / "data";
    }
    // Also runs when an assertion ended the test early, so the client is stopped here even if it
    // never got the quit command. It stops before its trace and log are printed, and before the
    // server it talks to goes away.
    void TearDown() override {
        client.Stop();
        if (HasFailure())
            std::cerr << "---- client trace\n"
                      << client.TraceText() << "---- client log\n"
                      << client.LogText();
        server.Stop();
    }
    // The reply is awaited for ten seconds longer than the client's own timeout: a 30 second click
    // waits up to 40000 ms. A click that times out in the client can then still answer with its
    // reason, instead of the wait for the reply ending first.
    bool Click(const std::string& path, double timeout) {
        const Json reply =
            client.Command({{"cmd", "click"}, {"path", path}, {"timeout_s", timeout}},
                           std::chrono::milliseconds(static_cast<int>(timeout * 1000) + 10000));
        EXPECT_TRUE(reply.value("ok", false)) << path << ": " << reply.dump();
        return reply.value("ok", false);
    }
    // Returns a result as well as recording the failure, so the caller can wrap it in ASSERT_TRUE
    // and stop there.
    bool WaitTrace(const std::string& kind, double timeout) {
        const Json reply =
            client.Command({{"cmd", "wait"}, {"trace", kind}, {"timeout_s", timeout}},
                           std::chrono::milliseconds(static_cast<int>(timeout * 1000) + 10000));
        EXPECT_TRUE(reply.value("ok", false)) << kind << ": " << reply.dump();
        return reply.value("ok", false);
    }

    TestSupport::GameServerProcess server;
    Platform::Testing::TempFolder temp;
    std::filesystem::path data;
    // Declared last and so destroyed first, before the temporary folder it runs in and the server.
    KorvaneProcess client;
};

TEST_F(CampaignFightRoadTest, ACompletedNodeIsFoughtUnderAutoControlReportedRewardedAndLeft) {
    const Json account = {{"id", K_ID},
                          {"password", K_PASSWORD},
                          {"is_customized", true},
                          {"tutorial_done", true},
                          {"last_completed_tutorial_block", 6},
                          {"completed_nodes", 3}};
    // The account has to exist before the client starts, since the client signs in with the id and
    // password seeded below.
    ASSERT_TRUE(server.Control("add_account", account).value("ok", false));
    SeedSettings(data, {{"user_id", K_ID}, {"password", K_PASSWORD}});
    const std::string url = server.Url();
    std::string error;
    // One local address serves the game, the version check and the logs, and --control opens the
    // channel that the later commands need.
    ASSERT_TRUE(client.Start(data,
                             {"--server", url, "--version-url", url, "--log-url", url, "--control"},
                             temp.Path(), &error))
        << error;
    ASSERT_TRUE(client.AnswerConsent(&error)) << error;
    ASSERT_TRUE(client.WaitForScene("menuScene", 40s));

    // As a player goes: the fight hub, chapter I, its map, the last node won
    // and its pop-up's fight button.
    ASSERT_TRUE(Click("PermanentCanvas/DropDownMenu/FightButton", 30));
    ASSERT_TRUE(Click("FightCanvas/CampaignButton", 30));
    ASSERT_TRUE(Click("CampaignCanvas/Scroll/Content/ChapterBlock0/ImageButton", 30));
    ASSERT_TRUE(Click("CampaignCanvas/Scroll/Content/ChapterBlock0/PlayButton", 30));
    // Waits until the map has written its trace line, so that the node is not clicked while the
    // map is still being built.
    ASSERT_TRUE(
        client.WaitFor([&](const Json&) { return !client.Lines("campaign_map").empty(); }, 20s));
    // Blocks count from 0, so with three completed nodes the last one won is NodeBlock2.
    ASSERT_TRUE(Click("MapCanvas/Scroll/Content/NodeBlock2", 30));
    ASSERT_TRUE(Click("NodePopupCanvas/Panel/FightButton", 30));
    ASSERT_TRUE(client.WaitForScene("combatLogic", 40s));
    ASSERT_TRUE(Click("StartCombatCanvas/SkipButton", 30));
    // From here the player's side fights by itself. Without this click no blows would come from
    // the player, and the count further down would stay at zero.
    ASSERT_TRUE(Click("CombatCanvas/InGameUI/AutoCombatControl/AutoButton", 30));
    // The road does not hang on how long the fight plays.
    ASSERT_TRUE(Click("CombatCanvas/InGameUI/CombatSpeed/Speed2", 30));
    ASSERT_TRUE(WaitTrace("combat_ended", 150));
    // The tiles and then the buttons show in one frame.
    ASSERT_TRUE(client.WaitFor(
        [](const Json& line) { return line.value("kind", "") == "combat_results_buttons"; }, 40s));
    // The rewards line is written before the buttons line, so waiting for the buttons is enough to
    // count it here.
    ASSERT_EQ(1u, client.Lines("fight_rewards_shown").size());
    ASSERT_TRUE(Click("EndCombatCanvas/CombatEnd/BottomButtons/CampaignButtons/BackButton", 20));
    // The outer limit of 50 seconds leaves room for the reply after the client's own 40 second
    // wait.
    const Json menu =
        client.Command({{"cmd", "wait"}, {"scene", "menuScene"}, {"timeout_s", 40}}, 50s);
    ASSERT_TRUE(menu.value("ok", false)) << menu.dump();
    EXPECT_TRUE(client.Command({{"cmd", "quit"}}).value("ok", false));
    // The exit code is read after the process has ended, and the trace is then complete for the
    // checks below.
    ASSERT_TRUE(client.WaitForExit(15s));
    EXPECT_EQ(client.ExitCode(), 0);

    // The road as the trace tells it.
    const std::vector<std::string> sent = client.CommandsSent();
    // Gives the position of the first match, or the size of the list when the name is absent. That
    // is why each position is first checked against the size: a missing command would otherwise
    // pass as coming last.
    const auto at = [&](const std::string& name) {
        return std::find(sent.begin(), sent.end(), name) - sent.begin();
    };
    ASSERT_LT(at("c_try_to_fight_campaign_node"), static_cast<long>(sent.size()));
    ASSERT_LT(at("c_send_combat_report"), static_cast<long>(sent.size()));
    EXPECT_LT(at("c_try_to_fight_campaign_node"), at("c_send_combat_report"));
    const std::vector<std::string> scenes = client.ScenesLoaded();
    const auto scene = [&](const std::string& name) {
        return std::find(scenes.begin(), scenes.end(), name) - scenes.begin();
    };
    ASSERT_LT(scene("combatLogic"), static_cast<long>(scenes.size()));
    EXPECT_EQ("menuScene", scenes.back());
    // Compares first appearances, so the menu seen before the fight counts here and the return to
    // it is covered by the check on the last scene.
    EXPECT_LT(scene("menuScene"), scene("combatLogic"));
    bool arenaBeforeFight = false;
    // Looks for a scene whose name starts with "arena" ahead of the first combatLogic. The index
    // is known to be in range from the assertion above.
    for (long i = 0; i < scene("combatLogic"); ++i)
        arenaBeforeFight |= scenes[static_cast<size_t>(i)].rfind("arena", 0) == 0;
    EXPECT_TRUE(arenaBeforeFight);

    const std::vector<Json> started = client.Lines("combat_started");
    ASSERT_FALSE(started.empty());
    // No finger touched the fight: the player's blows are the auto control's.
    size_t playerBlows = 0;
    // Each comparison adds 0 or 1, so the sum is the number of logged blows whose attacker is the
    // player.
    for (const Json& line : client.Lines("combat_log"))
        playerBlows += line.value("attacker", "") == "player";
    EXPECT_GT(playerBlows, 0u);
    const std::vector<Json> ids = client.Lines("combat_fight_id");
    ASSERT_FALSE(ids.empty());
    // Takes the last id the client traced, which must match the one in the single report the
    // server holds.
    const std::string fightId = ids.back().value("fight_id", "");

    // The server's verdict on the report of that fight.
    const Json reports = server.Control("combat_reports")["reports"];
    // The count is asserted first, because the lines below read entry 0. The whole reply is
    // printed if it differs.
    ASSERT_EQ(1u, reports.size()) << reports.dump();
    EXPECT_EQ(fightId, reports[0].value("fight_id", ""));
    EXPECT_EQ("accepted", reports[0].value("verdict", "")) << reports[0].value("reason", "");

    const std::vector<Json> shown = client.Lines("fight_rewards_shown");
    ASSERT_EQ(1u, shown.size());
    const Json& tiles = shown[0]["tiles"];
    ASSERT_TRUE(tiles.is_array());
    ASSERT_FALSE(tiles.empty());
    EXPECT_EQ("Gold", tiles[0].value("tile", ""));
    const std::vector<Json> ended = client.Lines("combat_ended");
    ASSERT_EQ(1u, ended.size());
    // The winner comes from the server's report and the tile from the client's trace, so the two
    // must agree: winner 0 pays 120 gold and any other value 20. The test accepts either outcome,
    // as the automatic fight may be lost.
    const int winner = reports[0].value("winner", -1);
    EXPECT_EQ(winner == 0 ? 120 : 20, tiles[0].value("quantity", 0));
}

}  // namespace
}  // namespace E2E
