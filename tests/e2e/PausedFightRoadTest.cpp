// A player past the first fight whose tutorial is not done yet pauses a
// campaign fight with the back key and waits: the fight's end time passes
// while it is paused and the fight still ends, reports and shows its results,
// through the real executable and the local server; its results lead back
// to the menu.

#include <chrono>

#include <gtest/gtest.h>

#include "tests/e2e/RoadFixture.h"

namespace E2E {
namespace {

using namespace std::chrono_literals;

class PausedFightRoadTest : public RoadTest {};

TEST_F(PausedFightRoadTest, AFightPausedUntilItsEndTimeStillEndsWithItsResults) {
    // Long enough for the loading and the intro on a busy machine, short
    // enough that the pause outlasts it.
    const Json length = server.Control("fight_data", {{"expire_seconds", 25}});
    ASSERT_TRUE(length.value("ok", false)) << length.dump();
    SignIn({{"id", "5f0c0ffee0000000000000d7"},
            {"password", "pw-paused-fight-1"},
            {"is_customized", true},
            {"tutorial_done", false},
            {"last_completed_tutorial_block", 0},
            {"completed_nodes", 3}});
    WaitForMenu();
    ASSERT_TRUE(OpenFirstChapterMap());
    ASSERT_TRUE(Click("MapCanvas/Scroll/Content/NodeBlock2", 30));
    ASSERT_TRUE(Click("NodePopupCanvas/Panel/FightButton", 30));
    ASSERT_TRUE(client.WaitForScene("combatLogic", 40s));
    ASSERT_TRUE(Click("StartCombatCanvas/SkipButton", 30));
    ASSERT_TRUE(client.WaitFor(
        [](const Json& line) { return line.value("kind", "") == "combat_started"; }, 40s));
    ASSERT_TRUE(Ok({{"cmd", "back"}}));
    // Paused: the fight's controls are gone until the next back.
    bool controlsHidden = false;
    const Json dump = client.Command({{"cmd", "dump"}});
    for (const Json& line : dump.value("lines", Json::array())) {
        const std::string text = line.get<std::string>();
        if (text.rfind("CombatCanvas/InGameUI ", 0) == 0)
            controlsHidden = text.find("active=0") != std::string::npos;
    }
    ASSERT_TRUE(controlsHidden) << dump.dump();

    ASSERT_TRUE(WaitTrace("combat_ended", 90));
    ASSERT_TRUE(WaitTrace("combat_results", 30));
    EXPECT_EQ(1u, Sent("c_send_combat_report").size());

    // Before the tutorial is done the way back is the tutorial's back button,
    // in the open: the first fight's way on to creation is not over it. The
    // server refuses a win the opponent survived, and says so first.
    client.Command({{"cmd", "click"}, {"path", "MessageBox/Box/Button"}, {"timeout_s", 10}}, 20s);
    ASSERT_TRUE(Click("EndCombatCanvas/CombatEnd/TutorialButtons/BackButton", 30));
    const Json menu =
        client.Command({{"cmd", "wait"}, {"scene", "menuScene"}, {"timeout_s", 40}}, 50s);
    ASSERT_TRUE(menu.value("ok", false)) << menu.dump();
}

}  // namespace
}  // namespace E2E
