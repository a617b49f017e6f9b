// A camera that draws into part of the screen, and the metrics of 3D texts.

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/TextMesh.h"
#include "tests/support/EngineTest.h"

namespace Platform {
namespace {

class ViewportRectTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Application::SetScreen(2000, 1000, 320.0f);
        camera = GameObject::Create("Camera")->AddComponent<Camera>();
    }
    Ref<Camera> camera;
};

TEST_F(ViewportRectTest, PointsMapIntoThePartOfTheScreenTheCameraDrawsInto) {
    camera->SetFieldOfView(90.0f);
    EXPECT_EQ(camera->GetRect(), (Rect{0, 0, 1, 1}));
    camera->SetRect({0.5f, 0.25f, 0.5f, 0.5f});
    EXPECT_EQ(camera->PixelWidth(), 1000);
    EXPECT_EQ(camera->PixelHeight(), 500);
    EXPECT_FLOAT_EQ(camera->GetAspect(), 2.0f);
    // The axis lands in the middle of the right half.
    const glm::vec3 ahead = camera->WorldToScreenPoint({0, 0, 5});
    EXPECT_NEAR(ahead.x, 1500.0f, 0.01f);
    EXPECT_NEAR(ahead.y, 500.0f, 0.01f);
    // Top edge of the view: the top of the camera's part, not of the screen.
    EXPECT_NEAR(camera->WorldToScreenPoint({0, 5, 5}).y, 750.0f, 0.01f);
    // And back.
    const glm::vec3 viewport = camera->ScreenToViewportPoint({1250, 375, 5});
    EXPECT_NEAR(viewport.x, 0.25f, 1e-5f);
    EXPECT_NEAR(viewport.y, 0.25f, 1e-5f);
}

TEST_F(ViewportRectTest, RectanglesAreClippedToTheScreenAndBadOnesRefused) {
    camera->SetRect({-0.5f, 0.5f, 1.0f, 2.0f});
    EXPECT_EQ(camera->GetRect(), (Rect{0.0f, 0.5f, 0.5f, 0.5f}));
    camera->SetRect({0.2f, 0.2f, -1.0f, 0.3f});
    EXPECT_EQ(camera->GetRect(), (Rect{0.2f, 0.2f, 0.0f, 0.3f}));
    // A camera with no pixels maps nothing to a division by zero.
    EXPECT_EQ(camera->PixelWidth(), 0);
    EXPECT_TRUE(std::isfinite(camera->ScreenToViewportPoint({10, 10, 1}).x));
    camera->SetRect({std::numeric_limits<float>::quiet_NaN(), 0, 1, 1});
    EXPECT_EQ(camera->GetRect(), (Rect{0.2f, 0.2f, 0.0f, 0.3f}));
}

class TextMeshTest : public Testing::EngineTest {};

TEST_F(TextMeshTest, WidthIsHalfACharacterSizeAPerCharacterOfTheLongestLine) {
    auto object = GameObject::Create("Label");
    auto text = object->AddComponent<TextMesh>();
    EXPECT_EQ(text->GetRenderedSize(), glm::vec2(0.0f));
    text->SetText("Brakka\nUlf");
    EXPECT_FLOAT_EQ(text->GetRenderedWidth(), 3.0f);
    EXPECT_FLOAT_EQ(text->GetRenderedSize().y, 2.0f);
    text->SetCharacterSize(2.0f);
    EXPECT_FLOAT_EQ(text->GetRenderedWidth(), 6.0f);
    text->SetFontSize(26);  // twice the font's own size
    EXPECT_FLOAT_EQ(text->GetRenderedWidth(), 12.0f);
    object->GetTransform().SetLocalScale({0.5f, 1.0f, 1.0f});
    EXPECT_FLOAT_EQ(text->GetRenderedWidth(), 6.0f);
    EXPECT_FLOAT_EQ(text->MeasureWidth("\xC3\xA9"), 1.0f);  // one code point
    text->SetCharacterSize(-1.0f);
    text->SetCharacterSize(std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(text->GetCharacterSize(), 2.0f);
}

}  // namespace
}  // namespace Platform
