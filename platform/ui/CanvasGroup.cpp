/*
 * Answers what the groups on and above an object allow by walking up the hierarchy at each call;
 * no result is stored here. The three queries share that walk: the two yes/no ones end at the
 * first refusal, while alpha multiplies on until the walk ends. A counter shared by all groups
 * lets callers keep an interaction answer until a setting changes.
 */
#include "platform/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace Platform {
namespace {

uint64_t g_settingsVersion = 0;

// Visits the enabled groups from the object upward, stopping after one that
// ignores its parents; visit returns false to stop early.
template <class Visit>
void ForEachGroup(const GameObject& object, Visit visit) {
    for (const Transform* t = &object.GetTransform(); t; t = t->GetParent()) {
        bool stop = false;
        bool done = false;
        t->GetGameObject().ForEachComponent<CanvasGroup>([&](const CanvasGroup& g) {
            // A disabled group is passed over whole, its ignore-parents flag included, so the walk
            // carries on above it.
            if (!g.IsEnabled())
                return true;
            if (!visit(g)) {
                done = true;
                return false;
            }
            // Tested after the visit, so the group's own setting still counts. Other groups on the
            // same object are visited too before the walk ends.
            if (g.GetIgnoreParentGroups())
                stop = true;
            return true;
        });
        if (stop || done)
            return;
    }
}

}  // namespace

uint64_t CanvasGroup::SettingsVersion() {
    return g_settingsVersion;
}

void CanvasGroup::SetInteractable(bool value) {
    if (m_interactable != value)
        ++g_settingsVersion;
    m_interactable = value;
}

void CanvasGroup::SetIgnoreParentGroups(bool value) {
    if (m_ignoreParentGroups != value)
        ++g_settingsVersion;
    m_ignoreParentGroups = value;
}

void CanvasGroup::SetAlpha(float alpha) {
    // Clamping lets NaN through, and one NaN would spoil the product for the whole subtree.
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
        // 0.5 on the object and 0.5 on its parent give 0.25, or 0.5 if the object's group ignores
        // its parents.
        alpha *= g.GetAlpha();
        return true;
    });
    return alpha;
}

}  // namespace Platform
