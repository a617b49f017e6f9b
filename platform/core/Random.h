#pragma once
// The engine's one random source for game rules and presentation (roll draws,
// idle variations, sound picks). Seedable so a test or a replay can fix every
// draw; seeded from the system at start-up otherwise. Main thread only.

#include <cstdint>

namespace Platform::Random {

void InitState(uint32_t seed);
// Uniform in [0, 1).
float Value();
// Uniform in [min, max]; the bounds swapped when given the wrong way round.
float Range(float min, float max);
// Uniform whole number in [min, max); min when the range is empty.
int Range(int min, int maxExclusive);

}  // namespace Platform::Random
