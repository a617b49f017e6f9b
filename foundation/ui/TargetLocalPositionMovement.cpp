/*
 * Moves an object a fraction of the remaining way each Update. The component's enabled flag is its
 * running state: setting a target switches it on, arriving switches it off. The step is per frame,
 * not per second, so a higher frame rate arrives sooner.
 */
#include "foundation/ui/TargetLocalPositionMovement.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace Korvane {

using namespace Platform;

namespace {

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

Transform& TargetLocalPositionMovement::Moved() const {
    return transformToMove ? transformToMove->GetTransform() : GetTransform();
}

void TargetLocalPositionMovement::SetTargetLocalPosition(float share) {
    const glm::vec3 current = Moved().GetLocalPosition();
    // With minY 10 and maxY 110 a share of 0.25 gives y 35; the share is not clamped, so 1.5 gives
    // 160.
    SetTargetLocalPosition(glm::vec3(current.x, minY + (maxY - minY) * share, current.z));
}

void TargetLocalPositionMovement::SetTargetLocalPosition(const glm::vec3& target) {
    // With a NaN target no gap would ever test as close enough, and Update would never stop.
    if (!Finite(target)) {
        Log::Warning("TargetLocalPositionMovement", "refused a non-finite target");
        return;
    }
    targetLocalPosition = target;
    SetEnabled(true);
}

void TargetLocalPositionMovement::Update() {
    Transform& moved = Moved();
    const glm::vec3 position = moved.GetLocalPosition();
    const glm::vec3 gap = glm::abs(position - targetLocalPosition);
    if (gap.x < K_CLOSE_ENOUGH && gap.y < K_CLOSE_ENOUGH && gap.z < K_CLOSE_ENOUGH) {
        SetEnabled(false);
        return;
    }
    // A non-finite k counts as 0, which lands on the target in one step.
    const float keep = std::isfinite(k) ? k : 0.0f;
    // With k 0.95, going from 0 towards 100 gives 5, then 9.75.
    const glm::vec3 next = position * keep + targetLocalPosition * (1.0f - keep);
    if (next == position) {
        // Far from the origin a float step can be too small to move at all.
        moved.SetLocalPosition(targetLocalPosition);
        return;
    }
    moved.SetLocalPosition(next);
}

void TargetLocalPositionMovement::AppendUIState(std::string& line) const {
    UIState::Field(line, "moving", IsEnabled());
    UIState::Field(line, "target", glm::vec2(targetLocalPosition));
}

}  // namespace Korvane
