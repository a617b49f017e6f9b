#pragma once
// Sets its own width to the sum of its horizontal list's items, the spacing
// between them, the list's left and right margins and
// addExtraHeightToResult (despite its name, added to the width), then tells
// OnWidthAdjusted: when it starts, at once after each change of its size,
// and in the frame its items change.

#include <string>

#include "platform/core/Component.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIEvent.h"
#include "platform/ui/UIState.h"

namespace Korvane {

class AdjustWidthOfHorizontalLayout : public Platform::Component,
                                      public Platform::IRectTransformDimensionsChangeHandler,
                                      public Platform::IUIStateReporter {
public:
    Platform::Ref<Platform::RectTransform> transform;
    // Found on creation.
    Platform::Ref<Platform::HorizontalLayoutGroup> horizontalLayoutGroup;
    float addExtraHeightToResult = 50.0f;
    Platform::UIEvent<> OnWidthAdjusted;

    void UpdateRectWidth();
    void OnRectTransformDimensionsChange() override;
    void AppendUIState(std::string& line) const override;

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    float DesiredWidth() const;
};

}  // namespace Korvane
