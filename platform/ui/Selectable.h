#pragma once
// The base of every control a finger can use (buttons, toggles, sliders,
// input fields, scroll bars): whether it is interactable, and the look it
// shows for its state (normal, pressed, disabled) by tinting or swapping the
// sprite of its target graphic.
//
// A control is interactable when its own flag is set and no enabled canvas
// group above it forbids interaction; it also has to be active and enabled
// to react at all.

#include <cstdint>
#include <string>

#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UITypes.h"

namespace Platform {

class Image;

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    enum class Transition { None, ColorTint, SpriteSwap };
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

    struct ColorBlock {
        Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
        Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
        Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
        Color selectedColor{0.96f, 0.96f, 0.96f, 1.0f};
        Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
        float colorMultiplier = 1.0f;
    };
    struct SpriteState {
        std::string highlightedSprite;
        std::string pressedSprite;
        std::string selectedSprite;
        std::string disabledSprite;
    };

    bool GetInteractable() const { return m_interactable; }
    void SetInteractable(bool value);
    // Own flag and canvas groups (not whether the object is active).
    bool IsInteractable() const;

    Graphic* GetTargetGraphic() const { return m_targetGraphic.Get(); }
    void SetTargetGraphic(Graphic* graphic);
    // The target graphic as an image, or null.
    Image* GetImage() const;

    Transition GetTransition() const { return m_transition; }
    void SetTransition(Transition transition);
    const ColorBlock& GetColors() const { return m_colors; }
    void SetColors(const ColorBlock& colors);
    const SpriteState& GetSpriteState() const { return m_spriteState; }
    void SetSpriteState(const SpriteState& state);

    SelectionState GetCurrentSelectionState() const;
    bool IsPressed() const { return m_pointerDown && IsInteractable(); }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Canvas groups can change at any time: the look follows once per frame.
    void LateUpdate() override;
    void UpdateVisualState();

private:
    bool m_interactable = true;
    Ref<Graphic> m_targetGraphic;
    Transition m_transition = Transition::ColorTint;
    ColorBlock m_colors;
    SpriteState m_spriteState;
    bool m_pointerDown = false;
    bool m_pointerInside = false;

    // The state's look is applied again only when the state moved or its
    // graphic no longer shows what was applied.
    SelectionState LiveSelectionState();
    bool AppliedLookShown() const;
    const std::string& SpriteFor(SelectionState state) const;
    bool m_groupsKnown = false;
    bool m_groupsAllow = true;
    uint64_t m_groupsKnownAt = 0;
    uint64_t m_groupsVersion = 0;
    bool m_applied = false;
    SelectionState m_appliedState = SelectionState::Normal;
    Transition m_appliedTransition = Transition::None;
    const Graphic* m_appliedGraphic = nullptr;
    Color m_appliedTint{};
};

}  // namespace Platform
