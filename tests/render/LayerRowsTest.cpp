/*
 * Checks that the row-blending kernels the machine offers give, byte for byte, the result of
 * blending one texel at a time, and that kernels are chosen and refused as expected. The kernel
 * set by LayerRows::Use() is shared state, so the fixture puts the last available one back after
 * each test. FastLanes() tells which tints the row kernels may take; the tests hold it to both
 * answers.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/render/LayerRows.h"

namespace Platform {
namespace {

using LayerRows::Kernel;
using LayerRows::Rule;

const char* NameOf(Kernel kernel) {
    switch (kernel) {
        case Kernel::AVX2:
            return "avx2";
        case Kernel::SSE2:
            return "sse2";
        default:
            return "plain";
    }
}

// Texels of every kind along a row: transparent runs as long as a wide pass
// (which the kernels skip) and shorter ones, opaque, and anything between.
std::vector<Color32> Texels(int count, uint32_t seed) {
    // A fixed seed makes the row repeatable, so a failing length and tint can be run again with
    // the same texels.
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<Color32> texels(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Runs of eight in a cycle of four: texels 0 to 7 are transparent, 8 to 15 mix 0 and 255
        // (9, 12 and 15 are transparent), 16 to 31 are random, and 32 starts over.
        const int run = (i / 8) % 4;
        const uint8_t alpha = run == 0   ? 0
                              : run == 1 ? static_cast<uint8_t>(i % 3 == 0 ? 0 : 255)
                                         : static_cast<uint8_t>(byte(random));
        texels[static_cast<size_t>(i)] = {static_cast<uint8_t>(byte(random)),
                                          static_cast<uint8_t>(byte(random)),
                                          static_cast<uint8_t>(byte(random)), alpha};
    }
    return texels;
}

class LayerRowsTest : public ::testing::Test {
protected:
    void TearDown() override { LayerRows::Use(LayerRows::Available().back()); }
};

// Whatever the kernel, the bytes are the one-pixel rule's, for every rule,
// tint and row length (whole passes, tails, rows shorter than a pass).
TEST_F(LayerRowsTest, EveryKernelGivesTheBytesOfThePixelRule) {
    const Color tints[] = {
        {1, 1, 1, 1},
        {0.8f, 0.1f, 0.5f, 0.6f},
        {1, 1, 1, 0.01f},
        {1.5f, 2, 0.5f, 3},  // over 1: the source still multiplies, alpha clamped
        {-0.5f, 0.3f, 1, -1},
        {1, 1, 1, 0},
    };
    const int lengths[] = {1, 3, 4, 7, 8, 9, 15, 16, 17, 37, 512};
    for (Kernel kernel : LayerRows::Available()) {
        LayerRows::Use(kernel);
        // Use() refuses a kernel without an error, so this makes sure that the intended one is
        // being tested.
        ASSERT_EQ(LayerRows::InUse(), kernel);
        for (Rule rule : {Rule::ALPHA, Rule::LAYER, Rule::MASK}) {
            for (const Color& tint : tints) {
                // BlendRow() is compared only for tints the kernels accept, and these must all be
                // among them.
                ASSERT_TRUE(LayerRows::FastLanes(tint));
                for (int count : lengths) {
                    SCOPED_TRACE(std::string(NameOf(kernel)) + " rule " +
                                 std::to_string(static_cast<int>(rule)) + " tint alpha " +
                                 std::to_string(tint.a) + " length " + std::to_string(count));
                    const std::vector<Color32> texels = Texels(count, 7u + count);
                    const std::vector<Color32> below = Texels(count + 1, 99u + count);
                    std::vector<Color32> expected(below.begin(), below.begin() + count);
                    for (int i = 0; i < count; ++i)
                        LayerRows::BlendTexel(expected[i], texels[i], tint, rule);
                    // One pixel further, untouched by the row.
                    std::vector<Color32> got = below;
                    LayerRows::BlendRow(got.data(), texels.data(), count, tint, rule);
                    for (int i = 0; i < count; ++i) {
                        ASSERT_EQ(got[i], expected[i]) << "pixel " << i;
                    }
                    // A pass that writes eight texels at once would spill here: with count 7 it
                    // would reach index 7.
                    EXPECT_EQ(got[count], below[count]);
                }
            }
        }
    }
}

TEST_F(LayerRowsTest, TheWidestKernelIsUsedAndAnUnavailableOneIsRefused) {
    const std::vector<Kernel> kernels = LayerRows::Available();
    ASSERT_FALSE(kernels.empty());
    EXPECT_EQ(kernels.front(), Kernel::PLAIN);
    EXPECT_EQ(LayerRows::InUse(), kernels.back());
    // Starting from the plain kernel makes a refusal visible, as the choice must then stay plain.
    // The check runs only on machines without AVX2.
    LayerRows::Use(Kernel::PLAIN);
    EXPECT_EQ(LayerRows::InUse(), Kernel::PLAIN);
    if (kernels.back() != Kernel::AVX2) {
        LayerRows::Use(Kernel::AVX2);
        EXPECT_EQ(LayerRows::InUse(), Kernel::PLAIN);
    }
}

TEST_F(LayerRowsTest, HugeOrNonFiniteTintsLeaveTheRowKernels) {
    // One channel at a time is out of bounds, so a test of fewer channels or of one sign would let
    // a tint through.
    for (const Color& tint : {Color{1e31f, 1, 1, 1}, Color{1, 1, 1, INFINITY}, Color{NAN, 1, 1, 1},
                              Color{1, -1e30f, 1, 1}})
        EXPECT_FALSE(LayerRows::FastLanes(tint));
}

}  // namespace
}  // namespace Platform
