#include "foundation/ui/AdjustHeightOfVerticalLayout.h"

#include <algorithm>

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
    if (!GetGameObject().ActiveInHierarchy() || m_pending.IsRunning())
        return;
    m_pending = StartRoutine([this]() -> Routine {
        co_await NextFrame{};
        UpdateRectHeight();
    });
}

void AdjustHeightOfVerticalLayout::UpdateRectHeight() {
    if (!IsActiveAndEnabled() || !transform || !verticalLayoutGroup)
        return;
    const LayoutSums::Sum rows = LayoutSums::ChildrenAlong(*verticalLayoutGroup, Axis::Vertical);
    const float height =
        rows.size + verticalLayoutGroup->spacing * static_cast<float>(std::max(0, rows.count - 1)) +
        addExtraHeightToResult;
    transform->SetSizeWithCurrentAnchors(Axis::Vertical, height);
}

void AdjustHeightOfVerticalLayout::AppendUIState(std::string& line) const {
    if (transform)
        UIState::Field(line, "size", transform->GetSize());
}

}  // namespace Korvane
