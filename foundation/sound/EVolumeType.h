#pragma once
// The mixer group a sound plays through; each has its own player volume.

namespace Korvane {

enum class EVolumeType : int {
    MUSIC = 0,
    GUI = 1,
    CombatFX = 2,
};

}  // namespace Korvane
