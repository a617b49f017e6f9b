/*
 * Checks textures and render targets on the level of single texels: mip levels, copies from the
 * active target, storage that is released and made again, PNG encoding, sampling and colour space
 * conversion. Pixel lists run row by row, so texel (x, y) of level 0 is at y * width + x. Writing
 * texels marks a texture dirty, and Apply then rebuilds the smaller levels. The active render
 * target is state shared by all code, so tests that read from it set it first. Many cases pass
 * sizes, indices or numbers outside the valid range and expect a refusal or an empty result.
 */
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "platform/render/ColorSpace.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "tests/support/EngineTest.h"

namespace Platform {
namespace {

constexpr Color32 kWhite{255, 255, 255, 255};
constexpr Color32 kBlack{0, 0, 0, 255};

class TextureTest : public Testing::EngineTest {};

// A 4 x 4 checker of single texels and one of 2 x 2 blocks.
std::vector<Color32> Checker(int cell) {
    std::vector<Color32> pixels;
    // Integer division groups the texels into blocks, and the parity of the block sum picks the
    // colour. With cell 2, texel (2, 0) gives 1 + 0 = 1, white, and (2, 2) gives 2, black.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) pixels.push_back(((x / cell + y / cell) % 2) ? kWhite : kBlack);
    return pixels;
}

TEST_F(TextureTest, MipsOfACheckerAreBoxFiltered) {
    struct Case {
        int cell;
        std::vector<Color32> mip1;
        Color32 mip2;
    } cases[] = {
        // Every 2 x 2 box holds two black and two white texels.
        {1, std::vector<Color32>(4, Color32{128, 128, 128, 255}), {128, 128, 128, 255}},
        // Each box lies inside one block: the checker survives one level down.
        {2, {kBlack, kWhite, kWhite, kBlack}, {128, 128, 128, 255}},
    };
    for (const auto& c : cases) {
        Texture2D texture(4, 4);
        // The sides go 4, 2, 1, which makes three levels.
        ASSERT_EQ(texture.MipmapCount(), 3);
        ASSERT_TRUE(texture.SetPixels32(Checker(c.cell)));
        EXPECT_TRUE(texture.IsDirty());
        // The smaller levels are read only after Apply, as SetPixels32 fills level 0 alone. Half
        // black and half white average to 127.5, rounded to 128; the stored values are averaged
        // without a colour space conversion.
        texture.Apply();
        EXPECT_FALSE(texture.IsDirty());
        EXPECT_EQ(texture.GetPixels32(1), c.mip1) << "cell " << c.cell;
        ASSERT_EQ(texture.GetPixels32(2).size(), 1u);
        EXPECT_EQ(texture.GetPixels32(2)[0], c.mip2) << "cell " << c.cell;
    }
}

TEST_F(TextureTest, MipChainSizes) {
    struct Case {
        int w, h, count;
    } cases[] = {{1, 1, 1}, {4, 1, 3}, {512, 512, 10}, {256, 64, 9}, {5, 3, 3}};
    for (const auto& c : cases) {
        Texture2D texture(c.w, c.h);
        EXPECT_EQ(texture.MipmapCount(), c.count) << c.w << "x" << c.h;
        EXPECT_EQ(texture.MipWidth(c.count - 1), 1);
        EXPECT_EQ(texture.MipHeight(c.count - 1), 1);
    }
    Texture2D flat(8, 8, TextureFormat::RGBA32, false);
    EXPECT_EQ(flat.MipmapCount(), 1);
}

TEST_F(TextureTest, ReadPixelsCopiesFromTheActiveTarget) {
    auto target = std::make_shared<RenderTexture>(4, 4);
    ASSERT_TRUE(target->Create());
    target->Clear({0, 0, 1, 1});
    target->SetPixel(1, 2, {1, 0, 0, 1});
    target->SetPixel(2, 3, {0, 1, 0, 0.5f});

    Texture2D baked(4, 4);
    EXPECT_FALSE(baked.ReadPixels({0, 0, 4, 4}, 0, 0));  // nothing active
    RenderTexture::SetActive(target);
    ASSERT_TRUE(baked.ReadPixels({0, 0, 4, 4}, 0, 0));
    baked.Apply();
    // Reset so that later reads do not pick up this target by accident.
    RenderTexture::SetActive(nullptr);
    EXPECT_EQ(baked.GetPixels32(0),
              std::vector<Color32>(target->Pixels().begin(), target->Pixels().end()));

    // A part of the target to an offset; what lies outside either picture is skipped.
    Texture2D part(2, 2, TextureFormat::RGB24, false);
    RenderTexture::SetActive(target);
    // The area starts at (1, 2) and runs past the target's edge, and the texture takes just 2 x 2
    // of it. Target texel (1, 2) lands at index 0 and (2, 3) at index 3.
    ASSERT_TRUE(part.ReadPixels({1, 2, 8, 8}, 0, 0));
    EXPECT_EQ(part.GetPixels32()[0], (Color32{255, 0, 0, 255}));
    EXPECT_EQ(part.GetPixels32()[3], (Color32{0, 255, 0, 255}));  // RGB24 keeps alpha at 1
    // An area that misses the target completely still succeeds and copies nothing; only
    // coordinates that are not finite are refused.
    EXPECT_TRUE(part.ReadPixels({-10, -10, 4, 4}, -1, 1));
    EXPECT_FALSE(part.ReadPixels({NAN, 0, 4, 4}, 0, 0));
    // Extreme values check that clipping survives sums an int cannot hold, such as the lowest int
    // as an offset.
    EXPECT_TRUE(part.ReadPixels({-1e30f, 0, 1e30f, 1e30f}, std::numeric_limits<int>::min(), 0));
    EXPECT_EQ(part.GetPixels32()[0], (Color32{255, 0, 0, 255}));  // nothing landed inside
}

TEST_F(TextureTest, ReleaseFreesStorageAndCreateFillsItAgain) {
    auto target = std::make_shared<RenderTexture>(8, 8);
    EXPECT_FALSE(target->IsCreated());
    RenderTexture::SetActive(target);  // made on first use
    EXPECT_TRUE(target->IsCreated());
    target->Clear({1, 1, 1, 1});
    target->Release();
    EXPECT_FALSE(target->IsCreated());
    EXPECT_EQ(target->GetPixel32(0, 0), Color32{});
    EXPECT_TRUE(target->Create());
    // One creation came from SetActive and the other from the explicit Create after the release.
    EXPECT_EQ(target->CreateCount(), 2);
    EXPECT_EQ(target->GetPixel32(0, 0), Color32{});  // cleared, not the old picture
    EXPECT_EQ(target->GetWidth(), 8);
}

TEST_F(TextureTest, PngRoundTripKeepsEveryPixel) {
    // The sides differ and each pixel is unique, so swapped sides, flipped rows or mixed channels
    // would show. The largest values, 14 * 17 = 238 and 14 * 10 + 100 = 240, still fit a byte.
    Texture2D source(5, 3, TextureFormat::RGBA32, false);
    std::vector<Color32> pixels;
    for (int i = 0; i < 15; ++i)
        pixels.push_back({static_cast<uint8_t>(i * 17), static_cast<uint8_t>(255 - i),
                          static_cast<uint8_t>(i * 3), static_cast<uint8_t>(i * 10 + 100)});
    ASSERT_TRUE(source.SetPixels32(pixels));
    const auto png = source.EncodeToPNG();
    ASSERT_GT(png.size(), 8u);
    // The PNG signature is 8 bytes long and has the letters PNG from its second byte on.
    EXPECT_EQ(png[1], 'P');

    Texture2D loaded(1, 1);
    // Loading replaces the 1 x 1 size with that of the picture.
    ASSERT_TRUE(loaded.LoadImage(png));
    EXPECT_EQ(loaded.GetWidth(), 5);
    EXPECT_EQ(loaded.GetHeight(), 3);
    EXPECT_EQ(loaded.GetPixels32(), pixels);

    // RGB pictures (the portrait) are written without alpha.
    Texture2D rgb(2, 2, TextureFormat::RGB24, false);
    // Texel (0, 1) is at index 1 * 2 + 0 = 2. Its alpha of 0.2 is not kept in RGB24 and reads back
    // as 255.
    rgb.SetPixel(0, 1, {1, 0, 0, 0.2f});
    Texture2D back(1, 1);
    ASSERT_TRUE(back.LoadImage(rgb.EncodeToPNG()));
    EXPECT_EQ(back.GetPixels32()[2], (Color32{255, 0, 0, 255}));  // bottom-left stays bottom-left
}

TEST_F(TextureTest, BrokenImagesAndBadSizesNeverCrash) {
    Texture2D texture(2, 2);
    const std::vector<uint8_t> garbage{0x89, 'P', 'N', 'G', 1, 2, 3};
    EXPECT_FALSE(texture.LoadImage(garbage));
    EXPECT_FALSE(texture.LoadImage({}));
    // A failed load leaves the texture as it was.
    EXPECT_EQ(texture.GetWidth(), 2);

    struct Case {
        int w, h;
    } bad[] = {{0, 4}, {4, 0}, {-1, 5}, {Texture::kMaxSize + 1, 1}, {1, 1 << 30}};
    for (const auto& c : bad) {
        // A refused size leaves an empty object instead of throwing, so the later calls on it have
        // to cope with having no storage.
        Texture2D refused(c.w, c.h);
        EXPECT_EQ(refused.GetWidth(), 0);
        EXPECT_EQ(refused.MipmapCount(), 0);
        EXPECT_TRUE(refused.GetPixels().empty());
        EXPECT_TRUE(refused.EncodeToPNG().empty());
        refused.Apply();
        RenderTexture target(c.w, c.h);
        EXPECT_FALSE(target.Create());
        target.Clear({1, 1, 1, 1});
    }

    EXPECT_FALSE(texture.SetPixels(std::vector<Color>(3)));  // wrong count
    // A 2 x 2 texture has levels 0 and 1, so -1 and 5 both lie outside and give an empty list.
    EXPECT_TRUE(texture.GetPixels(-1).empty());
    EXPECT_TRUE(texture.GetPixels(5).empty());
    texture.SetPixel(-1, 0, {1, 1, 1, 1});
    // Channels are brought into 0 to 1 before they are stored: NaN and -1 become 0, and 2 becomes
    // 255.
    texture.SetPixel(0, 0, {NAN, 2.0f, -1.0f, 1});
    EXPECT_EQ(texture.GetPixels32()[0], (Color32{0, 255, 0, 255}));
    EXPECT_EQ(texture.Sample(NAN, 0.5f), Colors::Clear);

    // The second argument gives up access to the pixels for good. After it even a list of the
    // right length, 4, is refused.
    texture.Apply(true, true);
    EXPECT_FALSE(texture.IsReadable());
    EXPECT_TRUE(texture.GetPixels().empty());
    EXPECT_FALSE(texture.SetPixels(std::vector<Color>(4)));
}

TEST_F(TextureTest, SamplingFollowsWrapAndFilterModes) {
    Texture2D texture(2, 1, TextureFormat::RGBA32, false);
    texture.SetPixels32(std::vector<Color32>{kBlack, kWhite});
    texture.SetFilterMode(FilterMode::Point);
    struct Case {
        TextureWrapMode wrap;
        int x;
        Color32 expected;
    } cases[] = {
        {TextureWrapMode::Repeat, 2, kBlack},      {TextureWrapMode::Repeat, -1, kWhite},
        {TextureWrapMode::Clamp, 5, kWhite},       {TextureWrapMode::Clamp, -3, kBlack},
        {TextureWrapMode::Mirror, 2, kWhite},      {TextureWrapMode::Mirror, 3, kBlack},
        {TextureWrapMode::MirrorOnce, -1, kBlack},
    };
    // With two texels, Repeat takes the index modulo 2, so -1 gives 1, white. Mirror runs 0, 1, 1,
    // 0, so 2 is white and 3 black. MirrorOnce reflects -1 to 0, black.
    for (const auto& c : cases) {
        texture.SetWrapMode(c.wrap);
        EXPECT_EQ(texture.Texel(c.x, 0), c.expected) << static_cast<int>(c.wrap) << " " << c.x;
    }
    texture.SetWrapMode(TextureWrapMode::Clamp);
    EXPECT_EQ(texture.Sample(0.2f, 0.5f), ToColor(kBlack));
    texture.SetFilterMode(FilterMode::Bilinear);
    EXPECT_NEAR(texture.Sample(0.5f, 0.5f).r, 0.5f, 1e-5f);  // half-way between the texel centres
}

TEST_F(TextureTest, LinearAndGammaRoundTrip) {
    // The value 0.002 lies on the straight part of the sRGB curve near black, 0.002 * 12.92 =
    // 0.02584. The other values between 0 and 1 lie on the power part, so both branches are
    // covered.
    struct Case {
        float linear, gamma;
    } cases[] = {{0.0f, 0.0f},      {1.0f, 1.0f},      {0.002f, 0.02584f},
                 {0.214041f, 0.5f}, {0.5f, 0.735357f}, {0.05f, 0.247828f}};
    for (const auto& c : cases) {
        EXPECT_NEAR(LinearToGammaSpace(c.linear), c.gamma, 1e-4f) << c.linear;
        EXPECT_NEAR(GammaToLinearSpace(c.gamma), c.linear, 1e-4f) << c.gamma;
    }
    for (float v = 0.0f; v <= 1.0f; v += 0.01f)
        EXPECT_NEAR(GammaToLinearSpace(LinearToGammaSpace(v)), v, 1e-5f) << v;
    // Values above 1 are converted without clamping, while NaN and negative input give 0.
    EXPECT_NEAR(GammaToLinearSpace(LinearToGammaSpace(2.5f)), 2.5f, 1e-4f);  // bright emission
    EXPECT_EQ(LinearToGammaSpace(NAN), 0.0f);
    EXPECT_EQ(LinearToGammaSpace(-1.0f), 0.0f);
    const Color c = LinearToGamma(Color{0.5f, 0.0f, 1.0f, 0.25f});
    EXPECT_FLOAT_EQ(c.a, 0.25f);  // alpha is not a colour
    EXPECT_NEAR(c.r, 0.735357f, 1e-4f);
}

}  // namespace
}  // namespace Platform
