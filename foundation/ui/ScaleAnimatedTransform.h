#pragma once
// A pulse: each frame while its object is active the scale is
// m_baseScale + m_scaleOffset x sin(m_angle), the angle (radians) growing
// by the frame time / (m_scaleTime / 2) and starting over once it reaches
// 360.

#include <string>

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/ui/UIState.h"

namespace Korvane {

class ScaleAnimatedTransform : public Platform::Component, public Platform::IUIStateReporter {
public:
    float m_scaleTime = 2.0f;
    glm::vec3 m_baseScale{1.0f, 1.0f, 1.0f};
    glm::vec3 m_scaleOffset{0.1f, 0.1f, 0.1f};
    // Its own object unless set.
    Platform::Ref<Platform::GameObject> m_transform;
    float m_angle = 0.0f;

    void AppendUIState(std::string& line) const override;

protected:
    void Update() override;
};

}  // namespace Korvane
