// A returning, customised player who has done the tutorial lands in the main
// menu, where the player's fighter is dressed from the record: what it
// wears and holds, and the animator set its hands choose, are traced.

#include <chrono>
#include <iostream>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/RoadFixture.h"

namespace E2E {
namespace {

using namespace std::chrono_literals;

struct DressCase {
    const char* name;
    Json savedTalents;
    bool shield;
    const char* set;
};

class MenuFighterRoadTest : public RoadTest, public ::testing::WithParamInterface<DressCase> {
protected:
    void TearDown() override {
        client.Stop();
        EXPECT_EQ(client.ExitCode(), 0);
        RoadTest::TearDown();
    }
};

TEST_P(MenuFighterRoadTest, TheMenuFighterWearsWhatTheRecordEquips) {
    const DressCase& c = GetParam();
    Json account = {{"id", "5f0c0ffee0000000000000b2"},
                    {"password", "pw-menu-fighter-1"},
                    {"is_customized", true},
                    {"tutorial_done", true},
                    {"saved_talents", c.savedTalents}};
    SignIn(account);
    ASSERT_TRUE(client.WaitFor(
        [](const Json& l) { return l.value("kind", "") == "fighter_dressed"; }, 40s));
    client.Stop();

    const auto lines = client.Lines("fighter_dressed");
    ASSERT_EQ(lines.size(), 1u);
    const Json& parts = lines[0]["parts"];
    EXPECT_EQ(parts.value("HELMET", ""), "helmet_iron_0");
    EXPECT_EQ(parts["TORSO"],
              Json::array({"chest_iron_0", "chest_iron_0_pauldrons", "chest_iron_0_skirt"}));
    EXPECT_EQ(parts.value("RIGHT_HAND", ""), "sword_iron_0");
    // The helmet hides the hair.
    EXPECT_FALSE(parts.contains("HAIR"));
    EXPECT_EQ(parts.contains("LEFT_HAND"), c.shield);
    if (c.shield) {
        EXPECT_EQ(parts.value("LEFT_HAND", ""), "shield_iron_0");
    }
    EXPECT_EQ(lines[0]["animation_set"], c.set);
    EXPECT_FALSE(lines[0].value("controller", "").empty());
    // The dressing happens in the main menu.
    const auto scenes = client.ScenesLoaded();
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes.back(), "menuScene");
}

INSTANTIATE_TEST_SUITE_P(Cases, MenuFighterRoadTest,
                         ::testing::Values(DressCase{"NoShieldTalent", Json::array(), false,
                                                     "ONE_1H_LONG_WEAPON"},
                                           DressCase{"ShieldTalent", Json::array({"up_k_2_1"}),
                                                     true, "ONE_1H_LONG_WEAPON_AND_SHIELD"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace E2E
