#pragma once
// The forge's rim colours: the glow a forged item's materials take, one
// colour per forge effect id. The server sends the whole table at start-up
// ("s_update_shaders_data"); the table is emptied and refilled each time, so
// an effect id the latest table leaves out has no colour.
// The composer paints a forged item's parts from it.

#include <map>

#include "platform/ui/UITypes.h"

namespace Platform {
class Renderer;
}

namespace Korvane {

class ForgeShadersData {
public:
    // Forge effect id -> RGBA colour.
    static inline std::map<int, Platform::Color> rimColors;

    // "_RimEmissionColor" of the effect on every material of the renderer
    // whose name lacks "naked" (the skin under the item keeps its own); an
    // effect without a colour changes nothing.
    static void SetEffect(Platform::Renderer& renderer, int effectId);
};

}  // namespace Korvane
