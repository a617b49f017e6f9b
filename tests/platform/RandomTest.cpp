/*
 * Pins down the random generator's contract: reseeding replays the sequence, draws keep to their
 * bounds, and odd bounds still give a defined value. The generator's state is shared by all
 * callers, so a test that relies on the sequence seeds it first.
 */
#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using namespace Platform;

TEST(RandomTest, SameSeedSameDraws) {
    Random::InitState(7);
    std::vector<float> first{Random::Value(), Random::Range(2.0f, 5.0f)};
    const int whole = Random::Range(3, 5);
    Random::InitState(7);
    EXPECT_EQ(first[0], Random::Value());
    EXPECT_EQ(first[1], Random::Range(2.0f, 5.0f));
    EXPECT_EQ(whole, Random::Range(3, 5));
}

TEST(RandomTest, DrawsStayInTheirRanges) {
    Random::InitState(1);
    for (int i = 0; i < 10000; ++i) {
        const float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 1.0f);
        const int n = Random::Range(3, 5);
        ASSERT_TRUE(n == 3 || n == 4);
        // Reversed bounds are accepted for floats, whereas a reversed int range yields its first
        // argument.
        const float f = Random::Range(5.0f, 2.0f);
        ASSERT_GE(f, 2.0f);
        ASSERT_LE(f, 5.0f);
        // The width of this range, 2^32 - 1, does not fit in an int.
        const int wide =
            Random::Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        ASSERT_LT(wide, std::numeric_limits<int>::max());
    }
}

TEST(RandomTest, EmptyAndNonFiniteRanges) {
    EXPECT_EQ(4, Random::Range(4, 4));
    EXPECT_EQ(4, Random::Range(4, -1));
    // With an infinite bound the first argument is returned, and with NaN bounds zero.
    EXPECT_EQ(1.0f, Random::Range(1.0f, std::numeric_limits<float>::infinity()));
    EXPECT_EQ(0.0f, Random::Range(std::nanf(""), std::nanf("")));
}

}  // namespace
