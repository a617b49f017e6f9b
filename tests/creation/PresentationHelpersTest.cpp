// The presentation helpers: the entrance's flicker and fade, the preview
// shot's size and file, and the language step of the screenshot capture.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "creation/ActivateAndBlendIn.h"
#include "creation/ChangeLanguageScreenshotProcess.h"
#include "creation/FittingLoader.h"
#include "foundation/localization/LocalizationManager.h"
#include "platform/core/Assets.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/CanvasGroup.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempFolder.h"

namespace Korvane::Testing {
namespace {

// Builds the entrance by hand and drives it frame by frame. Enabling the root starts a flicker of
// six frames on the child, and the alpha of the group only begins to move after that.
class ActivateAndBlendInTest : public Platform::Testing::EngineTest {
protected:
    // The entrance on an inactive object, its flickered child, and the
    // active states of that child frame by frame once it is enabled.
    Platform::Ref<ActivateAndBlendIn> Build(float blendTime) {
        m_root = Platform::GameObject::Create("Panel");
        // Inactive while the fields are filled in, so the entrance first runs when a test enables
        // the object, with its group, child and blend time already set.
        m_root->SetActive(false);
        m_group = m_root->AddComponent<Platform::CanvasGroup>();
        m_child = Platform::GameObject::Create("Glow");
        m_child->GetTransform().SetParent(&m_root->GetTransform());
        auto entrance = m_root->AddComponent<ActivateAndBlendIn>();
        entrance->canvasGroup = m_group;
        entrance->gameObjects = {m_child};
        entrance->blendTime = blendTime;
        return entrance;
    }
    Platform::Ref<Platform::GameObject> m_root, m_child;
    Platform::Ref<Platform::CanvasGroup> m_group;
};

TEST_F(ActivateAndBlendInTest, WithoutABlendTheAlphaIsOneRightAfterSixFramesOfFlicker) {
    Build(0.0f);
    m_root->SetActive(true);
    // The alpha is already zero right after enabling, before any frame has passed, so the panel
    // does not flash up.
    EXPECT_EQ(m_group->GetAlpha(), 0.0f);
    std::vector<bool> shown;
    for (int frame = 0; frame < 6; ++frame) {
        // Sampled before the step, so entry 0 is the state left by enabling itself. The child goes
        // off at once, alternates each frame and is on at the sixth sample, where it stays.
        shown.push_back(m_child->ActiveSelf());
        EXPECT_EQ(m_group->GetAlpha(), 0.0f) << "frame " << frame;
        Step();
    }
    EXPECT_EQ(shown, (std::vector<bool>{false, true, false, true, false, true}));
    EXPECT_EQ(m_group->GetAlpha(), 1.0f);
    EXPECT_TRUE(m_child->ActiveSelf());
}

// With a blend time of 0.1 and frames of 0.025 seconds the alpha grows by 0.025 / 0.1 = 0.25 per
// frame. The second round must give the same values, so nothing of the first may be left over.
TEST_F(ActivateAndBlendInTest, TheFadeRisesWithFrameTimeAndEveryEnablingReplaysIt) {
    Build(0.1f);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        m_root->SetActive(true);
        // These six frames belong to the flicker and add nothing to the fade's time.
        for (int frame = 0; frame < 6; ++frame) Step(0.025);
        // t = 0, 0.025, 0.05, 0.075: one frame each.
        std::vector<float> alphas;
        for (int frame = 0; frame < 4; ++frame) {
            alphas.push_back(m_group->GetAlpha());
            Step(0.025);
        }
        ASSERT_EQ(alphas.size(), 4u);
        EXPECT_NEAR(alphas[0], 0.0f, 1e-5);
        EXPECT_NEAR(alphas[1], 0.25f, 1e-5);
        EXPECT_NEAR(alphas[3], 0.75f, 1e-5);
        Step(0.025);
        // More than 0.1 seconds of fade have passed here. The exact comparison shows that the
        // alpha ends on 1 and does not overshoot or stop just short.
        EXPECT_EQ(m_group->GetAlpha(), 1.0f);
        // Switching the object off, with one frame to settle, is what allows the next enabling to
        // replay the entrance from zero.
        m_root->SetActive(false);
        Step();
    }
}

// Sets up a camera that sees only its background colour and a loader that shoots through it. The
// pictures are written below a temporary asset root and read back from disk.
class FittingLoaderTest : public Platform::Testing::EngineTest {
protected:
    void SetUp() override {
        Platform::Testing::EngineTest::SetUp();
        Platform::Assets::SetRoot(m_assets.Path());
        auto object = Platform::GameObject::Create("PreviewCamera");
        m_camera = object->AddComponent<Platform::Camera>();
        m_camera->SetClearFlags(Platform::CameraClearFlags::SolidColor);
        // The background's alpha is 0, so an opaque pixel in the saved picture can't come from
        // this colour.
        m_camera->SetBackgroundColor({0.25f, 0.5f, 1.0f, 0.0f});
        m_loader = object->AddComponent<FittingLoader>();
        m_loader->myCamera = m_camera;
    }
    // Decodes the saved file from its bytes. The 1 by 1 size is only a start: loading the image
    // gives the texture the size of the picture.
    static std::unique_ptr<Platform::Texture2D> Read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        auto picture = std::make_unique<Platform::Texture2D>(1, 1);
        EXPECT_TRUE(picture->LoadImage(bytes));
        return picture;
    }
    Platform::Testing::TempFolder m_assets;
    Platform::Ref<Platform::Camera> m_camera;
    Platform::Ref<FittingLoader> m_loader;
};

