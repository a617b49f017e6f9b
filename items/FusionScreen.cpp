/*
 * Waits for two independent events, the fused item's id and an inventory rebuild, and shows the
 * result when both flags are set. OnFusionDone and OnInventoryRebuilt each set one flag and call
 * TryToShow, which clears both, ends the wait and calls Show. Any rebuild sets its flag, so
 * ResetReadyValues has to run before a fusion starts, or an old rebuild counts for the new one.
 * The id is also handed to the helper, which reopens the item card with it when it is disabled.
 */
#include "items/FusionScreen.h"

#include "connection/CoreManager.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/ui/SceneReferences.h"
#include "foundation/ui/ScreenTypeInfo.h"
#include "foundation/ui/SetShown.h"
#include "foundation/ui/SignalBus.h"
#include "foundation/ui/Signals.h"
#include "foundation/ui/WaitingUI.h"
#include "items/FusionLevelCounter.h"
#include "items/InventoryItemButton.h"
#include "items/InventoryUI.h"
#include "items/ItemIndexCard.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

#include <utility>

namespace Korvane {
namespace {

FusionScreen* s_instance = nullptr;

void ShowWaiting(bool show) {
    if (WaitingUI* waiting = WaitingUI::GetInstance())
        waiting->ShowWaitingUI(show);
}

}  // namespace

FusionScreen* FusionScreen::Instance() {
    return s_instance;
}

void FusionScreen::ResetReadyValues() {
    if (FusionScreen* screen = s_instance) {
        screen->fusionDone = false;
        screen->inventoryUpdated = false;
    }
}

void FusionScreen::Awake() {
    // The first screen to wake stays the instance; a later one does not replace it, and OnDestroy
    // clears the pointer only for its owner.
    if (!s_instance)
        s_instance = this;
    Platform::Ref<FusionScreen> self(*this);
    m_fusedListener = CoreManager::FusionDone.Add([self](const std::string& id) {
        if (FusionScreen* screen = self.Get())
            screen->OnFusionDone(id);
    });
    m_rebuiltListener = InventoryUI::OnCreateItemsSync.Add([self] {
        if (FusionScreen* screen = self.Get())
            screen->OnInventoryRebuilt();
    });
    m_errorListener = CoreManager::ServerErrorReceived.Add([self](const CoreManager::Json&) {
        // The overlay is not this screen's own, so an error that arrives while no fusion waits
        // must not take it down.
        if (FusionScreen* screen = self.Get(); screen && screen->m_waiting)
            screen->StopWaiting();
    });
}

void FusionScreen::OnDestroy() {
    CoreManager::FusionDone.Remove(m_fusedListener);
    InventoryUI::OnCreateItemsSync.Remove(m_rebuiltListener);
    CoreManager::ServerErrorReceived.Remove(m_errorListener);
    if (s_instance == this)
        s_instance = nullptr;
}

void FusionScreen::StartWaiting() {
    m_waiting = true;
    m_waited = 0.0f;
    ShowWaiting(true);
}

void FusionScreen::StopWaiting() {
    m_waiting = false;
    ShowWaiting(false);
}

// A refusal that never comes as an error must not keep the overlay for good.
void FusionScreen::Update() {
    if (!m_waiting)
        return;
    // Unscaled, so the time-out still runs while the game's time scale is 0.
    m_waited += Platform::Time::UnscaledDeltaTime();
    if (m_waited >= K_WAIT_TIMEOUT) {
        Platform::Log::Warning("FusionScreen", "no fusion result in time; overlay removed");
        // The flags stay as they are, so a result that comes after the time-out is still shown.
        StopWaiting();
    }
}

void FusionScreen::OnFusionDone(const std::string& fusedId) {
    itemId = fusedId;
    if (fusionScreenBackHelper)
        fusionScreenBackHelper->SetItemId(fusedId);
    fusionDone = true;
    TryToShow();
}

void FusionScreen::OnInventoryRebuilt() {
    inventoryUpdated = true;
    TryToShow();
}

void FusionScreen::TryToShow() {
    if (!fusionDone || !inventoryUpdated)
        return;
    // Cleared before Show so that the next event alone cannot show this result again.
    fusionDone = false;
    inventoryUpdated = false;
    StopWaiting();
    Show();
}

void FusionScreen::Show() {
    SetShown(container, true);
    FightCharacter* fighter = m_fightChar.Get();
    for (const auto& source : {itemA, itemB}) {
        if (InventoryItemButton* tile = source.Get()) {
            tile->Initialize(fighter, itemId, {});
            // The level is read back from the balls, so this must follow Initialize: a fused level
            // 3 shows 2 balls, reads as 3 and is set to 2, which leaves 1 ball.
            if (FusionLevelCounter* counter = tile->fusionLevelCounter.Get())
                counter->SetFusionLevel(counter->GetFusionLevel() - 1);
            tile->GetGameObject().SetActive(true);
        }
    }
    if (InventoryItemButton* result = itemResult.Get()) {
        result->Initialize(fighter, itemId, {});
        result->GetGameObject().SetActive(true);
    }
    if (SoundManager* sound = SoundManager::GetInstance())
        sound->PlayFX(K_SOUND, false, 1.0f, EVolumeType::GUI);
}

void FusionScreen::OnButtonPressed() {
    SignalBus<SignalScreenClose>::Fire(SignalScreenClose{});
    // Without a screen stack the screen closes itself.
    if (container && container->ActiveSelf() &&
        !(fusionScreenBackHelper && fusionScreenBackHelper->screenInfo))
        container->SetActive(false);
}

void FusionScreenBackHelper::OnEnable() {
    if (screenInfo)
        SignalBus<SignalScreenShow>::Fire(SignalScreenShow{screenInfo});
}

void FusionScreenBackHelper::OnDisable() {
    if (SoundManager* sound = SoundManager::GetInstance())
        sound->StopSound(FusionScreen::K_SOUND);
    // Not while the scene goes: only a closed result reopens the card.
    if (itemId.empty() || GetGameObject().IsPendingDestroy())
        return;
    // Emptied before the card opens, so a second disable without a new fusion does not reopen it.
    const std::string fused = std::exchange(itemId, {});
    if (SceneReferences* references = SceneReferences::Instance())
        if (ItemIndexCard* card = references->itemIndexCard.Get();
            card && !card->IsPendingDestroy())
            card->Show(fused, ItemIndexCard::K_INFO_PAGE, nullptr, nullptr);
}

}  // namespace Korvane
