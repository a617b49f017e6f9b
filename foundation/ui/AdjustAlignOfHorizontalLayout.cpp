/*
 * Compares the two widths and raises one of two events; equal widths count as fitting, and a
 * missing rect raises neither.
 */
#include "foundation/ui/AdjustAlignOfHorizontalLayout.h"

namespace Korvane {

void AdjustAlignOfHorizontalLayout::Awake() {
    Adjust();
}

void AdjustAlignOfHorizontalLayout::Adjust() {
    if (!viewPortRectTransform || !contentRectTransform)
        return;
    if (viewPortRectTransform->GetSize().x >= contentRectTransform->GetSize().x)
        OnAdjustedToSmallContent.Invoke();
    else
        OnAdjustedToBigContent.Invoke();
}

}  // namespace Korvane
