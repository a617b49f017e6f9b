/*
 * Checks that input fed in between frames becomes visible at the next frame, and for how long. The
 * tests queue keys, touches, buttons or axes, step the engine, and read the state as game code
 * would. Press and release edges hold for a single frame, while touches move through phases and
 * stay listed for the frame that reports their end. The first finger down also drives the mouse,
 * which ties the two sets of queries together.
 */
#include <gtest/gtest.h>

#include "platform/core/Input.h"
#include "tests/support/EngineTest.h"

using namespace Platform;

namespace {
using InputTest = Testing::EngineTest;
}

TEST_F(InputTest, KeyEdgesLastOneFrameAndTheBackKeyIsEscape) {
    Input::PressKey(EKeyCode::ESCAPE);
    EXPECT_FALSE(Input::GetKey(EKeyCode::ESCAPE));  // not before the next frame
    Step();
    EXPECT_TRUE(Input::GetKeyDown(EKeyCode::ESCAPE));
    EXPECT_TRUE(Input::GetKey(EKeyCode::ESCAPE));
    EXPECT_TRUE(Input::AnyKeyDown());
    Step();
    EXPECT_FALSE(Input::GetKeyDown(EKeyCode::ESCAPE));
    EXPECT_TRUE(Input::GetKey(EKeyCode::ESCAPE));
    Input::ReleaseKey(EKeyCode::ESCAPE);
    Step();
    EXPECT_TRUE(Input::GetKeyUp(EKeyCode::ESCAPE));
    EXPECT_FALSE(Input::GetKey(EKeyCode::ESCAPE));

    // Press and release fall into the same frame: both edges are reported while GetKey reads
    // released, so code that polls only GetKey would miss the tap.
    Input::TapKey(EKeyCode::RETURN);
    Step();
    EXPECT_TRUE(Input::GetKeyDown(EKeyCode::RETURN));
    EXPECT_TRUE(Input::GetKeyUp(EKeyCode::RETURN));
    EXPECT_FALSE(Input::GetKey(EKeyCode::RETURN));
    EXPECT_FALSE(Input::GetKey(EKeyCode::NONE));
    EXPECT_FALSE(Input::GetKey(static_cast<EKeyCode>(9999)));  // out of range reads released
}

TEST_F(InputTest, TouchPhasesAndATapWithinOneFrameIsNotLost) {
    Input::BeginTouch(3, {100, 200});
    // The end arrives before a frame has shown the beginning, so it is put off: BEGAN in the first
    // frame, ENDED in the second, and gone in the third.
    Input::EndTouch(3);
    Step();
    ASSERT_EQ(Input::TouchCount(), 1u);
    EXPECT_EQ(Input::GetTouch(0).phase, ETouchPhase::BEGAN);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));  // the first finger is the mouse
    Step();
    ASSERT_EQ(Input::TouchCount(), 1u);
    EXPECT_EQ(Input::GetTouch(0).phase, ETouchPhase::ENDED);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Step();
    EXPECT_EQ(Input::TouchCount(), 0u);

    Input::BeginTouch(0, {10, 10});
    Step();
    Input::MoveTouch(0, {15, 30});
    Input::BeginTouch(1, {500, 500});
    Step();
    ASSERT_EQ(Input::TouchCount(), 2u);
    EXPECT_EQ(Input::GetTouch(0).phase, ETouchPhase::MOVED);
    // The delta runs from the position of the frame before: (15, 30) less (10, 10) is (5, 20).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(5, 20));
    EXPECT_EQ(Input::MousePosition(), glm::vec2(15, 30));
    EXPECT_EQ(Input::GetTouch(1).phase, ETouchPhase::BEGAN);
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, ETouchPhase::STATIONARY);
    EXPECT_EQ(Input::GetTouch(7).fingerId, 0);  // out of range: a default touch
    Input::CancelTouch(1);
    Input::EndTouch(42);  // unknown finger: ignored
    Step();
    EXPECT_EQ(Input::GetTouch(1).phase, ETouchPhase::CANCELED);
}

TEST_F(InputTest, NamedButtonsAndAxes) {
    Input::PressButton("Fire1");
    Input::SetAxis("Horizontal", -0.5f);
    // Outside the range of an axis, so it reads back as 1, while -0.5 above is kept as given.
    Input::SetAxis("VerticalP2", 7.0f);
    Step();
    EXPECT_TRUE(Input::GetButtonDown("Fire1"));
    EXPECT_FALSE(Input::GetButton("Fire2"));
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -0.5f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("VerticalP2"), 1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Unknown"), 0.0f);
    Input::ReleaseButton("Fire1");
    Step();
    EXPECT_TRUE(Input::GetButtonUp("Fire1"));
}

TEST_F(InputTest, InjectedPhasesAndTheFingerThatDrivesTheMouse) {
    EXPECT_EQ(Input::MouseFingerId(), -1);
    Input::InjectTouch(1, ETouchPhase::BEGAN, {100, 100});
    // Touches are listed in the order they began, not by finger id, so in the checks below index 0
    // is finger 1 and index 1 is finger 0.
    Input::InjectTouch(0, ETouchPhase::BEGAN, {900, 500});
    Step();
    ASSERT_EQ(Input::TouchCount(), 2u);
    EXPECT_EQ(Input::MouseFingerId(), 1);  // the first finger down, whatever its id
    EXPECT_EQ(Input::MousePosition(), glm::vec2(100, 100));

    Input::InjectTouch(1, ETouchPhase::STATIONARY, {5, 5});  // ignored
    Input::InjectTouch(0, ETouchPhase::MOVED, {950, 500});
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, ETouchPhase::STATIONARY);
    // The position sent with the ignored STATIONARY phase, (5, 5), must not leak into the touch.
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(100, 100));
    EXPECT_EQ(Input::GetTouch(1).phase, ETouchPhase::MOVED);

    // Lifted somewhere else: the end carries that position.
    Input::InjectTouch(1, ETouchPhase::ENDED, {140, 100});
    Input::InjectTouch(0, ETouchPhase::CANCELED, {0, 0});
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, ETouchPhase::ENDED);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(140, 100));
    // Finger 1 never reported a move, so the lift itself carries the whole way: 140 - 100 = 40.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(40, 0));
    EXPECT_EQ(Input::GetTouch(1).phase, ETouchPhase::CANCELED);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // With both fingers up, no finger drives the mouse, which reads as -1 again.
    EXPECT_EQ(Input::MouseFingerId(), -1);

    // A tap injected as two phases before one frame still shows both.
    Input::InjectTouch(0, ETouchPhase::BEGAN, {10, 10});
    Input::InjectTouch(0, ETouchPhase::ENDED, {10, 10});
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, ETouchPhase::BEGAN);
    EXPECT_EQ(Input::MouseFingerId(), 0);
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, ETouchPhase::ENDED);
}
