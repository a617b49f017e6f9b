/*
 * Each frame works out the target share from the countdown, moves the bar's stored percentage a
 * step towards it and writes it back; the bar itself holds the state of the glide.
 */
#include "foundation/ui/ProgressBarUpdater.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace Korvane {

using namespace Platform;

float ProgressBarUpdater::Target() const {
    // No duration: nothing remains of it.
    double remaining = 0.0;
    // With Duration 60 and 15 left, remaining is 0.25: the inverse bar aims at 0.25 and the other
    // at 0.75. An ended countdown gives 0 and 1.
    if (Duration > 0 && _countdown) {
        // An ended countdown keeps the last span it showed; nothing remains.
        remaining = _countdown->IsCountDownActive() ? _countdown->GetTimeSpan() / Duration : 0.0;
        if (!std::isfinite(remaining))
            remaining = 0.0;
    }
    const float r = static_cast<float>(remaining);
    return _isInverseProgressing ? r : 1.0f - r;
}

void ProgressBarUpdater::Update() {
    if (!_progressBar || !_countdown)
        return;
    if (Duration <= 0 && !m_warned) {
        m_warned = true;
        Log::Warning("ProgressBarUpdater", "\"" + GetGameObject().GetName() +
                                               "\" has no duration; the bar shows the end");
    }
    const float target = Target();
    float p = _progressBar->GetPercentage();
    const float step = Time::DeltaTime() / K_GLIDE_SECONDS;
    if (_isInverseProgressing) {
        // The glide runs one way, down when inverse and up otherwise; a target on the other side,
        // such as after a restart, is taken at once.
        if (p - target >= K_SNAP_DISTANCE)
            p -= step;
        else
            p = target;
    } else {
        if (target - p >= K_SNAP_DISTANCE)
            p += step;
        else
            p = target;
    }
    _progressBar->SetPercentage(p);
}

void ProgressBarUpdater::AppendUIState(std::string& line) const {
    UIState::Field(line, "progressTarget", Target());
    UIState::Field(line, "inverse", _isInverseProgressing);
}

}  // namespace Korvane
