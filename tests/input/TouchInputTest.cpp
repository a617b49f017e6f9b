// The touch reader on the manual clock: slots, sides, interface touches,
// double taps, flicks in centimetres, the marker's tap and slide, and the
// one-frame flags.

#include <cmath>

#include <gtest/gtest.h>

#include "foundation/input/TouchButton.h"
#include "foundation/input/TouchInput.h"
#include "foundation/input/TouchJoystick.h"
#include "foundation/input/TouchTapOrSlide.h"
#include "platform/core/Application.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UIFactory.h"
#include "tests/support/EngineTest.h"

namespace Korvane::Testing {
namespace {

using namespace Platform;

// The tests derive positions and radii from this size: x = 960 is the first point of the right
// half, and the joystick and marker radii asserted below are 0.1 and 0.05 of the height, 108 and
// 54 pixels.
constexpr float kWidth = 1920;
constexpr float kHeight = 1080;

// What a fighter input would read in its own step, after the reader's.
class Reader : public Component {
public:
    Ref<TouchInput> touch;
    int tapDowns = 0, tapUps = 0, slideUps = 0, flicks = 0;
    glm::vec3 lastFlick{0.0f};
    bool doubleTap = false;

protected:
    // Adds up what the getters return instead of storing it, so a flag that stayed up for a second
    // frame would count 2 and fail the tests that expect 1.
    void Update() override {
        TouchInput* t = touch.Get();
        if (!t)
            return;
        tapDowns += t->GetTapDown();
        tapUps += t->GetTapUp();
        slideUps += t->GetSlideUp();
        if (t->GetLeftJoystickSlideUp()) {
            ++flicks;
            // Kept here because the flick shows for one frame; a test can still read its direction
            // after the reader has cleared the flag.
            lastFlick = t->GetLeftJoystickSlideNormalizedVector();
        }
        // Overwritten each frame, unlike the counters, so it tells the state at the last step
        // only.
        doubleTap = t->IsLeftJoystickInDoubleTap();
    }
};

// Builds a root holding the component, a visual under it and a knob under the visual. The visual
// is a separate object so that hiding it leaves the component's own object active and stepping.
Ref<TouchJoystick> MakeJoystick(const char* name) {
    auto object = GameObject::Create(name);
    auto joystick = object->AddComponent<TouchJoystick>();
    auto visual = GameObject::Create(std::string(name) + "Visual", object);
    auto knob = GameObject::Create("Knob", visual);
    joystick->joystickObject = visual;
    // The back is the visual itself and the knob its child, so the knob's local position is its
    // offset from the centre of the back.
    joystick->joystickBack = Ref<Transform>(&visual->GetTransform());
    joystick->joystickFront = Ref<Transform>(&knob->GetTransform());
    visual->SetActive(false);
    return joystick;
}

class TouchInputTest : public Platform::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Reset before and after each test, since the event system is shared and a canvas made by
        // one test must not catch the touches of the next.
        EventSystem::Reset();
        Application::SetScreen(static_cast<int>(kWidth), static_cast<int>(kHeight), 254);
        auto object = GameObject::Create("TouchInput");
        touch = object->AddComponent<TouchInput>();
        left = MakeJoystick("Left");
        right = MakeJoystick("Right");
        auto markerObject = GameObject::Create("TapOrSlide");
        marker = markerObject->AddComponent<TouchTapOrSlide>();
        auto markerVisual = GameObject::Create("Marker", markerObject);
        marker->tapOrSlideObject = markerVisual;
        touch->leftJoystick = left;
        touch->rightJoystick = right;
        touch->tapOrSlide = marker;
        // Made before the reader would run by creation order.
        reader = GameObject::Create("Reader")->AddComponent<Reader>();
        reader->touch = touch;
        // One frame without touches, so that the components have started before a test puts a
        // finger down.
        Step();
    }
    void TearDown() override {
        EngineTest::TearDown();
        EventSystem::Reset();
    }

    Ref<TouchInput> touch;
    Ref<TouchJoystick> left, right;
    Ref<TouchTapOrSlide> marker;
    Ref<Reader> reader;
};

