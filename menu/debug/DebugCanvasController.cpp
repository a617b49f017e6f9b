/*
 * Each cheat button hands a CoreManager method to one helper, which sends it and raises the
 * waiting overlay. The equip-anything switch works locally instead: it lives in the stored
 * setting, in the player's record and in the toggle, and Initialize copies the stored value to the
 * other two before hiding the panel.
 */
#ifdef KORVANE_DEBUG

#include "menu/debug/DebugCanvasController.h"

#include "connection/ConnectionManager.h"
#include "connection/CoreManager.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/settings/GameState.h"
#include "foundation/ui/WaitingUI.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Toggle.h"

namespace Korvane {
namespace {

// Sends one cheat; the server's answer hides the overlay again.
void Cheat(void (CoreManager::*send)()) {
    ConnectionManager* manager = ConnectionManager::Instance();
    CoreManager* core = manager ? manager->GetCoreManager() : nullptr;
    // Leaves before the overlay is raised: with nothing sent, no answer would come to hide it.
    if (!core) {
        Platform::Log::Warning("DebugCanvasController", "no protocol hub for the cheat");
        return;
    }
    (core->*send)();
    if (WaitingUI* overlay = WaitingUI::GetInstance())
        overlay->ShowWaitingUI(true);
}

}  // namespace

void DebugCanvasController::Start() {
    Initialize();
}

void DebugCanvasController::Initialize() {
    const bool allowed = GameState::Debug_GetEnableEquipAllItems();
    // Set without notifying, so that restoring the stored value does not count as a change by the
    // user and run the change handler.
    if (Platform::Toggle* toggle = m_equipAllItemsToggle.Get())
        toggle->SetIsOnWithoutNotify(allowed);
    CharacterManager::Player.CanEquipAnyItem = allowed;
    ShowCanvas(false);
}

void DebugCanvasController::ShowCanvas(bool show) {
    if (Platform::Canvas* canvas = m_canvas.Get())
        canvas->GetGameObject().SetActive(show);
}

void DebugCanvasController::OnAddGemsClick() {
    Cheat(&CoreManager::C_AddGems);
}

void DebugCanvasController::OnAddAllItemsClick() {
    Cheat(&CoreManager::C_AddAllItemsToInventory);
}

void DebugCanvasController::OnLearnAllTalentsClick() {
    Cheat(&CoreManager::C_LearnAllTalents);
}

void DebugCanvasController::OnCompleteCampaignButtonClick() {
    Cheat(&CoreManager::C_CompleteCampaignProgression);
}

void DebugCanvasController::OnAllowToEquipAllItemsChanged(bool allowed) {
    CharacterManager::Player.CanEquipAnyItem = allowed;
    GameState::Debug_SetEnableEquipAllItems(allowed);
    // Raised last, so listeners that read the record or the setting already find the new value.
    DEBUG_OnEquipAllItemsToggle.Invoke();
}

}  // namespace Korvane

#endif  // KORVANE_DEBUG
