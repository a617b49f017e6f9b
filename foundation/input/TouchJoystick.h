#pragma once
// An on-screen joystick placed where a touch began: its deflection inside the
// unit disc, a double tap (two activations close together) and the flick
// it was released with, judged in centimetres of screen so a flick feels
// the same on every phone.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Component.h"

namespace Korvane {

class TouchJoystick : public Platform::Component {
public:
    static constexpr float maxTimeForInstantTap = 0.5f;
    static constexpr float slideMinSqrCmPerSecondForLongTap = 1.0f;
    static constexpr float slideMinSqrCmPerSecondForInstantTap = 0.09f;
    static constexpr float minSqrCmForSlideInInstantTap = 0.0025f;
    // What a screen reporting no density is taken for.
    static constexpr float K_DEFAULT_DPI = 480.0f;

    // The visual, active exactly while the joystick is in use.
    Platform::Ref<Platform::GameObject> joystickObject;
    // The base, placed where the touch began; the knob is its child.
    Platform::Ref<Platform::Transform> joystickBack;
    Platform::Ref<Platform::Transform> joystickFront;
    Platform::Ref<Platform::Transform> joystickBackImageRectTransform;
    float joystickRadiusInPixels = 0;
    glm::vec2 direction{0.0f};
    bool inDoubleTap = false;
    float timeLastActivation = -1;
    float maxTimeForDoubleTap = 0.3f;
    bool wasSlide = false;
    bool isShown = false;
    glm::vec3 lastPositionInPixels{0.0f};
    glm::vec3 previousLastPositionInPixels{0.0f};
    float lastPositionInPixelsTime = 0;
    float previousLastPositionInPixelsTime = 0;
    glm::vec3 movementPixelsPerSecondVector{0.0f};
    bool setMovementSpeedVectorToZero = true;
    glm::vec3 slideVector{0.0f};
    float sqrScreenCmPerPixel = 0;

    // The square of 2.54 / dpi, a dpi of 0 or less read as 480.
    static float SqrCmPerPixel(float dpi);

    // Activation (true) and release (false, where a flick is judged).
    void ActivateJoystick(bool value);
    // Moves the base to the pixel position, its depth kept.
    void PlaceBase(glm::vec2 position);
    void SetScreenNextPosition(glm::vec2 position);
    // Radius as a fraction of the screen height.
    void SetJoystickSize(float fractionOfScreenHeight);

    glm::vec2 GetJoystickDirection() const { return direction; }
    bool IsInDoubleTap() const { return inDoubleTap; }
    bool IsJoystickShown() const { return isShown; }
    bool IsJoystickActive() const;
    bool GetSlideUp() const { return wasSlide; }
    glm::vec3 GetSlideNormalizedVector() const { return slideVector; }

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    glm::vec3 BasePosition() const;
};

}  // namespace Korvane
