#pragma once
// The light maps of the loaded scene: one entry per light-map index a
// renderer may name (Renderer::SetLightmapIndex), each with its colour map
// and an optional direction map. Scene data sets them; the engine's shutdown
// clears them.
//
//   LightmapSettings::SetLightmaps({{bakedColour, nullptr}});
//   renderer->SetLightmapIndex(0);
//   renderer->SetLightmapScaleOffset({0.5f, 0.5f, 0.0f, 0.5f});

#include <memory>
#include <vector>

namespace Platform {

class Texture2D;

struct LightmapData {
    std::shared_ptr<Texture2D> lightmapColor;
    std::shared_ptr<Texture2D> lightmapDir;
};

namespace LightmapSettings {

const std::vector<LightmapData>& GetLightmaps();
void SetLightmaps(std::vector<LightmapData> lightmaps);

}  // namespace LightmapSettings
}  // namespace Platform
