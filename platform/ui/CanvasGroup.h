#pragma once
// Group settings for a UI subtree: its alpha (multiplied into every graphic
// below), whether its selectables may be used and whether it catches
// touches. Groups multiply down the hierarchy until one ignores its parents.

#include <cstdint>

#include "platform/core/Component.h"

namespace Platform {

class CanvasGroup : public Component {
public:
    float GetAlpha() const { return m_alpha; }
    // Clamped to 0..1; a non-finite value is refused.
    void SetAlpha(float alpha);
    bool GetInteractable() const { return m_interactable; }
    void SetInteractable(bool value);
    bool GetBlocksRaycasts() const { return m_blocksRaycasts; }
    void SetBlocksRaycasts(bool value) { m_blocksRaycasts = value; }
    bool GetIgnoreParentGroups() const { return m_ignoreParentGroups; }
    void SetIgnoreParentGroups(bool value);

    // What the enabled groups above an object (and on it) allow.
    static bool AllowsInteraction(const GameObject& object);
    static bool AllowsRaycasts(const GameObject& object);
    static float EffectiveAlpha(const GameObject& object);
    // Moves on whenever a group's interactable or ignore-parents setting
    // changes; with the hierarchy stamp it tells a cached answer of
    // AllowsInteraction still holds (groups added, removed, enabled or moved
    // stamp the hierarchy).
    static uint64_t SettingsVersion();

private:
    float m_alpha = 1.0f;
    bool m_interactable = true;
    bool m_blocksRaycasts = true;
    bool m_ignoreParentGroups = false;
};

}  // namespace Platform
