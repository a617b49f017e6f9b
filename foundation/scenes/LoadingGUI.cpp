/*
 * Turns the wheel by elapsed time, so its speed does not follow the frame rate.
 */
#include "foundation/scenes/LoadingGUI.h"

#include "platform/core/Time.h"

namespace Korvane {

void LoadingGUI::Update() {
    if (auto* wheel = loadingWheel.Get())
        wheel->Rotate({0.0f, 0.0f, K_DEGREES_PER_SECOND * Platform::Time::DeltaTime()});
}

}  // namespace Korvane
