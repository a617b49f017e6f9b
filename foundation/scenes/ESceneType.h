#pragma once
// The kinds of target scene the loading screen treats specially.

namespace Korvane {

enum class ESceneType : int {
    MAIN = 0,    // "menuScene"
    COMBAT = 1,  // an arena scene of Constants::K_ARENA_SCENE_NAMES
};

}  // namespace Korvane
