#pragma once
// Tells, when created, whether a horizontal list's content fits its
// viewport (OnAdjustedToSmallContent: screens centre it) or not
// (OnAdjustedToBigContent: screens let it scroll).

#include "platform/core/Component.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIEvent.h"

namespace Korvane {

class AdjustAlignOfHorizontalLayout : public Platform::Component {
public:
    Platform::Ref<Platform::RectTransform> viewPortRectTransform;
    Platform::Ref<Platform::RectTransform> contentRectTransform;
    Platform::UIEvent<> OnAdjustedToSmallContent;
    Platform::UIEvent<> OnAdjustedToBigContent;

    void Adjust();

protected:
    void Awake() override;
};

}  // namespace Korvane
