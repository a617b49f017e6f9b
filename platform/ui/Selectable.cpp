#include "platform/ui/Selectable.h"

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace Platform {

void Selectable::Awake() {
    RectTransform::Require(GetGameObject());
    if (!m_targetGraphic)
        m_targetGraphic = GetComponent<Graphic>();
    UpdateVisualState();
}

void Selectable::OnEnable() {
    UpdateVisualState();
}

void Selectable::OnDisable() {
    m_pointerDown = false;
    m_pointerInside = false;
    UpdateVisualState();
}

void Selectable::LateUpdate() {
    UpdateVisualState();
}

void Selectable::SetInteractable(bool value) {
    if (m_interactable == value)
        return;
    m_interactable = value;
    if (!value)
        m_pointerDown = false;
    UpdateVisualState();
}

bool Selectable::IsInteractable() const {
    return m_interactable && IsAlive() && CanvasGroup::AllowsInteraction(GetGameObject());
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    m_targetGraphic = Ref<Graphic>(graphic);
    UpdateVisualState();
}

Image* Selectable::GetImage() const {
    return dynamic_cast<Image*>(m_targetGraphic.Get());
}

void Selectable::SetTransition(Transition transition) {
    // Leave no tint or sprite of the old transition behind.
    if (Graphic* g = m_targetGraphic.Get())
        g->CrossFadeColor(Colors::White);
    if (Image* image = GetImage())
        image->SetOverrideSprite({});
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
    if (!IsInteractable())
        return SelectionState::Disabled;
    if (m_pointerDown)
        return SelectionState::Pressed;
    if (m_pointerInside)
        return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::UpdateVisualState() {
    if (!IsAlive())
        return;
    const SelectionState state = GetCurrentSelectionState();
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
            break;
        }
        case Transition::SpriteSwap: {
            Image* image = GetImage();
            if (!image)
                break;
            std::string sprite;
            switch (state) {
                case SelectionState::Normal:
                    break;
                case SelectionState::Highlighted:
                    sprite = m_spriteState.highlightedSprite;
                    break;
                case SelectionState::Pressed:
                    sprite = m_spriteState.pressedSprite;
                    break;
                case SelectionState::Selected:
                    sprite = m_spriteState.selectedSprite;
                    break;
                case SelectionState::Disabled:
                    sprite = m_spriteState.disabledSprite;
                    break;
            }
            image->SetOverrideSprite(std::move(sprite));
            break;
        }
    }
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable())
        return;
    m_pointerDown = true;
    UpdateVisualState();
}

void Selectable::OnPointerUp(PointerEventData&) {
    m_pointerDown = false;
    UpdateVisualState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    m_pointerInside = true;
    UpdateVisualState();
}

void Selectable::OnPointerExit(PointerEventData&) {
    m_pointerInside = false;
    UpdateVisualState();
}

}  // namespace Platform
