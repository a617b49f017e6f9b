// The first start's tutorial fight in the real executable against the local
// game server, followed through --trace: the fight starts once "combatLogic"
// is up, runs until the server's fight end passes and ends with the player
// as the winner (a tutorial fight is always won). Before the tutorial is done
// and before any tutorial block is completed the results send no fight
// report, so the server receives none.

#include <algorithm>
#include <chrono>
#include <iostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/RoadFixture.h"

namespace E2E {
namespace {

using namespace std::chrono_literals;

class TutorialFightRoadTest : public RoadTest {};

TEST_F(TutorialFightRoadTest, TheFirstTutorialFightEndsAtItsEndTimeWonByThePlayerWithoutAReport) {
    // The start-up render and the intro (about 3 s) run before the fight, and
    // on a busy machine game time falls behind the wall clock the end is on.
    Json reply = server.Control("fight_data", {{"expire_seconds", 15}});
    ASSERT_TRUE(reply.value("ok", false)) << reply.dump();
    StartClient();
    ASSERT_TRUE(
        client.WaitFor([](const Json& line) { return line["kind"] == "combat_ended"; }, 60s));

    // "combat_started" comes after "combatLogic" is loaded.
    const std::vector<Json>& lines = client.Lines();
    int scene = -1;
    int started = -1;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (scene < 0 && lines[i]["kind"] == "scene_loaded" && lines[i]["name"] == "combatLogic")
            scene = static_cast<int>(i);
        if (started < 0 && lines[i]["kind"] == "combat_started")
            started = static_cast<int>(i);
    }
    ASSERT_GE(scene, 0);
    EXPECT_GT(started, scene);
    // In the second arena, opened by its intro's cuts, whose end starts the fight.
    const std::vector<std::string> loaded = client.ScenesLoaded();
    EXPECT_NE(std::find(loaded.begin(), loaded.end(), "arena02"), loaded.end());
    int cuts = 0;
    int introEnded = -1;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i]["kind"] == "camera_cut")
            ++cuts;
        if (introEnded < 0 && lines[i]["kind"] == "intro_ended")
            introEnded = static_cast<int>(i);
    }
    EXPECT_EQ(cuts, 3);
    ASSERT_GT(introEnded, scene);
    EXPECT_GT(started, introEnded);
    const std::vector<Json> ended = client.Lines("combat_ended");
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0]["winner"], "player");
    EXPECT_EQ(ended[0]["left"], false);
    // The fight lasted what the intro left of the server's 15 seconds.
    EXPECT_GT(ended[0]["duration"].get<double>(), 1.5);
    EXPECT_LT(ended[0]["duration"].get<double>(), 15.0);

    // Past the slow motion and the results: still nothing sent.
    client.WaitFor([](const Json&) { return false; }, 4s);
    EXPECT_EQ(client.Lines("combat_ended").size(), 1u);
    const Json reports = server.Control("combat_reports");
    EXPECT_EQ(reports["reports"], Json::array()) << reports.dump();
    client.Stop();
    EXPECT_EQ(client.ExitCode(), 0);
}

}  // namespace
}  // namespace E2E
