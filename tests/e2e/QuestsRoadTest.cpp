// The quest road through --control against the local game server: the home
// widget opens the quests, slot 0 is launched after an ad, the short quest
// is collected after another ad; a success shows the currency pop-up, a
// defeat the defeat box, and the slot's next offer is asked for each time.

#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/RoadFixture.h"

namespace E2E {
namespace {

using namespace std::chrono_literals;

constexpr const char* kCard0 = "QuestsCanvas/Scroll/Viewport/Content/QuestCard0";

class QuestsRoadTest : public RoadTest {
protected:
    // Launches slot 0 and collects it once the short quest has run.
    void LaunchAndCollect() {
        ASSERT_TRUE(Click(std::string(kCard0) + "/LaunchButtonNoSubs"));
        ASSERT_TRUE(WaitTrace("command_sent", {{"command", "c_start_new_quest_on_character"}}));
        // The ad, the command and the server's end follow within frames of
        // the click: one wait for the last of them.
        ASSERT_TRUE(Click(std::string(kCard0) + "/CollectRewardNoSubsButton", 30));
        ASSERT_TRUE(WaitTrace("quest_ended"));
    }
};

TEST_F(QuestsRoadTest, LaunchWithAnAdCollectASuccessThenADefeat) {
    ASSERT_TRUE(server.Control("quests", {{"duration", 3}, {"outcome", 1}, {"clear", true}})
                    .value("ok", false));
    Json account = {{"id", "5f0c0ffee0000000000000c3"},
                    {"password", "pw-quests-road-1"},
                    {"is_customized", true},
                    {"tutorial_done", true},
                    {"level", 5}};
    SignIn(account);
    ASSERT_TRUE(Ok({{"cmd", "wait"}, {"scene", "menuScene"}, {"timeout_s", 60}}, 70s));

    ASSERT_TRUE(Click("QuestsHome/SeeQuestsButton", 30));
    ASSERT_TRUE(Ok({{"cmd", "wait"},
                    {"path", std::string(kCard0) + "/LaunchButtonNoSubs"},
                    {"timeout_s", 20}}));
    LaunchAndCollect();

    ASSERT_TRUE(server.Control("quests", {{"outcome", 2}}).value("ok", false));
    ASSERT_TRUE(Ok({{"cmd", "wait"},
                    {"path", std::string(kCard0) + "/LaunchButtonNoSubs"},
                    {"timeout_s", 20}}));
    LaunchAndCollect();
    ASSERT_TRUE(Ok({{"cmd", "sleep"}, {"seconds", 0.5}}));
    ASSERT_TRUE(Ok({{"cmd", "quit"}}));
    EXPECT_TRUE(client.WaitForExit(15s));
    EXPECT_EQ(client.ExitCode(), 0);

    // Each launch and collection watched an ad first.
    EXPECT_EQ(client.Lines("rewarded_ad").size(), 8u);
    std::vector<Json> launches, slotRequests;
    for (const Json& line : client.Lines("command_sent")) {
        if (line["command"] == "c_start_new_quest_on_character")
            launches.push_back(line["data"]);
        if (line["command"] == "c_get_current_server_quests" && line["data"].contains("slot"))
            slotRequests.push_back(line["data"]);
    }
    ASSERT_EQ(launches.size(), 2u);
    EXPECT_EQ(launches[0], Json({{"quest_definition_id", 1}, {"slot", 0}}));
    EXPECT_EQ(launches[1], Json({{"quest_definition_id", 2}, {"slot", 0}}))
        << "the slot's next offer";
    EXPECT_EQ(slotRequests, (std::vector<Json>{Json{{"slot", 0}}, Json{{"slot", 0}}}));

    const auto ended = client.Lines("quest_ended");
    ASSERT_EQ(ended.size(), 2u);
    EXPECT_EQ(ended[0]["status"], 1);
    EXPECT_EQ(ended[0]["shown"], "currency");
    EXPECT_EQ(ended[0]["quantity"], 250);
    EXPECT_EQ(ended[1]["status"], 2);
    EXPECT_EQ(ended[1]["shown"], "defeat");
    bool defeatShown = false;
    for (const Json& line : client.Lines("dialog_shown"))
        defeatShown |= line.value("title", "") == "Defeat";
    EXPECT_TRUE(defeatShown);
    bool triggered = false;
    for (const Json& line : client.Lines("event_received"))
        triggered |= line.dump().find("s_trigger_quest_ended") != std::string::npos;
    EXPECT_TRUE(triggered);
}

}  // namespace
}  // namespace E2E
