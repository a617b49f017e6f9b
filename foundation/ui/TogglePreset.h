#pragma once
// Shows or hides its objects, flipping them on each call.

#include <vector>

#include "platform/core/Component.h"

namespace Korvane {

class TogglePreset : public Platform::Component {
public:
    std::vector<Platform::Ref<Platform::GameObject>> presets;

    void Toggle();
};

}  // namespace Korvane
