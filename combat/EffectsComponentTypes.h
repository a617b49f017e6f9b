#pragma once
// Makes the fight's sound and effect components known to object templates
// (the fighter's sounds and particles, the weapons' hit bursts and spawn
// points, collider trails, the scene's sound and trigger components). Call
// once at start-up, after the engine's own types; again is harmless.

namespace Korvane {

void RegisterEffectsComponentTypes();

}  // namespace Korvane
