#pragma once
// The ads a player may watch on the active quest now, shared by the quests
// screen and the home widget.

namespace Korvane {

class Countdown;
struct QuestData;

namespace QuestAds {

// The ads available now on active (0 or less: none), from the server's
// settings; unlock, when given, counts down to when more unlock.
int AvailableNow(const QuestData& active, Countdown* unlock);

}  // namespace QuestAds
}  // namespace Korvane
