/*
 * Stores the fill amount within range; even positive infinity empties the image.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace Platform {

void Image::SetFillAmount(float amount) {
    m_fillAmount = std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 0.0f;
}

}  // namespace Platform
