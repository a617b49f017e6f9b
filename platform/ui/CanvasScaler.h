#pragma once
// The reference resolution a canvas's layout was made for. Headless, a root
// canvas maps layout units 1:1 to screen pixels, so nothing is scaled; the
// reference is kept for widgets that convert between screen pixels and the
// layout's units themselves.

#include <glm/vec2.hpp>

#include "platform/core/Component.h"

namespace Platform {

class CanvasScaler : public Component {
public:
    glm::vec2 referenceResolution{800.0f, 600.0f};
};

}  // namespace Platform
