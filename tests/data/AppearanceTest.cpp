// The appearance model: the eye-colour scale, the hair and beard tables and
// the holder of both characters' expanded records.

#include <cmath>
#include <limits>

#include "DataTestSupport.h"

namespace Korvane::Testing {
namespace {

// Adds nothing to DataTest; the separate name gives these tests a suite of their own with the
// shared setup.
class AppearanceTest : public DataTest {};

// Compares the four channels one by one, so a failure names the channel that is off; 1e-5 leaves
// room for float rounding.
void ExpectColor(const glm::vec4& actual, const glm::vec4& expected, const char* what) {
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-5f) << what << " [" << i << "]";
}

TEST_F(AppearanceTest, EyeColourScale) {
    const CommonCustomizableData common;
    const glm::vec4 first = common.FirstEyeColor, second = common.SecondEyeColor,
                    third = common.ThirdEyeColor, fourth = common.FourthEyeColor;
    // Not clamped: the rows below must pass a factor from 0 to 1, or the expected colour would lie
    // beyond a stop.
    auto lerp = [](glm::vec4 a, glm::vec4 b, float t) { return a + (b - a) * t; };
    struct Case {
        float slider;
        glm::vec4 expected;
        const char* what;
    };
    // A blend's factor is the distance past its threshold times 3. At 0.67 that is 0.01 * 3 = 0.03
    // of the way to the fourth stop. At 1 it would be 0.34 * 3 = 1.02, yet the row expects the
    // fourth stop itself, so the factor has to be held at 1. NaN must give the third stop, which
    // is the last blend at factor 0.
    const Case cases[] = {
        {0.0f, first, "0: the first stop"},
        // 0.33 is still the first blend, at t = 0.99: within 1 % of the second stop.
        {0.33f, lerp(first, second, 0.33f * 3.0f), "0.33: still the first blend"},
        {0.5f, lerp(second, third, (0.5f - 0.33f) * 3.0f), "0.5: 51 % towards the third"},
        {0.66f, lerp(second, third, (0.66f - 0.33f) * 3.0f), "0.66: still the second blend"},
        {0.67f, lerp(third, fourth, (0.67f - 0.66f) * 3.0f), "0.67: the last blend"},
        {1.0f, fourth, "1: the fourth stop"},
        {-1.0f, first, "below the scale"},
        {5.0f, fourth, "above the scale"},
        {std::numeric_limits<float>::quiet_NaN(), third, "NaN stays a colour"},
    };
    for (const auto& c : cases) ExpectColor(common.GetEyeColor(c.slider), c.expected, c.what);

    // The thresholds are the nearest floats: just above each, the next blend starts at its stop.
    ExpectColor(common.GetEyeColor(std::nextafter(0.33f, 1.0f)), second, "just above 0.33");
    ExpectColor(common.GetEyeColor(std::nextafter(0.66f, 1.0f)), third, "just above 0.66");
    // At the threshold itself the factor is 0.99, so about 1 % of the distance between two stops
    // remains. That is why this check allows 0.01 and not the 1e-5 of ExpectColor.
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(common.GetEyeColor(0.33f)[i], second[i], 0.01f) << "about the second stop";
        EXPECT_NEAR(common.GetEyeColor(0.66f)[i], third[i], 0.01f) << "about the third stop";
    }
    EXPECT_NEAR((0.5f - 0.33f) * 3.0f, 0.51f, 1e-6f);
}

TEST_F(AppearanceTest, HairAndBeardTables) {
    const CommonCustomizableData common;
    struct Case {
        int index;
        int hair;  // -1: no entry
        int beard;
    };
    // The rows sit at the edges of both tables. In them hair is the index plus 10018 from index 1,
    // and beard is the index plus 9998 from index 2, so 20 gives 10038 and 10018. Index 1 still
    // has beard 0.
    const Case cases[] = {
        {0, 0, 0},       {1, 10019, 0},   {2, 10020, 10000}, {20, 10038, 10018},
        {21, 10039, -1}, {23, 10041, -1}, {24, -1, -1},      {-1, -1, -1},
    };
    for (const auto& c : cases) {
        auto hair = common.HairConnections.find(c.index);
        auto beard = common.BeardConnections.find(c.index);
        EXPECT_EQ(hair == common.HairConnections.end() ? -1 : hair->second, c.hair) << c.index;
        EXPECT_EQ(beard == common.BeardConnections.end() ? -1 : beard->second, c.beard) << c.index;
    }
    EXPECT_EQ(common.HairConnections.size(), 24u);
    EXPECT_EQ(common.BeardConnections.size(), 21u);
}

TEST_F(AppearanceTest, NewRecordValues) {
    const CharacterCustomizableData data;
    EXPECT_FLOAT_EQ(data.AfricanValue, 0.33f);
    EXPECT_FLOAT_EQ(data.AsianValue, 0.33f);
    EXPECT_EQ(data.RaceThumbPos, glm::vec3(0.0f, -0.2f, -5.0f));
    EXPECT_FLOAT_EQ(data.SlimChinValue, 0.5f);
    EXPECT_FLOAT_EQ(data.BlackSkinValue, 1.0f);
    EXPECT_FLOAT_EQ(data.YellowSkinValue, 0.4f);
    EXPECT_FLOAT_EQ(data.RedSkinValue, 0.5f);
    EXPECT_EQ(data.EyeColor, glm::vec4(0.38f, 0.416f, 0.208f, 1.0f));
    EXPECT_EQ(data.HairIndex, 0);
    EXPECT_EQ(data.TorsoPaintIndex, 0);
}

TEST_F(AppearanceTest, TheFirstHolderStays) {
    // Holds only while no earlier test leaves a holder behind, and has to run before the first
    // Create.
    EXPECT_EQ(CustomizationDatabase::GetInstance(), nullptr);
    CustomizationDatabase& first = CustomizationDatabase::Create();
    first.PlayerData.HairIndex = 5;
    first.EnemyData.HairIndex = 9;
    CustomizationDatabase& second = CustomizationDatabase::Create();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(CustomizationDatabase::GetInstance(), &first);
    EXPECT_EQ(second.PlayerData.HairIndex, 5);
    // Index 0 is the player; 1 and 7 both give the enemy, so an index past the two characters does
    // not fail.
    EXPECT_EQ(first.DataForCharacterIndex(0).HairIndex, 5);
    EXPECT_EQ(first.DataForCharacterIndex(1).HairIndex, 9);
    EXPECT_EQ(first.DataForCharacterIndex(7).HairIndex, 9);
}

}  // namespace
}  // namespace Korvane::Testing
