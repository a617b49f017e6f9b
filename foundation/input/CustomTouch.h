#pragma once
// One tracking slot of the touch reader: which finger (or the mouse) it
// follows and what that touch drives.

#include <glm/vec2.hpp>

namespace Korvane {

enum class ETouchType : int {
    NONE = 0,
    // Began over an interface element: holds the slot until the finger
    // lifts and drives nothing.
    GUI_EVENT_SYSTEM = 1,
    JOYSTICK = 2,
    TAP_OR_SLIDE = 3,
};

struct CustomTouch {
    static constexpr int K_MOUSE_FINGER_ID = -1;

    bool reading = false;
    int dragFingerId = K_MOUSE_FINGER_ID;
    ETouchType type = ETouchType::NONE;
    // Where the control was placed; (-1, -1) until the slot's first update.
    glm::vec2 initPosition{-1.0f, -1.0f};
    bool startsAtLeftSideOfScreen = false;
};

}  // namespace Korvane
