/*
 * Runs the shop as a screen of the main menu and registers it as the IShopScreen instance through
 * which it can be reached. Show activates the objects first, so OnEnable can save the currency
 * bar's layout, and selects the tab afterwards; OnDisable gives the layout back and updates the
 * menu bars. The forge shortcut is chosen once, in Start.
 */
#include "menu/shop/ShopScreen.h"

#include <chrono>

#include "foundation/data/CharacterManager.h"
#include "foundation/settings/GameState.h"
#include "foundation/ui/Countdown.h"
#include "foundation/ui/CurrenciesUI.h"
#include "foundation/ui/PopUpUI.h"
#include "foundation/ui/SceneReferences.h"
#include "foundation/ui/SetShown.h"
#include "menu/DownMenuUI.h"
#include "menu/DropDownMenuUI.h"
#include "menu/MainMenuUI.h"
#include "menu/shop/IAPManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"

namespace Korvane {

namespace {

CurrenciesUI* CurrencyBar() {
    SceneReferences* refs = SceneReferences::Instance();
    return refs ? refs->currenciesUI.Get() : nullptr;
}

}  // namespace

ShopScreen::ShopScreen() {
    IShopScreen::SetInstance(this);
}

ShopScreen::~ShopScreen() {
    // Clears the registration only if it is still its own: when a second shop has registered
    // since, destroying the first must not remove it.
    if (IShopScreen::GetInstance() == this)
        IShopScreen::SetInstance(nullptr);
}

void ShopScreen::Awake() {
    SetRestorePurchasesButton();
}

void ShopScreen::SetRestorePurchasesButton() {
    if (Platform::GameObject* restore = restorePurchasesButton.Get())
        restore->SetActive(false);
}

void ShopScreen::OnEnable() {
    ScreenContract::AnnounceShown(screenInfo);
    // Must be read before a tab is selected, because a page may set a layout of its own, as the
    // chests page does in OnEnable.
    if (CurrenciesUI* bar = CurrencyBar())
        lastLayout = bar->GetCurrentLayout();
    if (MainMenuUI* menu = MainMenuUI::GetInstance())
        if (DownMenuUI* down = menu->m_downMenuUI.Get())
            down->SetBackButtonActive();
}

void ShopScreen::OnDisable() {
    if (MainMenuUI* menu = MainMenuUI::GetInstance()) {
        if (DropDownMenuUI* bar = menu->m_dropDownMenuUI.Get()) {
            bar->CheckIfCanShowChatPreview();
            bar->MoveHighlightBySection(menu->m_currentMenuSection);
        }
        // The settings button belongs to the home section; elsewhere the bottom bar is left as it
        // is.
        if (menu->m_currentMenuSection == EMenuSection::HOME)
            if (DownMenuUI* down = menu->m_downMenuUI.Get())
                down->SetSettingsButtonActive();
    }
    if (CurrenciesUI* bar = CurrencyBar())
        bar->SetLayout(lastLayout);
}

void ShopScreen::Start() {
    if (!_forgeLockedButton || !_forgeButton || !_forgeNotAvailableYetButton)
        return;
    const int seconds = GameState::GetSecondsUntilForgeAvailable();
    // A negative count means the forge is open; 0 still takes the countdown branch.
    if (seconds < 0)
        SetForgeAvailable();
    else
        SetForgeNotAvailable(seconds);
}

void ShopScreen::SetForgeAvailable() {
    // Level 14 is locked, level 15 is not.
    const bool locked = CharacterManager::Player.Level < K_FORGE_LEVEL;
    SetShown(_forgeLockedButton, locked);
    SetShown(_forgeButton, !locked);
    SetShown(_forgeNotAvailableYetButton, false);
}

void ShopScreen::SetForgeNotAvailable(int seconds) {
    SetShown(_forgeButton, false);
    SetShown(_forgeLockedButton, false);
    SetShown(_forgeNotAvailableYetButton, true);
    // Turns the remaining time into a fixed end: 90 seconds gives the current wall clock plus 90
    // seconds.
    if (Countdown* countdown = _countdownToForgeAvailable.Get())
        countdown->SetEndDateTime(Platform::Time::WallClock() + std::chrono::seconds(seconds));
}

void ShopScreen::Show(int section) {
    m_shownSection = section;
    if (Platform::Canvas* canvas = ownCanvas.Get())
        canvas->GetGameObject().SetActive(true);
    // The canvas can sit on another object, so both are activated, and before the tab is selected.
    GetGameObject().SetActive(true);
    if (TabsSystem* tabs = tabsSystem.Get())
        tabs->SetButtonAsSelected(section);
    MainMenuUI* menu = MainMenuUI::GetInstance();
    DropDownMenuUI* top = menu ? menu->m_dropDownMenuUI.Get() : nullptr;
    Platform::GameObject* preview = top ? top->m_chatPreviewGO.Get() : nullptr;
    if (!preview)
        return;
    preview->SetActive(false);
    // menu needs no test here: preview was reached through it, so it is not null.
    if (DownMenuUI* down = menu->m_downMenuUI.Get())
        if (Platform::GameObject* chat = down->m_chatButton.Get())
            chat->SetActive(false);
}

void ShopScreen::Hide() {
    ScreenContract::RequestClose();
}

void ShopScreen::OnRestorePurchasesPress() {
    if (IAPManager* purchases = IAPManager::GetInstance())
        purchases->RestorePurchases();
}

}  // namespace Korvane
