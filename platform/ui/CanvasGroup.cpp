#include "platform/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace Platform {
namespace {

// Visits the enabled groups from the object upward, stopping after one that
// ignores its parents; visit returns false to stop early.
template <class Visit>
void ForEachGroup(const GameObject& object, Visit visit) {
    for (const Transform* t = &object.GetTransform(); t; t = t->GetParent()) {
        bool stop = false;
        for (auto& group : t->GetGameObject().GetComponents<CanvasGroup>()) {
            CanvasGroup* g = group.Get();
            if (!g || !g->IsEnabled())
                continue;
            if (!visit(*g))
                return;
            if (g->GetIgnoreParentGroups())
                stop = true;
        }
        if (stop)
            return;
    }
}

}  // namespace

void CanvasGroup::SetAlpha(float alpha) {
    if (!std::isfinite(alpha)) {
        Log::Warning("CanvasGroup", "refused a non-finite alpha");
        return;
    }
    m_alpha = std::clamp(alpha, 0.0f, 1.0f);
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    bool allowed = true;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        allowed = g.GetInteractable();
        return allowed;
    });
    return allowed;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& object) {
    bool allowed = true;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        allowed = g.GetBlocksRaycasts();
        return allowed;
    });
    return allowed;
}

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
    float alpha = 1.0f;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        alpha *= g.GetAlpha();
        return true;
    });
    return alpha;
}

}  // namespace Platform
