// Colour grading through a look-up strip: the strip's layout (red along x in
// a slice, green up, blue by slice), blends between entries, and a camera
// whose grading maps its rendered image, or leaves it when off or when the
// key loads no strip.

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/core/Assets.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/ColorGrading.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempFolder.h"

namespace {

using Platform::Color;
using Platform::ColorGrading;
using Platform::Texture2D;
using Mapping = std::function<Color(float r, float g, float b)>;

// A strip of side n holding mapping(r, g, b) at each entry.
std::shared_ptr<Texture2D> Strip(int n, const Mapping& mapping) {
    // The n slices stand side by side, so the strip is n * n wide and n high. For n = 4 it is 16 x
    // 4, and the entry r = 1, g = 2, b = 3 lies at x = 3 * 4 + 1 = 13, y = 2.
    auto strip = std::make_shared<Texture2D>(n * n, n, Platform::TextureFormat::RGBA32, false);
    // Dividing by n - 1 makes the first and last entries exactly 0 and 1; n must be at least 2, or
    // this is a division by zero.
    const float top = static_cast<float>(n - 1);
    for (int b = 0; b < n; ++b)
        for (int g = 0; g < n; ++g)
            for (int r = 0; r < n; ++r)
                strip->SetPixel(b * n + r, g, mapping(r / top, g / top, b / top));
    strip->Apply(false);
    return strip;
}

// The default tolerance of 0.01 is about two and a half steps of an 8-bit channel, which covers
// the rounding of the stored entries and of the blend.
void ExpectColour(const Color& expected, const Color& actual, float eps = 0.01f) {
    EXPECT_NEAR(expected.r, actual.r, eps);
    EXPECT_NEAR(expected.g, actual.g, eps);
    EXPECT_NEAR(expected.b, actual.b, eps);
    EXPECT_NEAR(expected.a, actual.a, eps);
}

TEST(ColorGradingStrip, EntriesAndBlendsFollowTheLayout) {
    const Mapping identity = [](float r, float g, float b) { return Color{r, g, b, 1}; };
    // Red and blue swapped, green inverted: a fault in the layout shows.
    const Mapping twisted = [](float r, float g, float b) { return Color{b, 1 - g, r, 1}; };
    // Both mappings are linear, so a blend between neighbouring entries must give the mapping
    // itself. TwistedBetween: {0.2, 0.3, 0.9} gives {0.9, 1 - 0.3, 0.2}; the alpha of 0.25 passes
    // through, although the strip holds 1. Out of range, {2, -1, 0.5} is first clamped to {1, 0,
    // 0.5} and then maps to {0.5, 1, 1}.
    struct Case {
        const char* name;
        int n;
        const Mapping* mapping;
        Color in;
        Color out;
    };
    const Case cases[] = {
        {"IdentityOnAnEntry",
         4,
         &identity,
         {1.0f / 3, 2.0f / 3, 1, 0.5f},
         {1.0f / 3, 2.0f / 3, 1, 0.5f}},
        {"IdentityBetweenEntries", 4, &identity, {0.1f, 0.55f, 0.8f, 1}, {0.1f, 0.55f, 0.8f, 1}},
        {"TwistedCorner", 4, &twisted, {1, 0, 0, 1}, {0, 1, 1, 1}},
        {"TwistedBetween", 8, &twisted, {0.2f, 0.3f, 0.9f, 0.25f}, {0.9f, 0.7f, 0.2f, 0.25f}},
        {"OutOfRangeIsClamped", 4, &twisted, {2, -1, 0.5f, 1}, {0.5f, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto strip = Strip(c.n, *c.mapping);
        ASSERT_EQ(c.n, ColorGrading::StripSize(*strip));
        ExpectColour(c.out, ColorGrading::Grade(c.in, *strip));
    }
    // Not a strip: the colour stays.
    Texture2D square(16, 16);
    // A height of 16 would need a width of 256, so the size is 0 and Grade() hands the colour
    // back.
    EXPECT_EQ(0, ColorGrading::StripSize(square));
    ExpectColour({0.3f, 0.2f, 0.1f, 1}, ColorGrading::Grade({0.3f, 0.2f, 0.1f, 1}, square));
}

// Renders an empty scene into a 4 x 4 target, so the image is the background colour, graded or
// not, and one pixel speaks for the whole.
class ColorGradingCameraTest : public Platform::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Platform::Assets::SetRoot(assets.Path());
        // Inverts red alone: the background's 0.25 becomes 0.75 while green and blue stay, which
        // tells a graded image from an ungraded one.
        const auto strip = Strip(8, [](float r, float g, float b) {
            return Color{1 - r, g, b, 1};
        });
        std::filesystem::create_directories(assets.Path() / "Lut");
        const std::vector<uint8_t> png = strip->EncodeToPNG();
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a test loads it by the key "Lut/Invert".
        std::ofstream(assets.Path() / "Lut" / "Invert.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()),
                   static_cast<std::streamsize>(png.size()));
        auto object = Platform::GameObject::Create("Camera");
        camera = object->AddComponent<Platform::Camera>().Get();
        camera->SetClearFlags(Platform::CameraClearFlags::SolidColor);
        camera->SetBackgroundColor({0.25f, 0.5f, 0.75f, 1});
        camera->SetTargetTexture(std::make_shared<Platform::RenderTexture>(4, 4));
        grading = object->AddComponent<ColorGrading>().Get();
    }
    Color Rendered() {
        camera->Render();
        return camera->GetTargetTexture()->GetPixel(1, 2);
    }

    Platform::Testing::TempFolder assets;
    Platform::Camera* camera = nullptr;
    ColorGrading* grading = nullptr;
};

TEST_F(ColorGradingCameraTest, TheRenderedImageIsGradedOnlyWhileTheEffectIsOnWithAStrip) {
    grading->lookUpTexture = "Lut/Invert";
    ExpectColour({0.75f, 0.5f, 0.75f, 1}, Rendered());
    grading->SetEnabled(false);
    ExpectColour({0.25f, 0.5f, 0.75f, 1}, Rendered());
    grading->SetEnabled(true);
    grading->lookUpTexture = "";
    ExpectColour({0.25f, 0.5f, 0.75f, 1}, Rendered());

    // Capturing starts after the earlier renders, so the count covers the missing key alone; it is
    // rendered twice to show that the second failure stays silent.
    Platform::LogCapture log;
    grading->lookUpTexture = "Lut/Missing";
    ExpectColour({0.25f, 0.5f, 0.75f, 1}, Rendered());
    ExpectColour({0.25f, 0.5f, 0.75f, 1}, Rendered());
    EXPECT_EQ(1u, log.Count(Platform::LogLevel::Warning)) << "said once per key";
}

// Every look-up strip a shipped arena names loads, and only shifts colours.
TEST_F(ColorGradingCameraTest, TheArenasStripsLoadAndKeepColoursClose) {
    const std::filesystem::path shipped = std::filesystem::path(KORVANE_SOURCE_DIR) / "assets";
    // Replaces the temporary root from SetUp(), so keys now resolve against the shipped assets.
    Platform::Assets::SetRoot(shipped);
    int strips = 0;
    for (const auto& entry : std::filesystem::directory_iterator(shipped / "Arenas")) {
        std::ifstream in(entry.path());
        // Parsing without exceptions yields a discarded value for malformed text, which is not an
        // object; such a file gets an empty key and is skipped.
        const auto arena = nlohmann::json::parse(in, nullptr, false);
        const std::string key = arena.is_object() ? arena.value("lut", "") : "";
        if (key.empty())
            continue;
        SCOPED_TRACE(key);
        ++strips;
        grading->lookUpTexture = key;
        const Color c = Rendered();
        // A strip that failed to load would leave the background colour and pass the checks below,
        // so loading is asserted separately. This call grades the target once more, which is why c
        // was read before it.
        ASSERT_TRUE(grading->Apply(*camera->GetTargetTexture()));
        EXPECT_NEAR(0.25f, c.r, 0.1f);
        EXPECT_NEAR(0.5f, c.g, 0.1f);
        EXPECT_NEAR(0.75f, c.b, 0.1f);
    }
    // Guards against a pass in which the loop found no strip to check.
    EXPECT_GT(strips, 0);
}

}  // namespace
