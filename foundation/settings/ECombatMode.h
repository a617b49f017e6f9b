#pragma once
// The mode of a fight, as the settings store keeps the last one played.

namespace Korvane {

enum class ECombatMode : int { NONE = 0, CAMPAIGN = 1, ARENA = 2, TOWER_EVENT = 3 };

// Whether the last tower-event fight was against a room.
enum class ETowerEventFightType : int { NO_ROOM = 0, ROOM = 1 };

}  // namespace Korvane