TEST_F(FittingLoaderTest, AShotAtScaleTwoIs5120By2880IntoThePreviewsFolder) {
    // The scale multiplies both sides of the base size: 2560 * 2 = 5120 and 1440 * 2 = 2880.
    m_loader->scale = 2;
    m_loader->fileName = "helm_preview";
    Platform::LogCapture log;
    const std::filesystem::path path = m_loader->TakeShot();
    EXPECT_EQ(path, m_assets.Path() / "GUI Previews" / "new" / "helm_preview.png");
    ASSERT_TRUE(std::filesystem::exists(path));
    const auto picture = Read(path);
    EXPECT_EQ(picture->GetWidth(), 5120);
    EXPECT_EQ(picture->GetHeight(), 2880);
    // Without a transparent background the picture keeps no alpha.
    const Platform::Color32 pixel = picture->GetPixels32()[0];
    // The background in bytes: 0.25 * 255 = 63.75 rounds to 64, 0.5 * 255 = 127.5 rounds to 128,
    // and 1.0 gives 255.
    EXPECT_EQ(pixel, (Platform::Color32{64, 128, 255, 255}));
    EXPECT_TRUE(log.Contains("Took screenshot to: " + path.string()));
    // The camera must not keep the shot's target, or it would go on drawing into it instead of the
    // screen.
    EXPECT_EQ(m_camera->GetTargetTexture(), nullptr);
}

TEST_F(FittingLoaderTest, PresetsPlaceTheCameraAndNamesWithAPathAreRefused) {
    m_loader->m_daggerCameraInfo = {{1, 2, 3}, {0, 90, 0}};
    m_loader->SetAsDaggerCamera();
    EXPECT_EQ(m_camera->GetTransform().GetPosition(), glm::vec3(1, 2, 3));
    EXPECT_NEAR(m_camera->GetTransform().GetLocalEulerAngles().y, 90.0f, 1e-3);

    m_loader->resWidth = 8;
    m_loader->resHeight = 8;
    // A parent step, a subfolder, a backslash and an empty name: each is answered with an empty
    // path.
    for (const char* name : {"../escape", "sub/dir", "a\\b", ""}) {
        SCOPED_TRACE(name);
        m_loader->fileName = name;
        EXPECT_TRUE(m_loader->TakeShot().empty());
    }
    // Not even the folder exists, so a name is refused before anything is created on disk.
    EXPECT_FALSE(std::filesystem::exists(m_assets.Path() / "GUI Previews"));
    EXPECT_FALSE(std::filesystem::exists(m_assets.Path().parent_path() / "escape.png"));
}

using ScreenshotStepTest = Platform::Testing::EngineTest;

TEST_F(ScreenshotStepTest, TheLanguageStepSwitchesTheInterfaceLanguage) {
    // This step works with the assets of the source tree, not with a temporary folder as the
    // loader's tests do.
    Platform::Assets::SetRoot(std::filesystem::path(KORVANE_SOURCE_DIR) / "assets");
    auto step =
        Platform::GameObject::Create("Capture")->AddComponent<ChangeLanguageScreenshotProcess>();
    step->language = Localization::Language::German;
    step->Process({2560, 1440});
    EXPECT_EQ(Localization::LocalizationManager::GetCurrentLanguage(),
              Localization::Language::German);
    // Going back to English proves that the step follows its field in both directions, and it
    // leaves the static language setting on English.
    step->language = Localization::Language::English;
    step->Process({2560, 1440});
    EXPECT_EQ(Localization::LocalizationManager::GetCurrentLanguage(),
              Localization::Language::English);
}

}  // namespace
}  // namespace Korvane::Testing
