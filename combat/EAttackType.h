#pragma once
// The blow directions of the attack states; LOADED is the heavy blow.

namespace Korvane {

enum class EAttackType : int {
    CENTER = 0,
    UP_LEFT = 1,
    UP_RIGHT = 2,
    DOWN_LEFT = 3,
    DOWN_RIGHT = 4,
    LOADED = 5,
};

}  // namespace Korvane
