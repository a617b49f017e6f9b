#include "foundation/ui/AdjustWidthOfHorizontalLayout.h"

#include <algorithm>

#include "foundation/ui/LayoutSums.h"

namespace Korvane {

using namespace Platform;

void AdjustWidthOfHorizontalLayout::Awake() {
    if (!transform)
        transform = GetComponent<RectTransform>();
    horizontalLayoutGroup = GetComponent<HorizontalLayoutGroup>();
}

void AdjustWidthOfHorizontalLayout::Start() {
    UpdateRectWidth();
}

void AdjustWidthOfHorizontalLayout::OnRectTransformDimensionsChange() {
    UpdateRectWidth();
}

void AdjustWidthOfHorizontalLayout::UpdateRectWidth() {
    if (!IsActiveAndEnabled() || !transform || !horizontalLayoutGroup)
        return;
    const LayoutSums::Sum items =
        LayoutSums::ChildrenAlong(*horizontalLayoutGroup, Axis::Horizontal);
    const float width =
        items.size +
        horizontalLayoutGroup->spacing * static_cast<float>(std::max(0, items.count - 1)) +
        addExtraHeightToResult + static_cast<float>(horizontalLayoutGroup->padding.Horizontal());
    transform->SetSizeWithCurrentAnchors(Axis::Horizontal, width);
    OnWidthAdjusted.Invoke();
}

void AdjustWidthOfHorizontalLayout::AppendUIState(std::string& line) const {
    if (transform)
        UIState::Field(line, "size", transform->GetSize());
}

}  // namespace Korvane
