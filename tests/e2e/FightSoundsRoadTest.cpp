// The first tutorial fight in the real executable, heard through --trace:
// the fighters are dressed from their records, so the steps as the player
// walks away and the opponent walks in, the weapons' swings and the blows
// landing play their labels in the combat-effects group, and the client
// exits cleanly.

#include <chrono>
#include <iostream>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/RoadFixture.h"

namespace E2E {
namespace {

using namespace std::chrono_literals;

class FightSoundsRoadTest : public RoadTest {};

TEST_F(FightSoundsRoadTest, TheTutorialFightPlaysStepSwingAndHitSounds) {
    // Time to walk away, for the opponent to walk in and for a few blows.
    ASSERT_TRUE(server.Control("fight_data", {{"expire_seconds", 40}}).value("ok", false));
    StartClient();
    ASSERT_TRUE(client.WaitFor(
        [](const Json& line) {
            return line["kind"] == "tutorial_combat" && line.value("stage", "") == "movement";
        },
        75s));
    // The lesson's opponent walks in once the player has walked away.
    ASSERT_TRUE(Walk(-260, 0, 2.5));
    for (int i = 0; i < 80 && client.Lines("combat_ended").empty(); ++i) {
        ASSERT_TRUE(client.Command({{"cmd", "tap"}, {"x", 1500}, {"y", 540}}).value("ok", false));
        ASSERT_TRUE(client.Command({{"cmd", "sleep"}, {"seconds", 0.5}}).value("ok", false));
    }
    ASSERT_TRUE(
        client.WaitFor([](const Json& line) { return line["kind"] == "combat_ended"; }, 75s));

    // The labels played in the fight, by kind.
    std::set<std::string> steps;
    std::set<std::string> swings;
    std::set<std::string> hits;
    bool started = false;
    for (const Json& line : client.Lines()) {
        if (line["kind"] == "combat_started")
            started = true;
        if (!started || line["kind"] != "sound_play")
            continue;
        const std::string label = line.value("label", "");
        if (line.value("group", "") != "CombatFX")
            continue;
        EXPECT_FALSE(line.value("loop", true)) << label;
        if (label.rfind("STEP_", 0) == 0)
            steps.insert(label);
        else if (label.rfind("WOOSH_", 0) == 0)
            swings.insert(label);
        else if (label.rfind("HIT_", 0) == 0)
            hits.insert(label);
    }
    EXPECT_FALSE(steps.empty()) << "no step played";
    EXPECT_FALSE(swings.empty()) << "no swing played";
    EXPECT_FALSE(hits.empty()) << "no blow was heard landing";
    // A blow lands on the player or its cover: its body, shield or weapon.
    for (const std::string& hit : hits)
        EXPECT_TRUE(hit == "HIT_METAL_WEAPON" || hit == "HIT_MAIL_CLOTH_WEAPON" ||
                    hit == "HIT_METAL_SHIELD" || hit == "HIT_WOOD_SHIELD" ||
                    hit == "HIT_WEAPON_VS_WEAPON" || hit == "HIT_CLOSE_COMBAT")
            << hit;
    // Nothing the fight played was refused as not loaded.
    EXPECT_EQ(client.LogText().find("needs to be loaded before"), std::string::npos);

    const Json quit = client.Command({{"cmd", "quit"}}, 10s);
    EXPECT_TRUE(quit.value("ok", false)) << quit.dump();
    ASSERT_TRUE(client.WaitForExit(15s));
    EXPECT_EQ(client.ExitCode(), 0);
}

}  // namespace
}  // namespace E2E
