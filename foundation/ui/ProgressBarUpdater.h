#pragma once
// Drives a progress bar from a countdown: the bar shows the elapsed share
// of Duration (or the remaining share when inverse), gliding towards it at
// 1/7.5 of its length per second until it is within 0.01, then following
// it exactly.

#include <string>

#include "foundation/ui/Countdown.h"
#include "foundation/ui/ProgressBar.h"
#include "platform/core/Component.h"
#include "platform/ui/UIState.h"

namespace Korvane {

class ProgressBarUpdater : public Platform::Component, public Platform::IUIStateReporter {
public:
    static constexpr float K_GLIDE_SECONDS = 7.5f;
    static constexpr float K_SNAP_DISTANCE = 0.01f;

    bool _isInverseProgressing = false;
    Platform::Ref<ProgressBar> _progressBar;
    Platform::Ref<Countdown> _countdown;
    // Seconds the countdown spans; at least 1 to mean anything.
    int Duration = 0;

    // The share the bar moves towards now.
    float Target() const;
    void AppendUIState(std::string& line) const override;

protected:
    void Update() override;

private:
    bool m_warned = false;
};

}  // namespace Korvane
