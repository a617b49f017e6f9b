#pragma once
// A loaded animator controller as readable text: parameters, then each layer's
// states with tag, clip length, loop, speed, root motion and blend tree, their
// events by time, behaviours with their settings and transitions with their
// conditions; any-state transitions last. Used by tools/anim-graph and its
// snapshot test, so the text is stable: numbers printed with fixed rules,
// everything in the asset's order (events by time, as the loader sorts them).

#include <string>

namespace Platform::Anim {
class AnimatorController;
}

namespace Korvane::Tools {

std::string FormatAnimatorGraph(const Platform::Anim::AnimatorController& controller);

}  // namespace Korvane::Tools
