/*
 * Copies the parent's width to its own rectangle and remembers it, so that LateUpdate can notice
 * when the parent has been resized without this object hearing of it.
 */
#include "foundation/ui/AdjustWidthToParent.h"

namespace Korvane {

using namespace Platform;

void AdjustWidthToParent::Awake() {
    if (!transform)
        transform = GetComponent<RectTransform>();
}

void AdjustWidthToParent::Start() {
    UpdateRectWidth();
}

void AdjustWidthToParent::OnRectTransformDimensionsChange() {
    UpdateRectWidth();
}

void AdjustWidthToParent::LateUpdate() {
    if (!transform)
        return;
    // An exact comparison is enough because m_parentWidth is a plain copy of this value; its
    // initial -1 matches no ordinary width.
    if (RectTransform* parent = transform->GetParentRect();
        parent && parent->GetSize().x != m_parentWidth)
        UpdateRectWidth();
}

void AdjustWidthToParent::UpdateRectWidth() {
    if (!IsActiveAndEnabled() || !transform)
        return;
    RectTransform* parent = transform->GetParentRect();
    if (!parent)
        return;
    // Recorded only once an update really goes ahead, so one refused while disabled leaves the
    // difference for LateUpdate to find.
    m_parentWidth = parent->GetSize().x;
    transform->SetSizeWithCurrentAnchors(Axis::Horizontal, m_parentWidth);
    OnWidthAdjusted.Invoke();
}

void AdjustWidthToParent::AppendUIState(std::string& line) const {
    if (transform)
        UIState::Field(line, "size", transform->GetSize());
}

}  // namespace Korvane
