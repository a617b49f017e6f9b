#pragma once
// Which arena ranking a ranking event's map holds: the running tournament's
// or the global one.

namespace Korvane {

enum class EArenaRankingType : int { TOURNAMENT = 0, GLOBAL = 1 };

}  // namespace Korvane
