#pragma once
// The forge's rim colours: the glow a forged item's materials take, one
// colour per forge effect id. The server sends the whole table at start-up
// ("s_update_shaders_data"); the table is emptied and refilled each time, so
// an effect id the latest table leaves out has no colour.
//
// Only the table lives here for now; the forge's presentation (the items
// subsystem) adds the painting of a renderer's materials from it.

#include <map>

#include "platform/ui/UITypes.h"

namespace Korvane {

class ForgeShadersData {
public:
    // Forge effect id -> RGBA colour.
    static inline std::map<int, Platform::Color> rimColors;
};

}  // namespace Korvane
