#pragma once
// Float-to-int conversions of the fight's numbers (damage texts, bleeding
// ticks, the hit points reported at the end). Server values can make any
// float: out-of-range values saturate at the int limits and NaN reads 0,
// where a plain cast would be undefined.

#include <cmath>
#include <limits>

namespace Korvane::FightNumbers {

// Toward zero.
inline int TruncateToInt(double value) {
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// To the nearest integer, halves to the even one.
inline int RoundHalfEvenToInt(double value) {
    if (std::isnan(value))
        return 0;
    const double lower = std::floor(value);
    const double fraction = value - lower;
    double rounded = lower;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(lower, 2.0) != 0.0))
        rounded = lower + 1.0;
    return TruncateToInt(rounded);
}

}  // namespace Korvane::FightNumbers
