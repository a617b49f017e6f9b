/*
 * Turns a finger's pixel positions into a stick deflection and judges, at release, whether the
 * finger was flicking. ActivateJoystick(true) opens a touch, PlaceBase fixes its centre, and
 * SetScreenNextPosition then updates the deflection and a smoothed speed. ActivateJoystick(false)
 * compares that speed and the distance from the base with limits in square centimetres. The flick
 * flag lasts until LateUpdate, while its direction stays until the next flick.
 */
#include "foundation/input/TouchJoystick.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace Korvane {

namespace {

float SceneNow() {
    return static_cast<float>(Platform::Time::TimeSinceLevelLoad());
}

float SqrLength(glm::vec3 v) {
    return glm::dot(v, v);
}

}  // namespace

float TouchJoystick::SqrCmPerPixel(float dpi) {
    // Written as a negation so that NaN also takes the default. At 254 dpi a pixel is 0.01 cm, and
    // the result is 0.0001.
    if (!(dpi > 0) || !std::isfinite(dpi))
        dpi = K_DEFAULT_DPI;
    const float cmPerPixel = 2.54f / dpi;
    return cmPerPixel * cmPerPixel;
}

void TouchJoystick::Awake() {
    sqrScreenCmPerPixel = SqrCmPerPixel(Platform::Application::ScreenDpi());
}

void TouchJoystick::LateUpdate() {
    wasSlide = false;
}

bool TouchJoystick::IsJoystickActive() const {
    const Platform::GameObject* visual = joystickObject.Get();
    return visual && visual->ActiveSelf();
}

glm::vec3 TouchJoystick::BasePosition() const {
    const Platform::Transform* base = joystickBack.Get();
    return base ? base->GetPosition() : glm::vec3(0.0f);
}

void TouchJoystick::SetJoystickSize(float fractionOfScreenHeight) {
    joystickRadiusInPixels =
        fractionOfScreenHeight * static_cast<float>(Platform::Application::ScreenHeight());
}

void TouchJoystick::PlaceBase(glm::vec2 position) {
    if (Platform::Transform* base = joystickBack.Get())
        base->SetPosition({position.x, position.y, base->GetPosition().z});
}

void TouchJoystick::ActivateJoystick(bool value) {
    const float now = SceneNow();
    if (value) {
        // Compared before the time is overwritten. With the default 0.3 s, activations at 2.0 and
        // 2.25 make a double tap; the initial -1 keeps a first activation at time 0 or later from
        // counting as one.
        inDoubleTap = now - timeLastActivation <= maxTimeForDoubleTap;
        timeLastActivation = now;
        // The last position still belongs to the previous touch, so the jump from there must not
        // count as speed.
        setMovementSpeedVectorToZero = true;
        if (Platform::GameObject* visual = joystickObject.Get())
            visual->SetActive(true);
        isShown = true;
        return;
    }
    direction = glm::vec2(0.0f);
    inDoubleTap = false;
    if (Platform::GameObject* visual = joystickObject.Get())
        visual->SetActive(false);
    // Releasing an idle joystick, as Reset does, must not judge the old movement again.
    if (isShown) {
        const float held = now - timeLastActivation;
        const float speedSqr = SqrLength(movementPixelsPerSecondVector) * sqrScreenCmPerPixel;
        const float distanceSqr =
            SqrLength(lastPositionInPixels - BasePosition()) * sqrScreenCmPerPixel;
        // The limits are squares, which saves the roots. A touch held up to 0.5 s needs 0.3 cm/s
        // and 0.05 cm from the base; a longer one needs 1 cm/s, wherever it ends.
        const bool flick = held > maxTimeForInstantTap
                               ? speedSqr >= slideMinSqrCmPerSecondForLongTap
                               : speedSqr >= slideMinSqrCmPerSecondForInstantTap &&
                                     distanceSqr >= minSqrCmForSlideInInstantTap;
        if (flick) {
            wasSlide = true;
            // Screen up becomes +z, giving a direction in the horizontal plane.
            const glm::vec3 flat{movementPixelsPerSecondVector.x, 0.0f,
                                 movementPixelsPerSecondVector.y};
            const float length = glm::length(flat);
            slideVector = length > 0 ? flat / length : glm::vec3(0.0f);
        }
    }
    isShown = false;
}

void TouchJoystick::SetScreenNextPosition(glm::vec2 position) {
    const float now = SceneNow();
    const glm::vec3 base = BasePosition();
    previousLastPositionInPixels = lastPositionInPixels;
    previousLastPositionInPixelsTime = lastPositionInPixelsTime;
    lastPositionInPixels = {position.x, position.y, base.z};
    lastPositionInPixelsTime = now;

    // Two positions at the same time would divide by zero below, so they also restart the speed
    // from zero.
    if (setMovementSpeedVectorToZero || !(now > previousLastPositionInPixelsTime)) {
        movementPixelsPerSecondVector = glm::vec3(0.0f);
        setMovementSpeedVectorToZero = false;
    } else {
        const glm::vec3 sample = (lastPositionInPixels - previousLastPositionInPixels) /
                                 (now - previousLastPositionInPixelsTime);
        // Smoothing keeps one jerky frame from deciding the flick: at a steady 1000 pixels per
        // second the speed reads 50 after one sample and 97.5 after two.
        movementPixelsPerSecondVector = 0.05f * sample + 0.95f * movementPixelsPerSecondVector;
    }

    const glm::vec2 v{lastPositionInPixels.x - base.x, lastPositionInPixels.y - base.y};
    const float length = glm::length(v);
    // Beyond the radius just the direction counts, at length 1; inside it the deflection is
    // proportional, so 54 pixels of a radius of 108 give 0.5.
    if (length > joystickRadiusInPixels)
        direction = length > 0 ? v / length : glm::vec2(0.0f);
    else
        direction = joystickRadiusInPixels > 0 ? v / joystickRadiusInPixels : glm::vec2(0.0f);

    if (Platform::Transform* knob = joystickFront.Get()) {
        const Platform::Transform* back = joystickBack.Get();
        float scale = back ? back->GetLocalScale().x : 1.0f;
        if (scale == 0 || !std::isfinite(scale))
            scale = 1.0f;
        // The knob's position is in the base's scaled units: a full deflection of 100 pixels under
        // a scale of 2 is 50. The check above keeps a zero scale from dividing.
        const glm::vec2 local = direction * joystickRadiusInPixels / scale;
        knob->SetLocalPosition({local.x, local.y, 0.0f});
    }
}

}  // namespace Korvane
