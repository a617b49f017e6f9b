#pragma once
// One button of the inventory's tab bar. The four buttons keep one of them
// pressed by telling each other through the event bus: a press presses the
// button of the pressed tab and releases the others. The inventory screen
// adds its own click handler that switches the content.

#include <string>

#include "foundation/ui/EventBus.h"
#include "items/InventoryEnums.h"
#include "items/data/InventoryTabPressedEvent.h"
#include "platform/core/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Korvane {

class GradientColor;

class InventoryTabButton : public Platform::Component {
public:
    EInventoryTab m_tab = EInventoryTab::ARMOR;
    bool m_startPressed = true;
    Platform::Ref<Platform::Image> m_buttonImage;
    std::string m_pressedSprite;
    std::string m_releasedSprite;
    Platform::Ref<Platform::Text> m_tabName;
    Platform::Ref<Platform::Image> m_shadow;
    Platform::Ref<Platform::Button> m_button;
    Platform::Ref<GradientColor> m_gradient;
    float m_tabYOffset = 12;
    bool IsPressed = false;
    InventoryTabPressedEvent m_inventoryTabPressedEventInfo;

    void FireTabPressedEvent();
    void OnInventoryTabButtonPressed();
    void HandleInventoryTabPress(const InventoryTabPressedEvent& event);
    void SetTabPressed();
    void SetTabReleased();
    void RepositionTab();
    void SetInteractable(bool interactable);
    Platform::Button* GetButton() const { return m_button.Get(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    EventBus<InventoryTabPressedEvent>::Handler m_action;
};

}  // namespace Korvane
