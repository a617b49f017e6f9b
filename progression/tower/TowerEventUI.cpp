/*
 * Opens and closes the tower event screen and decides whether a fight may start. Show stores the
 * event id, sets up the tabs and has the header query the server; CheckMapBypass comes in through
 * Show using the id kept in GameState. Fight requests pass through CheckConditionsBeforeFight,
 * which either ends in a message box leading to the shop or goes on to the fight loader. While
 * enabled, the screen also listens for the room-not-available event, and OnDisable undoes that
 * subscription.
 */
#include "progression/tower/TowerEventUI.h"

#include <nlohmann/json.hpp>

#include "connection/CoreManager.h"
#include "connection/ExistingCoreManager.h"
#include "fight/FightLoaderTowerEvent.h"
#include "fight/TutorialManager.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/settings/GameState.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/PopUpUI.h"
#include "foundation/ui/SceneReferences.h"
#include "foundation/ui/SetShown.h"
#include "foundation/ui/TabsSystem.h"
#include "foundation/ui/WaitingUI.h"
#include "menu/DropDownMenuUI.h"
#include "menu/MainMenuUI.h"
#include "menu/shop/ShopScreen.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "progression/tower/TowerEventCommonInfo.h"
#include "progression/tower/TowerEventFields.h"
#include "progression/tower/TowerEventLog.h"
#include "progression/tower/TowerEventMyGame.h"
#include "progression/tower/TowerEventRanking.h"
#include "progression/tower/TowerEventReplies.h"
#include "progression/tower/TowerEventRooms.h"
#include "progression/tower/TowerEventScene.h"