TEST_F(TouchInputTest, ReaderStepsBeforeInputsMadeEarlier) {
    // Without a right joystick a touch at x = 1500 goes to the marker, whose tap the Reader
    // counts.
    touch->rightJoystick = {};
    // The lower order steps first, so the tap is already up when Reader samples it in the same
    // frame; that is why a single Step is enough below.
    EXPECT_LT(GetExecutionOrder<TouchInput>(), GetExecutionOrder<Reader>());
    Input::BeginTouch(1, {1500, 500});
    Step();
    EXPECT_EQ(reader->tapDowns, 1) << "the reader's marker event reached a later-made input";
}

TEST_F(TouchInputTest, SixthTouchIsIgnoredUntilASlotFrees) {
    // Interface-free touches: two joysticks, the marker, then untracked ones.
    auto canvas = UIFactory::CreateCanvas("Canvas");
    Canvas::SetScreenSize({kWidth, kHeight});
    UIFactory::CreateButton("Pause", Ref<GameObject>(&canvas->GetGameObject()), "", "||",
                            {300, 90});
    // The screen's centre, (960, 540), where the button lies. The raycast is asserted first
    // because without a hit these touches would go to the joysticks and the marker.
    const glm::vec2 overButton{kWidth / 2, kHeight / 2};
    ASSERT_TRUE(EventSystem::RaycastTop(overButton));
    for (int finger = 0; finger < 5; ++finger) Input::BeginTouch(finger, overButton);
    Step();
    EXPECT_EQ(touch->TrackingCount(), 5);
    for (const CustomTouch& slot : touch->customTouches)
        EXPECT_EQ(slot.type, ETouchType::GUI_EVENT_SYSTEM);
    EXPECT_FALSE(left->IsJoystickShown());
    EXPECT_FALSE(marker->IsTouchOrSlideShown());

    // This point is on the left half and clear of the button, so the left joystick would take the
    // touch if a slot were free.
    Input::BeginTouch(5, {100, 100});
    Step();
    EXPECT_EQ(touch->TrackingCount(), 5);
    EXPECT_FALSE(left->IsJoystickShown()) << "a sixth touch took a control";

    // Finger 5 is still down when this slot frees, yet the count drops to 4: a touch refused at
    // its start is not picked up later. Only the new finger 6 takes the slot.
    Input::EndTouch(0);
    Step();
    EXPECT_EQ(touch->TrackingCount(), 4) << "a lifted interface touch frees its slot";
    Input::BeginTouch(6, {100, 100});
    Step();
    EXPECT_EQ(touch->TrackingCount(), 5);
    EXPECT_TRUE(left->IsJoystickShown());
}

TEST_F(TouchInputTest, HalfTheWidthIsTheRightSideAndASecondTouchOnASideGoesToTheMarker) {
    // Exactly 960 of 1920: the boundary itself belongs to the right side.
    Input::BeginTouch(0, {kWidth / 2, 300});
    Step();
    EXPECT_TRUE(right->IsJoystickShown());
    EXPECT_FALSE(left->IsJoystickShown());
    Input::BeginTouch(1, {kWidth / 2 + 200, 300});
    Step();
    EXPECT_TRUE(marker->IsTouchOrSlideShown());
    Input::BeginTouch(2, {kWidth / 2 + 300, 300});
    Step();
    EXPECT_EQ(touch->TrackingCount(), 2) << "the side's joystick and the marker are both in use";
}

TEST_F(TouchInputTest, AFingerThatAlsoDrivesTheMouseTakesOneSlot) {
    Input::BeginTouch(0, {100, 100});
    Step();
    // Asserted so that the test means something: the mouse button really is down with the finger,
    // and the count of 1 shows that the pair is not tracked twice.
    ASSERT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(touch->TrackingCount(), 1);
    Input::EndTouch(0);
    Step();
    EXPECT_EQ(touch->TrackingCount(), 0);
}

