// The road into the character-creation scene played from outside: a new
// account whose first tutorial block the server marks done reaches the
// creation arena, the creation scene drives the loading bar in its three
// steps and hands the loading screen over once, the cinematic plays its
// cuts and shows the creation screen; there the hair grid opens through
// --control, its fourth cell is chosen and the race thumb is dragged; the
// model's live targets, written as PNG by --control, show each edit.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/RoadFixture.h"

namespace E2E {
namespace {

using namespace std::chrono_literals;

// The race triangle's centre on the 1920 x 1080 screen: the picker camera
// looks at it from 40 units with a 10 degree view; 1.5 units left of the
// camera's axis.
constexpr float kPixelsPerUnit = 540.0f / (40.0f * 0.0874887f);
constexpr float kRaceX = 960.0f - 1.5f * kPixelsPerUnit;
constexpr float kRaceY = 540.0f;

class CreationRoadTest : public RoadTest {
protected:
    std::string DumpLine(const std::string& endsWith) {
        const Json dump = client.Command({{"cmd", "dump"}});
        EXPECT_TRUE(dump.value("ok", false)) << dump.dump();
        for (const Json& line : dump.value("lines", Json::array())) {
            const std::string text = line.get<std::string>();
            const std::string path = text.substr(0, text.find(' '));
            if (path.size() >= endsWith.size() &&
                path.compare(path.size() - endsWith.size(), endsWith.size(), endsWith) == 0)
                return text;
        }
        return "";
    }

    // The creation model's live targets written now: file bytes by part.
    std::map<std::string, std::string> WriteTargets() {
        return RoadTest::WriteTargets("CreationPlayer.");
    }
};

TEST_F(CreationRoadTest, ANewCharacterReachesTheCreationScreenAndEditsItsLook) {
    ASSERT_TRUE(server.ControlOk("account_defaults",
                                 {{"is_customized", false}, {"last_completed_tutorial_block", 0}}));
    StartClient();
    Ok({{"cmd", "wait"}, {"trace", "creation_screen"}, {"timeout_s", 90}}, 100s);

    const std::vector<std::string> scenes = client.ScenesLoaded();
    ASSERT_GE(scenes.size(), 2u);
    EXPECT_EQ(scenes[scenes.size() - 2], "arena00");
    EXPECT_EQ(scenes.back(), "tutorialLogic");
    const std::vector<Json> steps = client.Lines("creation_loading_step");
    ASSERT_EQ(steps.size(), 3u);
    const float targets[] = {0.118f, 0.757f, 0.991f};
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(steps[i].value("to", 0.0f), targets[i], 1e-3f) << i;
    EXPECT_EQ(client.Lines("creation_hand_off").size(), 1u);
    // The cinematic's two cuts, its fade, then the screen.
    std::vector<int> cuts;
    for (const Json& cut : client.Lines("camera_cut")) cuts.push_back(cut.value("index", -1));
    EXPECT_EQ(cuts, (std::vector<int>{0, 1}));
    EXPECT_FALSE(client.Lines("creation_fade").empty());

    const auto painted = WriteTargets();
    ASSERT_EQ(painted.size(), 8u);
    for (const auto& [part, png] : painted) EXPECT_EQ(png.rfind("\x89PNG", 0), 0u) << part;

    // The hair grid: the fourth cell (style 3) chosen.
    Ok({{"cmd", "click"}, {"path", "SettingButtons/HairButton"}, {"timeout_s", 5}});
    Ok({{"cmd", "wait"}, {"path", "Grid/Cell3"}, {"timeout_s", 5}});
    Ok({{"cmd", "click"}, {"path", "Grid/Cell3"}});
    // Traced as the click runs: read from the trace, not waited for by --control.
    EXPECT_TRUE(client.WaitFor(
        [](const Json& line) {
            return line.value("kind", "") == "creation_setting" &&
                   line.value("setting", "") == "HAIR" && line.value("index", -1) == 3;
        },
        10s));
    Ok({{"cmd", "sleep"}, {"seconds", 0.5}});
    const std::string hair = DumpLine("SettingButtons/HairButton");
    EXPECT_NE(hair.find("picture=\"GUI Previews/Customization/Hair_3\""), std::string::npos)
        << hair;

    auto restyled = WriteTargets();
    EXPECT_NE(restyled["HairDiffuse"], painted.at("HairDiffuse"));

    // The race thumb dragged from the triangle's centre towards its top.
    Ok({{"cmd", "touch"}, {"finger", 0}, {"phase", "down"}, {"x", kRaceX}, {"y", kRaceY}});
    Ok({{"cmd", "touch"},
        {"finger", 0},
        {"phase", "move"},
        {"x", kRaceX},
        {"y", kRaceY + 0.6f * kPixelsPerUnit}});
    Ok({{"cmd", "touch"},
        {"finger", 0},
        {"phase", "up"},
        {"x", kRaceX},
        {"y", kRaceY + 0.6f * kPixelsPerUnit}});
    ASSERT_TRUE(client.WaitFor(
        [](const Json& line) {
            return line.value("kind", "") == "picker_drag" && line.value("area", "") == "RaceArea";
        },
        10s));
    const Json last = client.Lines("picker_drag").back();
    // 0.6 above the centre: a third of the way down from the top.
    EXPECT_NEAR(last["point"][1].get<float>(), 1 - (0.87f + 0.6f) / 1.74f, 0.02f) << last.dump();
    EXPECT_NEAR(last["weights"]["red"].get<float>(), 1 - last["point"][1].get<float>(), 0.02f);
    EXPECT_EQ(last["weights"]["black"], 1);
    // The skin follows the thumb once the live refresh has run.
    Ok({{"cmd", "sleep"}, {"seconds", 0.5}});
    auto reskinned = WriteTargets();
    EXPECT_NE(reskinned["HeadDiffuse"], restyled["HeadDiffuse"]);
    EXPECT_NE(reskinned["TorsoDiffuse"], restyled["TorsoDiffuse"]);

    Ok({{"cmd", "quit"}});
    ASSERT_TRUE(client.WaitForExit(10s));
    EXPECT_EQ(client.ExitCode(), 0);
}

}  // namespace
}  // namespace E2E
