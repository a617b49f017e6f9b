#pragma once
// Turns its object about the vertical axis, 100 degrees a second.

#include <glm/vec3.hpp>

#include "platform/core/Component.h"

namespace Korvane {

class Rotate : public Platform::Component {
public:
    static constexpr float K_DEGREES_PER_SECOND = 100.0f;

    // Euler angles, taken when it starts.
    glm::vec3 angle{0.0f};

protected:
    void Start() override;
    void Update() override;
};

}  // namespace Korvane
