/*
 * Registers one engine system on the first call and returns at once on later ones; that system's
 * reset drops the controllers kept by AnimatorController.
 */
#include "platform/anim/AnimatorSystem.h"

#include "platform/anim/AnimatorController.h"
#include "platform/core/Engine.h"

namespace Platform::Anim::Internal {

void EnsureSystem() {
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    EngineSystem system;
    system.name = "Animator";
    system.phase = EEngineSystemPhase::AFTER_ROUTINES;
    system.run = [] {};
    system.reset = [] { AnimatorController::ClearCache(); };
    Engine::RegisterSystem(std::move(system));
}

}  // namespace Platform::Anim::Internal
