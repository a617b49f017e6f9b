/*
 * Keeps a control's look in step with its state. Pointer handlers and setters change the flags or
 * the style, then call UpdateVisualState, which works out the state, pushes a tint or sprite to
 * the target graphic and records what it applied. LateUpdate compares that record with the live
 * state and with the graphic, so a change made by canvas groups or by other code touching the
 * graphic is picked up without reapplying the look every frame.
 */
#include "platform/ui/Selectable.h"

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace Platform {

namespace {

// The order of the tests is the priority: a disabled control looks disabled even while held, and a
// press wins over the pointer merely being inside.
Selectable::SelectionState StateOf(bool interactable, bool pointerDown, bool pointerInside) {
    if (!interactable)
        return Selectable::SelectionState::Disabled;
    if (pointerDown)
        return Selectable::SelectionState::Pressed;
    if (pointerInside)
        return Selectable::SelectionState::Highlighted;
    return Selectable::SelectionState::Normal;
}

}  // namespace

void Selectable::Awake() {
    RectTransform::Require(GetGameObject());
    // A graphic assigned before Awake is kept; one on the same object is only the fallback.
    if (!m_targetGraphic)
        m_targetGraphic = GetComponent<Graphic>();
    UpdateVisualState();
}

void Selectable::OnEnable() {
    UpdateVisualState();
}

void Selectable::OnDisable() {
    // Both flags must be cleared before the update, which reads them; otherwise a press or hover
    // would still show when the control is enabled again.
    m_pointerDown = false;
    m_pointerInside = false;
    UpdateVisualState();
}

void Selectable::LateUpdate() {
    // Only what canvas groups above allow can have moved unseen; the
    // answer is kept until a group or the hierarchy changes.
    if (m_applied && LiveSelectionState() == m_appliedState && AppliedLookShown())
        return;
    UpdateVisualState();
}

// Works out the state from a cached canvas group answer, because this runs every frame. The groups
// are asked again when their settings version moved or this object's hierarchy is newer than the
// last check. With m_groupsKnownAt at 40 and the latest stamp at 45, an own stamp of 43 asks
// again, while 38 keeps the answer; either way 45 is remembered.
Selectable::SelectionState Selectable::LiveSelectionState() {
    // No stamp handed out anywhere since: no hierarchy changed, no need to find the root's.
    const uint64_t version = CanvasGroup::SettingsVersion();
    const uint64_t latest = GameObject::LatestHierarchyStamp();
    if (!m_groupsKnown || version != m_groupsVersion ||
        (latest != m_groupsKnownAt && GetGameObject().GetHierarchyStamp() > m_groupsKnownAt)) {
        m_groupsKnown = true;
        m_groupsVersion = version;
        m_groupsAllow = CanvasGroup::AllowsInteraction(GetGameObject());
    }
    // Unchanged up to the latest stamp, whether it was asked again or not.
    m_groupsKnownAt = latest;
    return StateOf(m_interactable && m_groupsAllow, m_pointerDown, m_pointerInside);
}

// True while the graphic still shows what UpdateVisualState recorded. m_appliedGraphic is only
// compared, never dereferenced, so it may outlive the graphic it pointed to. A missing target
// matches a recorded null and counts as shown.
bool Selectable::AppliedLookShown() const {
    if (m_transition != m_appliedTransition)
        return false;
    switch (m_transition) {
        case Transition::None:
            return true;
        case Transition::ColorTint: {
            const Graphic* g = m_targetGraphic.Get();
            return g == m_appliedGraphic && (!g || g->GetTint() == m_appliedTint);
        }
        case Transition::SpriteSwap: {
            const Image* image = GetImage();
            return image == m_appliedGraphic &&
                   (!image || image->GetOverrideSprite() == SpriteFor(m_appliedState));
        }
    }
    return false;
}

const std::string& Selectable::SpriteFor(SelectionState state) const {
    // Static because the function returns a reference, which must stay valid after the call.
    static const std::string none;
    switch (state) {
        case SelectionState::Normal:
            return none;
        case SelectionState::Highlighted:
            return m_spriteState.highlightedSprite;
        case SelectionState::Pressed:
            return m_spriteState.pressedSprite;
        case SelectionState::Selected:
            return m_spriteState.selectedSprite;
        case SelectionState::Disabled:
            return m_spriteState.disabledSprite;
    }
    return none;
}

void Selectable::SetInteractable(bool value) {
    if (m_interactable == value)
        return;
    m_interactable = value;
    // The press is dropped for good, so enabling the control again does not bring it back. The
    // hover flag stays: with the pointer still inside, the control returns as Highlighted.
    if (!value)
        m_pointerDown = false;
    UpdateVisualState();
}

bool Selectable::IsInteractable() const {
    // Asks the groups afresh instead of using the answer cached for LateUpdate, so callers see a
    // group change within the same frame.
    return m_interactable && IsAlive() && CanvasGroup::AllowsInteraction(GetGameObject());
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    m_targetGraphic = Ref<Graphic>(graphic);
    UpdateVisualState();
}

Image* Selectable::GetImage() const {
    return ComponentCast<Image>(m_targetGraphic.Get());
}

void Selectable::SetTransition(Transition transition) {
    // Leave no tint or sprite of the old transition behind.
    if (Graphic* g = m_targetGraphic.Get())
        g->CrossFadeColor(Colors::White);
    if (Image* image = GetImage())
        image->SetOverrideSprite({});
    // The switch comes after the reset above and before the update below; resetting last would
    // wipe the look just applied.
    m_transition = transition;
    UpdateVisualState();
}

void Selectable::SetColors(const ColorBlock& colors) {
    m_colors = colors;
    UpdateVisualState();
}

void Selectable::SetSpriteState(const SpriteState& state) {
    m_spriteState = state;
    UpdateVisualState();
}

Selectable::SelectionState Selectable::GetCurrentSelectionState() const {
    return StateOf(IsInteractable(), m_pointerDown, m_pointerInside);
}

void Selectable::UpdateVisualState() {
    if (!IsAlive())
        return;
    const SelectionState state = GetCurrentSelectionState();
    m_applied = true;
    m_appliedState = state;
    m_appliedTransition = m_transition;
    // Stays null when the transition has no graphic to act on, which is what AppliedLookShown
    // expects for a missing target.
    m_appliedGraphic = nullptr;
    switch (m_transition) {
        case Transition::None:
            break;
        case Transition::ColorTint: {
            Graphic* g = m_targetGraphic.Get();
            if (!g)
                break;
            Color tint = m_colors.normalColor;
            switch (state) {
                case SelectionState::Normal:
                    tint = m_colors.normalColor;
                    break;
                case SelectionState::Highlighted:
                    tint = m_colors.highlightedColor;
                    break;
                case SelectionState::Pressed:
                    tint = m_colors.pressedColor;
                    break;
                case SelectionState::Selected:
                    tint = m_colors.selectedColor;
                    break;
                case SelectionState::Disabled:
                    tint = m_colors.disabledColor;
                    break;
            }
            g->CrossFadeColor(tint * m_colors.colorMultiplier);
            m_appliedGraphic = g;
            // Read back from the graphic instead of keeping the computed tint, so AppliedLookShown
            // compares two results of GetTint.
            m_appliedTint = g->GetTint();
            break;
        }
        case Transition::SpriteSwap: {
            Image* image = GetImage();
            if (!image)
                break;
            if (image->GetOverrideSprite() != SpriteFor(state))
                image->SetOverrideSprite(SpriteFor(state));
            m_appliedGraphic = image;
            break;
        }
    }
}

void Selectable::OnPointerDown(PointerEventData&) {
    // A press that starts while the control is not interactable is not remembered, so it cannot
    // show up later when interaction is allowed.
    if (!IsInteractable())
        return;
    m_pointerDown = true;
    UpdateVisualState();
}

void Selectable::OnPointerUp(PointerEventData&) {
    // Cleared without asking IsInteractable, so a press ends even if a group began to forbid
    // interaction while it was held.
    m_pointerDown = false;
    UpdateVisualState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    // Recorded even when disabled; StateOf hides it until the control is interactable.
    m_pointerInside = true;
    UpdateVisualState();
}

void Selectable::OnPointerExit(PointerEventData&) {
    m_pointerInside = false;
    UpdateVisualState();
}

}  // namespace Platform
