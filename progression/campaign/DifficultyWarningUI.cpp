/*
 * Shows a warning before a fight and passes the player's consent on to the fight it was opened
 * for. Initialize stores which of the two fight paths is meant, and OnFightButtonPressed later
 * picks the pop-up from that flag, so Initialize must run before each showing.
 */
#include "progression/campaign/DifficultyWarningUI.h"

#include "foundation/localization/LocalizationManager.h"
#include "foundation/ui/PopUpUI.h"
#include "foundation/ui/SignalBus.h"
#include "foundation/ui/Signals.h"
#include "foundation/util/TextReplace.h"
#include "menu/MainMenuUI.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Text.h"
#include "progression/campaign/AutoBattlePopupUI.h"
#include "progression/campaign/NodeBlockPopupUI.h"

namespace Korvane {

using Localization::LocalizationManager;

void DifficultyWarningUI::Initialize(bool isAutoBattle, int energyCost,
                                     const std::string& enemyName) {
    _isAutoBattle = isAutoBattle;
    if (Platform::Text* text = _energyCostText.Get())
        text->SetText(std::to_string(energyCost));
    // The "@" in the localized text is the place for the opponent's name.
    if (Platform::Text* text = _warningText.Get())
        text->SetText(Replaced(LocalizationManager::GetLocalizedValue("#difficulty_warning"), "@",
                               enemyName));
    // Activated last, so the texts are in place when OnEnable announces the screen.
    GetGameObject().SetActive(true);
}

void DifficultyWarningUI::OnEnable() {
    ScreenContract::AnnounceShown(screenInfo);
}

void DifficultyWarningUI::OnCloseButtonPressed() {
    SignalBus<SignalScreenClose>::Fire({});
}

void DifficultyWarningUI::OnFightButtonPressed() {
    // The close signal goes out before the fight is started, and also when no pop-up is found to
    // start it.
    OnCloseButtonPressed();
    if (_isAutoBattle) {
        MainMenuUI* menu = MainMenuUI::GetInstance();
        if (AutoBattlePopupUI* popup = menu ? menu->m_autoBattlePopupUI.Get() : nullptr)
            popup->FightButtonPressed();
        else
            Platform::Log::Warning("DifficultyWarningUI", "no auto-battle pop-up to start from");
        return;
    }
    if (NodeBlockPopupUI* popup = m_nodePopup.Get())
        popup->FightButtonPressed();
}

}  // namespace Korvane
