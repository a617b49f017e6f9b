#pragma once
// The opponent-portrait authoring mode of the fight scene: while it is on
// the fight does not start and focus changes do not pause it. The authoring
// tool above this library switches it.

namespace Korvane::PortraitMode {

inline bool IsPortraitModeEnabled = false;

}  // namespace Korvane::PortraitMode
