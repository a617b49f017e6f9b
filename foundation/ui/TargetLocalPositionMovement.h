#pragma once
// Eases an object towards a local position, keeping k of the way left each
// frame, and disables itself once every axis is within 0.0001 of it.
// SetTargetLocalPosition with a share moves it up and down between minY and
// maxY.

#include <string>

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/ui/UIState.h"

namespace Korvane {

class TargetLocalPositionMovement : public Platform::Component, public Platform::IUIStateReporter {
public:
    static constexpr float K_CLOSE_ENOUGH = 0.0001f;

    // Its own object unless set.
    Platform::Ref<Platform::GameObject> transformToMove;
    glm::vec3 targetLocalPosition{0.0f};
    float k = 0.95f;
    float maxY = 0.0f;
    float minY = 0.0f;

    // A share of the way from minY to maxY, x and depth kept; enables it.
    void SetTargetLocalPosition(float share);
    void SetTargetLocalPosition(const glm::vec3& target);
    void AppendUIState(std::string& line) const override;

protected:
    void Update() override;

private:
    Platform::Transform& Moved() const;
};

}  // namespace Korvane
