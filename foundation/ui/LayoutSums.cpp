/*
 * Adds up the current sizes of a layout group's direct children along one axis and counts them,
 * leaving out spacing and padding.
 */
#include "foundation/ui/LayoutSums.h"

#include <cmath>

#include "platform/core/Transform.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"

namespace Korvane::LayoutSums {

using namespace Platform;

Sum ChildrenAlong(const LayoutGroup& group, Axis axis) {
    Sum sum;
    const int i = static_cast<int>(axis);
    for (Transform* child : group.GetTransform().Children()) {
        GameObject& object = child->GetGameObject();
        if (!object.ActiveInHierarchy() || object.IsPendingDestroy() ||
            LayoutUtility::IsIgnored(object))
            continue;
        auto rect = object.GetComponent<RectTransform>();
        if (!rect)
            continue;
        const float size = rect->GetSize()[i];
        // A child with a non-finite size is still counted: sizes 100, NaN and 50 give size 150,
        // count 3.
        if (std::isfinite(size))
            sum.size += size;
        ++sum.count;
    }
    return sum;
}

}  // namespace Korvane::LayoutSums
