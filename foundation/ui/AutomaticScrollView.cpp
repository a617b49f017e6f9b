/*
 * A single endless routine drives the scrolling: it counts down a pause, moves the position by the
 * frame time, and turns round with a new pause at either end. Enabling restarts it from the top
 * and disabling stops it.
 */
#include "foundation/ui/AutomaticScrollView.h"

#include <cmath>

#include "platform/core/Time.h"

namespace Korvane {

using namespace Platform;

void AutomaticScrollView::OnEnable() {
    _hasWaitedForOneFrame = false;
    // Any earlier run is stopped first, so two loops never move the same list.
    m_run.Stop();
    m_run = StartRoutine(Run());
}

void AutomaticScrollView::OnDisable() {
    m_run.Stop();
}

float AutomaticScrollView::Pause() const {
    const float pause = _timeBetweenScrollSenseChanges;
    return std::isfinite(pause) && pause > 0.0f ? pause : 0.0f;
}

Routine AutomaticScrollView::Run() {
    co_await NextFrame{};
    _hasWaitedForOneFrame = true;
    m_position = 1.0f;
    _isScrollingToBottom = true;
    if (_scrollRect)
        _scrollRect->SetNormalizedPosition({0.0f, 1.0f});
    _timeWaiting = K_FIRST_PAUSE;
    while (true) {
        co_await NextFrame{};
        const float dt = Time::DeltaTime();
        // The frame that uses up the pause still does not move the list; movement begins on the
        // next one.
        if (_timeWaiting > 0.0f) {
            _timeWaiting -= dt;
            continue;
        }
        // Position 1 is the top and 0 the bottom, so frames of 0.02 s cross the list in about 50
        // steps.
        m_position += _isScrollingToBottom ? -dt : dt;
        if (_scrollRect)
            _scrollRect->SetNormalizedPosition({0.0f, m_position});
        // Steps seldom land exactly on an end, so reaching or passing it turns the direction.
        if (m_position <= 0.0f) {
            _isScrollingToBottom = false;
            _timeWaiting = Pause();
        } else if (m_position >= 1.0f) {
            _isScrollingToBottom = true;
            _timeWaiting = Pause();
        }
    }
}

void AutomaticScrollView::AppendUIState(std::string& line) const {
    const char* state = _timeWaiting > 0.0f ? "waiting" : (_isScrollingToBottom ? "down" : "up");
    UIState::Field(line, "autoScroll", state);
    UIState::Field(line, "autoScrollPosition", m_position);
}

}  // namespace Korvane
