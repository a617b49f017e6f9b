/*
 * Checks a camera's projection between world, viewport and pixels, its handling of unusable
 * settings, and how cameras are looked up and run by the frame loop. The fixture fixes the screen
 * at 1920 x 1080 and adds one camera, so pixel expectations without a target texture derive from
 * that size. Pixel y grows upwards, and the z of a projected point is its distance along the
 * camera's forward axis, not a normalised depth. The render loop test registers a camera and then
 * advances frames with Step().
 */
#include <cmath>

#include <gtest/gtest.h>

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraListener.h"
#include "platform/render/CameraRenderLoop.h"
#include "tests/support/EngineTest.h"

namespace Platform {
namespace {

class CameraTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Application::SetScreen(1920, 1080, 320.0f);
        auto object = GameObject::Create("Camera");
        m_camera = object->AddComponent<Camera>();
    }
    Camera& Cam() { return *m_camera; }
    Ref<Camera> m_camera;
};

TEST_F(CameraTest, PointOnTheAxisProjectsToTheScreenCentre) {
    Cam().GetTransform().SetPosition({3, 2, -7});
    Cam().GetTransform().SetEulerAngles({10, 35, 0});
    const glm::vec3 ahead =
        Cam().GetTransform().GetPosition() + Cam().GetTransform().Forward() * 12.0f;
    const glm::vec3 p = Cam().WorldToScreenPoint(ahead);
    EXPECT_NEAR(p.x, 960.0f, 1e-2f);
    EXPECT_NEAR(p.y, 540.0f, 1e-2f);
    EXPECT_NEAR(p.z, 12.0f, 1e-4f);
}

TEST_F(CameraTest, WorldPointsToPixels) {
    // fov 90: tan(45) = 1, so at depth z the half-height is z and the half-width z * aspect.
    Cam().SetFieldOfView(90.0f);
    const float aspect = 1920.0f / 1080.0f;
    // With aspect 16/9, {1,1,1} has half-height 1 and half-width 1.778, so x lands 1/1.778 of the
    // way to the right edge: 960 + 540 = 1500, and y on the top edge.
    struct Case {
        glm::vec3 world;
        glm::vec2 pixel;
    } cases[] = {
        {{0, 0, 5}, {960, 540}},
        {{0, 5, 5}, {960, 1080}},           // top edge
        {{0, -2.5f, 5}, {960, 270}},        // half-way down
        {{5 * aspect, 0, 5}, {1920, 540}},  // right edge
        {{-2.5f * aspect, 2.5f, 5}, {480, 810}},
        {{1, 1, 1}, {960 + 960 / aspect, 1080}},
    };
    for (const auto& c : cases) {
        const glm::vec3 p = Cam().WorldToScreenPoint(c.world);
        EXPECT_NEAR(p.x, c.pixel.x, 0.05f) << c.world.x << "," << c.world.y << "," << c.world.z;
        EXPECT_NEAR(p.y, c.pixel.y, 0.05f) << c.world.x << "," << c.world.y << "," << c.world.z;
    }
}

TEST_F(CameraTest, TargetTextureGivesPixelSizeAndAspect) {
    // 200 / 100 gives aspect 2; at fov 90 and depth 1 the view is 2 wide and 1 high each way, so
    // {2,1,1} is the top right corner, pixel (200, 100).
    Cam().SetTargetTexture(std::make_shared<RenderTexture>(200, 100));
    EXPECT_EQ(Cam().PixelWidth(), 200);
    EXPECT_FLOAT_EQ(Cam().GetAspect(), 2.0f);
    Cam().SetFieldOfView(90.0f);
    const glm::vec3 p = Cam().WorldToScreenPoint({2, 1, 1});
    EXPECT_NEAR(p.x, 200.0f, 1e-3f);
    EXPECT_NEAR(p.y, 100.0f, 1e-3f);
    // An explicit aspect wins over the target's until ResetAspect() goes back to deriving it.
    Cam().SetAspect(1.0f);
    EXPECT_FLOAT_EQ(Cam().GetAspect(), 1.0f);
    Cam().ResetAspect();
    EXPECT_FLOAT_EQ(Cam().GetAspect(), 2.0f);
}

TEST_F(CameraTest, PointBehindTheCameraHasNegativeDepth) {
    const glm::vec3 p = Cam().WorldToScreenPoint({1, 1, -4});
    EXPECT_LT(p.z, 0.0f);
    // On the camera plane itself nothing divides by zero.
    const glm::vec3 q = Cam().WorldToScreenPoint({1, 1, 0});
    EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y));
}

TEST_F(CameraTest, ScreenPointRoundTripsThroughTheWorld) {
    Cam().GetTransform().SetPosition({1, 2, 3});
    Cam().GetTransform().SetEulerAngles({0, 90, 0});
    // The third screen component is the depth along forward, so the same 8 must come back as z.
    const glm::vec3 world = Cam().ScreenToWorldPoint({300, 700, 8});
    const glm::vec3 back = Cam().WorldToScreenPoint(world);
    EXPECT_NEAR(back.x, 300.0f, 1e-2f);
    EXPECT_NEAR(back.y, 700.0f, 1e-2f);
    EXPECT_NEAR(back.z, 8.0f, 1e-4f);
}

