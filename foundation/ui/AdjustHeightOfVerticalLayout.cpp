/*
 * Computes the height its rows need and writes it to its own rectangle. Start does so at once, a
 * size change does so through a routine one frame later, and LateUpdate compares the wanted height
 * with the present one to catch changes in the rows themselves.
 */
#include "foundation/ui/AdjustHeightOfVerticalLayout.h"

#include <algorithm>
#include <cmath>

#include "foundation/ui/LayoutSums.h"

namespace Korvane {

using namespace Platform;

void AdjustHeightOfVerticalLayout::Awake() {
    if (!transform)
        transform = GetComponent<RectTransform>();
    verticalLayoutGroup = GetComponent<VerticalLayoutGroup>();
}

void AdjustHeightOfVerticalLayout::Start() {
    UpdateRectHeight();
}

void AdjustHeightOfVerticalLayout::OnRectTransformDimensionsChange() {
    // While an update is pending, further size changes are dropped: the pending one reads the rows
    // when it runs, so it covers them too.
    if (!GetGameObject().ActiveInHierarchy() || m_pending.IsRunning())
        return;
    m_pending = StartRoutine([this]() -> Routine {
        co_await NextFrame{};
        UpdateRectHeight();
    });
}

float AdjustHeightOfVerticalLayout::DesiredHeight() const {
    const LayoutSums::Sum rows = LayoutSums::ChildrenAlong(*verticalLayoutGroup, Axis::Vertical);
    // Gaps are one fewer than rows, held at 0 for an empty list. Three rows totalling 120 with
    // spacing 10 and 50 extra give 120 + 20 + 50 = 190.
    return rows.size +
           verticalLayoutGroup->spacing * static_cast<float>(std::max(0, rows.count - 1)) +
           addExtraHeightToResult;
}

void AdjustHeightOfVerticalLayout::UpdateRectHeight() {
    if (!IsActiveAndEnabled() || !transform || !verticalLayoutGroup)
        return;
    transform->SetSizeWithCurrentAnchors(Axis::Vertical, DesiredHeight());
}

void AdjustHeightOfVerticalLayout::LateUpdate() {
    // Rows added, removed, shown, hidden or resized: follow them without a call.
    if (!transform || !verticalLayoutGroup)
        return;
    // The tolerance keeps tiny float differences from setting the height again every frame.
    if (std::abs(DesiredHeight() - transform->GetSize().y) > LayoutSums::K_TOLERANCE)
        UpdateRectHeight();
}

void AdjustHeightOfVerticalLayout::AppendUIState(std::string& line) const {
    if (transform)
        UIState::Field(line, "size", transform->GetSize());
}

}  // namespace Korvane