namespace Korvane {

namespace F = TowerEventFields;

namespace {

constexpr const char* K_TAG = "TowerEventUI";

void RouteToShop(int tab) {
    if (MainMenuUI* menu = MainMenuUI::GetInstance())
        menu->RouteToStore();
    if (SceneReferences* refs = SceneReferences::Instance())
        if (ShopScreen* shop = refs->shopScreen.Get())
            shop->Show(tab);
}

}  // namespace

void TowerEventUI::OnEnable() {
    ScreenContract::AnnounceShown(screenInfo);
    // The listener captures a Ref and resolves it on each call, so it does nothing when the
    // component can no longer be reached. The returned id is kept because OnDisable needs it to
    // remove this same listener.
    const Platform::Ref<TowerEventUI> self(*this);
    m_roomNotAvailableListener = CoreManager::OnTowerEventRoomNotAvailable.Add([self] {
        if (TowerEventUI* screen = self.Get())
            screen->ShowRoomNotAvailable();
    });
}

void TowerEventUI::OnDisable() {
    for (Platform::Component* page :
         std::initializer_list<Platform::Component*>{towerEventMyGame.Get(), towerEventRooms.Get(),
                                                     towerEventLog.Get(), towerEventRanking.Get()})
        if (page)
            page->GetGameObject().SetActive(false);
    CoreManager::OnTowerEventRoomNotAvailable.Remove(m_roomNotAvailableListener);
    m_roomNotAvailableListener = 0;
    if (CoreManager* core = ExistingCoreManager())
        core->C_TowerEventUnsubscribeRooms();
}

void TowerEventUI::Show(bool show, int excelId, bool isFinished) {
    eventExcelId = excelId;
    GameState::SetLastCombatEventExcelId(excelId);
    Platform::Trace::Emit("tower", {{"show", excelId}, {"finished", isFinished}, {"open", show}});
    SetShown(towerEventGO, show);
    if (TabsSystem* tabs = tabsSystem.Get()) {
        // The first two tabs are the fighting pages. They are set in both cases, not just hidden,
        // so opening a running event after a finished one brings them back. The size check lets a
        // shorter tab bar pass.
        for (size_t i = 0; i < 2 && i < tabs->tabButtons.size(); ++i)
            SetShown(tabs->tabButtons[i], !isFinished);
        tabs->SetButtonAsSelected(isFinished ? 3 : 0);
    }
    if (TowerEventCommonInfo* header = towerEventCommonInfo.Get())
        header->AskServerForInfo(eventExcelId);
    CheckIfShowAnnouncer();
}

void TowerEventUI::CheckIfShowAnnouncer() {
    CharacterData& player = CharacterManager::Player;
    if (!player.ShowTowerEventAnnouncer)
        return;
    // Cleared before the tutorial block starts, so a later Show returns at the check above unless
    // something sets the flag again.
    player.ShowTowerEventAnnouncer = false;
    if (CoreManager* core = ExistingCoreManager())
        core->C_SetAnnouncerDisplay();
    if (TutorialManager* tutorial = TutorialManager::GetInstance())
        tutorial->StartIndividualBlock(TowerEventCommonInfo::K_TUTORIAL_BLOCK);
}

void TowerEventUI::CheckMapBypass() {
    const int id = GameState::GetLastCombatEventExcelId();
    if (id == -1)
        return;
    Show(true, id, false);
    if (MainMenuUI* menu = MainMenuUI::GetInstance()) {
        SetShown(menu->m_playerPivot, false);
        if (DropDownMenuUI* bar = menu->m_dropDownMenuUI.Get()) {
            if (DropDownMenuButton* fight = bar->m_fightButton.Get())
                bar->MoveHighlight(*fight);
            bar->ToggleShow(false, true);
        }
    }
    // The remaining traces of the last fight are reset once the screen is open. The event id is
    // not among them, as Show has just stored it again.
    GameState::SetLastCombatMode(ECombatMode::NONE);
    GameState::SetLastTowerEventRoomOwner("");
    GameState::SetLastTowerEventPoints(-1);
    GameState::SetLastTowerEventFloor(-1);
    GameState::SetLastTowerEventIsCryptKeeper(false);
}

void TowerEventUI::CheckConditionsBeforeFight(int level, int energyCost,
                                              ETowerEventFightType fightType,
                                              const std::string& roomId) {
    const CharacterData& player = CharacterManager::Player;
    // Only a balance below zero blocks the fight; 0 gems passes. This test comes first, so a
    // player short of both gems and energy sees the gems message alone.
    if (player.Gems() < 0) {
        MessageBox::ShowMessageBox(F::Localized("#ERROR"), F::Localized("#negative_gems"),
                                   F::Localized("#OK"), EColor::BLUE,
                                   [](const std::any&) { OpenBuyGems(); });
        return;
    }
    // Having exactly the cost is enough: with a cost of 5, 5 energy goes on and 4 stops here.
    // Nothing is deducted in this method.
    if (player.Energy() < energyCost) {
        MessageBox::ShowMessageBox(F::Localized("#ERROR"), F::Localized("#not_enough_energy"),
                                   F::Localized("#OK"), EColor::BLUE,
                                   [](const std::any&) { OpenBuyConsumables(); });
        return;
    }
    if (TowerEventScene* scene = towerEventScene.Get())
        scene->MoveTowerToFloor(level);
    Platform::Trace::Emit(
        "tower", {{"fight", level}, {"type", static_cast<int>(fightType)}, {"room", roomId}});
    if (FightLoaderTowerEvent* loader = fightLoader.Get())
        loader->TryToFight(fightType, roomId);
    else
        Platform::Log::Error(K_TAG, "no fight loader; no fight");
}

void TowerEventUI::ShowRoomNotAvailable() {
    // The waiting display is closed before the message, so the player is not left waiting once the
    // room is refused.
    if (WaitingUI* waiting = WaitingUI::GetInstance())
        waiting->ShowWaitingUI(false);
    MessageBox::ShowMessageBox(F::Localized("#ERROR"), F::Localized("#room_not_available"),
                               F::Localized("#OK"), EColor::BLUE);
}

void TowerEventUI::OpenBuyGems() {
    RouteToShop(K_SHOP_GEMS_TAB);
}

void TowerEventUI::OpenBuyConsumables() {
    RouteToShop(K_SHOP_CONSUMABLES_TAB);
}

}  // namespace Korvane