TEST_F(TouchInputTest, DoubleTapAtMostThreeTenthsOfASecondApart) {
    struct Case {
        double gap;
        bool doubleTap;
    };
    for (const Case c : {Case{0.3, true}, Case{0.31, false}}) {
        touch->StopReading();
        touch->StartReading();
        // Moves the last activation to before the clock's start, so the first tap of a case cannot
        // pair with a tap of the case before.
        left->timeLastActivation = -1;
        Input::BeginTouch(0, {100, 100});
        Step(0.01);
        Input::EndTouch(0);
        // The second activation lands exactly c.gap after the first.
        Step(c.gap - 0.01);
        // An activation happens in the step after BeginTouch, so the two are (c.gap - 0.01) + 0.01
        // seconds apart: 0.29 + 0.01 = 0.3 in the first case.
        Input::BeginTouch(0, {100, 100});
        Step(0.01);
        Step(0.01);
        EXPECT_EQ(reader->doubleTap, c.doubleTap) << c.gap;
        Input::EndTouch(0);
        Step(1.0);
        EXPECT_FALSE(reader->doubleTap) << "the double tap ends with the release";
    }
}

TEST_F(TouchInputTest, FlickRulesInCentimetres) {
    // 254 dpi: a pixel is 0.01 cm.
    struct Case {
        float heldSeconds, distanceCm, speedCmPerSecond;
        bool flick;
    };
    // The cases bracket the limits. Held 0.4 s, a speed of 0.35 cm/s is a flick and 0.29 is not;
    // held 0.8 s it takes more, 0.9 failing and 1.0 passing. A travel of 0.04 cm is too short even
    // at a speed that passes.
    for (const Case c : {Case{0.4f, 0.2f, 0.35f, true}, Case{0.8f, 0.2f, 0.9f, false},
                         Case{0.8f, 0.2f, 1.0f, true}, Case{0.4f, 0.04f, 0.35f, false},
                         Case{0.4f, 0.2f, 0.29f, false}}) {
        TouchJoystick& j = *left;
        j.joystickBack->SetPosition({0, 0, 0});
        j.isShown = true;
        // The state of a held joystick is written straight into its fields and judged by the
        // release call, so no frame runs and the sampled speed cannot blend away from the case's
        // number.
        j.timeLastActivation = static_cast<float>(Time::TimeSinceLevelLoad()) - c.heldSeconds;
        // The travel is measured from the back, placed at the origin above: 0.2 cm is 20 pixels.
        j.lastPositionInPixels = {c.distanceCm * 100, 0, 0};
        j.movementPixelsPerSecondVector = {0, c.speedCmPerSecond * 100, 0};
        j.wasSlide = false;
        j.ActivateJoystick(false);
        EXPECT_EQ(j.wasSlide, c.flick) << c.heldSeconds << " s " << c.speedCmPerSecond << " cm/s";
        if (c.flick) {
            // Movement along the screen's y comes out along z in the flick vector, normalized to
            // length 1.
            EXPECT_NEAR(j.slideVector.z, 1, 1e-6);
        }
    }
}

TEST_F(TouchInputTest, AScreenWithoutDensityIsTakenAs480Dpi) {
    // NAN is listed because it fails every ordinary comparison, so a plain test for zero or less
    // would let it through into the result.
    for (float dpi : {0.0f, -3.0f, NAN})
        EXPECT_FLOAT_EQ(TouchJoystick::SqrCmPerPixel(dpi), (2.54f / 480) * (2.54f / 480)) << dpi;
    // 2.54 / 254 is 0.01 cm per pixel, and the function returns its square, 0.0001.
    EXPECT_FLOAT_EQ(TouchJoystick::SqrCmPerPixel(254), 0.0001f);
}

