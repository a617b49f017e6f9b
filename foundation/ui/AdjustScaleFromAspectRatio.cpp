/*
 * Reads the screen size each frame, turns it into one uniform scale and applies that to the
 * object's x, y and z. ScaleFor does the arithmetic and refuses unusable input, in which case the
 * object keeps the scale it had.
 */
#include "foundation/ui/AdjustScaleFromAspectRatio.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace Korvane {

using namespace Platform;

bool AdjustScaleFromAspectRatio::ScaleFor(float screenWidth, float screenHeight, float& s) const {
    // Written as negated comparisons so that NaN is refused along with zero and negative sizes.
    if (!(screenWidth > 0.0f) || !(screenHeight > 0.0f))
        return false;
    const float reference = optimizedForAspectRatio * (1.0f - maxMarginToRemoveInWidthPercentage);
    if (!(reference > 0.0f) || !std::isfinite(reference))
        return false;
    // With the default settings a 4:3 screen gives 1.333 / 1.778 = 0.75, while a 21:9 one gives
    // about 1.31 and is capped at 1.05.
    const float scale = std::min((screenWidth / screenHeight) / reference, privateMaxScale);
    if (!std::isfinite(scale))
        return false;
    s = scale;
    return true;
}

void AdjustScaleFromAspectRatio::Update() {
    float s = 1.0f;
    if (ScaleFor(static_cast<float>(Application::ScreenWidth()),
                 static_cast<float>(Application::ScreenHeight()), s)) {
        GetTransform().SetLocalScale({s, s, s});
    } else if (!m_warned) {
        // Update can fail every frame, so the flag limits the log to one warning per component.
        m_warned = true;
        Log::Warning("AdjustScaleFromAspectRatio", "\"" + GetGameObject().GetName() +
                                                       "\": no scale for this screen and settings");
    }
    if (runOnlyOnce)
        Destroy(*this);
}

void AdjustScaleFromAspectRatio::AppendUIState(std::string& line) const {
    UIState::Field(line, "scale", GetTransform().GetLocalScale().x);
}

}  // namespace Korvane
