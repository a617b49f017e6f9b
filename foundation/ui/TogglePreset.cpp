/*
 * Flips each object's own active flag, so a mixed set stays mixed.
 */
#include "foundation/ui/TogglePreset.h"

namespace Korvane {

void TogglePreset::Toggle() {
    for (auto& preset : presets)
        if (preset)
            preset->SetActive(!preset->ActiveSelf());
}

}  // namespace Korvane
