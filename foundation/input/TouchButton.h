#pragma once
// An on-screen button read by touch: pressed, and its down and up in the
// frame the state changed.

#include <string>

#include <glm/vec2.hpp>

#include "platform/core/Component.h"

namespace Platform {
class RectTransform;
}

namespace Korvane {

class TouchButton : public Platform::Component {
public:
    std::string buttonName;
    Platform::Ref<Platform::RectTransform> rectTransform;
    bool pressed = false;
    bool wasPressed = false;
    bool stateChanged = false;

    // The point (pixels) inside the button's rectangle at its world position;
    // a rotated button is not supported (logged, false).
    bool IsPointOnButton(glm::vec2 point) const;
    void SetPressed(bool value);
    bool GetButton() const { return pressed; }
    bool GetButtonDown() const { return stateChanged && pressed; }
    bool GetButtonUp() const { return stateChanged && !pressed; }
    const std::string& GetButtonName() const { return buttonName; }

protected:
    void Start() override;
    void LateUpdate() override { stateChanged = false; }
};

}  // namespace Korvane
