/*
 * Turns a click on a tab button into an event that each button answers from Awake to OnDestroy, so
 * the pressed look moves from one tab to another. A click, or the enabling of a button that starts
 * pressed, fires InventoryTabPressedEvent; HandleInventoryTabPress then compares m_tab values and
 * presses or releases. IsPressed holds the state and decides which way RepositionTab moves the
 * parent. Those moves are relative, so presses and releases have to alternate for a tab to keep
 * its two heights.
 */
#include "items/InventoryTabButton.h"

#include "foundation/ui/GradientColor.h"
#include "foundation/ui/SignalBus.h"
#include "foundation/ui/Signals.h"
#include "foundation/util/TextColorUtils.h"
#include "items/InventoryEquippedUI.h"
#include "items/InventoryScreens.h"
#include "items/InventoryUI.h"

namespace Korvane {

void InventoryTabButton::Awake() {
    if (m_button)
        m_button->onClick.AddPersistentListener(*this, [this] { OnInventoryTabButtonPressed(); });
    m_action = EventBus<InventoryTabPressedEvent>::Handler::Bind(
        this, &InventoryTabButton::HandleInventoryTabPress);
    EventBus<InventoryTabPressedEvent>::Subscribe(m_action);
}

void InventoryTabButton::OnDestroy() {
    EventBus<InventoryTabPressedEvent>::Unsubscribe(m_action);
}

void InventoryTabButton::OnEnable() {
    // The IsPressed test keeps a tab that is hidden and shown again from firing, and so from being
    // raised, a second time.
    if (m_startPressed && !IsPressed)
        FireTabPressedEvent();
}

void InventoryTabButton::FireTabPressedEvent() {
    m_inventoryTabPressedEventInfo.PressedTab = Platform::Ref<Platform::Component>(*this);
    EventBus<InventoryTabPressedEvent>::Fire(m_inventoryTabPressedEventInfo);
}

void InventoryTabButton::OnInventoryTabButtonPressed() {
    FireTabPressedEvent();
    SignalBus<SignalTutorialClick>::Fire(SignalTutorialClick{});
}

void InventoryTabButton::HandleInventoryTabPress(const InventoryTabPressedEvent& event) {
    auto* pressed = dynamic_cast<InventoryTabButton*>(event.PressedTab.Get());
    // Tabs are matched by value, not by button; a component that is no InventoryTabButton casts to
    // null and releases the pressed tab.
    if (pressed && pressed->m_tab == m_tab)
        SetTabPressed();
    else if (IsPressed)
        SetTabReleased();
}

void InventoryTabButton::SetTabPressed() {
    // A pressed tab takes no clicks, since a second press would raise it once more.
    SetInteractable(false);
    IsPressed = true;
    if (m_buttonImage)
        m_buttonImage->SetSprite(m_pressedSprite);
    if (m_shadow)
        m_shadow->SetEnabled(false);
    if (m_gradient)
        m_gradient->SetEnabled(false);
    if (Platform::Transform* parent = GetTransform().GetParent())
        parent->SetSiblingIndex(4);
    RepositionTab();
}

void InventoryTabButton::SetTabReleased() {
    SetInteractable(true);
    IsPressed = false;
    if (m_buttonImage)
        m_buttonImage->SetSprite(m_releasedSprite);
    if (m_shadow)
        m_shadow->SetEnabled(true);
    if (GradientColor* gradient = m_gradient.Get()) {
        TextColorUtils::SetTextGradientColor(gradient, EColor::BLUE);
        gradient->SetEnabled(true);
    }
    if (m_tab == EInventoryTab::ARMOR)
        if (InventoryScreens* screens = InventoryScreens::Instance())
            if (InventoryUI* inventory = screens->inventoryUI.Get())
                if (InventoryEquippedUI* panel = inventory->m_equippedUI.Get())
                    panel->DeactivateAllArmorFilterButtons();
    if (Platform::Transform* parent = GetTransform().GetParent())
        parent->SetAsFirstSibling();
    RepositionTab();
}

// The parent moves, so the tab rises with its shadow and title.
void InventoryTabButton::RepositionTab() {
    Platform::Transform* parent = GetTransform().GetParent();
    if (!parent)
        return;
    glm::vec3 position = parent->GetLocalPosition();
    // With an offset of 12, a tab at y 0 goes to 12 when pressed and back to 0 when released;
    // IsPressed must be set before this runs.
    position.y += IsPressed ? m_tabYOffset : -m_tabYOffset;
    parent->SetLocalPosition(position);
}

void InventoryTabButton::SetInteractable(bool interactable) {
    if (m_button)
        m_button->SetInteractable(interactable);
}

}  // namespace Korvane
