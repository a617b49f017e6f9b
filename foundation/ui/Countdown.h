#pragma once
// A timer text counting down to an end time on the local wall clock, once a
// second of real time: "1.02:03:04" from a day on, "2:03:04" from an hour on,
// "3:04" below, "0:00" at the end, when its end actions run once.
//
//   countdown->SetEndDateTime(Platform::Time::WallClock() + std::chrono::hours(5));
//
// Ticking runs while the component is enabled; disabling stops it, enabling
// starts it again when an end time is set. A remaining time above
// minRemainingTimeToShow hides the text. The three formats follow the
// engine's custom duration patterns: d, h, m, s (hh, mm, ss with two digits),
// backslash-escaped or quoted literals.

#include <chrono>
#include <limits>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIEvent.h"

namespace Korvane {

class Countdown : public Platform::Component {
public:
    using DateTime = std::chrono::system_clock::time_point;

    // Set in the layout.
    Platform::Ref<Platform::Text> countdownText;
    Platform::UIEvent<> OnEndCountdown;
    // Localization key shown before the time, with a space; "" for none.
    std::string literalPrefix;
    double minRemainingTimeToShow = std::numeric_limits<double>::infinity();
    std::string timeFormatDHMS = R"(d\.hh\:mm\:ss)";
    std::string timeFormatHMS = R"(h\:mm\:ss)";
    std::string timeFormatMS = R"(m\:ss)";

    void SetEndDateTime(DateTime endDateTime);
    bool IsCountDownActive() const { return !end; }
    // Keeps the whole seconds of the last span shown; callers hide the widget.
    void StopCountdown();
    // Counts again from the seconds kept by StopCountdown.
    void ResumeCountDown();

    int GetSecondsLeft() const { return secondsLeft; }
    // The last remaining span, in seconds.
    double GetTimeSpan() const { return timeSpan; }

    // A duration in seconds (fraction dropped) in one of the patterns.
    static std::string FormatSpan(double seconds, std::string_view format);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void StartTicking();
    Platform::Routine Tick();

    bool endDataTimeSet = false;
    DateTime endDateTime{};
    Platform::RoutineHandle m_ticking;
    bool end = false;
    double timeSpan = 0.0;
    int secondsLeft = 0;
};

}  // namespace Korvane
