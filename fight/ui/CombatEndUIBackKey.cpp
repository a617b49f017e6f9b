// The results screen's back key: the screen's Update and its back-key
// handler.

#include "combat/CombatController.h"
#include "fight/ui/CombatEndUI.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/ui/PopUpUI.h"
#include "foundation/ui/ScreenControllerUI.h"
#include "foundation/ui/ScreenTypeInfo.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"

namespace Korvane {

void CombatEndUI::Update() {
    if (!Platform::Input::GetKeyDown(Platform::EKeyCode::ESCAPE))
        return;
    // Once the main menu has been chosen the key is ignored, and this check stands before the
    // click sound so a late press is silent too.
    const CombatController* combat = CombatController::GetInstance();
    if (combat && combat->m_mainMenuSelected)
        return;
    if (SoundManager* sound = SoundManager::Instance())
        sound->PlayFX("UI_BUTTON_CLICK", false, 1.0f, EVolumeType::GUI);
    ScreenControllerUI* stack = ScreenControllerUI::GetInstance();
    // A missing stack and an empty one end alike: no top entry, so nothing beyond the click.
    ScreenTypeInfo* top = stack ? stack->Top() : nullptr;
    if (!top)
        return;
    // The tag is the one BuildResults puts on its BackHelper object. With that entry on top the
    // key acts as a back button; over another screen it asks for a close instead.
    if (top->GetGameObject().CompareTag("CombatEnd")) {
        if (CombatEndBackHelper* back = m_combatEndBackHelper.Get())
            back->Back();
        return;
    }
    ScreenContract::RequestClose();
}

void CombatEndBackHelper::OnEnable() {
    ScreenContract::AnnounceShown(screenInfo);
}

void CombatEndBackHelper::Back() {
    CombatEndUI* screen = combatEndUI.Get();
    if (!screen)
        return;
    // The tutorial layout leaves by loading the tutorial arena; other layouts go back to the menu.
    if (screen->combatEndLayout == ECombatEndLayout::TUTORIAL)
        screen->OnTutorialCustomizeButtonPressed();
    else
        screen->OnBackButtonPressed();
}

}  // namespace Korvane
