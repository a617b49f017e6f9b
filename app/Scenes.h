#pragma once
// The scenes of the executable, registered by name before the first load.

namespace Korvane {

struct LaunchOptions;

// The scene the executable loads first.
inline constexpr const char* K_FIRST_SCENE = "startup";

void RegisterScenes(const LaunchOptions& options);

}  // namespace Korvane
