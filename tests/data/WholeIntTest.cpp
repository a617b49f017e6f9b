// Whole numbers read strictly from server data.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "foundation/data/WholeInt.h"

namespace Korvane {
namespace {

using Json = nlohmann::ordered_json;

// Checks that WholeInt and WholeIntAt turn a JSON value into an int or give nullopt, with no
// rounding, truncation or clamping.
TEST(WholeInt, OnlyIntegersInRangeAsNumbersOrTexts) {
    // 3000000000 is above the int maximum of 2147483647, so it gives nullopt; true is refused
    // although it could convert to 1.
    const std::vector<std::pair<Json, std::optional<int>>> cases = {
        {Json(2), 2},
        {Json("2"), 2},
        {Json(-7), -7},
        {Json(2.0), 2},  // its text form is "2"
        {Json(2.5), std::nullopt},
        {Json("2.5"), std::nullopt},
        {Json("two"), std::nullopt},
        {Json(3000000000LL), std::nullopt},
        {Json(true), std::nullopt},
        {Json(nullptr), std::nullopt},
        {Json::array({1}), std::nullopt},
        {Json::object({{"a", 1}}), std::nullopt},
    };
    // The dumped value tells which pair failed.
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(WholeInt(value), expected) << value.dump();
}

// The array holds a 4 but has no keys, so it gives nullopt just as a missing key does.
TEST(WholeInt, UnderAKeyOnlyInAMap) {
    const Json map = {{"n", "4"}, {"f", 1.5}};
    EXPECT_EQ(WholeIntAt(map, "n"), 4);
    EXPECT_EQ(WholeIntAt(map, "f"), std::nullopt);
    EXPECT_EQ(WholeIntAt(map, "missing"), std::nullopt);
    EXPECT_EQ(WholeIntAt(Json::array({4}), "n"), std::nullopt);
}

}  // namespace
}  // namespace Korvane
