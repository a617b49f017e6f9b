/*
 * Carries out two independent requests, each behind its own flag, so both can be served in the
 * same frame.
 */
#include "creation/SetLightmapsManually.h"

#include "platform/core/GameObject.h"
#include "platform/render/Lightmaps.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture2D.h"

namespace Korvane {

void SetLightmapsManually::Update() {
    if (m_setLightmapValues) {
        // Cleared before the renderer is looked up, so a request on an object without one is
        // dropped, not retried every frame.
        m_setLightmapValues = false;
        if (Platform::Renderer* renderer = GetComponent<Platform::Renderer>().Get()) {
            renderer->SetLightmapIndex(m_lightmapIndex);
            renderer->SetLightmapScaleOffset(
                {m_lightmapTilingX, m_lightmapTilingY, m_lightmapOffsetX, m_lightmapOffsetY});
        }
    }
    if (m_setLightmapArray) {
        m_setLightmapArray = false;
        // An empty list uses up the request but leaves the current light maps in place.
        if (!m_lightmapArray.empty()) {
            std::vector<Platform::LightmapData> lightmaps;
            lightmaps.reserve(m_lightmapArray.size());
            for (const auto& texture : m_lightmapArray) lightmaps.push_back({texture, nullptr});
            Platform::LightmapSettings::SetLightmaps(std::move(lightmaps));
        }
    }
}

}  // namespace Korvane
