/*
 * Caches the object's rectangle and takes the reference height from a parent canvas scaler; a
 * height that is zero, negative or not finite leaves 1080 in place.
 */
#include "foundation/ui/GUIFollow3DTransform.h"

#include <cmath>

#include "platform/ui/CanvasScaler.h"

namespace Korvane {

using namespace Platform;

void GUIFollow3DTransform::Awake() {
    rectTransform = GetComponent<RectTransform>();
    referenceYResolution = 1080.0f;
    if (auto scaler = GetComponentInParent<CanvasScaler>()) {
        const float height = scaler->referenceResolution.y;
        if (std::isfinite(height) && height > 0.0f)
            referenceYResolution = height;
    }
}

}  // namespace Korvane
