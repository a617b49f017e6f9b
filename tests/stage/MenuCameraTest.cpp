// The menu camera's moves and tilt, and the aspect-kept field of view.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "fight/GyroCamera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Gyroscope.h"
#include "platform/core/Transform.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace Korvane;

// Steps a GyroCamera through its named points frame by frame and reads where its wrapper transform
// ends up. SetUp fills pointsInfo before the first Step, so the camera has its points by its first
// frame, and the moves then start from x 0, as "main" has it. The field of view test calls a plain
// function and needs neither the fixture nor an engine.
class MenuCameraTest : public Platform::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The gyroscope device is static state, so it is switched off before and after each test;
        // otherwise the tilt test would leak into the others.
        Platform::Gyroscope::SetDevice(false);
        gyro = Platform::GameObject::Create("MenuCamera")->AddComponent<GyroCamera>();
        // The last number of a point is the camera's distance behind the wrapper: 4 for "vs" gives
        // the local z of -4 checked below.
        gyro->pointsInfo = {{"main", {0, 1, 0}, {0, 0, 0}, 3},
                            {"Village", {10, 2, 0}, {0, 90, 0}, 5},
                            {"vs", {-4, 1, 2}, {10, -30, 0}, 4}};
        Step();
    }
    void TearDown() override {
        Platform::Gyroscope::SetDevice(false);
        EngineTest::TearDown();
    }
    glm::vec3 Wrapper() const { return gyro->wrapperTransform->GetPosition(); }

    Platform::Ref<GyroCamera> gyro;
};

TEST_F(MenuCameraTest, MoveEasesAndLandsExactly) {
    gyro->LerpToPointInfoName("vs", 1.0f);
    Advance(0.5);
    // Even motion would give x = -2 here; the sine gives about -2.83, so the 0.1 tolerance tells
    // the two apart.
    const glm::vec3 half = Wrapper();
    // sin(pi/4) of the way at half time: past the middle.
    EXPECT_NEAR(half.x, 0 + std::sin(glm::quarter_pi<float>()) * -4.0f, 0.1f);
    // That makes 1.1 s, past the 1 s asked for, so the wrapper must sit on the point itself and
    // not merely near it.
    Advance(0.6);
    EXPECT_EQ(Wrapper(), glm::vec3(-4, 1, 2));
    EXPECT_EQ(gyro->GetTransform().GetLocalPosition(), glm::vec3(0, 0, -4));
}

TEST_F(MenuCameraTest, FromTheVillageAndOfNoTimeTheMoveIsInstant) {
    gyro->LerpToPointInfoName("Village", 0.0f);
    Step();
    EXPECT_EQ(Wrapper(), glm::vec3(10, 2, 0));
    // Two seconds are asked for, yet leaving "Village" lands within one step. The unknown name
    // below leaves the camera where it is.
    gyro->LerpToPointInfoName("vs", 2.0f);
    Step();
    EXPECT_EQ(Wrapper(), glm::vec3(-4, 1, 2));
    gyro->LerpToPointInfoName("nowhere", 1.0f);
    Step();
    EXPECT_EQ(Wrapper(), glm::vec3(-4, 1, 2));
}

TEST_F(MenuCameraTest, TiltOnlyWithAGyroscope) {
    Platform::Gyroscope::SetDevice(false, {5, 0, 5});
    Advance(0.5);
    EXPECT_FLOAT_EQ(
        glm::angle(gyro->wrapperTransform->GetRotation() * glm::inverse(gyro->wrapperBaseRotation)),
        0.0f);
    // The new camera gets the same reading of {5, 0, 5}; the device flag is what differs from the
    // check above.
    auto tilted = Platform::GameObject::Create("Tilted")->AddComponent<GyroCamera>();
    tilted->pointsInfo = {{"main", {0, 1, 0}, {0, 0, 0}, 3}};
    Platform::Gyroscope::SetDevice(true, {5, 0, 5});
    Advance(0.2);
    EXPECT_TRUE(tilted->isGyroActive);
    EXPECT_GT(glm::angle(tilted->wrapperTransform->GetRotation() *
                         glm::inverse(tilted->wrapperBaseRotation)),
              0.001f);
}

TEST(ChangeFOV, KeepsTheHorizontalViewOnNarrowScreens) {
    EXPECT_NEAR(ChangeFOVCameraWithAR::FieldOfViewFor(35, 16.0f / 9.0f), 35, 1e-3f);
    EXPECT_NEAR(ChangeFOVCameraWithAR::FieldOfViewFor(35, 2.2f), 35, 1e-3f);
    // 4:3 needs a taller view for the same width.
    const float v = ChangeFOVCameraWithAR::FieldOfViewFor(35, 4.0f / 3.0f);
    // Horizontal view = 2 * atan(tan(vertical / 2) * aspect). For 35 degrees at 16:9 that is about
    // 58.5 degrees, and at 4:3 the same width takes a vertical view of about 45.6.
    const float h16 = 2 * std::atan(std::tan(glm::radians(35.0f) / 2) * 16.0f / 9.0f);
    const float h43 = 2 * std::atan(std::tan(glm::radians(v) / 2) * 4.0f / 3.0f);
    EXPECT_NEAR(h43, h16, 1e-4f);
    EXPECT_GT(v, 35);
}

}  // namespace
