/*
 * Sends the class reset request and, once CoreManager reports it done, leads the player back to
 * the class selector. ClassReset only asks; the screen changes happen in ClassResetSuccess, which
 * runs from the listener that OnEnable adds and OnDisable removes.
 */
#include "creation/ResetClassUI.h"

#include "connection/ConnectionManager.h"
#include "connection/CoreManager.h"
#include "foundation/ui/SceneReferences.h"
#include "foundation/ui/SetShown.h"
#include "foundation/ui/SignalBus.h"
#include "foundation/ui/Signals.h"
#include "foundation/ui/WaitingUI.h"
#include "items/InventoryEquipper.h"
#include "items/InventoryScreens.h"
#include "menu/MainMenuUI.h"
#include "menu/shop/ShopScreen.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Canvas.h"

namespace Korvane {

namespace {

constexpr const char* K_TAG = "ResetClassUI";

}  // namespace

void ResetClassUI::Show() {
    GetGameObject().SetActive(true);
}

void ResetClassUI::ClassReset() {
    if (WaitingUI* overlay = WaitingUI::GetInstance())
        overlay->ShowWaitingUI(true);
    if (InventoryScreens* screens = InventoryScreens::Instance())
        if (InventoryEquipper* equipper = screens->inventoryEquipper.Get())
            equipper->StartChangingCharacterParts();
    ConnectionManager* manager = ConnectionManager::Instance();
    if (CoreManager* core = manager ? manager->GetCoreManager() : nullptr)
        core->C_ClassResetPetition();
    else
        Platform::Log::Error(K_TAG, "no connection; the class reset was not asked for");
}

void ResetClassUI::Close() {
    SignalBus<SignalScreenClose>::Fire({});
}

// The close signal is fired first, so it goes out even when there is no menu to return to. The
// inventory and shop are hidden before the home canvas is shown and the selector opened over it.
void ResetClassUI::ClassResetSuccess() {
    Close();
    MainMenuUI* menu = MainMenuUI::GetInstance();
    if (!menu) {
        Platform::Log::Warning(K_TAG, "class reset outside the menu; no selector to open");
        return;
    }
    SetShown(menu->m_inventoryCanvas.Get(), false);
    if (SceneReferences* refs = SceneReferences::Instance())
        SetShown(refs->shopScreen.Get(), false);
    SetShown(menu->m_homeCanvas.Get(), true);
    menu->ShowClassSelector();
}

void ResetClassUI::OnEnable() {
    SignalBus<SignalScreenShow>::Fire(SignalScreenShow{screenInfo});
    // The callback holds a reference instead of a bare this, so a call that comes after the screen
    // was destroyed finds null and does nothing.
    m_resetListener = CoreManager::OnResetClassPetitionUpdated.Add([self = Platform::Ref(*this)] {
        if (ResetClassUI* screen = self.Get())
            screen->ClassResetSuccess();
    });
}

void ResetClassUI::OnDisable() {
    CoreManager::OnResetClassPetitionUpdated.Remove(m_resetListener);
    m_resetListener = 0;
}

}  // namespace Korvane