TEST_F(CameraTest, RayThroughTheCentreRunsAlongForwardFromTheNearPlane) {
    Cam().GetTransform().SetEulerAngles({0, -90, 0});  // looking along -X
    const Ray ray = Cam().ScreenPointToRay({960, 540});
    EXPECT_NEAR(ray.direction.x, -1.0f, 1e-5f);
    // The camera stands at the origin and looks along -X, so the near plane is met at x = -near.
    EXPECT_NEAR(ray.origin.x, -Cam().GetNearClipPlane(), 1e-5f);
    // A ray through a corner passes through the projection of its points.
    const Ray corner = Cam().ScreenPointToRay({0, 0});
    const glm::vec3 p = Cam().WorldToScreenPoint(corner.GetPoint(10.0f));
    EXPECT_NEAR(p.x, 0.0f, 1e-2f);
    EXPECT_NEAR(p.y, 0.0f, 1e-2f);
    EXPECT_NEAR(glm::length(corner.direction), 1.0f, 1e-5f);
}

TEST_F(CameraTest, OrthographicKeepsSizeWhateverTheDepth) {
    Cam().SetOrthographic(true);
    // The size is half the view height: at aspect 1 the view spans -2..2 both ways, and 1 maps to
    // (1 + 2) / 4 = 0.75.
    Cam().SetOrthographicSize(2.0f);
    Cam().SetAspect(1.0f);
    const glm::vec3 nearPoint = Cam().WorldToViewportPoint({1, 1, 1});
    const glm::vec3 farPoint = Cam().WorldToViewportPoint({1, 1, 50});
    EXPECT_FLOAT_EQ(nearPoint.x, 0.75f);
    EXPECT_FLOAT_EQ(farPoint.x, 0.75f);
    EXPECT_FLOAT_EQ(farPoint.y, 0.75f);
}

TEST_F(CameraTest, BadSettingsAreRefused) {
    // NaN is ignored and leaves the default of 60, while a finite value out of range is clamped:
    // 500 becomes 179.
    Cam().SetFieldOfView(NAN);
    EXPECT_FLOAT_EQ(Cam().GetFieldOfView(), 60.0f);
    Cam().SetFieldOfView(500.0f);
    EXPECT_FLOAT_EQ(Cam().GetFieldOfView(), 179.0f);
    Cam().SetAspect(0.0f);
    Cam().SetAspect(-3.0f);
    Cam().SetAspect(INFINITY);
    EXPECT_NEAR(Cam().GetAspect(), 1920.0f / 1080.0f, 1e-6f);
    Cam().SetFarClipPlane(NAN);
    EXPECT_FLOAT_EQ(Cam().GetFarClipPlane(), 1000.0f);
    const glm::vec3 p = Cam().WorldToScreenPoint({NAN, 0, 1});
    (void)p;  // no crash is the point
    // A target without pixels has no ratio to derive, so the aspect falls back to 1; rendering
    // into it must still complete and be counted.
    Cam().SetTargetTexture(std::make_shared<RenderTexture>(0, 0));
    EXPECT_FLOAT_EQ(Cam().GetAspect(), 1.0f);
    Cam().Render();
    EXPECT_EQ(Cam().RenderCount(), 1);
}

TEST_F(CameraTest, MainIsTheEnabledOneTaggedMainCamera) {
    // The fixture's camera carries no tag, so being enabled is not enough to be the main one.
    EXPECT_FALSE(Camera::Main());
    auto other = GameObject::Create("Main");
    other->SetTag("MainCamera");
    auto main = other->AddComponent<Camera>();
    // The depth of -1 is what brings this camera to the front of AllCameras(), although it was
    // created second.
    main->SetDepth(-1.0f);
    EXPECT_EQ(Camera::Main().Get(), main.Get());
    auto all = Camera::AllCameras();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].Get(), main.Get());
    main->SetEnabled(false);
    EXPECT_FALSE(Camera::Main());
}

// A live camera renders once a frame, off or on an inactive object not, and
// a destroyed one is dropped.
class CountingListener : public Component, public CameraListener {
public:
    int renders = 0;
    void OnPreRender() override { ++renders; }
};

TEST_F(CameraTest, ALiveCameraRendersEachFrameWhileEnabledAndIsDroppedWhenGone) {
    auto object = GameObject::Create("Live");
    auto camera = object->AddComponent<Camera>();
    // The listener sits on the camera's own object, which is how the camera's pre-render call
    // reaches it.
    auto listener = object->AddComponent<CountingListener>();
    CameraRenderLoop::Add(camera);
    CameraRenderLoop::Add(camera);  // once only
    Step();
    Step();
    EXPECT_EQ(listener->renders, 2);
    EXPECT_EQ(camera->RenderCount(), 2);
    camera->SetEnabled(false);
    Step();
    // The object goes inactive before the camera is enabled again, so no frame runs with both on
    // and the count stays at 2.
    object->SetActive(false);
    camera->SetEnabled(true);
    Step();
    EXPECT_EQ(listener->renders, 2);
    object->SetActive(true);
    Step();
    EXPECT_EQ(listener->renders, 3);
    Destroy(object);
    Step();
    Step();
    EXPECT_EQ(CameraRenderLoop::Count(), 0u);
}

}  // namespace
}  // namespace Platform
