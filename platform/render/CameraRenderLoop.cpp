/*
 * Keeps a list of cameras and renders the live, enabled ones on active objects once a frame. Add
 * fills the list and registers the engine system whose run callback is RenderAll; its reset
 * callback empties the list.
 */
#include "platform/render/CameraRenderLoop.h"

#include <algorithm>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"

namespace Platform::CameraRenderLoop {
namespace {

std::vector<Ref<Camera>>& Cameras() {
    static std::vector<Ref<Camera>> cameras;
    return cameras;
}

void RenderAll() {
    auto& cameras = Cameras();
    std::erase_if(cameras, [](const Ref<Camera>& camera) { return !camera.Get(); });
    // Rendering may add a camera: the ones added now wait for the next frame.
    const size_t count = cameras.size();
    for (size_t i = 0; i < count; ++i) {
        // Fetched again by index, because an Add during a render can reallocate the vector, and an
        // earlier render may have destroyed this camera.
        Camera* camera = cameras[i].Get();
        if (camera && camera->IsEnabled() && camera->GetGameObject().ActiveInHierarchy())
            camera->Render();
    }
}

}  // namespace

void Add(const Ref<Camera>& camera) {
    Engine::RegisterSystemOnce([] {
        return EngineSystem{.name = "CameraRenderLoop",
                            .phase = EEngineSystemPhase::AFTER_ROUTINES,
                            .order = 100,
                            .run = [] { RenderAll(); },
                            .reset = [] { Cameras().clear(); }};
    });
    // A camera already listed is skipped, or it would render twice a frame.
    if (camera && std::find(Cameras().begin(), Cameras().end(), camera) == Cameras().end())
        Cameras().push_back(camera);
}

size_t Count() {
    // Destroyed cameras stay listed until the next RenderAll, so they are left out here.
    return static_cast<size_t>(std::count_if(Cameras().begin(), Cameras().end(),
                                             [](const Ref<Camera>& c) { return c.Get(); }));
}

}  // namespace Platform::CameraRenderLoop
