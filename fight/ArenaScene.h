#pragma once
// The arena scenes ("arena00" to "arena03") from their authored assets
// ("Arenas/<name>"): the stage with its looks, the intro cameras (each a
// camera with its one-clip player), the intro sequencer and its cuts, and
// the billboard. And the fight's cameras added to "combatLogic".
//
// An asset that is missing or broken gives a stage without cuts (logged):
// the fight then starts without an intro.

#include <string_view>

namespace Korvane {

class Arena;

namespace ArenaScene {

// Creates the stage of that arena in the active scene.
Arena* Build(std::string_view sceneName);
inline constexpr const char* K_FIGHT_CAMERA = "FightCamera";

// Adds the fight cameras to every "combatLogic" built from now on: the
// follow camera, one follow camera per special attack (the tremor has
// none), switched off, and the loser camera. Returns the builder hook's id.
int InstallFightCameras();

}  // namespace ArenaScene
}  // namespace Korvane
