#include "foundation/util/TimeUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace Korvane {
namespace {

// Whole seconds of a duration: negatives and NaN are 0, the top is a bound no
// countdown reaches (about 31 years) so the arithmetic below cannot overflow.
int64_t WholeSeconds(double seconds) {
    constexpr double kMax = 1e9;
    if (!(seconds > 0))
        return 0;
    return static_cast<int64_t>(std::floor(std::min(seconds, kMax)));
}

std::string TwoDigits(int64_t value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02lld", static_cast<long long>(value));
    return buffer;
}

}  // namespace

std::string TimeUtils::SecondsToMinutes(double seconds) {
    const int64_t whole = WholeSeconds(seconds);
    return TwoDigits(whole / 60) + ":" + TwoDigits(whole % 60);
}

std::string TimeUtils::SecondsToHHmmss(double seconds) {
    const int64_t whole = WholeSeconds(seconds);
    const int64_t hours = whole / 3600;
    const std::string minutesSeconds = TwoDigits(whole / 60 % 60) + ":" + TwoDigits(whole % 60);
    return hours > 0 ? TwoDigits(hours) + ":" + minutesSeconds : minutesSeconds;
}

TimeUtils::DateTime TimeUtils::FromUnixTime(double seconds) {
    // Years 1 and 9999, the range of the engine's date type.
    constexpr double kMin = -62135596800.0;
    constexpr double kMax = 253402300799.0;
    if (std::isnan(seconds))
        seconds = 0;
    seconds = std::clamp(seconds, kMin, kMax);
    const auto milliseconds = static_cast<int64_t>(std::llround(seconds * 1000.0));
    return DateTime(std::chrono::milliseconds(milliseconds));
}

}  // namespace Korvane
