#pragma once
// Which side of a fight: index 0 is always the player's fighter, 1 the
// opponent. Also the winner of the last fight in the fight report.

namespace Korvane {

enum class ECharacterType : int { PLAYER = 0, ENEMY = 1, NONE = 2 };

}  // namespace Korvane
