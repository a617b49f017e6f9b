/*
 * Confirms a talent reset with the player, sends the petition and takes the player to the talents
 * once the server has answered. TalentsReset changes no talent itself: it puts up the waiting
 * overlay, starts the equipper's part change and sends the petition. The answer comes back as
 * CoreManager::OnTalentsResetEvent, which is heard only between OnEnable and OnDisable, so the
 * screen must stay enabled until then.
 */
#include "progression/talents/ResetTalentsUI.h"

#include "connection/ConnectionManager.h"
#include "connection/CoreManager.h"
#include "foundation/ui/SignalBus.h"
#include "foundation/ui/Signals.h"
#include "foundation/ui/WaitingUI.h"
#include "items/InventoryEquipper.h"
#include "items/InventoryScreens.h"
#include "items/InventoryStatsUI.h"
#include "menu/DropDownMenuUI.h"
#include "menu/MainMenuUI.h"
#include "platform/core/GameObject.h"

namespace Korvane {

void ResetTalentsUI::Show() {
    GetGameObject().SetActive(true);
}

void ResetTalentsUI::TalentsReset() {
    if (WaitingUI* overlay = WaitingUI::GetInstance())
        overlay->ShowWaitingUI(true);
    if (InventoryScreens* screens = InventoryScreens::Instance())
        if (InventoryEquipper* equipper = screens->inventoryEquipper.Get())
            equipper->StartChangingCharacterParts();
    if (ConnectionManager* manager = ConnectionManager::Instance())
        if (CoreManager* core = manager->GetCoreManager())
            core->S_TalentsResetPetition();
}

void ResetTalentsUI::Close() {
    SignalBus<SignalScreenClose>::Fire({});
}

void ResetTalentsUI::TalentsResetSuccess() {
    Close();
    MainMenuUI* menu = MainMenuUI::GetInstance();
    if (!menu)
        return;
    // The inventory button is pressed only from another section; when the inventory is already
    // current, the stats panel goes straight to its talents. The order matters, since the section
    // is chosen before the panel inside it.
    if (menu->m_currentMenuSection != EMenuSection::INVENTORY)
        if (DropDownMenuUI* bar = menu->m_dropDownMenuUI.Get())
            if (DropDownMenuButton* inventory = bar->m_inventoryButton.Get())
                menu->OnMenuButtonCliked(*inventory);
    if (InventoryStatsUI* stats = menu->m_inventoryStatsUI.Get())
        stats->OnTalentsButtonPressed();
}

void ResetTalentsUI::OnEnable() {
    SignalBus<SignalScreenShow>::Fire(SignalScreenShow{screenInfo});
    m_resetListener = CoreManager::OnTalentsResetEvent.Add([self = Platform::Ref(*this)] {
        if (ResetTalentsUI* screen = self.Get())
            screen->TalentsResetSuccess();
    });
}

void ResetTalentsUI::OnDisable() {
    CoreManager::OnTalentsResetEvent.Remove(m_resetListener);
    m_resetListener = 0;
}

}  // namespace Korvane
