// The fight presentation's reading of the tutorial fight reply.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "fight/data/TutorialFightData.h"

namespace DispatchTest {
namespace {

using Json = nlohmann::ordered_json;
using Korvane::TutorialFightData;

TEST(TutorialFightDataTest, TakesAReplyWithBothCharacterMaps) {
    const Json reply = {{"command", "s_load_tutorial_characters"},
                        {"player_data", {{"character", {{"level", 1}}}}},
                        {"enemy_data", {{"character", {{"level", 2}}}}}};
    const auto data = TutorialFightData::Read(reply);
    ASSERT_TRUE(data.has_value());
    // Compares addresses, not contents: the result points into the reply and copies nothing, so
    // the reply must outlive it.
    EXPECT_EQ(data->playerData, &reply["player_data"]);
    EXPECT_EQ(data->enemyData, &reply["enemy_data"]);
}

// Both entries must be there and both must be objects. In turn the cases lack both, lack one, hold
// a string, hold null, and have an array as the whole reply; each gives no value instead of
// throwing.
TEST(TutorialFightDataTest, RefusesAReplyWithoutBothMaps) {
    const Json cases[] = {
        Json::object(),
        {{"player_data", Json::object()}},
        {{"player_data", Json::object()}, {"enemy_data", "x"}},
        {{"player_data", nullptr}, {"enemy_data", Json::object()}},
        Json::array(),
    };
    for (const Json& reply : cases) EXPECT_FALSE(TutorialFightData::Read(reply)) << reply.dump();
}

}  // namespace
}  // namespace DispatchTest
