#pragma once
// Float-to-int conversions for values that come from, or are computed from,
// server numbers. A plain cast of NaN, an infinity or a float beyond the int
// range is undefined behaviour; these saturate instead.

#include <cmath>
#include <limits>

namespace Korvane::DataMath {

// Saturates to the int range; NaN gives nanFallback.
inline int ClampToInt(double value, int nanFallback = 0) {
    if (std::isnan(value))
        return nanFallback;
    constexpr double kMin = static_cast<double>(std::numeric_limits<int>::min());
    constexpr double kMax = static_cast<double>(std::numeric_limits<int>::max());
    if (value <= kMin)
        return std::numeric_limits<int>::min();
    if (value >= kMax)
        return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

// The largest integer not above value, saturated to the int range.
inline int FloorToInt(double value, int nanFallback = 0) {
    return ClampToInt(std::floor(value), nanFallback);
}

}  // namespace Korvane::DataMath
