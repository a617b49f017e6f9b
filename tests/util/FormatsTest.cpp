// Number, time and Roman-numeral texts, and vectors read from text.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/util/MathUtils.h"
#include "foundation/util/TextReplace.h"
#include "foundation/util/TimeUtils.h"

namespace Korvane {
namespace {

// The integer form groups digits in threes up to 99 999, then from 100000 on cuts to a whole
// number of k or M. The remainder is dropped, not rounded: 150999 / 1000 gives "150k" and 1999999
// stays "1M". Negative values are grouped but not shortened in these rows. The smallest int is its
// own case because its magnitude does not fit in an int, so plain negation would overflow.
TEST(FormatMillars, IntegerGroupsThenShortens) {
    // The type in the pair selects the form under test: int here, float in the next test, where
    // the expected texts follow other rules.
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1 000"},
        {12345, "12 345"},
        {99999, "99 999"},
        {100000, "100k"},
        {150999, "150k"},
        {999999, "999k"},
        {1000000, "1M"},
        {1999999, "1M"},
        {std::numeric_limits<int>::max(), "2147M"},
        {-5, "-5"},
        {-12345, "-12 345"},
        {std::numeric_limits<int>::min(), "-2 147 483 648"},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(MathUtils::FormatMillars(value), expected) << value;
}

// Unlike the integer form, this one rounds, and the tie rule depends on the unit: 2.5 becomes "3"
// as a plain number, while 2500000 is 2.5 M and becomes "2M". Negative and non-finite input gives
// "0". M is the largest unit, so 1e12 / 1e6 is written out as "1000000M".
TEST(FormatMillars, FloatRoundsThenShortens) {
    // The tie inputs, such as 0.5, 2.5 and 100500, are exact in float, so these rows test the tie
    // rule itself and not a representation error.
    const std::vector<std::pair<float, std::string>> cases = {
        {0.0f, "0"},
        {0.49f, "0"},
        {-3.0f, "0"},
        {0.5f, "1"},  // halves away from zero for the plain number
        {2.5f, "3"},
        {1234.4f, "1234"},  // no group separators in this form
        {99999.4f, "99999"},
        {100000.0f, "100k"},
        {100500.0f, "100k"},  // 100.5 -> halves to even
        {101500.0f, "102k"},
        {999400.0f, "999k"},
        {1000000.0f, "1M"},
        {2500000.0f, "2M"},
        {3500000.0f, "4M"},
        {1e12f, "1000000M"},
        {std::numeric_limits<float>::quiet_NaN(), "0"},
        {std::numeric_limits<float>::infinity(), "0"},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(MathUtils::FormatMillars(value), expected) << value;
}

// The fraction is dropped, so 125.5 is 2 * 60 + 5 and reads "02:05". Negative and NaN input reads
// as zero. The 1e300 row shows an upper bound: 16666666 * 60 + 40 is 1000000000 seconds.
TEST(TimeTexts, MinutesAndSecondsRoundDown) {
    const std::vector<std::pair<double, std::string>> cases = {
        {0, "00:00"},       {59.6, "00:59"},         {60, "01:00"},          {125.5, "02:05"},
        {3599.99, "59:59"}, {6000, "100:00"},  // minutes are not limited to 59
        {-1, "00:00"},      {std::nan(""), "00:00"}, {1e300, "16666666:40"},
    };
    for (const auto& [seconds, expected] : cases) {
        EXPECT_EQ(TimeUtils::SecondsToMinutes(seconds), expected) << seconds;
    }
}

// The short form holds up to 3599.9, whose fraction does not carry it over into the hour. From
// 3600 the hours come first: 3725 is 3600 + 2 * 60 + 5. Hours do not wrap into days, so 90000 /
// 3600 gives 25.
TEST(TimeTexts, CountdownShowsHoursOnlyFromAnHour) {
    const std::vector<std::pair<double, std::string>> cases = {
        {0, "00:00"},       {59.6, "00:59"},    {125.5, "02:05"},    {3599.9, "59:59"},
        {3600, "01:00:00"}, {3725, "01:02:05"}, {90000, "25:00:00"}, {-30, "00:00"},
    };
    for (const auto& [seconds, expected] : cases) {
        EXPECT_EQ(TimeUtils::SecondsToHHmmss(seconds), expected) << seconds;
    }
}

// The result counts milliseconds since 1970, so 1.25 s keeps its fraction as 1250. Times before
// 1970 stay negative, NaN becomes the epoch, and values too large for the count end at fixed
// bounds at either end.
TEST(TimeTexts, FromUnixTimeIsUtcAndClamped) {
    using namespace std::chrono;
    const std::vector<std::pair<double, int64_t>> cases = {
        {0, 0},
        {1700000000, 1700000000000},
        {1.25, 1250},
        {-86400, -86400000},
        {std::nan(""), 0},
        {1e300, 253402300799000},
        {-1e300, -62135596800000},
    };
    for (const auto& [seconds, milliseconds] : cases) {
        EXPECT_EQ(TimeUtils::FromUnixTime(seconds).time_since_epoch().count(), milliseconds)
            << seconds;
    }
    const auto moment = TimeUtils::FromUnixTime(1700000000);
    // A calendar date can only be built from a time point of whole days, hence the floor. What is
    // left after midnight is 80000 s, or 22 h 13 min 20 s, which gives the hour checked below.
    const year_month_day day{floor<days>(moment)};
    EXPECT_EQ(day, year{2023} / November / 14);
    EXPECT_EQ(hh_mm_ss{moment - floor<days>(moment)}.hours(), hours{22});
}

// The largest numeral that fits is taken each time: 1994 becomes M, CM, XC, IV. There is no sign
// above M, so 4000 repeats it. Zero and negative numbers give an empty text, and values above
// K_MAX_ROMAN fall back to decimal digits. The "100001" row spells the limit out, so changing the
// constant means changing that text.
TEST(IntegerToRoman, GreedyNumeralsAndFallbacks) {
    const std::vector<std::pair<int, std::string>> cases = {
        {1, "I"},
        {4, "IV"},
        {9, "IX"},
        {14, "XIV"},
        {40, "XL"},
        {90, "XC"},
        {400, "CD"},
        {1994, "MCMXCIV"},
        {2024, "MMXXIV"},
        {3999, "MMMCMXCIX"},
        {4000, "MMMM"},
        {0, ""},
        {-7, ""},
        {std::numeric_limits<int>::min(), ""},
        {MathUtils::K_MAX_ROMAN + 1, "100001"},
        {std::numeric_limits<int>::max(), "2147483647"},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(MathUtils::IntegerToRoman(value), expected) << value;
}

// The first and last characters are dropped whatever they are, the rest is split at commas, and
// each part that is used must be one whole finite number, with spaces around it allowed. So "(1,2"
// loses its 2 and has an empty second part, and "(1,5 2)" fails because "5 2" is not one number.
TEST(VectorsFromText, ParseOrFallBack) {
    struct Case {
        std::string text;
        bool valid;
        // Counts only in valid rows; for the others the loop compares against the zero vector.
        glm::vec2 expected;
    };
    const std::vector<Case> cases = {
        {"(1.5, -2)", true, {1.5f, -2.0f}},
        {"(0.25,0.75)", true, {0.25f, 0.75f}},
        {"(1, 2, 3)", true, {1.0f, 2.0f}},  // extra parts ignored
        {"[3,4]", true, {3.0f, 4.0f}},      // any bracket characters
        {"( 1e2 , 5 )", true, {100.0f, 5.0f}},
        {"", false, {}},
        {"(", false, {}},
        {"()", false, {}},
        {"(1)", false, {}},
        {"(1,)", false, {}},
        {"(a,b)", false, {}},
        {"(1,2", false, {}},  // the last digit is taken as the bracket
        {"(1;2)", false, {}},
        {"(1,5 2)", false, {}},
        {"(nan,1)", false, {}},
        {"(1e39,1)", false, {}},  // beyond float
        {"(1,2)trailing", false, {}},
    };
    for (const auto& c : cases) {
        auto parsed = MathUtils::TryGetVector2(c.text);
        EXPECT_EQ(parsed.has_value(), c.valid) << c.text;
        // The same text goes through both forms: the Try form reports failure as an empty
        // optional, this one as a zero vector. A caller that must tell "(0,0)" from bad text needs
        // the Try form.
        const glm::vec2 value = MathUtils::GetVector2(c.text);
        EXPECT_EQ(value, c.valid ? c.expected : glm::vec2(0.0f)) << c.text;
    }
    // The three-part form follows the same rules: a fourth part is ignored, and two parts are a
    // failure, not a vector with z = 0.
    EXPECT_EQ(MathUtils::GetVector3("(1, 2, 3, 4)"), glm::vec3(1, 2, 3));
    EXPECT_EQ(MathUtils::GetVector3("(1, 2)"), glm::vec3(0.0f));
    EXPECT_EQ(MathUtils::TryGetVector3("(1, 2)"), std::nullopt);
}

// The search has to go on behind the inserted text; with "@" replaced by "@@" it would otherwise
// find its own output without end. An empty placeholder needs its own check, since an empty text
// is found at every position.
TEST(ReplaceAll, EveryPlaceholderOnceWithoutRescanningWhatWasPutIn) {
    struct Case {
        std::string text, from, to, expected;
    };
    const std::vector<Case> cases = {
        {"@1 and @1", "@1", "x", "x and x"},
        {"@", "@", "@@", "@@"},  // what was put in is not replaced again
        {"aaa", "a", "", ""},
        {"<br><br>", "<br>", "\n", "\n\n"},
        {"none here", "@2", "x", "none here"},
        {"text", "", "x", "text"},  // an empty placeholder changes nothing
    };
    for (const auto& c : cases) {
        // ReplaceAll edits its argument in place, so it works on a copy; Replaced then starts from
        // the untouched row and must give the same text.
        std::string text = c.text;
        ReplaceAll(text, c.from, c.to);
        EXPECT_EQ(text, c.expected) << c.text;
        EXPECT_EQ(Replaced(c.text, c.from, c.to), c.expected) << c.text;
    }
}

// Later placeholders stay for the next call, so repeated calls can fill equal marks from left to
// right: "@ of @" becomes "3 of @" after one.
TEST(ReplaceFirst, OnlyTheFirstPlaceholder) {
    struct Case {
        std::string text, from, to, expected;
    };
    const std::vector<Case> cases = {
        {"@ of @", "@", "3", "3 of @"},
        {"price @1", "@1", "@1", "price @1"},
        {"none here", "@", "x", "none here"},
        {"text", "", "x", "text"},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        ReplaceFirst(text, c.from, c.to);
        EXPECT_EQ(text, c.expected) << c.text;
    }
}

// The curve is t * t * (3 - 2t), so 0.25 gives 0.0625 * 2.5 = 0.15625. The input must be limited
// to 0..1 first: unlimited, -1 would give 5 and 2 would give -4.
TEST(Smoothstep, EasesInAndOutWithinTheUnitRange) {
    const std::vector<std::pair<float, float>> cases = {
        {-1.0f, 0.0f}, {0.0f, 0.0f}, {0.25f, 0.15625f}, {0.5f, 0.5f}, {1.0f, 1.0f}, {2.0f, 1.0f}};
    for (auto [t, s] : cases) EXPECT_FLOAT_EQ(MathUtils::Smoothstep(t), s) << t;
}

}  // namespace
}  // namespace Korvane
