#pragma once
// Builds the developer panel (debug builds only): its canvas over every
// screen, hidden, and the button that opens it below buttonParent.

#ifdef KORVANE_DEBUG

#include "platform/core/GameObject.h"

namespace Korvane {

class DebugCanvasController;

namespace DebugPanelScene {

Platform::Ref<DebugCanvasController> Build(const Platform::Ref<Platform::GameObject>& buttonParent);

}  // namespace DebugPanelScene
}  // namespace Korvane

#endif  // KORVANE_DEBUG
