// Every tab and shortcut a player sees on the shop's chests page and on the
// arena screen takes its tap, and the back key closes a chest's contents.

#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/RoadFixture.h"

namespace E2E {
namespace {

using namespace std::chrono_literals;

constexpr const char* kChestsPage = "ShopCanvas/Pages/Chests";

// Checks by tapping that nothing lies over the controls a player sees. Land brings a prepared
// account to the menu, and Shown and Hidden ask the running client whether a path is on screen.
class CoveredRoadTest : public RoadTest {
protected:
    // The account is past the tutorial and has 12 completed nodes, so the tests start from the
    // plain menu. Each test passes an id of its own, from which the password is built.
    void Land(const std::string& id, int level) {
        SignIn({{"id", id},
                {"password", "pw-" + id},
                {"is_customized", true},
                {"tutorial_done", true},
                {"last_completed_tutorial_block", 6},
                {"level", level},
                {"completed_nodes", 12}});
        WaitForMenu();
    }
    bool Shown(const std::string& path, double timeout_s = 20) {
        return Ok({{"cmd", "wait"}, {"path", path}, {"timeout_s", timeout_s}});
    }
    // The zero timeout makes this a single look, not a wait for something to vanish. Callers let
    // the closing finish first, and have seen the same path shown before, so that a mistyped path
    // can't pass as hidden.
    bool Hidden(const std::string& path) {
        const Json answer = client.Command({{"cmd", "wait"}, {"path", path}, {"timeout_s", 0}});
        return !answer.value("ok", false);
    }
};

// The shortcuts are read from the client's dump instead of being listed here, so the test follows
// the shop's content when the number of sections changes.
TEST_F(CoveredRoadTest, EveryShortcutOfTheChestsPageTakesItsTap) {
    Land("5f0c0ffee0000000000000e1", 12);
    ASSERT_TRUE(Click("PermanentCanvas/DropDownMenu/StoreButton", 10));
    ASSERT_TRUE(Click("ShopCanvas/Tabs/ChestsTab", 20));
    ASSERT_TRUE(Shown(std::string(kChestsPage) + "/Shortcuts/Shortcut0"));
    // Each shortcut brings its section's title into view.
    const Json dump = client.Command({{"cmd", "dump"}});
    std::vector<std::string> shortcuts;
    for (const Json& line : dump.value("lines", Json::array())) {
        const std::string text = line.get<std::string>();
        const std::string prefix = std::string(kChestsPage) + "/Shortcuts/Shortcut";
        // The path runs from the prefix to the next space or quote. When neither follows, end is
        // npos and substr simply takes the rest of the line.
        const size_t at = text.find(prefix);
        if (at == std::string::npos)
            continue;
        const size_t end = text.find_first_of(" \"", at);
        const std::string path = text.substr(at, end - at);
        // Keeps the shortcuts and drops their children: a path ending in Shortcuts/Shortcut0
        // stays, while Shortcuts/Shortcut0/Label has a slash after the prefix and is left out, as
        // it would tap the same shortcut again.
        if (path.find('/', prefix.size()) == std::string::npos)
            shortcuts.push_back(path);
    }
    // With an empty list the loop below would pass without tapping anything.
    ASSERT_FALSE(shortcuts.empty()) << dump.dump();
    for (const std::string& path : shortcuts) EXPECT_TRUE(Click(path, 5)) << path;
    // The shop's tabs still answer, and the top menu's buttons are not
    // under the page: its fight button leads out of the shop.
    for (const char* tab : {"GemsTab", "GoldTab", "OtherTab", "ChestsTab"})
        EXPECT_TRUE(Click(std::string("ShopCanvas/Tabs/") + tab, 5)) << tab;
    // ChestsTab comes last in the list above, so the chests page must be back by now with its
    // shortcuts.
    ASSERT_TRUE(Shown(shortcuts.front()));
    EXPECT_TRUE(Click("PermanentCanvas/DropDownMenu/FightButton", 5));
    EXPECT_TRUE(Shown("FightCanvas/ArenaButton"));
}

TEST_F(CoveredRoadTest, EveryArenaTabTakesItsTap) {
    Land("5f0c0ffee0000000000000e2", 12);
    ASSERT_TRUE(Click("PermanentCanvas/DropDownMenu/FightButton"));
    ASSERT_TRUE(Ok({{"cmd", "sleep"}, {"seconds", 0.8}}));
    ASSERT_TRUE(Click("FightCanvas/ArenaButton"));
    ASSERT_TRUE(Shown("ArenaCanvas/Window/Tabs/RankingTab"));
    // Pairs each tab with the page it must bring up, since a click that is accepted does not yet
    // prove that the page changed. AttackTab comes last, so its page has to return after the
    // others.
    const std::pair<const char*, const char*> tabs[] = {
        {"RankingTab", "ArenaCanvas/Window/Ranking"},
        {"LogTab", "ArenaCanvas/Window/Log"},
        {"ProtectionTab", "ArenaCanvas/Window/Protection"},
        {"AttackTab", "ArenaCanvas/Window/Attack"},
    };
    // Expectations, not assertions, so one covered tab does not keep the remaining ones from being
    // tried.
    for (const auto& [tab, page] : tabs) {
        EXPECT_TRUE(Click(std::string("ArenaCanvas/Window/Tabs/") + tab, 5)) << tab;
        EXPECT_TRUE(Shown(page, 10)) << page;
    }
}

// Opens the contents twice. The second opening proves that the back key removed the whole screen
// and not just its close button, as anything left over the shop would take the tap.
TEST_F(CoveredRoadTest, BackClosesAChestsContents) {
    Land("5f0c0ffee0000000000000e3", 12);
    ASSERT_TRUE(Click("PermanentCanvas/DropDownMenu/StoreButton", 10));
    ASSERT_TRUE(Click("ShopCanvas/Tabs/ChestsTab", 20));
    const std::string more = "ShopCanvas/Pages/Chests/Scroll/List/Content2/Slot19/MoreInfoButton";
    ASSERT_TRUE(Click(more, 20));
    ASSERT_TRUE(Shown("ContentChestScreen/CloseButton"));
    ASSERT_TRUE(Ok({{"cmd", "back"}}));
    // Closed, and the shop below it takes taps again.
    ASSERT_TRUE(Ok({{"cmd", "sleep"}, {"seconds", 0.5}}));
    // Hidden looks once, so it relies on the half second above for the screen to close.
    EXPECT_TRUE(Hidden("ContentChestScreen/CloseButton"));
    EXPECT_TRUE(Click(more, 10));
    ASSERT_TRUE(Shown("ContentChestScreen/CloseButton"));
}

// The same check from the home screen, where the contents open over the menu and not over the
// shop.
TEST_F(CoveredRoadTest, BackClosesTheMemberChestsContents) {
    Land("5f0c0ffee0000000000000e4", 12);
    const std::string more = "HomeCanvas/MemberChest/MoreInfoButton";
    ASSERT_TRUE(Click(more, 20));
    ASSERT_TRUE(Shown("ContentChestScreen/CloseButton"));
    ASSERT_TRUE(Ok({{"cmd", "back"}}));
    ASSERT_TRUE(Ok({{"cmd", "sleep"}, {"seconds", 0.5}}));
    EXPECT_TRUE(Hidden("ContentChestScreen/CloseButton"));
    // The button below must take a tap again once the contents are closed.
    EXPECT_TRUE(Click(more, 10));
}

}  // namespace
}  // namespace E2E
