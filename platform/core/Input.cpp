/*
 * Turns queued input events into the per-frame state that game code polls. The injection functions
 * mostly just append to a queue; InputBeginFrame drains it once a frame, first clearing the last
 * frame's edges and finished touches, then applying the events in the order they were queued. The
 * readers look only at the result, so an injected event is invisible until the next frame step.
 * Everything lives in the one InputState behind S(), without locks, so injecting, reading and
 * stepping belong on one thread.
 */
#include "platform/core/Input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>

#include "platform/core/EngineInternal.h"

namespace Platform {
namespace {

// COUNT is the last enumerator, so this is the number of codes with NONE included. Slot 0 belongs
// to NONE and is never pressed, since key events need a code above 0.
constexpr size_t kKeys = static_cast<size_t>(EKeyCode::COUNT);
constexpr int kMouseButtons = 3;

enum class EKind {
    KEY_DOWN,
    KEY_UP,
    MOUSE_DOWN,
    MOUSE_UP,
    MOUSE_MOVE,
    TOUCH_BEGIN,
    TOUCH_MOVE,
    TOUCH_END,
    TOUCH_CANCEL,
    BUTTON_DOWN,
    BUTTON_UP,
    AXIS
};

struct InputEvent {
    EKind kind;
    int code = 0;  // key, mouse button or finger id
    glm::vec2 position{0.0f};
    std::string name;
    float value = 0.0f;
};

// held is the current level; down and up are edges that last until the next InputBeginFrame. After
// a press and release in one frame both edges are true while held is false.
struct Held {
    bool held = false;
    bool down = false;
    bool up = false;
};

struct InputState {
    std::array<Held, kKeys> keys{};
    std::array<Held, kMouseButtons> mouse{};
    glm::vec2 mousePosition{0.0f};
    std::vector<Touch> touches;
    // The transparent comparator lets the readers look up a string_view without building a string.
    // They use find, so asking for an unknown name adds no entry.
    std::map<std::string, Held, std::less<>> buttons;
    std::map<std::string, float, std::less<>> axes;
    std::vector<InputEvent> queue;
    bool simulateMouse = true;
    int mouseFinger = -1;
};

InputState& S() {
    static InputState state;
    return state;
}

// An out-of-range key falls back to slot 0, which no event presses, so it reads as released.
size_t KeyIndex(EKeyCode key) {
    const auto index = static_cast<size_t>(key);
    return index < kKeys ? index : 0;
}

bool ValidMouse(int button) {
    return button >= 0 && button < kMouseButtons;
}

// The down edge is set only on the change from released to held, so repeated key-down events for a
// held key give no second edge.
void Press(Held& h) {
    if (!h.held)
        h.down = true;
    h.held = true;
}
void Release(Held& h) {
    if (h.held)
        h.up = true;
    h.held = false;
}
void ClearEdges(Held& h) {
    h.down = h.up = false;
}

// Finished touches are skipped, so a finger that ends and begins again in one frame gets a new
// entry beside its ENDED one. The pointer is good only until the touch list next grows or shrinks.
Touch* FindTouch(int fingerId) {
    for (auto& t : S().touches)
        if (t.fingerId == fingerId && t.phase != ETouchPhase::ENDED &&
            t.phase != ETouchPhase::CANCELED)
            return &t;
    return nullptr;
}

void Queue(EKind kind, int code = 0, glm::vec2 position = glm::vec2(0.0f), std::string name = {},
           float value = 0.0f) {
    S().queue.push_back(InputEvent{kind, code, position, std::move(name), value});
}

}  // namespace

namespace Input {

bool GetKey(EKeyCode key) {
    return key != EKeyCode::NONE && S().keys[KeyIndex(key)].held;
}
bool GetKeyDown(EKeyCode key) {
    return key != EKeyCode::NONE && S().keys[KeyIndex(key)].down;
}
bool GetKeyUp(EKeyCode key) {
    return key != EKeyCode::NONE && S().keys[KeyIndex(key)].up;
}
bool AnyKey() {
    const auto& s = S();
    return std::any_of(s.keys.begin(), s.keys.end(), [](const Held& h) { return h.held; }) ||
           std::any_of(s.mouse.begin(), s.mouse.end(), [](const Held& h) { return h.held; });
}
bool AnyKeyDown() {
    const auto& s = S();
    return std::any_of(s.keys.begin(), s.keys.end(), [](const Held& h) { return h.down; }) ||
           std::any_of(s.mouse.begin(), s.mouse.end(), [](const Held& h) { return h.down; });
}

bool GetMouseButton(int b) {
    return ValidMouse(b) && S().mouse[static_cast<size_t>(b)].held;
}
bool GetMouseButtonDown(int b) {
    return ValidMouse(b) && S().mouse[static_cast<size_t>(b)].down;
}
bool GetMouseButtonUp(int b) {
    return ValidMouse(b) && S().mouse[static_cast<size_t>(b)].up;
}
glm::vec2 MousePosition() {
    return S().mousePosition;
}

size_t TouchCount() {
    return S().touches.size();
}
Touch GetTouch(size_t index) {
    return index < S().touches.size() ? S().touches[index] : Touch{};
}
// This is the live list, not a copy: the next InputBeginFrame changes it under anyone still
// holding the reference.
const std::vector<Touch>& Touches() {
    return S().touches;
}

bool GetButton(std::string_view name) {
    auto it = S().buttons.find(name);
    return it != S().buttons.end() && it->second.held;
}
bool GetButtonDown(std::string_view name) {
    auto it = S().buttons.find(name);
    return it != S().buttons.end() && it->second.down;
}
bool GetButtonUp(std::string_view name) {
    auto it = S().buttons.find(name);
    return it != S().buttons.end() && it->second.up;
}
float GetAxis(std::string_view name) {
    auto it = S().axes.find(name);
    return it == S().axes.end() ? 0.0f : it->second;
}
float GetAxisRaw(std::string_view name) {
    return GetAxis(name);
}

void PressKey(EKeyCode key) {
    Queue(EKind::KEY_DOWN, static_cast<int>(key));
}
void ReleaseKey(EKeyCode key) {
    Queue(EKind::KEY_UP, static_cast<int>(key));
}
void TapKey(EKeyCode key) {
    PressKey(key);
    ReleaseKey(key);
}
void PressMouseButton(int button) {
    Queue(EKind::MOUSE_DOWN, button);
}
void ReleaseMouseButton(int button) {
    Queue(EKind::MOUSE_UP, button);
}
void SetMousePosition(glm::vec2 position) {
    Queue(EKind::MOUSE_MOVE, 0, position);
}
void BeginTouch(int fingerId, glm::vec2 position) {
    Queue(EKind::TOUCH_BEGIN, fingerId, position);
}
void MoveTouch(int fingerId, glm::vec2 position) {
    Queue(EKind::TOUCH_MOVE, fingerId, position);
}
void EndTouch(int fingerId) {
    Queue(EKind::TOUCH_END, fingerId);
}
void CancelTouch(int fingerId) {
    Queue(EKind::TOUCH_CANCEL, fingerId);
}
void InjectTouch(int fingerId, ETouchPhase phase, glm::vec2 position) {
    switch (phase) {
        case ETouchPhase::BEGAN:
            BeginTouch(fingerId, position);
            break;
        case ETouchPhase::MOVED:
            MoveTouch(fingerId, position);
            break;
        case ETouchPhase::STATIONARY:
            break;
        case ETouchPhase::ENDED:
            // An end event carries no position, so a move goes first to bring the finger to where
            // it was lifted.
            MoveTouch(fingerId, position);
            EndTouch(fingerId);
            break;
        case ETouchPhase::CANCELED:
            CancelTouch(fingerId);
            break;
    }
}
void PressButton(std::string_view name) {
    Queue(EKind::BUTTON_DOWN, 0, glm::vec2(0.0f), std::string(name));
}
void ReleaseButton(std::string_view name) {
    Queue(EKind::BUTTON_UP, 0, glm::vec2(0.0f), std::string(name));
}
void SetAxis(std::string_view name, float value) {
    // NaN would pass through clamp unchanged, so non-finite values become 0 first; an infinity
    // therefore reads 0, not 1, while 3.5 reads 1.
    if (!std::isfinite(value))
        value = 0.0f;
    Queue(EKind::AXIS, 0, glm::vec2(0.0f), std::string(name), std::clamp(value, -1.0f, 1.0f));
}
// Takes effect at once, not through the queue. A finger already driving the mouse keeps doing so
// until it ends; only later touches see the new setting.
void SetSimulateMouseWithTouches(bool simulate) {
    S().simulateMouse = simulate;
}
int MouseFingerId() {
    return S().mouseFinger;
}

}  // namespace Input

namespace Internal {

// Edges must be cleared before the events are applied: a down edge set below then survives until
// the next call, which is exactly one frame.
void InputBeginFrame() {
    auto& s = S();
    for (auto& k : s.keys) ClearEdges(k);
    for (auto& m : s.mouse) ClearEdges(m);
    for (auto& [name, b] : s.buttons) ClearEdges(b);

    // Touches that ended last frame are gone; the rest stand still until moved.
    s.touches.erase(std::remove_if(s.touches.begin(), s.touches.end(),
                                   [](const Touch& t) {
                                       return t.phase == ETouchPhase::ENDED ||
                                              t.phase == ETouchPhase::CANCELED;
                                   }),
                    s.touches.end());
    for (auto& t : s.touches) {
        t.phase = ETouchPhase::STATIONARY;
        t.deltaPosition = glm::vec2(0.0f);
    }

    // Taking the queue out lets the loop push postponed events into s.queue without disturbing the
    // list it walks. The clear is needed because a moved-from vector has no guaranteed content.
    auto events = std::move(s.queue);
    s.queue.clear();
    std::set<int> begunNow;
    for (size_t i = 0; i < events.size(); ++i) {
        InputEvent& e = events[i];
        switch (e.kind) {
            case EKind::KEY_DOWN:
                if (e.code > 0 && static_cast<size_t>(e.code) < kKeys)
                    Press(s.keys[static_cast<size_t>(e.code)]);
                break;
            case EKind::KEY_UP:
                if (e.code > 0 && static_cast<size_t>(e.code) < kKeys)
                    Release(s.keys[static_cast<size_t>(e.code)]);
                break;
            case EKind::MOUSE_DOWN:
                if (ValidMouse(e.code))
                    Press(s.mouse[static_cast<size_t>(e.code)]);
                break;
            case EKind::MOUSE_UP:
                if (ValidMouse(e.code))
                    Release(s.mouse[static_cast<size_t>(e.code)]);
                break;
            case EKind::MOUSE_MOVE:
                s.mousePosition = e.position;
                break;
            case EKind::TOUCH_BEGIN: {
                if (FindTouch(e.code))
                    break;  // that finger is already down
                Touch t;
                t.fingerId = e.code;
                t.position = e.position;
                t.phase = ETouchPhase::BEGAN;
                s.touches.push_back(t);
                begunNow.insert(e.code);
                // Only a beginning touch can take over the mouse, and only while no finger drives
                // it. If finger 0 lifts while finger 1 stays down, finger 1 does not inherit the
                // button.
                if (s.simulateMouse && s.mouseFinger < 0) {
                    s.mouseFinger = e.code;
                    s.mousePosition = e.position;
                    Press(s.mouse[0]);
                }
                break;
            }
            case EKind::TOUCH_MOVE:
                if (Touch* t = FindTouch(e.code)) {
                    // Several moves in one frame add up: from x = 100 to 110 and then 125 gives a
                    // delta of 25.
                    t->deltaPosition += e.position - t->position;
                    t->position = e.position;
                    // A touch that moves in its first frame keeps BEGAN, so readers do not miss
                    // its start.
                    if (t->phase != ETouchPhase::BEGAN)
                        t->phase = ETouchPhase::MOVED;
                    if (s.mouseFinger == e.code)
                        s.mousePosition = e.position;
                }
                break;
            case EKind::TOUCH_END:
            case EKind::TOUCH_CANCEL: {
                Touch* t = FindTouch(e.code);
                if (!t)
                    break;
                // The driven mouse button stays held along with the touch, because this leaves
                // before the release below. The postponed event is applied next frame ahead of
                // those queued after this step, and begunNow is empty again by then.
                if (begunNow.count(e.code)) {
                    // Began this frame: show BEGAN now and the end next frame.
                    s.queue.push_back(e);
                    break;
                }
                t->phase = e.kind == EKind::TOUCH_END ? ETouchPhase::ENDED : ETouchPhase::CANCELED;
                if (s.mouseFinger == e.code) {
                    s.mouseFinger = -1;
                    Release(s.mouse[0]);
                }
                break;
            }
            case EKind::BUTTON_DOWN:
                // The first event for a name creates its entry, which stays until ResetInput.
                Press(s.buttons[e.name]);
                break;
            case EKind::BUTTON_UP:
                Release(s.buttons[e.name]);
                break;
            case EKind::AXIS:
                s.axes[e.name] = e.value;
                break;
        }
    }
}

// Also drops events still waiting in the queue and switches mouse simulation back on.
void ResetInput() {
    S() = InputState{};
}

}  // namespace Internal
}  // namespace Platform
