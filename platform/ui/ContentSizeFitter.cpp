/*
 * Sets the object's own rectangle to the minimum or preferred size of its content, each axis by
 * its own mode. While enabled it has LayoutRebuilder watch the two modes, which are plain public
 * fields without setters.
 */
#include "platform/ui/ContentSizeFitter.h"

#include "platform/ui/RectTransform.h"

namespace Platform {

void ContentSizeFitter::Awake() {
    RectTransform::Require(GetGameObject());
}

void ContentSizeFitter::OnEnable() {
    LayoutRebuilder::WatchFields(*this, *this);
}

void ContentSizeFitter::OnDisable() {
    LayoutRebuilder::UnwatchFields(*this);
}

// Lists the fields that decide the result; another field that Fit comes to depend on belongs here
// too.
void ContentSizeFitter::WriteLayoutFields(Bytes& out) const {
    out.Add(horizontalFit);
    out.Add(verticalFit);
}

void ContentSizeFitter::SetLayoutHorizontal() {
    Fit(Axis::Horizontal, horizontalFit);
}
void ContentSizeFitter::SetLayoutVertical() {
    Fit(Axis::Vertical, verticalFit);
}

void ContentSizeFitter::Fit(Axis axis, FitMode mode) {
    // The axis keeps its present size.
    if (mode == FitMode::Unconstrained)
        return;
    RectTransform* rect = GetComponent<RectTransform>().Get();
    if (!rect)
        return;
    const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*rect, axis)
                                                : LayoutUtility::GetPreferredSize(*rect, axis);
    rect->SetSizeWithCurrentAnchors(axis, size);
}

}  // namespace Platform
