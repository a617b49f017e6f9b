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
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    EngineSystem system;
    system.name = "LightmapSettings";
    system.reset = [] { Lightmaps().clear(); };
    Engine::RegisterSystem(std::move(system));
}

}  // namespace

const std::vector<LightmapData>& GetLightmaps() {
    return Lightmaps();
}

void SetLightmaps(std::vector<LightmapData> lightmaps) {
    RegisterReset();
    Lightmaps() = std::move(lightmaps);
}

}  // namespace Platform::LightmapSettings
