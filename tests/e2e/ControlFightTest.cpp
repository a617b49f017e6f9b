// The first tutorial fight played from outside as a player would: taps on
// the right half of the screen through --control strike, and every blow that
// lands is in the fight log on the trace with the player as attacker; the
// lesson's opponent waits for the player to walk away before it walks in;
// quit then ends the client cleanly.

#include <chrono>
#include <iostream>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/RoadFixture.h"

namespace E2E {
namespace {

using namespace std::chrono_literals;

class ControlFightTest : public RoadTest {
protected:
    size_t PlayerBlows() const {
        size_t blows = 0;
        for (const Json& line : client.Lines("combat_log"))
            blows += line.value("attacker", "") == "player";
        return blows;
    }
};

TEST_F(ControlFightTest, TapsOnTheRightHalfStrikeInTheFirstTutorialFight) {
    // Long enough a fight for the taps.
    ASSERT_TRUE(server.Control("fight_data", {{"expire_seconds", 60}}).value("ok", false));
    StartClient();
    const Json started =
        client.Command({{"cmd", "wait"}, {"trace", "combat_started"}, {"timeout_s", 60}}, 70s);
    ASSERT_TRUE(started.value("ok", false)) << started.dump();

    for (int i = 0; i < 25 && PlayerBlows() == 0; ++i) {
        ASSERT_TRUE(client.Command({{"cmd", "tap"}, {"x", 1500}, {"y", 540}}).value("ok", false));
        ASSERT_TRUE(client.Command({{"cmd", "sleep"}, {"seconds", 0.6}}).value("ok", false));
    }
    EXPECT_GT(PlayerBlows(), 0u);

    EXPECT_TRUE(client.Command({{"cmd", "quit"}}).value("ok", false));
    ASSERT_TRUE(client.WaitForExit(10s));
    EXPECT_EQ(client.ExitCode(), 0);
}

TEST_F(ControlFightTest, TheOpponentKeepsItsPlaceUntilThePlayerWalksAwayThenWalksIn) {
    ASSERT_TRUE(server.Control("fight_data", {{"expire_seconds", 90}}).value("ok", false));
    StartClient();
    const Json lesson = client.Command({{"cmd", "wait"},
                                        {"trace", "tutorial_combat"},
                                        {"fields", {{"stage", "movement"}}},
                                        {"timeout_s", 90}},
                                       100s);
    ASSERT_TRUE(lesson.value("ok", false)) << lesson.dump();
    ASSERT_TRUE(client.Command({{"cmd", "sleep"}, {"seconds", 2}}).value("ok", false));
    const auto approached = [this] {
        for (const Json& line : client.Lines("tutorial_combat"))
            if (line.value("stage", "") == "approach")
                return true;
        return false;
    };
    EXPECT_FALSE(approached()) << "the opponent came in untouched";
    for (int i = 0; i < 6 && !approached(); ++i) ASSERT_TRUE(Walk(-260, 0, 1.5));
    ASSERT_TRUE(approached());
    // In reach of the player's blows the attack lesson begins.
    const Json reached = client.Command({{"cmd", "wait"},
                                         {"trace", "tutorial_combat"},
                                         {"fields", {{"event", "TUTORIAL_COMBAT_ATTACK"}}},
                                         {"timeout_s", 40}},
                                        50s);
    EXPECT_TRUE(reached.value("ok", false)) << reached.dump();

    EXPECT_TRUE(client.Command({{"cmd", "quit"}}).value("ok", false));
    ASSERT_TRUE(client.WaitForExit(10s));
    EXPECT_EQ(client.ExitCode(), 0);
}

}  // namespace
}  // namespace E2E
