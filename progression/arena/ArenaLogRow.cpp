/*
 * Turns one fight into a row seen from the player's side. SetValues copies the JSON into fields
 * for both fighters, and SetWinOrLoseText then compares the player's id with attackerId to choose
 * which side to show. The row names the opponent but gives the player's own medals and result. A
 * press repeats the same comparison to open the window for the opponent.
 */
#include "progression/arena/ArenaLogRow.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "foundation/data/CharacterManager.h"
#include "foundation/ui/SceneReferences.h"
#include "foundation/ui/SetShown.h"
#include "foundation/ui/SetText.h"
#include "foundation/util/Utils.h"
#include "items/CharacterClassIcon.h"
#include "menu/chat/ChatInteractionWindow.h"
#include "platform/core/GameObject.h"
#include "platform/core/Loose.h"
#include "platform/ui/Text.h"
#include "progression/arena/ArenaTexts.h"
#include "progression/arena/RankIcon.h"

namespace Korvane {
namespace {

namespace Loose = Platform::Loose;
using Localization::LocalizationManager;
using Json = nlohmann::ordered_json;

// Like the two readers below, leaves out untouched when the key is missing, so a pooled row keeps
// its earlier value. The other two do the same when the text cannot be parsed.
void ReadText(const Json& map, const char* key, std::string& out) {
    if (const Json* value = Loose::Find(map, key))
        out = Loose::ToText(*value);
}

void ReadInt(const Json& map, const char* key, int& out) {
    if (const Json* value = Loose::Find(map, key))
        if (auto n = Loose::ParseInt(Loose::ToText(*value)))
            out = *n;
}

void ReadClass(const Json& map, const char* key, EClass& out) {
    if (const Json* value = Loose::Find(map, key))
        if (auto c = ParseEClass(Loose::ToText(*value)))
            out = *c;
}

}  // namespace

void ArenaLogRow::SetValues(const Json& info, int currentTimeInt) {
    ReadText(info, "attacker_id", attackerId);
    ReadText(info, "defender_id", defenderId);
    ReadText(info, "winner_id", winnerId);
    ReadInt(info, "medals_attacker", attackerMedals);
    ReadInt(info, "medals_defender", defenderMedals);
    if (const Json* value = Loose::Find(info, "time_attacked"))
        if (auto at = Loose::ParseInt64(Loose::ToText(*value))) {
            // Both times are in seconds: 1000 now and 400 for the fight give an age of 600, shown
            // as 10 minutes.
            const int64_t age = static_cast<int64_t>(currentTimeInt) - *at;
            // Limited before the cast, since a plain narrowing could wrap: an age of 3000000000
            // becomes 2147483647, which is far over 365 days and gives an empty text.
            const int clamped = static_cast<int>(std::clamp<int64_t>(age, INT32_MIN, INT32_MAX));
            SetText(timeAttackedText, GetTextLastAttackedTime(clamped));
            timeAttackedId = std::to_string(clamped);
        }
    ReadClass(info, "attacker_class", attackerClass);
    ReadClass(info, "defender_class", defenderClass);
    ReadText(info, "attacker_level", attackerLevel);
    ReadText(info, "defender_level", defenderLevel);
    ReadInt(info, "attacker_rank", attackerRank);
    ReadInt(info, "defender_rank", defenderRank);
    ReadText(info, "attacker_name", attackerName);
    ReadText(info, "defender_name", defenderName);
    // Has to come last, as it reads the ids, medals, names, levels, ranks and classes set above.
    SetWinOrLoseText();
}

// Picks the largest unit that fits and rounds down: 119 seconds is one minute, 120 is two, 3600 is
// one hour and 86400 is one day. A negative age, from a fight dated after the current time, reads
// as one minute. From 366 days the text is empty.
std::string ArenaLogRow::GetTextLastAttackedTime(int seconds) {
    if (seconds < 3600) {
        const int minutes = static_cast<int>(std::floor(seconds / 60.0));
        if (minutes < 2)
            return LocalizationManager::GetLocalizedValue("#attacked_1_min_ago");
        return ArenaTexts::Localized("#attacked_x_mins_ago", minutes);
    }
    if (seconds < 86400) {
        const int hours = static_cast<int>(std::floor(seconds / 3600.0));
        if (hours < 2)
            return LocalizationManager::GetLocalizedValue("#attacked_1_hour_ago");
        return ArenaTexts::Localized("#attacked_x_hours_ago", hours);
    }
    const int days = seconds / 86400;
    if (days < 2)
        return LocalizationManager::GetLocalizedValue("#attacked_1_day_ago");
    if (days > 365)
        return std::string();
    return ArenaTexts::Localized("#attacked_x_days_ago", days);
}

void ArenaLogRow::SetWinOrLoseText() {
    // A player who is not the attacker is taken to be the defender; defenderId is not compared
    // with the player's id.
    const bool attacked = CharacterManager::Player.CharacterId == attackerId;
    SetShown(attackIcon, attacked);
    SetShown(defenseIcon, !attacked);
    bool won = false;
    std::string result;
    if (attacked) {
        // The row may have shown a defence before, so the medal label of the other side is hidden
        // first.
        SetShown(medalsTextLose, false);
        SetText(levelText, defenderLevel);
        SetText(characterName, Utils::GetNameWithCodeColor(defenderName));
        if (RankIcon* icon = rankIcon.Get())
            icon->SetRank(defenderRank);
        if (CharacterClassIcon* icon = classIcon.Get())
            icon->Initialize(defenderClass);
        // With zero medals both the icon and the number are hidden.
        const bool medals = attackerMedals != 0;
        SetShown(medalsIcon, medals);
        SetShown(medalsTextWin, medals);
        // The plus is added by hand because to_string writes a sign just for negative numbers. The
        // defender's branch prints the number as it came, so -5 shows as -5.
        if (medals)
            SetText(medalsTextWin, "+" + std::to_string(attackerMedals));
        won = winnerId == attackerId;
        result = won ? "#arena_log_win_attack" : "#arena_log_lose_attack";
    } else {
        SetShown(medalsTextWin, false);
        SetText(levelText, attackerLevel);
        SetText(characterName, Utils::GetNameWithCodeColor(attackerName));
        if (RankIcon* icon = rankIcon.Get())
            icon->SetRank(attackerRank);
        if (CharacterClassIcon* icon = classIcon.Get())
            icon->Initialize(attackerClass);
        const bool medals = defenderMedals != 0;
        SetShown(medalsIcon, medals);
        SetShown(medalsTextLose, medals);
        if (medals)
            SetText(medalsTextLose, std::to_string(defenderMedals));
        won = winnerId == defenderId;
        result = won ? "#arena_log_win_defense" : "#arena_log_lose_defense";
    }
    const std::string text = LocalizationManager::GetLocalizedValue(result);
    // The text goes just into the label that is about to be shown. The other may keep an old text,
    // but it is hidden.
    SetText(won ? resultTextWin : resultTextLose, text);
    SetShown(resultTextWin, won);
    SetShown(resultTextLose, !won);
}

void ArenaLogRow::OnArenaLogRowPress() {
    SceneReferences* refs = SceneReferences::Instance();
    ChatInteractionWindow* window = refs ? refs->chatInteractionWindow.Get() : nullptr;
    if (!window)
        return;
    const bool attacked = CharacterManager::Player.CharacterId == attackerId;
    // Passes the opponent's id and name: the defender's if the player attacked, otherwise the
    // attacker's.
    window->ShowWindow(attacked ? defenderId : attackerId, attacked ? defenderName : attackerName,
                       true, false);
}

}  // namespace Korvane
