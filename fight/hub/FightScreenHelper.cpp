/*
 * Sets up the menu around the fight hub whenever its object is enabled, then hands over to the
 * hub. Each menu part is looked up separately, so one that is absent skips only its own step.
 */
#include "fight/hub/FightScreenHelper.h"

#include "combat/FightCharacter.h"
#include "fight/hub/FightScreenArena.h"
#include "fight/hub/FightScreenUI.h"
#include "foundation/data/EInfoButtonLayout.h"
#include "foundation/ui/CurrenciesUI.h"
#include "foundation/ui/PopUpUI.h"
#include "foundation/ui/SceneReferences.h"
#include "menu/DropDownMenuUI.h"
#include "menu/EMenuSection.h"
#include "menu/MainMenuUI.h"
#include "platform/core/GameObject.h"

namespace Korvane {

void FightScreenHelper::OnEnable() {
    ScreenContract::AnnounceShown(screenInfo);
    if (SceneReferences* refs = SceneReferences::Instance())
        if (CurrenciesUI* bar = refs->currenciesUI.Get())
            bar->SetLayout(EInfoButtonLayout::MAIN_MENU);
    if (MainMenuUI* menu = MainMenuUI::GetInstance()) {
        if (DropDownMenuUI* bar = menu->m_dropDownMenuUI.Get())
            bar->ToggleShow(false, false);
        if (FightCharacter* fighter = menu->GetMenuFighter())
            fighter->GetGameObject().SetActive(false);
        menu->SetCurrentSection(EMenuSection::FIGHT);
    }
    // The arena and the events both hang on the hub, so without it the showing ends here.
    FightScreenUI* hub = fightScreenUI.Get();
    if (!hub)
        return;
    if (FightScreenArena* arena = hub->fightScreenArena.Get())
        arena->CheckShowArenaUnlocked();
    // Only sends the request; the rows change later, when the hub's listener receives the list.
    hub->GetCurrentEvents();
}

}  // namespace Korvane