TEST_F(TouchInputTest, FirstSampleIsZeroThenVelocityBlends) {
    Input::BeginTouch(0, {100, 100});
    Step(0.1);
    // The first sample has no earlier position to measure from, so it must give zero and not a
    // jump from some old point.
    EXPECT_EQ(left->movementPixelsPerSecondVector, glm::vec3(0.0f));
    Input::MoveTouch(0, {110, 100});
    Step(0.1);
    // 10 px in 0.1 s: 100 px/s, of which 5 % is taken.
    EXPECT_NEAR(left->movementPixelsPerSecondVector.x, 5.0f, 1e-3);
    Input::MoveTouch(0, {120, 100});
    Step(0.1);
    // 5 % of the new 100 px/s plus 95 % of the old 5 px/s: 5 + 4.75 = 9.75.
    EXPECT_NEAR(left->movementPixelsPerSecondVector.x, 0.05f * 100 + 0.95f * 5, 1e-3);
}

TEST_F(TouchInputTest, TouchedAndReleasedInOneSampleNeverFlicks) {
    Input::BeginTouch(0, {100, 100});
    Step();
    // 800 pixels are 8 cm, far past the travel a flick needs. But the move and the release arrive
    // in the same step, after a single sample whose speed is zero.
    Input::MoveTouch(0, {900, 100});
    Input::EndTouch(0);
    Step();
    EXPECT_EQ(reader->flicks, 0);
}

TEST_F(TouchInputTest, AFlickOfTheLeftJoystickShowsForOneFrame) {
    Input::BeginTouch(0, {100, 100});
    Step(0.02);
    for (int i = 1; i <= 10; ++i) {
        // 40 pixels every 0.02 s are 2000 px/s, or 20 cm/s. Ten steps let the blended speed build
        // up, because each step takes over only a share of the measured one.
        Input::MoveTouch(0, {100 + 40.0f * i, 100});
        Step(0.02);
    }
    Input::EndTouch(0);
    Step(0.02);
    EXPECT_EQ(reader->flicks, 1);
    EXPECT_NEAR(reader->lastFlick.x, 1, 1e-5);
    // The flag is cleared after Reader has stepped, so Reader saw it once, and this further frame
    // must not count it again.
    Step(0.02);
    EXPECT_FALSE(left->GetSlideUp()) << "cleared in the late step";
    EXPECT_EQ(reader->flicks, 1);
}

TEST_F(TouchInputTest, KnobStaysOnTheRim) {
    const float radius = 0.1f * kHeight;
    Input::BeginTouch(0, {300, 300});
    Step();
    // 324 pixels out, three times the radius of 108: the direction is cut to length 1 and the knob
    // stops at 108.
    Input::MoveTouch(0, {300 + 3 * radius, 300});
    Step();
    EXPECT_NEAR(glm::length(left->GetJoystickDirection()), 1, 1e-5);
    EXPECT_NEAR(left->joystickFront->GetLocalPosition().x, radius, 1e-3);
    // 54 pixels up is inside the rim, so the direction is proportional: 54 / 108 = 0.5.
    Input::MoveTouch(0, {300, 300 + radius / 2});
    Step();
    EXPECT_NEAR(left->GetJoystickDirection().y, 0.5f, 1e-5);
}

TEST_F(TouchInputTest, MarkerTapsOrSlidesOnce) {
    // The fight's reader: no right joystick, right-half touches tap or slide.
    touch->rightJoystick = {};
    const float radius = 0.05f * kHeight;
    Input::BeginTouch(0, {1500, 500});
    Step();
    EXPECT_EQ(reader->tapDowns, 1);
    // 55 pixels, one past the radius of 54, make the touch a slide at once, while the finger is
    // still down.
    Input::MoveTouch(0, {1500 + radius + 1, 500});
    Step();
    EXPECT_EQ(reader->slideUps, 1);
    EXPECT_NEAR(touch->GetSlideNormalizedVector().x, 1, 1e-5);
    // Coming back inside the radius neither undoes the slide nor arms a second one.
    Input::MoveTouch(0, {1500, 500});
    Step();
    Input::EndTouch(0);
    Step();
    EXPECT_EQ(reader->slideUps, 1);
    EXPECT_EQ(reader->tapUps, 0) << "a slid touch gives nothing at its release";

    Input::BeginTouch(1, {1500, 500});
    Step();
    // 53 pixels stay inside the radius, so the touch is still a tap and gives its tap up at the
    // release.
    Input::MoveTouch(1, {1500 + radius - 1, 500});
    Step();
    Input::EndTouch(1);
    Step();
    EXPECT_EQ(reader->tapDowns, 2);
    EXPECT_EQ(reader->tapUps, 1);
    EXPECT_EQ(reader->slideUps, 1);
}

