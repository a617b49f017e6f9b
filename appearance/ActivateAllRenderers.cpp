/*
 * Hides a tree of renderers until a physics step has passed. The list made at the start is used
 * again after the wait, with each reference retested because a renderer may be gone by then.
 */
#include "appearance/ActivateAllRenderers.h"

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/render/Renderer.h"

namespace Korvane {

Platform::Task<void> ActivateAllRenderers::DeactivateWaitAndActivate() {
    std::vector<Platform::Ref<Platform::Renderer>> renderers =
        GetGameObject().GetComponentsInChildren<Platform::Renderer>(true);
    for (auto& r : renderers)
        if (r)
            r->SetEnabled(false);
    Platform::TaskSource<void> physicsStep;
    StartRoutine([physicsStep]() mutable -> Platform::Routine {
        co_await Platform::WaitForFixedUpdate{};
        physicsStep.TrySetResult();
    });
    co_await physicsStep.GetTask();
    // Renderers that were already off before the call are switched on too.
    for (auto& r : renderers)
        if (r)
            r->SetEnabled(true);
}

}  // namespace Korvane
