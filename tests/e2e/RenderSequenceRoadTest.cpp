// The fighters' looks are prepared behind the loading screen: a created
// character signing in to the menu, and a fresh player's first tutorial
// fight, each trace their render sequence's bar targets and one hand-off
// before the loading screen goes.

#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/RoadFixture.h"

namespace E2E {
namespace {

using namespace std::chrono_literals;

class RenderSequenceRoadTest : public RoadTest {
protected:
    // The sequence's hand-off, then the loading screen going after it.
    void WaitForHandOff(const std::string& sequence) {
        ASSERT_TRUE(client.WaitFor(
            [&](const Json& l) {
                return l.value("kind", "") == "init_sequence" &&
                       l.value("sequence", "") == sequence && l.value("state", "") == "hand_off";
            },
            60s));
        long long frame = 0;
        for (const Json& line : client.Lines("init_sequence"))
            if (line.value("state", "") == "hand_off")
                frame = line.value("frame", 0LL);
        EXPECT_TRUE(client.WaitFor(
            [frame](const Json& l) {
                return l.value("kind", "") == "loading_screen" &&
                       l.value("state", "") == "removed" && l.value("frame", 0LL) >= frame;
            },
            20s));
    }
    std::vector<double> Bars(const std::string& sequence) const {
        std::vector<double> bars;
        for (const Json& line : client.Lines("init_sequence"))
            if (line.value("sequence", "") == sequence && line.contains("bar"))
                bars.push_back(line["bar"].get<double>());
        return bars;
    }
    size_t HandOffs(const std::string& sequence) const {
        size_t n = 0;
        for (const Json& line : client.Lines("init_sequence"))
            n += line.value("sequence", "") == sequence && line.value("state", "") == "hand_off";
        return n;
    }
};

TEST_F(RenderSequenceRoadTest, ACreatedCharacterLandsInTheMenuDressedBehindTheLoadingScreen) {
    SignIn({{"id", "5f0c0ffee0000000000000e1"},
            {"password", "pw-render-menu-1"},
            {"is_customized", true},
            {"tutorial_done", true}});
    ASSERT_TRUE(client.WaitForScene("menuScene", 40s));
    WaitForHandOff("menu");
    WaitForMenu();
    EXPECT_EQ(Bars("menu"), (std::vector<double>{0.136, 0.685, 0.928, 1.0}));
    EXPECT_EQ(HandOffs("menu"), 1u);
    // The first bake dresses the menu's fighter.
    ASSERT_TRUE(client.WaitFor(
        [](const Json& l) { return l.value("kind", "") == "fighter_dressed"; }, 20s));
    EXPECT_TRUE(Ok({{"cmd", "quit"}}));
    ASSERT_TRUE(client.WaitForExit(15s));
    EXPECT_EQ(client.ExitCode(), 0);
}

TEST_F(RenderSequenceRoadTest, TheFirstTutorialFightPreparesBothFightersBeforeItShows) {
    StartClient();
    ASSERT_TRUE(client.WaitForScene("combatLogic", 30s));
    WaitForHandOff("combat");
    EXPECT_EQ(Bars("combat"), (std::vector<double>{0.109, 0.379, 0.703, 0.919, 0.991}));
    EXPECT_EQ(HandOffs("combat"), 1u);
    EXPECT_TRUE(Ok({{"cmd", "quit"}}));
    ASSERT_TRUE(client.WaitForExit(15s));
    EXPECT_EQ(client.ExitCode(), 0);
}

}  // namespace
}  // namespace E2E
