#include "progression/quests/QuestTexts.h"

#include "foundation/data/CharacterManager.h"
#include "foundation/data/GlobalInfo.h"
#include "foundation/localization/LocalizationManager.h"

namespace Korvane::QuestTexts {

std::string ReplaceAt(std::string_view text, std::string_view value) {
    std::string out;
    out.reserve(text.size() + value.size());
    for (const char c : text) {
        if (c == '@')
            out += value;
        else
            out += c;
    }
    return out;
}

std::string WatchVideo() {
    using Localization::LocalizationManager;
    const int minutes = GlobalInfo::GetInstance().TimeSavedPerQuestAd / 60;
    return ReplaceAt(
        LocalizationManager::GetLocalizedValue("#watch_video", Localization::ChangeCase::Uppercase),
        std::to_string(minutes));
}

std::optional<std::string> LoreKey(Currency currency) {
    switch (currency) {
        case Currency::Gold:
            return "#lore_gold";
        case Currency::Gems:
            return "#lore_gems";
        case Currency::Medals:
            return "#lore_medals";
        case Currency::Tharnite:
            return "#lore_tharnite";
        case Currency::EnergyPack1:
        case Currency::EnergyPack2:
        case Currency::EnergyPack3:
            return "#lore_energy";
        case Currency::ManaPack1:
        case Currency::ManaPack2:
        case Currency::ManaPack3:
            return "#lore_mana";
        case Currency::ProtectionTime1:
        case Currency::ProtectionTime2:
        case Currency::ProtectionTime3:
            return "#lore_protection";
        case Currency::ScrollName:
            return "#lore_scroll_name";
        case Currency::ScrollTalent:
            return "#lore_scroll_talent";
        case Currency::ScrollClass:
            return "#lore_scroll_class";
        default:
            return std::nullopt;
    }
}

bool IsPlayerMember() {
    return CharacterManager::Player.IsUserMember();
}

}  // namespace Korvane::QuestTexts
