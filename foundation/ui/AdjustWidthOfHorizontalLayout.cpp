/*
 * Adds up the items, gaps, margins and extra, writes the sum as its own width and then notifies
 * listeners. Start, size changes and LateUpdate all go through UpdateRectWidth, so a width set by
 * this class is followed by the event whichever path led to it.
 */
#include "foundation/ui/AdjustWidthOfHorizontalLayout.h"

#include <algorithm>
#include <cmath>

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

// Follows the group pointer unchecked; callers test it first.
float AdjustWidthOfHorizontalLayout::DesiredWidth() const {
    const LayoutSums::Sum items =
        LayoutSums::ChildrenAlong(*horizontalLayoutGroup, Axis::Horizontal);
    // Four items totalling 300 with spacing 10, extra 50 and margins of 5 on each side give 300 +
    // 30 + 50 + 10 = 390.
    return items.size +
           horizontalLayoutGroup->spacing * static_cast<float>(std::max(0, items.count - 1)) +
           addExtraHeightToResult + static_cast<float>(horizontalLayoutGroup->padding.Horizontal());
}

void AdjustWidthOfHorizontalLayout::UpdateRectWidth() {
    if (!IsActiveAndEnabled() || !transform || !horizontalLayoutGroup)
        return;
    transform->SetSizeWithCurrentAnchors(Axis::Horizontal, DesiredWidth());
    // Invoked after the width is set, so listeners can read the new one; it also fires when the
    // width came out the same.
    OnWidthAdjusted.Invoke();
}

void AdjustWidthOfHorizontalLayout::LateUpdate() {
    // Items added, removed, shown, hidden or resized: follow them without a call.
    if (!transform || !horizontalLayoutGroup)
        return;
    // Only a difference beyond the tolerance counts, so rounding alone does not raise the event
    // every frame.
    if (std::abs(DesiredWidth() - transform->GetSize().x) > LayoutSums::K_TOLERANCE)
        UpdateRectWidth();
}

void AdjustWidthOfHorizontalLayout::AppendUIState(std::string& line) const {
    if (transform)
        UIState::Field(line, "size", transform->GetSize());
}

}  // namespace Korvane
