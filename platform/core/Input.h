#pragma once
// Player input as game code reads it each frame, and the injection side that
// tests and tools use in place of a touch screen, keyboard or game pad.
//
//   if (Input::GetKeyDown(EKeyCode::ESCAPE)) CloseTopScreen();   // the back key
//   for (const Touch& t : Input::Touches()) if (t.phase == ETouchPhase::BEGAN) ...
//   float x = Input::GetAxis("Horizontal");
//
//   Input::PressKey(EKeyCode::ESCAPE); Engine::Step(dt);   // a test presses back
//   Input::BeginTouch(0, {540, 960}); Engine::Step(dt); Input::EndTouch(0);
//   Input::InjectTouch(0, ETouchPhase::MOVED, {600, 960});   // one call per phase
//
// Injected events are queued and take effect at the input step of the next
// frame, so "Down" and "Up" states last exactly one frame. A touch that
// begins and ends before a frame shows BEGAN in one frame and ENDED in the
// next, so a tap is never lost. Positions are screen pixels, x to the right
// and y up from the bottom left corner, as the event system reads them. The
// first finger down (finger 0 when one finger is used) also drives mouse
// button 0 and the mouse position, as phones do; MouseFingerId tells which,
// so a reader of both never counts that finger twice. Names of buttons and axes are free;
// an unknown one reads as released / 0.

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace Platform {

enum class EKeyCode {
    NONE,
    ESCAPE,  // the phone's back key
    RETURN,
    SPACE,
    BACKSPACE,
    TAB,
    DELETE_KEY,
    LEFT_ARROW,
    RIGHT_ARROW,
    UP_ARROW,
    DOWN_ARROW,
    LEFT_SHIFT,
    RIGHT_SHIFT,
    LEFT_CONTROL,
    RIGHT_CONTROL,
    LEFT_ALT,
    RIGHT_ALT,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    ALPHA0,
    ALPHA1,
    ALPHA2,
    ALPHA3,
    ALPHA4,
    ALPHA5,
    ALPHA6,
    ALPHA7,
    ALPHA8,
    ALPHA9,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    COUNT
};

enum class ETouchPhase { BEGAN, MOVED, STATIONARY, ENDED, CANCELED };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};
    ETouchPhase phase = ETouchPhase::BEGAN;
    int tapCount = 1;
};

namespace Input {

// Reading (current frame).
bool GetKey(EKeyCode key);
bool GetKeyDown(EKeyCode key);
bool GetKeyUp(EKeyCode key);
bool AnyKey();
bool AnyKeyDown();

// 0 left (or the first finger), 1 right, 2 middle.
bool GetMouseButton(int button);
bool GetMouseButtonDown(int button);
bool GetMouseButtonUp(int button);
glm::vec2 MousePosition();

size_t TouchCount();
// A copy of touch i; a default Touch when out of range.
Touch GetTouch(size_t index);
const std::vector<Touch>& Touches();

bool GetButton(std::string_view name);
bool GetButtonDown(std::string_view name);
bool GetButtonUp(std::string_view name);
// In -1..1 (values outside are clamped when set).
float GetAxis(std::string_view name);
float GetAxisRaw(std::string_view name);

// Injection (applied at the next frame's input step).
void PressKey(EKeyCode key);
void ReleaseKey(EKeyCode key);
// Press and release in one frame: GetKeyDown and GetKeyUp both true then.
void TapKey(EKeyCode key);
void PressMouseButton(int button);
void ReleaseMouseButton(int button);
void SetMousePosition(glm::vec2 position);
void BeginTouch(int fingerId, glm::vec2 position);
void MoveTouch(int fingerId, glm::vec2 position);
void EndTouch(int fingerId);
void CancelTouch(int fingerId);
// The phase as a touch screen reports it: BEGAN, MOVED, ENDED (lifted at
// position) or CANCELED; STATIONARY is ignored (an unmoved finger stays).
void InjectTouch(int fingerId, ETouchPhase phase, glm::vec2 position);
void PressButton(std::string_view name);
void ReleaseButton(std::string_view name);
void SetAxis(std::string_view name, float value);

// Whether fingers also drive mouse button 0 (on unless turned off).
void SetSimulateMouseWithTouches(bool simulate);
// The finger that drives mouse button 0 now, or -1.
int MouseFingerId();

}  // namespace Input
}  // namespace Platform
