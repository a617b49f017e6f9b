#pragma once
// Texts and checks the quests screen and the home widget share.

#include <optional>
#include <string>
#include <string_view>

#include "foundation/data/Currency.h"

namespace Korvane::QuestTexts {

// "#watch_video" with the whole minutes an ad saves, upper case.
std::string WatchVideo();
// The lore text key of a reward currency; nothing for currencies without one.
std::optional<std::string> LoreKey(Currency currency);
// The player's membership now.
bool IsPlayerMember();

}  // namespace Korvane::QuestTexts
