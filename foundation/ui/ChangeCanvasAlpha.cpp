/*
 * Pushes alpha on every update, changed or not; without a group nothing happens.
 */
#include "foundation/ui/ChangeCanvasAlpha.h"

namespace Korvane {

void ChangeCanvasAlpha::Update() {
    if (canvasGroup)
        canvasGroup->SetAlpha(alpha);
}

}  // namespace Korvane
