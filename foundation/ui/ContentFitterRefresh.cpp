/*
 * Walks the object tree depth first and lays out each object only after everything below it, so a
 * parent measures sizes that are already final.
 */
#include "foundation/ui/ContentFitterRefresh.h"

#include "platform/core/Transform.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"

namespace Korvane {

using namespace Platform;

namespace {

// Children before their parent.
void Visit(GameObject& object) {
    // Iterates over a copy, so the loop does not depend on the child list staying unchanged during
    // the visits.
    for (Transform* child : std::vector<Transform*>(object.GetTransform().Children()))
        Visit(child->GetGameObject());
    // Such an object has no layout of its own, but its children were visited.
    if (!object.GetComponent<RectTransform>())
        return;
    if (auto group = object.GetComponent<LayoutGroup>(); group && group->IsActiveAndEnabled()) {
        // Widths are settled before heights, since a height can depend on the width.
        group->CalculateLayoutInputHorizontal();
        group->SetLayoutHorizontal();
        group->CalculateLayoutInputVertical();
        group->SetLayoutVertical();
    }
    if (auto fitter = object.GetComponent<ContentSizeFitter>();
        fitter && fitter->IsActiveAndEnabled())
        LayoutRebuilder::ForceRebuildLayoutImmediate(object);
}

}  // namespace

void ContentFitterRefresh::Awake() {
    RefreshContentFitters();
}

void ContentFitterRefresh::RefreshContentFitters() {
    Visit(GetGameObject());
}

}  // namespace Korvane
