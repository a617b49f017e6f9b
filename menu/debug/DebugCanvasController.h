#pragma once
// The developer panel of the menu scene (debug builds only): cheat commands
// sent to the server behind the waiting overlay, and a switch that lets the
// player equip any item, kept in the local settings.

#ifdef KORVANE_DEBUG

#include "combat/DebugEquipAllItems.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace Platform {
class Canvas;
class Toggle;
}  // namespace Platform

namespace Korvane {

class DebugCanvasController : public Platform::Component {
public:
    // Raised when the equip-anything switch changes; the fighters listen.
    static inline Platform::Event<>& DEBUG_OnEquipAllItemsToggle = DebugEquipAllItems::OnToggled;

    Platform::Ref<Platform::Canvas> m_canvas;
    Platform::Ref<Platform::Toggle> m_equipAllItemsToggle;

    void ShowCanvas(bool show);
    void OnClickClose() { ShowCanvas(false); }
    void OnAddGemsClick();
    void OnAddAllItemsClick();
    void OnLearnAllTalentsClick();
    void OnCompleteCampaignButtonClick();
    void OnAllowToEquipAllItemsChanged(bool allowed);
    // The switch and the player's record from the stored setting; the panel hidden.
    void Initialize();

protected:
    void Start() override;
};

}  // namespace Korvane

#endif  // KORVANE_DEBUG
