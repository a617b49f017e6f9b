#pragma once
// The fight scene's touch reader. Each new touch takes one of a few tracking
// slots and drives one control: the joystick of its half of the screen
// (placed where the touch began) or the tap-or-slide marker. The fight's
// player input reads the controls each frame.
//
// Its per-frame step runs before every fighter input's (a platform execution
// order, set for the type): the controls' one-frame flags are cleared in the
// same frame's late step. On a phone (the default) the reader follows the
// touches; otherwise the primary mouse button stands for one touch, with
// finger id -1. Positions are screen pixels.

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "foundation/input/CustomTouch.h"
#include "platform/core/Component.h"

namespace Korvane {

class TouchJoystick;
class TouchTapOrSlide;

class TouchInput : public Platform::Component {
public:
    // Before the fighter inputs, which run at the default order.
    static constexpr int K_EXECUTION_ORDER = -200;

    bool reading = false;
    bool readingPause = false;
    std::vector<CustomTouch> customTouches;
    int maxTouchesAtTheSameTime = 5;
    float joystickRadiusIHP = 0.1f;
    Platform::Ref<TouchJoystick> leftJoystick;
    Platform::Ref<TouchJoystick> rightJoystick;
    float slideRadiusIHP = 0.05f;
    Platform::Ref<TouchTapOrSlide> tapOrSlide;
    // Touches (a phone) or the primary mouse button.
    bool readTouches = true;

    glm::vec2 GetLeftJoystick() const;
    glm::vec2 GetRightJoystick() const;
    bool IsLeftJoystickInDoubleTap() const;
    bool IsRightJoystickInDoubleTap() const;
    bool GetLeftJoystickSlideUp() const;
    bool GetRightJoystickSlideUp() const;
    glm::vec3 GetLeftJoystickSlideNormalizedVector() const;
    glm::vec3 GetRightJoystickSlideNormalizedVector() const;
    bool GetTapDown() const;
    bool GetTapUp() const;
    bool GetSlideUp() const;
    glm::vec3 GetSlideNormalizedVector() const;

    void StartReading();
    void StopReading();
    void FlushAndStopReading();
    void Reset();
    void HandleClickOrTouch(glm::vec2 position, int fingerId);
    void AddNewDrag(int fingerId, glm::vec2 position = glm::vec2(0.0f));

    int TrackingCount() const;

    // The fight's touch controls under parent: the reader, the left
    // joystick (base and knob) and the tap-or-slide marker, visuals hidden;
    // no right joystick, so right-half touches tap or slide.
    static Platform::Ref<TouchInput> CreateFightControls(Platform::GameObject* parent);

protected:
    void Start() override;
    void Update() override;

private:
    void UpdateSlots(bool flush);
    TouchJoystick* JoystickOfSide(bool left) const;
};

}  // namespace Korvane
