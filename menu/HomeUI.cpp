/*
 * Adapts the shared menu parts when the home page's object is switched on, and hands the bottom
 * bar back when it is switched off. The parts are reached through SceneReferences and MainMenuUI,
 * and each is tested by itself, so one that is absent doesn't keep the others from being set.
 */
#include "menu/HomeUI.h"

#include "combat/FightCharacter.h"
#include "foundation/ui/CurrenciesUI.h"
#include "foundation/ui/PopUpUI.h"
#include "foundation/ui/SceneReferences.h"
#include "menu/DownMenuUI.h"
#include "menu/DropDownMenuUI.h"
#include "menu/MainMenuUI.h"
#include "platform/ui/CanvasGroup.h"

namespace Korvane {

void HomeUI::OnEnable() {
    ScreenContract::AnnounceShown(screenInfo);
    if (SceneReferences* refs = SceneReferences::Instance())
        if (CurrenciesUI* bar = refs->currenciesUI.Get())
            bar->SetLayout(EInfoButtonLayout::MAIN_MENU);
    MainMenuUI* menu = MainMenuUI::GetInstance();
    // The currency bar is set by now; everything after this needs the menu.
    if (!menu)
        return;
    if (FightCharacter* fighter = menu->GetMenuFighter())
        fighter->GetGameObject().SetActive(true);
    if (DropDownMenuUI* bar = menu->m_dropDownMenuUI.Get())
        if (DropDownMenuButton* home = bar->m_homeButton.Get())
            bar->MoveHighlight(*home);
    if (DownMenuUI* down = menu->m_downMenuUI.Get())
        down->SetSettingsButtonActive();
    if (auto* group = menu->m_homeCanvasGroup.Get())
        group->SetAlpha(1.0f);
    menu->SetCurrentSection(EMenuSection::HOME);
}

void HomeUI::OnDisable() {
    // The menu may already be gone when the page is disabled during scene teardown.
    if (MainMenuUI* menu = MainMenuUI::GetInstance())
        if (DownMenuUI* down = menu->m_downMenuUI.Get())
            down->SetBackButtonActive();
}

}  // namespace Korvane
