// A signed-in player lands in the main menu and reaches its sections
// through the top bar, played through --control against the local server:
// a member everywhere, a non-member up to the locked village, a character
// without class through the class choice, a player at the arena's level
// through the home page's tournament shortcut.

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/RoadFixture.h"

namespace E2E {
namespace {

using namespace std::chrono_literals;

class MenuRoadTest : public RoadTest {
protected:
    // Signs the account in and waits until the menu ran its start.
    void Land(Json account) {
        account["id"] = "5f0c0ffee0000000000000c8";
        account["password"] = "pw-menu-road-1";
        account["is_customized"] = true;
        account["tutorial_done"] = true;
        SignIn(account);
        WaitForMenu();
        const auto scenes = client.ScenesLoaded();
        ASSERT_FALSE(scenes.empty());
        EXPECT_EQ(scenes.back(), "menuScene");
    }

    size_t Sections(const std::string& section) const {
        size_t n = 0;
        for (const Json& line : client.Lines("main_menu"))
            if (line.value("section", "") == section)
                ++n;
        return n;
    }

    // A press, then the section its page writes when shown.
    bool Reach(const std::string& clickPath, const std::string& section) {
        const size_t before = Sections(section);
        if (!Ok({{"cmd", "click"}, {"path", clickPath}, {"timeout_s", 5}}))
            return false;
        const bool reached =
            client.WaitFor([&](const Json&) { return Sections(section) > before; }, 10s);
        EXPECT_TRUE(reached) << "no " << section << " after " << clickPath;
        // The highlight and the bar finish sliding before the next press.
        return reached && Ok({{"cmd", "sleep"}, {"seconds", 0.8}});
    }
};

TEST_F(MenuRoadTest, AMemberLandsHomeAndReachesEverySection) {
    // At the arena's level: the hub locks its button below it.
    Land({{"member_remaining_time", 86400}, {"level", 10}});
    std::vector<int> steps;
    for (const Json& line : client.Lines("main_menu"))
        if (line.contains("step"))
            steps.push_back(line["step"].get<int>());
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));

    const std::string bar = "PermanentCanvas/DropDownMenu/";
    ASSERT_TRUE(Reach(bar + "FightButton", "FIGHT"));
    ASSERT_TRUE(Reach("FightCanvas/ArenaButton", "VERSUS"));
    ASSERT_TRUE(Reach(bar + "InventoryButton", "INVENTORY"));
    ASSERT_TRUE(Reach(bar + "HomeButton", "HOME"));
    ASSERT_TRUE(Reach(bar + "VillageButton", "VILLAGE"));
    // Back from the village is home again.
    const size_t homes = Sections("HOME");
    ASSERT_TRUE(Ok({{"cmd", "back"}}));
    EXPECT_TRUE(client.WaitFor([&](const Json&) { return Sections("HOME") > homes; }, 10s));
    ASSERT_TRUE(Ok({{"cmd", "quit"}}));
    EXPECT_TRUE(client.WaitForExit(15s));
    EXPECT_EQ(client.ExitCode(), 0);

    std::vector<std::string> routes;
    for (const Json& line : client.Lines("main_menu"))
        if (line.contains("route"))
            routes.push_back(line["route"]);
    EXPECT_EQ(routes, (std::vector<std::string>{"FIGHT", "INVENTORY", "HOME", "VILLAGE"}));
}

TEST_F(MenuRoadTest, ANonMemberGetsTheLockedVillageNoticeAndTheMembershipOffer) {
    Land({{"member_remaining_time", 0}});
    ASSERT_TRUE(Ok({{"cmd", "click"}, {"path", "PermanentCanvas/DropDownMenu/VillageButton"}}));
    ASSERT_TRUE(Ok({{"cmd", "wait"}, {"trace", "dialog_shown"}, {"timeout_s", 10}}));
    ASSERT_TRUE(Ok({{"cmd", "click"}, {"path", "NewMessageBox/Panel/OkButton"}, {"timeout_s", 5}}));
    EXPECT_TRUE(client.WaitFor(
        [](const Json& l) {
            return l.value("kind", "") == "membership_offer" && l.value("step", "") == "shown";
        },
        10s));
    ASSERT_TRUE(Ok({{"cmd", "quit"}}));
    EXPECT_TRUE(client.WaitForExit(15s));

    for (const Json& line : client.Lines("main_menu"))
        EXPECT_NE(line.value("section", ""), "VILLAGE");
    const auto dialogs = client.Lines("dialog_shown");
    ASSERT_FALSE(dialogs.empty());
    EXPECT_NE(dialogs.back().dump().find("village"), std::string::npos) << dialogs.back().dump();
}

TEST_F(MenuRoadTest, TheTournamentShortcutShowsThePlayersPlaceAndOpensTheArenasRankings) {
    Land({{"member_remaining_time", 0}, {"level", 10}});
    const long long asked = SentFrame("c_get_current_tournament_data");
    ASSERT_GE(asked, 0);
    ASSERT_TRUE(client.WaitFor(
        [&](const Json&) { return PackReceivedAfter("s_update_current_tournament_data", asked); },
        10s));
    const std::string shortcut = "HomeCanvas/ArenaTournamentShortcut/Active";
    // The reply is applied in the frame it arrives; the read comes after it.
    ASSERT_TRUE(Ok({{"cmd", "sleep"}, {"seconds", 0.2}}));
    const Json place = client.Command({{"cmd", "read"}, {"path", shortcut + "/PlayerPosition"}});
    EXPECT_EQ("150", place.value("text", "")) << place.dump();

    ASSERT_TRUE(Reach(shortcut, "VERSUS"));
    EXPECT_TRUE(client.WaitFor(
        [&](const Json&) { return SentFrame("c_get_current_tournament_ranking") >= 0; }, 10s));
    EXPECT_LT(SentFrame("c_get_global_ranking"), 0);
    ASSERT_TRUE(Ok({{"cmd", "quit"}}));
    EXPECT_TRUE(client.WaitForExit(15s));
    EXPECT_EQ(client.ExitCode(), 0);
}

TEST_F(MenuRoadTest, ACharacterWithoutClassLeavesTheSelectorOnceTheServerAnswers) {
    Land({{"class", "NONE"}});
    ASSERT_TRUE(Ok({{"cmd", "click"},
                    {"path", "ClassSelectorCanvas/WarriorPanel/WarriorButton"},
                    {"timeout_s", 10}}));
    ASSERT_TRUE(Ok({{"cmd", "click"}, {"path", "YesNoBox/Panel/YesButton"}, {"timeout_s", 10}}));
    ASSERT_TRUE(client.WaitFor(
        [](const Json& l) {
            return l.value("kind", "") == "class_selector" && l.value("call", "") == "Hide";
        },
        20s));
    bool done = false;
    for (const Json& line : client.Lines("main_menu"))
        done = done || line.value("class_done", "") == "WARRIOR";
    EXPECT_TRUE(done);
    // The home page's bar is back.
    ASSERT_TRUE(Reach("PermanentCanvas/DropDownMenu/FightButton", "FIGHT"));
    ASSERT_TRUE(Ok({{"cmd", "quit"}}));
    EXPECT_TRUE(client.WaitForExit(15s));
    const auto sent = client.CommandsSent();
    EXPECT_NE(std::find(sent.begin(), sent.end(), "c_set_class"), sent.end());
    const Json accounts = server.Control("accounts", Json::object());
    EXPECT_EQ(accounts["accounts"][0]["character"].value("class", ""), "WARRIOR");
}

}  // namespace
}  // namespace E2E
