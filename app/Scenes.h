#pragma once
// The scenes of the executable, registered by name before the first load
// (our stand-in for scene files):
//
//   "startup"      the consent screens and the run-long services; loads "connection"
//   "connection"   the connection screen and the tutorial fight's starter
//   "combatLogic"  the fight's logic (CombatScene): controller, timer, fighters
//   "menuScene", "arena00" to "arena03"
//                  the first game scenes, as the least scenes: each announces
//                  its characters ready so the loading screen goes away;
//                  later subsystems fill them
//   "tutorialLogic" the character-creation scene (CreationScene), added over
//                  "arena00" for a look not yet made; it hands the loading
//                  screen over itself

namespace Korvane {

struct LaunchOptions;

// The scene the executable loads first.
inline constexpr const char* K_FIRST_SCENE = "startup";

void RegisterScenes(const LaunchOptions& options);

}  // namespace Korvane
