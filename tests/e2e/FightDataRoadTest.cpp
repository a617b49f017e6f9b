// The fight data on the way into the first tutorial fight, through the real
// executable's --trace against the local game server: the server opens the
// tutorial reply with the fight data and the fight id, the client takes the
// data (or, from the malformed variant, refuses it whole) and still lands in
// the fight scene.

#include <chrono>
#include <iostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/RoadFixture.h"

namespace E2E {
namespace {

using namespace std::chrono_literals;

class FightDataRoadTest : public RoadTest {
protected:
    void TearDown() override {
        client.Stop();
        EXPECT_EQ(client.ExitCode(), 0);
        RoadTest::TearDown();
    }
    Json Control(const std::string& command, const Json& args = Json::object()) {
        Json reply = server.Control(command, args);
        EXPECT_TRUE(reply.value("ok", false)) << command << ": " << reply.dump();
        return reply;
    }
    // A fresh account on the tutorial road, up to the fight scene.
    void RunTutorialRoad() {
        StartClient();
        ASSERT_TRUE(client.WaitForScene("combatLogic", 30s));
        client.Stop();
    }
};

TEST_F(FightDataRoadTest, TheTutorialFightsDataIsTakenBeforeItsFightId) {
    RunTutorialRoad();
    const std::vector<Json> taken = client.Lines("combat_data");
    ASSERT_EQ(taken.size(), 1u);
    const Json& line = taken[0];
    EXPECT_EQ(line["taken"], true);
    EXPECT_EQ(line["player"]["lists"]["normal_damage"], 6);
    EXPECT_EQ(line["player"]["values"]["hitpoints"], 250);
    // The lesson's special attacks: the player's intercept and devastating
    // attack, the opponent's tremor.
    EXPECT_EQ(line["player"]["skills"],
              (Json::array({"devastating_attack_skill_data", "intercept_skill_data"})));
    EXPECT_EQ(line["enemy"]["values"]["roll_cooldown"], -1);
    EXPECT_EQ(line["enemy"]["skills"], Json::array({"tremor_skill_data"}));
    EXPECT_EQ(line["common"]["values"]["max_fov_angle"], 60);
    // The fight data empties the id; the one sent after it counts.
    EXPECT_EQ(line["fight_id"], "");
    const std::vector<Json> ids = client.Lines("combat_fight_id");
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(ids[0]["fight_id"].get<std::string>().rfind("fight-", 0), 0u);
}

TEST_F(FightDataRoadTest, AMalformedFightDataIsRefusedWholeAndTheRoadGoesOn) {
    Control("fight_data", {{"variant", "malformed"}});
    RunTutorialRoad();
    const std::vector<Json> lines = client.Lines("combat_data");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["taken"], false);
    const std::string refused = lines[0].value("refused", "");
    EXPECT_NE(refused.find("enemy"), std::string::npos) << refused;
    EXPECT_NE(refused.find("normal_damage"), std::string::npos) << refused;
    EXPECT_EQ(lines[0].count("player"), 0u) << "nothing of the message was taken";
}

}  // namespace
}  // namespace E2E
