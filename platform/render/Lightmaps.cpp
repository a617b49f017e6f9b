/*
 * Keeps one process-wide list of light maps, handed out by reference and replaced whole by each
 * set, which also registers the reset that empties it.
 */
#include "platform/render/Lightmaps.h"

#include "platform/core/Engine.h"
#include "platform/render/Texture2D.h"

namespace Platform::LightmapSettings {

namespace {

std::vector<LightmapData>& Lightmaps() {
    static std::vector<LightmapData> lightmaps;
    return lightmaps;
}

void RegisterReset() {
    Engine::RegisterSystemOnce([] {
        EngineSystem system;
        system.name = "LightmapSettings";
        system.reset = [] { Lightmaps().clear(); };
        return system;
    });
}

}  // namespace

const std::vector<LightmapData>& GetLightmaps() {
    // The reference stays usable, but a later SetLightmaps or reset changes what it shows.
    return Lightmaps();
}

void SetLightmaps(std::vector<LightmapData> lightmaps) {
    RegisterReset();
    Lightmaps() = std::move(lightmaps);
}

}  // namespace Platform::LightmapSettings
