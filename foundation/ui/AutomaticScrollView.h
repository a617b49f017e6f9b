#pragma once
// A list that scrolls by itself: a frame after it is enabled it sits at the
// top, waits 5 s, then moves one whole list length per second down, waits
// _timeBetweenScrollSenseChanges at the bottom, moves up, waits at the top,
// and so on.

#include <string>

#include "platform/core/Component.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UIState.h"

namespace Korvane {

class AutomaticScrollView : public Platform::Component, public Platform::IUIStateReporter {
public:
    static constexpr float K_FIRST_PAUSE = 5.0f;

    Platform::Ref<Platform::ScrollRect> _scrollRect;
    // Set in the scene; a negative or non-finite pause counts as none.
    float _timeBetweenScrollSenseChanges = 0.0f;
    bool _isScrollingToBottom = true;
    // Seconds of the current pause still to wait.
    float _timeWaiting = 0.0f;
    bool _hasWaitedForOneFrame = false;

    void AppendUIState(std::string& line) const override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::Routine Run();
    float Pause() const;

    Platform::RoutineHandle m_run;
    float m_position = 1.0f;
};

}  // namespace Korvane
