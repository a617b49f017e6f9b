/*
 * Each update compares the squared gap between two transforms with a threshold and switches the
 * object lists only when the answer flips or has not been applied yet.
 */
#include "foundation/ui/ActivateObjectsAccordingToDistance.h"

#include <glm/geometric.hpp>

#include "platform/core/Transform.h"

namespace Korvane {

using namespace Platform;

void ActivateObjectsAccordingToDistance::Update() {
    // Returning here keeps firstUpdate set, so the lists are still applied once both transforms
    // exist.
    if (!transform1 || !transform2)
        return;
    const glm::vec3 gap =
        transform1->GetTransform().GetPosition() - transform2->GetTransform().GetPosition();
    // Both sides are squared lengths: the default 2 means about 1.41 units, that distance
    // included.
    const bool near = glm::dot(gap, gap) <= squaredDistance;
    if (firstUpdate || near != wasShortDistance) {
        for (auto& object : shortDistanceObjects)
            if (object)
                object->SetActive(near);
        for (auto& object : longDistanceObjects)
            if (object)
                object->SetActive(!near);
    }
    firstUpdate = false;
    wasShortDistance = near;
}

void ActivateObjectsAccordingToDistance::AppendUIState(std::string& line) const {
    UIState::Field(line, "near", wasShortDistance);
}

}  // namespace Korvane