TEST_F(TouchInputTest, MouseStandsForOneTouchOffAPhone) {
    touch->rightJoystick = {};
    touch->readTouches = false;
    Input::SetSimulateMouseWithTouches(false);
    Input::SetMousePosition({1500, 500});
    Input::PressMouseButton(0);
    Step();
    EXPECT_EQ(reader->tapDowns, 1);
    // The mouse fills a slot like a finger does, under an id of its own, and so gives the same tap
    // down and tap up.
    EXPECT_EQ(touch->customTouches[0].dragFingerId, CustomTouch::K_MOUSE_FINGER_ID);
    Input::ReleaseMouseButton(0);
    Step();
    EXPECT_EQ(reader->tapUps, 1);
}

TEST_F(TouchInputTest, PausedReadingAndFlush) {
    touch->readingPause = true;
    Input::BeginTouch(0, {100, 100});
    Step();
    EXPECT_EQ(touch->TrackingCount(), 0);
    touch->readingPause = false;
    // The finger that began during the pause is lifted first, so that the next touch is the only
    // one down.
    Input::EndTouch(0);
    Step();
    Input::BeginTouch(1, {100, 100});
    Step();
    ASSERT_TRUE(left->IsJoystickShown());
    // Finger 1 is still down here: the flush itself must empty the slots and let go of the
    // joystick, without waiting for a release.
    touch->FlushAndStopReading();
    EXPECT_FALSE(touch->reading);
    EXPECT_EQ(touch->TrackingCount(), 0);
    EXPECT_FALSE(left->IsJoystickActive());
}

TEST_F(TouchInputTest, TouchButtonStates) {
    auto object = GameObject::Create("Button");
    auto button = object->AddComponent<TouchButton>();
    button->SetPressed(true);
    EXPECT_TRUE(button->GetButtonDown());
    // The press shows as down until one frame has passed, while GetButton holds for as long as the
    // button is pressed.
    Step();
    EXPECT_FALSE(button->GetButtonDown());
    EXPECT_TRUE(button->GetButton());
    button->SetPressed(false);
    // The release shows at once, before any step.
    EXPECT_TRUE(button->GetButtonUp());
}

}  // namespace
}  // namespace Korvane::Testing

namespace Korvane::Testing {
namespace {

// Takes its controls from CreateFightControls instead of assembling them by hand, so it checks the
// wiring that the other fixture replaces.
class FightControlsTest : public Platform::Testing::EngineTest {};

TEST_F(FightControlsTest, LeftJoystickAndMarkerRightHalfTapsOrSlides) {
    Platform::Application::SetScreen(static_cast<int>(kWidth), static_cast<int>(kHeight), 254);
    auto touch = TouchInput::CreateFightControls(nullptr);
    ASSERT_TRUE(touch->leftJoystick);
    ASSERT_TRUE(touch->tapOrSlide);
    EXPECT_FALSE(touch->rightJoystick);
    Step();
    // x = 1440 and x = 480, one touch on each half, begun in the same frame: each must reach its
    // own control.
    Platform::Input::BeginTouch(0, {kWidth * 0.75f, 400});
    Platform::Input::BeginTouch(1, {kWidth * 0.25f, 400});
    Step();
    EXPECT_TRUE(touch->tapOrSlide->IsTouchOrSlideShown());
    EXPECT_TRUE(touch->leftJoystick->IsJoystickActive());
    // 108 pixels up, the joystick's whole radius, so the direction reads a full 1.
    Platform::Input::MoveTouch(1, {kWidth * 0.25f, 400 + kHeight * 0.1f});
    Step();
    EXPECT_NEAR(touch->GetLeftJoystick().y, 1, 1e-5);
}

}  // namespace
}  // namespace Korvane::Testing
