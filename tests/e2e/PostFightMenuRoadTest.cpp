// Back in the menu after a campaign fight, the menu plays as before it: the
// inventory opens from the top bar and its tabs take taps, nothing of the
// top bar lying over them.

#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/RoadFixture.h"

namespace E2E {
namespace {

using namespace std::chrono_literals;

constexpr const char* kAccount = "5f0c0ffee0000000000000f7";

class PostFightMenuRoadTest : public RoadTest {
protected:
    // The menu's start finished for the n-th time and its loading screen
    // gone after it, so taps reach it.
    bool MenuReady(size_t n) {
        const auto startEnd = [this, n]() -> long long {
            size_t seen = 0;
            for (const Json& line : client.Lines("main_menu"))
                if (line.value("step", 0) == 13 && ++seen == n)
                    return line.value("frame", -1LL);
            return -1;
        };
        const bool ok = client.WaitFor(
            [&](const Json&) {
                const long long started = startEnd();
                if (started < 0)
                    return false;
                for (const Json& line : client.Lines("loading_screen"))
                    if (line.value("state", "") == "removed" &&
                        line.value("frame", -1LL) >= started)
                        return true;
                return false;
            },
            60s);
        EXPECT_TRUE(ok) << "the menu was not ready for the " << n << ". time";
        return ok;
    }
};

TEST_F(PostFightMenuRoadTest, TheInventoryTabsTakeTapsAfterACampaignFight) {
    SignIn({{"id", kAccount},
            {"password", "pw-post-fight-road-1"},
            {"is_customized", true},
            {"tutorial_done", true},
            {"last_completed_tutorial_block", 6},
            {"completed_nodes", 3}});
    ASSERT_TRUE(MenuReady(1));

    // The last node won, from the campaign map and its pop-up.
    ASSERT_TRUE(OpenFirstChapterMap());
    ASSERT_TRUE(Click("MapCanvas/Scroll/Content/NodeBlock2"));
    ASSERT_TRUE(Click("NodePopupCanvas/Panel/FightButton"));
    ASSERT_TRUE(Ok({{"cmd", "wait"}, {"scene", "combatLogic"}, {"timeout_s", 40}}, 50s));
    ASSERT_TRUE(Click("StartCombatCanvas/SkipButton"));
    ASSERT_TRUE(Click("CombatCanvas/InGameUI/AutoCombatControl/AutoButton"));
    // The road does not hang on how long the fight plays.
    ASSERT_TRUE(Click("CombatCanvas/InGameUI/CombatSpeed/Speed2"));
    ASSERT_TRUE(WaitTrace("combat_ended", 150));
    ASSERT_TRUE(client.WaitFor(
        [](const Json& line) { return line.value("kind", "") == "combat_results_buttons"; }, 40s));
    ASSERT_TRUE(Click("EndCombatCanvas/CombatEnd/BottomButtons/CampaignButtons/BackButton", 20));
    ASSERT_TRUE(MenuReady(2));

    const std::string weapons = "Inventory/Grid/Viewport/Content/Weapons/";
    const std::string sword = std::string(kAccount, 12) + "0004";
    ASSERT_TRUE(Click("PermanentCanvas/DropDownMenu/InventoryButton"));
    ASSERT_TRUE(Ok({{"cmd", "wait"}, {"path", "Inventory/ArmorFilters"}, {"timeout_s", 20}}));
    ASSERT_TRUE(Click("Inventory/Tabs/WeaponsTab/Button"));
    // The weapons page shows, its tiles tappable in turn.
    ASSERT_TRUE(Ok({{"cmd", "wait"}, {"path", weapons + sword}, {"timeout_s", 20}}));
    ASSERT_TRUE(Click(weapons + sword + "/Button"));
    EXPECT_TRUE(Ok({{"cmd", "wait"}, {"path", "ItemIndexCard/Box/Info"}, {"timeout_s", 20}}));
    EXPECT_TRUE(Ok({{"cmd", "quit"}}));
    ASSERT_TRUE(client.WaitForExit(15s));
    EXPECT_EQ(client.ExitCode(), 0);
}

}  // namespace
}  // namespace E2E
