/*
 * Keeps a copy of the grid's child pointers and compares it with the live list late in each frame;
 * a difference replaces the copy and makes the linked adjuster recompute its height.
 */
#include "foundation/ui/AdjustHeightFromGridLayoutGroupListener.h"

#include "foundation/ui/AdjustHeightFromGridLayoutGroup.h"
#include "platform/core/Transform.h"

namespace Korvane {

using namespace Platform;

void AdjustHeightFromGridLayoutGroupListener::Awake() {
    const auto& children = GetTransform().Children();
    m_children.assign(children.begin(), children.end());
}

void AdjustHeightFromGridLayoutGroupListener::LateUpdate() {
    CheckChildren();
}

void AdjustHeightFromGridLayoutGroupListener::CheckChildren() {
    const auto& children = GetTransform().Children();
    if (std::equal(children.begin(), children.end(), m_children.begin(), m_children.end()))
        return;
    // Stored before the call and even with no adjuster linked, so one change counts once. The kept
    // pointers are only compared, never followed.
    m_children.assign(children.begin(), children.end());
    if (adjustHeightFromGridLayoutGroup)
        adjustHeightFromGridLayoutGroup->UpdateRectHeight();
}

}  // namespace Korvane
