/*
 * Builds the ad button's text, picks lore keys and reads the membership from shared game data on
 * each call, so a caller gets the current values and nothing is cached here.
 */
#include "progression/quests/QuestTexts.h"

#include "foundation/data/CharacterManager.h"
#include "foundation/data/GlobalInfo.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/util/TextReplace.h"
#include "foundation/util/Utils.h"

namespace Korvane::QuestTexts {

std::string WatchVideo() {
    using Localization::LocalizationManager;
    // Whole minutes only: 90 seconds give 1, 1800 give 30.
    const int minutes = GlobalInfo::GetInstance().TimeSavedPerQuestAd / 60;
    return Replaced(
        LocalizationManager::GetLocalizedValue("#watch_video", Localization::ChangeCase::Uppercase),
        "@", std::to_string(minutes));
}

std::optional<std::string> LoreKey(Currency currency) {
    // A quest card explains only what a quest can give: no rage, no clone tool.
    if (currency == Currency::Rage || currency == Currency::CloneTool)
        return std::nullopt;
    const std::optional<std::string_view> key = Utils::GetCurrencyInfoKey(currency);
    // The key is copied into a string, so the caller does not depend on the view's storage.
    return key ? std::optional<std::string>(*key) : std::nullopt;
}

bool IsPlayerMember() {
    return CharacterManager::Player.IsUserMember();
}

}  // namespace Korvane::QuestTexts
