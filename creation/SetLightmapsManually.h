#pragma once
// Light maps set by the scene at run time: when asked (a flag the scene
// sets), the object's renderer gets a light-map index and scale-offset, or
// the scene's light maps are replaced by the given colour maps, in order.
// Each request is carried out once, in the next frame, and its flag cleared.

#include <memory>
#include <vector>

#include "platform/core/Component.h"

namespace Platform {
class Texture2D;
}

namespace Korvane {

class SetLightmapsManually : public Platform::Component {
public:
    int m_lightmapIndex = 255;
    float m_lightmapTilingX = 1.0f;
    float m_lightmapTilingY = 1.0f;
    float m_lightmapOffsetX = 0.0f;
    float m_lightmapOffsetY = 0.0f;
    bool m_setLightmapValues = false;
    std::vector<std::shared_ptr<Platform::Texture2D>> m_lightmapArray;
    bool m_setLightmapArray = false;

protected:
    void Update() override;
};

}  // namespace Korvane
