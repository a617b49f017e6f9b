/*
 * Advances an angle with the frame time and sets the scale absolutely from its sine, so no error
 * builds up in the scale.
 */
#include "foundation/ui/ScaleAnimatedTransform.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace Korvane {

using namespace Platform;

void ScaleAnimatedTransform::Update() {
    // Taken before the angle moves on, so a first frame at angle 0 shows m_baseScale. With
    // m_scaleTime 2 the angle grows by 1 a second, and a full swing takes about 6.28 s.
    const float a = std::sin(m_angle);
    // No pulse time: the angle stays, so the scale does not divide by zero.
    if (m_scaleTime > 0.0f && std::isfinite(m_scaleTime))
        m_angle += Time::DeltaTime() / (m_scaleTime * 0.5f);
    if (m_angle >= 360.0f || !std::isfinite(m_angle))
        m_angle = 0.0f;
    Transform& target = m_transform ? m_transform->GetTransform() : GetTransform();
    target.SetLocalScale(m_baseScale + m_scaleOffset * a);
}

void ScaleAnimatedTransform::AppendUIState(std::string& line) const {
    const Transform& target = m_transform ? m_transform->GetTransform() : GetTransform();
    UIState::Field(line, "scale", target.GetLocalScale().x);
}

}  // namespace Korvane
