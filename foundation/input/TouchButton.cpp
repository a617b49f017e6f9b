/*
 * Tests points against the button's upright rectangle and keeps its pressed state. The caller
 * reports presses through SetPressed, and the down and up getters then hold until LateUpdate
 * clears stateChanged. Before Start has found the rectangle, no point hits.
 */
#include "foundation/input/TouchButton.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"

namespace Korvane {

void TouchButton::Start() {
    rectTransform = GetComponent<Platform::RectTransform>();
}

bool TouchButton::IsPointOnButton(glm::vec2 point) const {
    const Platform::RectTransform* rect = rectTransform.Get();
    if (!rect)
        return false;
    const glm::quat rotation = GetTransform().GetRotation();
    // An unrotated quaternion has w = 1 or -1, both meaning the same rotation; a quarter turn has
    // about 0.707 and is refused.
    if (std::abs(std::abs(rotation.w) - 1.0f) > 1e-5f) {
        Platform::Log::Error("TouchButton", "TouchButtons can't be rotated");
        return false;
    }
    const Platform::Rect r = rect->GetRect();
    const glm::vec3 at = GetTransform().GetPosition();
    return point.x >= r.XMin() + at.x && point.x <= r.XMax() + at.x && point.y >= r.YMin() + at.y &&
           point.y <= r.YMax() + at.y;
}

void TouchButton::SetPressed(bool value) {
    wasPressed = pressed;
    pressed = value;
    // Raised but not lowered here, so repeating a value later in the frame keeps the change
    // visible.
    if (pressed != wasPressed)
        stateChanged = true;
}

}  // namespace Korvane
