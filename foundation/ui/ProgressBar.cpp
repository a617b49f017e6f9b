/*
 * Maps a share linearly onto fillLimits and writes the result either to the fill's local x or to
 * its maximum anchor x. Non-finite shares are turned away before anything is changed.
 */
#include "foundation/ui/ProgressBar.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace Korvane {

using namespace Platform;

void ProgressBar::SetPercentage(float value) {
    if (!std::isfinite(value)) {
        Log::Warning("ProgressBar",
                     "refused a non-finite share on \"" + GetGameObject().GetName() + "\"");
        return;
    }
    // Stored unclamped and even without a fill: 1.3 reads back as 1.3 while the fill stands at 100
    // %.
    percentage = value;
    if (!fillRectTransform)
        return;
    const float t = std::clamp(value, 0.0f, 1.0f);
    Transform& fill = fillRectTransform->GetTransform();
    glm::vec3 local = fill.GetLocalPosition();
    // With limits -200 and 0, a share of 0.25 gives -200 + 200 x 0.25 = -150.
    local.x = fillLimits.x + (fillLimits.y - fillLimits.x) * t;
    fill.SetLocalPosition(local);
}

void ProgressBar::SetPercentageByAnchor(float value) {
    if (!std::isfinite(value)) {
        Log::Warning("ProgressBar",
                     "refused a non-finite anchor share on \"" + GetGameObject().GetName() + "\"");
        return;
    }
    if (!fillRectTransform)
        return;
    glm::vec2 anchor = fillRectTransform->GetAnchorMax();
    anchor.x = fillLimits.x + (fillLimits.y - fillLimits.x) * value;
    fillRectTransform->SetAnchorMax(anchor);
}

void ProgressBar::AppendUIState(std::string& line) const {
    UIState::Field(line, "progress", percentage);
}

}  // namespace Korvane
