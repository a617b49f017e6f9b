/*
 * Locks the arena button by player level and announces a newly unlocked arena. The hub's Awake
 * runs the level check, while FightScreenHelper runs the announcement each time the hub is
 * enabled. The announcement depends on a flag in GameState and leads, through the message box's
 * callback, to the reward pop-up.
 */
#include "fight/hub/FightScreenArena.h"

#include <string>

#include <nlohmann/json.hpp>

#include "connection/handlers/IObtainedPopUps.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/data/GlobalInfo.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/settings/GameState.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/util/TextCase.h"
#include "foundation/util/TextReplace.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace Korvane {

void FightScreenArena::CheckArenaMinEnterLevel() {
    const int level = GlobalInfo::GetInstance().ArenaMinEnterLevel;
    // The required level itself is enough: with a minimum of 5, level 4 is locked and level 5 is
    // not.
    const bool locked = CharacterManager::Player.Level < level;
    if (Platform::Button* button = bgnButton.Get())
        button->SetInteractable(!locked);
    if (Platform::Text* text = arenaLockedText.Get()) {
        text->SetText(TextCase::ToUpperInvariant(
            Replaced(Localization::LocalizationManager::GetLocalizedValue("#BLOCKED_DESC"), "@",
                     std::to_string(level))));
        text->GetGameObject().SetActive(locked);
    }
}

void FightScreenArena::CheckShowArenaUnlocked() {
    if (!GameState::GetShowArenaUnlocked())
        return;
    // Cleared before the box opens, so that enabling the hub again does not repeat the
    // announcement, even if the box was not confirmed.
    GameState::SetShowArenaUnlocked(false);
    const Platform::Ref<FightScreenArena> self(*this);
    using Localization::LocalizationManager;
    MessageBox::ShowMessageBox(LocalizationManager::GetLocalizedValue("#notice"),
                               LocalizationManager::GetLocalizedValue("#VERSUS_UNBLOCKED"),
                               LocalizationManager::GetLocalizedValue("#OK"), EColor::BLUE,
                               [self](const std::any&) {
                                   // The box can outlive this component, so the callback looks it
                                   // up again and does nothing when it is gone.
                                   if (FightScreenArena* arena = self.Get())
                                       arena->ShowUnlockedArenaReward();
                               });
}

void FightScreenArena::ShowUnlockedArenaReward() {
    // Shown only: the server credits these itself.
    const nlohmann::ordered_json list = nlohmann::ordered_json::array(
        {{{"consumable", K_MEDALS},
          {"quantity", GlobalInfo::GetInstance().ArenaUnlockMedalsReward}},
         {{"consumable", K_PROTECTION_TIME_1}, {"quantity", 1}},
         {{"consumable", K_PROTECTION_TIME_2}, {"quantity", 1}}});
    // Without a pop-up the rewards are just not displayed; the flag is already cleared, so this is
    // not tried again.
    if (ICurrencyObtained* popup = ICurrencyObtained::GetInstance())
        popup->ShowListOneByOne(list);
    else
        Platform::Log::Warning("FightScreenArena", "no reward pop-up for the unlocked arena");
}

}  // namespace Korvane
