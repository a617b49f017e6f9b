#pragma once
// Scales its object by the screen's shape against the shape the layout was
// made for (16:9): s = min(aspect / (optimized x (1 - margin)), 1.05), each
// frame; with runOnlyOnce the running game removes it after its first frame.

#include <string>

#include "platform/core/Component.h"
#include "platform/ui/UIState.h"

namespace Korvane {

class AdjustScaleFromAspectRatio : public Platform::Component, public Platform::IUIStateReporter {
public:
    float optimizedForAspectRatio = 1.7777778f;
    // Share of the width that may be given up before scaling down (scene-set).
    float maxMarginToRemoveInWidthPercentage = 0.0f;
    // Kept for the scenes; the cap is privateMaxScale.
    float maxScale = 1.0f;
    float privateMaxScale = 1.05f;
    bool runOnlyOnce = true;

    // The scale for a screen; false (and s untouched) for a screen or
    // settings it cannot be worked out from.
    bool ScaleFor(float screenWidth, float screenHeight, float& s) const;
    void AppendUIState(std::string& line) const override;

protected:
    void Update() override;

private:
    bool m_warned = false;
};

}  // namespace Korvane
