// No screen holds the player: through the real executable against the local
// server, which refuses or holds its answers, every wait gives the controls
// back and each road ends with the player tapping the way back to the menu.
// The results screen's repeat (refused, then held past the loader's wait),
// the treasure crypt's free pick refused, a fight whose fight data is
// refused, and the menu's back key on the home and quests pages.

#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/RoadFixture.h"

namespace E2E {
namespace {

using namespace std::chrono_literals;

constexpr const char* kBox = "MessageBox/Box/Button";
constexpr const char* kResults = "EndCombatCanvas/CombatEnd/BottomButtons/CampaignButtons/";

class ServerWaitRoadTest : public RoadTest {
protected:
    void Land(const char* id, int completedNodes = 0) {
        Json account = {{"id", id},
                        {"password", std::string("pw-") + id},
                        {"is_customized", true},
                        {"tutorial_done", true},
                        {"last_completed_tutorial_block", 6}};
        if (completedNodes > 0)
            account["completed_nodes"] = completedNodes;
        SignIn(account);
        WaitForMenu();
    }
    bool Control(const std::string& command, const Json& args) {
        const Json reply = server.Control(command, args);
        EXPECT_TRUE(reply.value("ok", false)) << command << ": " << reply.dump();
        return reply.value("ok", false);
    }
    // The server's error box, read and closed.
    bool CloseErrorBox() {
        return Ok({{"cmd", "wait"}, {"path", kBox}, {"timeout_s", 20}}) && Click(kBox, 10);
    }
    size_t Sections(const std::string& section) const {
        size_t n = 0;
        for (const Json& line : client.Lines("main_menu"))
            n += line.value("section", "") == section;
        return n;
    }
    // A tap (or the back key, for an empty path) after which the home page
    // shows again.
    bool BackHome(const std::string& path) {
        const size_t before = Sections("HOME");
        const bool done = path.empty() ? Ok({{"cmd", "back"}}) : Click(path, 10);
        const bool home =
            done && client.WaitFor([&](const Json&) { return Sections("HOME") > before; }, 10s);
        EXPECT_TRUE(home) << "no home page after " << (path.empty() ? "the back key" : path);
        return home && Ok({{"cmd", "sleep"}, {"seconds", 0.8}});
    }
    // As a player goes: the fight hub, chapter I, its map, the last node
    // won and its pop-up's fight button.
    bool AskForTheLastNodeWon() {
        return OpenFirstChapterMap() &&
               client.WaitFor([&](const Json&) { return !client.Lines("campaign_map").empty(); },
                              20s) &&
               Click("MapCanvas/Scroll/Content/NodeBlock2") &&
               Click("NodePopupCanvas/Panel/FightButton");
    }
    bool SceneLoaded(const std::string& name) const {
        for (const std::string& scene : client.ScenesLoaded())
            if (scene == name)
                return true;
        return false;
    }
};

TEST_F(ServerWaitRoadTest, TheResultsScreenGivesItsButtonsBackWhenTheNextFightDoesNotCome) {
    Land("5f0c0ffee0000000000005a1", 3);
    ASSERT_TRUE(AskForTheLastNodeWon());
    ASSERT_TRUE(client.WaitForScene("combatLogic", 40s));
    ASSERT_TRUE(Click("StartCombatCanvas/SkipButton"));
    ASSERT_TRUE(Click("CombatCanvas/InGameUI/AutoCombatControl/AutoButton"));
    // The road does not hang on how long the fight plays.
    ASSERT_TRUE(Click("CombatCanvas/InGameUI/CombatSpeed/Speed2"));
    ASSERT_TRUE(WaitTrace("combat_ended", 150));
    ASSERT_TRUE(client.WaitFor(
        [](const Json& line) { return line.value("kind", "") == "combat_results_buttons"; }, 40s));

    // Refused: the error box, then the buttons again.
    ASSERT_TRUE(Control("refuse_next", {{"command", "c_try_to_fight_campaign_node"},
                                        {"error", "ERR_NOT_ENOUGH_ENERGY"}}));
    ASSERT_TRUE(Click(std::string(kResults) + "ReplayButton"));
    ASSERT_TRUE(WaitTrace("server_wait", {{"what", "fight"}, {"event", "error"}}, 30));
    ASSERT_TRUE(CloseErrorBox());

    // Held past the loader's wait: the same.
    ASSERT_TRUE(
        Control("hold_next_answer", {{"command", "c_try_to_fight_campaign_node"}, {"ms", 25000}}));
    ASSERT_TRUE(Click(std::string(kResults) + "ReplayButton"));
    ASSERT_TRUE(WaitTrace("server_wait", {{"what", "fight"}, {"event", "timeout"}}, 40));
    ASSERT_TRUE(CloseErrorBox());

    ASSERT_TRUE(Click(std::string(kResults) + "BackButton"));
    const Json menu =
        client.Command({{"cmd", "wait"}, {"scene", "menuScene"}, {"timeout_s", 40}}, 50s);
    ASSERT_TRUE(menu.value("ok", false)) << menu.dump();
    EXPECT_EQ(Sent("c_try_to_fight_campaign_node").size(), 3u);
}

TEST_F(ServerWaitRoadTest, ARefusedFirstPickInTheCryptLeavesTheWayOut) {
    Land("5f0c0ffee0000000000005a2");
    ASSERT_TRUE(Control("refuse_next", {{"command", "c_buy_single_treasure_crypt_card"}}));
    ASSERT_TRUE(Control("offer_crypt", {{"id", "5f0c0ffee0000000000005a2"}}));
    ASSERT_TRUE(Click("TreasureCrypt/Screen/StartButton", 20));
    // The cards turn down one after another, then shuffle; then any card
    // is the free pick.
    ASSERT_TRUE(Ok({{"cmd", "sleep"}, {"seconds", 3}}));
    const Json dump = client.Command({{"cmd", "dump"}});
    double x = 0, y = 0;
    bool found = false;
    for (const Json& line : dump.value("lines", Json::array())) {
        const std::string text = line.get<std::string>();
        const size_t at = text.find(" card2=");
        if (text.rfind("TreasureCrypt ", 0) == 0 && at != std::string::npos) {
            size_t start = at + 7;
            if (text[start] == '"')
                ++start;
            const size_t comma = text.find(',', start);
            x = std::stod(text.substr(start, comma - start));
            y = std::stod(text.substr(comma + 1));
            found = true;
        }
    }
    ASSERT_TRUE(found) << dump.dump();
    ASSERT_TRUE(Ok({{"cmd", "tap"}, {"x", x}, {"y", y}}));
    ASSERT_TRUE(WaitTrace("server_wait", {{"what", "treasure_crypt"}, {"event", "error"}}, 20));
    ASSERT_TRUE(CloseErrorBox());

    // The back key asks (cards are down); no keeps the crypt; the close
    // control leads out.
    ASSERT_TRUE(Ok({{"cmd", "back"}}));
    ASSERT_TRUE(Click("YesNoBox/Panel/NoButton", 10));
    ASSERT_TRUE(Click("TreasureCrypt/Screen/CloseButton", 10));
    ASSERT_TRUE(Click("YesNoBox/Panel/YesButton", 10));
    ASSERT_TRUE(client.WaitFor(
        [&](const Json&) { return !Sent("c_close_treasure_crypt_screen").empty(); }, 10s));
    // The menu is the player's again.
    ASSERT_TRUE(Click("PermanentCanvas/DropDownMenu/FightButton", 10));
    ASSERT_TRUE(Ok({{"cmd", "sleep"}, {"seconds", 0.8}}));
    ASSERT_TRUE(BackHome("BottomCanvas/DownMenu/BackButton"));
}

TEST_F(ServerWaitRoadTest, AFightWhoseFightDataIsRefusedEndsWithTheErrorBoxWhereItWasAsked) {
    ASSERT_TRUE(Control("fight_data", {{"variant", "malformed"}}));
    Land("5f0c0ffee0000000000005a3", 3);
    ASSERT_TRUE(AskForTheLastNodeWon());
    ASSERT_TRUE(WaitTrace("server_wait", {{"what", "fight"}, {"event", "error"}}, 30));
    ASSERT_TRUE(CloseErrorBox());
    const std::vector<Json> data = client.Lines("combat_data");
    ASSERT_FALSE(data.empty());
    EXPECT_EQ(data.back().value("taken", true), false);
    ASSERT_TRUE(Ok({{"cmd", "sleep"}, {"seconds", 1}}));
    EXPECT_FALSE(SceneLoaded("combatLogic")) << "a fight started without its data";
    EXPECT_TRUE(client.Lines("combat_started").empty());
    // Back where it was asked: the node's pop-up, then the way home.
    ASSERT_TRUE(Click("NodePopupCanvas/Panel/CloseButton", 10));
    ASSERT_TRUE(BackHome("PermanentCanvas/DropDownMenu/HomeButton"));
}

TEST_F(ServerWaitRoadTest, TheBackKeyAlwaysLeavesAMenuPageShown) {
    Land("5f0c0ffee0000000000005a4");
    // On the home page it closes nothing.
    ASSERT_TRUE(Ok({{"cmd", "back"}}));
    ASSERT_TRUE(Ok({{"cmd", "sleep"}, {"seconds", 0.5}}));
    ASSERT_TRUE(Ok({{"cmd", "wait"}, {"path", "HomeCanvas"}, {"timeout_s", 5}}));
    ASSERT_TRUE(Ok({{"cmd", "wait"}, {"path", "BottomCanvas/DownMenu/SettingsButton"}}));
    // Home, quests, back: home again.
    ASSERT_TRUE(Click("QuestsHome/SeeQuestsButton", 30));
    ASSERT_TRUE(Ok({{"cmd", "wait"}, {"path", "QuestsCanvas"}, {"timeout_s", 10}}));
    ASSERT_TRUE(BackHome(""));
    // And a page of the top menu, left by the bar's back.
    ASSERT_TRUE(Click("PermanentCanvas/DropDownMenu/FightButton", 10));
    ASSERT_TRUE(Ok({{"cmd", "sleep"}, {"seconds", 0.8}}));
    ASSERT_TRUE(BackHome("BottomCanvas/DownMenu/BackButton"));
    ASSERT_TRUE(Ok({{"cmd", "wait"}, {"path", "BottomCanvas/DownMenu/SettingsButton"}}));
}

}  // namespace
}  // namespace E2E
