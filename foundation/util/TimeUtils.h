#pragma once
// Countdown texts and unix time.
//
// Durations come from the server or from subtracting clocks, so they may be
// negative, huge or not a number: such input reads as zero (or the clamped
// moment) instead of printing "-01:59" or throwing.

#include <chrono>
#include <string>

namespace Korvane {

class TimeUtils {
public:
    // "mm:ss": whole minutes (not limited to 59) and the whole seconds left,
    // both rounded down; 59.6 s reads "00:59", 125.5 s "02:05".
    static std::string SecondsToMinutes(double seconds);
    // The time to the next unit of a regenerating stock: "mm:ss" below an
    // hour, "hh:mm:ss" from an hour on, every field rounded down.
    static std::string SecondsToHHmmss(double seconds);
    // A moment in UTC, to the millisecond.
    using DateTime = std::chrono::sys_time<std::chrono::milliseconds>;
    // 1970-01-01 00:00:00 UTC plus seconds. Out of the range of years 1 to
    // 9999 (the engine's date range), the nearest end; NaN is the epoch.
    static DateTime FromUnixTime(double seconds);
};

}  // namespace Korvane
