/*
 * Creation and each enabling put a listener on the grid's own object and point it back here;
 * enabling also queues one update for the next frame. That routine and the listener both end in
 * UpdateRectHeight, which rebuilds the grid, reads its preferred height and writes the result to
 * this object's rectangle.
 */
#include "foundation/ui/AdjustHeightFromGridLayoutGroup.h"

#include <algorithm>

#include "foundation/ui/AdjustHeightFromGridLayoutGroupListener.h"
#include "platform/ui/Layout.h"

namespace Korvane {

using namespace Platform;

void AdjustHeightFromGridLayoutGroup::Awake() {
    transform = GetComponent<RectTransform>();
    HookListener();
}

// A grid set after creation (a builder outside a construction scope) is
// hooked when the adjuster is enabled.
void AdjustHeightFromGridLayoutGroup::HookListener() {
    if (!gridLayoutGroup)
        return;
    GameObject& gridObject = gridLayoutGroup->GetGameObject();
    auto listener = gridObject.GetComponent<AdjustHeightFromGridLayoutGroupListener>();
    // A listener already on the grid is reused, so hooking on creation and again on enabling adds
    // no second one.
    if (!listener)
        listener = gridObject.AddComponent<AdjustHeightFromGridLayoutGroupListener>();
    if (listener)
        listener->adjustHeightFromGridLayoutGroup = Ref<AdjustHeightFromGridLayoutGroup>(*this);
}

void AdjustHeightFromGridLayoutGroup::OnEnable() {
    HookListener();
    StartRoutine([this]() -> Routine {
        co_await NextFrame{};
        UpdateRectHeight();
    });
}

void AdjustHeightFromGridLayoutGroup::UpdateRectHeight() {
    if (!IsAlive() || !GetGameObject().ActiveInHierarchy() || !transform || !gridLayoutGroup)
        return;
    auto* gridRect = gridLayoutGroup->GetGameObject().GetComponent<RectTransform>().Get();
    if (!gridRect)
        return;
    // The rebuild comes before the read; otherwise the preferred height could still describe the
    // earlier children.
    LayoutRebuilder::ForceRebuildLayoutImmediate(*gridRect);
    const float preferred = LayoutUtility::GetPreferredSize(*gridRect, Platform::Axis::Vertical);
    // The minimum applies before the extra: with both at 50, a preferred 30 gives 100 and a
    // preferred 200 gives 250.
    transform->SetSizeWithCurrentAnchors(Platform::Axis::Vertical,
                                         std::max(minHeight, preferred) + extraHeightToAdd);
}

void AdjustHeightFromGridLayoutGroup::AppendUIState(std::string& line) const {
    if (transform)
        UIState::Field(line, "size", transform->GetSize());
}

}  // namespace Korvane
