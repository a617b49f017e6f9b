/*
 * Runs one routine that recomputes the remaining span from the wall clock on each pass, writes it
 * to the text and ends by invoking OnEndCountdown. Enabling the component and setting an end time
 * both lead to StartTicking, and m_ticking holds the routine so that it can be replaced.
 * FormatSpan does the formatting and depends on no instance state.
 */
#include "foundation/ui/Countdown.h"

#include <cmath>
#include <cstdio>

#include "foundation/localization/LocalizationManager.h"
#include "platform/core/Time.h"

namespace Korvane {
namespace {

// Only pads, never cuts: 5 at width 2 gives "05", 123 at width 2 stays "123".
std::string Padded(int64_t value, size_t width) {
    std::string digits = std::to_string(value);
    if (digits.size() < width)
        digits.insert(0, width - digits.size(), '0');
    return digits;
}

}  // namespace

std::string Countdown::FormatSpan(double seconds, std::string_view format) {
    // NaN, infinities and negative spans all count as zero.
    if (!std::isfinite(seconds) || seconds < 0.0)
        seconds = 0.0;
    // Far beyond any timer the server sets; keeps the conversion defined.
    seconds = std::min(seconds, 1e12);
    const int64_t total = static_cast<int64_t>(seconds);
    // For 93784 seconds: 1 day, 26 % 24 = 2 hours, 1563 % 60 = 3 minutes and 4 seconds.
    const int64_t days = total / 86400;
    const int64_t hours = total / 3600 % 24;
    const int64_t minutes = total / 60 % 60;
    const int64_t secs = total % 60;

    std::string out;
    for (size_t i = 0; i < format.size();) {
        const char c = format[i];
        // A backslash at the very end has nothing to escape and is printed as it is.
        if (c == '\\' && i + 1 < format.size()) {
            out += format[i + 1];
            i += 2;
            continue;
        }
        if (c == '\'' || c == '"') {
            const size_t close = format.find(c, i + 1);
            // Without a closing quote the rest of the pattern is literal, and i passes the end,
            // which stops the loop.
            const size_t stop = close == std::string_view::npos ? format.size() : close;
            out.append(format.substr(i + 1, stop - i - 1));
            i = stop + 1;
            continue;
        }
        // The length of a run of one letter is the minimum number of digits, so "mm" turns 3 into
        // "03".
        size_t run = 1;
        while (i + run < format.size() && format[i + run] == c) ++run;
        switch (c) {
            case 'd':
                out += Padded(days, run);
                break;
            case 'h':
                // Hours, minutes and seconds pad to two digits at most, while days take the full
                // run length.
                out += Padded(hours, std::min<size_t>(run, 2));
                break;
            case 'm':
                out += Padded(minutes, std::min<size_t>(run, 2));
                break;
            case 's':
                out += Padded(secs, std::min<size_t>(run, 2));
                break;
            default:
                out.append(run, c);
                break;
        }
        i += run;
    }
    return out;
}

void Countdown::OnEnable() {
    if (endDataTimeSet)
        StartTicking();
}

void Countdown::OnDisable() {
    // Ticking ends with the component; forget it so enabling starts anew.
    StopAllRoutines();
    m_ticking = {};
}

void Countdown::SetEndDateTime(DateTime time) {
    endDateTime = time;
    // The flag lets OnEnable start the ticking if the component is disabled now.
    endDataTimeSet = true;
    // A countdown that already ended starts again for the new end time, and
    // one still ticking shows the new time at once rather than a second late.
    if (!IsActiveAndEnabled())
        return;
    // Stopping the old routine first keeps two of them from writing to the same text.
    if (m_ticking.IsRunning())
        StopRoutine(m_ticking);
    StartTicking();
}

void Countdown::StartTicking() {
    end = false;
    m_ticking = StartRoutine(Tick());
}

Platform::Routine Countdown::Tick() {
    end = false;
    while (!end) {
        const auto now = Platform::Time::WallClock();
        // At exactly the end time this is still false, so a span of zero is shown and the end
        // comes on a later pass.
        if (now > endDateTime) {
            if (auto* text = countdownText.Get()) {
                text->SetText("0:00");
                text->SetEnabled(true);
            }
            // Set before the listeners run, so IsCountDownActive is already false for them.
            end = true;
            OnEndCountdown.Invoke();
            co_return;
        }
        timeSpan = std::chrono::duration<double>(endDateTime - now).count();
        // The format follows the unrounded span: 86399.5 seconds still uses the hours format and
        // shows "23:59:59".
        const std::string& format = timeSpan >= 86400.0
                                        ? timeFormatDHMS
                                        : (timeSpan >= 3600.0 ? timeFormatHMS : timeFormatMS);
        if (auto* text = countdownText.Get()) {
            if (timeSpan > minRemainingTimeToShow) {
                text->SetEnabled(false);
            } else {
                std::string shown = FormatSpan(timeSpan, format);
                if (!literalPrefix.empty())
                    shown = Localization::LocalizationManager::GetLocalizedValue(literalPrefix) +
                            " " + shown;
                text->SetText(std::move(shown));
                text->SetEnabled(true);
            }
        }
        // Late wake-ups do not add up, because the next pass measures the span afresh.
        co_await Platform::WaitForSecondsRealtime(1.0f);
    }
}

void Countdown::StopCountdown() {
    // Capped before the cast, since a larger value would not fit an int. A span of 125.8 keeps
    // 125, and ResumeCountDown then ends 125 seconds from its call.
    secondsLeft = static_cast<int>(std::min(std::floor(timeSpan), 2147483647.0));
}

void Countdown::ResumeCountDown() {
    SetEndDateTime(Platform::Time::WallClock() + std::chrono::seconds(secondsLeft));
}

}  // namespace Korvane
