#pragma once
// A bar whose fill rectangle is moved to show a share: by its local x
// between fillLimits.x (0 %) and fillLimits.y (100 %), or by its maximum
// anchor x.

#include <string>

#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIState.h"

namespace Korvane {

class ProgressBar : public Platform::Component, public Platform::IUIStateReporter {
public:
    // x at 0 %, x at 100 %.
    glm::vec2 fillLimits{0.0f, 0.0f};
    Platform::Ref<Platform::RectTransform> fillRectTransform;

    float GetPercentage() const { return percentage; }
    // Stores the share and places the fill at it clamped to 0..1; a
    // non-finite share is refused (logged).
    void SetPercentage(float value);
    // Sets the fill's maximum anchor x, unclamped; the stored share stays.
    void SetPercentageByAnchor(float value);
    void AppendUIState(std::string& line) const override;

private:
    float percentage = 0.0f;
};

}  // namespace Korvane
