/*
 * Projects two world markers to pixels of the interface camera and gives the other camera the
 * rectangle between them as fractions of the screen. It runs on enable; later marker moves need
 * another Place call.
 */
#include "foundation/ui/Position3DInGUI.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace Korvane {

using namespace Platform;

void Position3DInGUI::OnEnable() {
    Place();
}

void Position3DInGUI::Place() {
    if (!guiCamera || !cameraToModify || !topLeft3DCorner || !bottomRight3DCorner)
        return;
    const float w = static_cast<float>(guiCamera->PixelWidth());
    const float h = static_cast<float>(guiCamera->PixelHeight());
    if (!(w > 0.0f) || !(h > 0.0f)) {
        Log::Warning("Position3DInGUI", "the interface camera has no pixels");
        return;
    }
    const glm::vec3 topLeft =
        guiCamera->WorldToScreenPoint(topLeft3DCorner->GetTransform().GetPosition());
    const glm::vec3 bottomRight =
        guiCamera->WorldToScreenPoint(bottomRight3DCorner->GetTransform().GetPosition());
    // On 1000 x 500 pixels, corners at (200, 400) and (600, 100) give x 0.2, y 0.2, width 0.4 and
    // height 0.6; y is taken from the bottom right marker because screen y grows upwards.
    cameraToModify->SetRect(Rect{topLeft.x / w, bottomRight.y / h,
                                 bottomRight.x / w - topLeft.x / w,
                                 topLeft.y / h - bottomRight.y / h});
}

}  // namespace Korvane
