/*
 * Each frame builds a small rotation about z and applies it to the wheel's current rotation.
 */
#include "foundation/ui/RotatingLoadingWheel.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace Korvane {

using namespace Platform;

void RotatingLoadingWheel::Update() {
    const float degrees = m_speed * Time::DeltaTime();
    // A NaN written into the rotation would stay there, since each turn builds on the last.
    if (!std::isfinite(degrees))
        return;
    Transform& wheel = m_transform ? m_transform->GetTransform() : GetTransform();
    const glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f));
    // turn stands on the left so that z is the world's axis, not the wheel's; normalize stops
    // rounding errors from adding up.
    wheel.SetRotation(glm::normalize(turn * wheel.GetRotation()));
}

void RotatingLoadingWheel::AppendUIState(std::string& line) const {
    const Transform& wheel = m_transform ? m_transform->GetTransform() : GetTransform();
    UIState::Field(line, "angle", wheel.GetEulerAngles().z);
}

}  // namespace Korvane
