/*
 * Turns the touches of a frame into pointer events, run by the engine as a registered system.
 * Nothing is kept between frames: each touch is dispatched by its phase alone, and the finger id
 * links its down, moves and up.
 */
#include "platform/ui/TouchInputModule.h"

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/ui/EventSystem.h"

namespace Platform::TouchInputModule {
namespace {

// Uninstall finds the system by this name, so it must match the one registered.
constexpr const char* kSystem = "touch_input_module";

void SendTouches() {
    // A copy: a click handler may load a scene or inject more input.
    const std::vector<Touch> touches = Input::Touches();
    for (const Touch& t : touches) {
        switch (t.phase) {
            case ETouchPhase::BEGAN:
                EventSystem::PointerDown(t.position, t.fingerId);
                break;
            case ETouchPhase::MOVED:
                EventSystem::PointerMove(t.position, t.fingerId);
                break;
            case ETouchPhase::STATIONARY:
                break;
            case ETouchPhase::ENDED:
            // A cancelled touch is released like an ended one, so its pointer isn't left down.
            case ETouchPhase::CANCELED:
                EventSystem::PointerUp(t.position, t.fingerId);
                break;
        }
    }
}

}  // namespace

void Install() {
    EngineSystem system;
    system.name = kSystem;
    system.phase = EEngineSystemPhase::AFTER_ROUTINES;
    // Before other after-routine systems (animation, the control channel).
    system.order = -100;
    system.run = SendTouches;
    system.reset = [] {};
    Engine::RegisterSystem(std::move(system));
}

void Uninstall() {
    Engine::UnregisterSystem(kSystem);
}

}  // namespace Platform::TouchInputModule
