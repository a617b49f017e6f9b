/*
 * A click shows the developer panel, or does nothing when the panel's handle is empty.
 */
#ifdef KORVANE_DEBUG

#include "menu/debug/EnableDebugButton.h"

#include "menu/debug/DebugCanvasController.h"

namespace Korvane {

void EnableDebugButton::OnClick() {
    if (DebugCanvasController* panel = m_debugCanvasController.Get())
        panel->ShowCanvas(true);
}

}  // namespace Korvane

#endif  // KORVANE_DEBUG
