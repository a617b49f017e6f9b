/*
 * Turns numbers into grouped text for one language. The double overload rounds and clamps, then
 * hands a whole number to the int64_t overload, which splits the sign from the magnitude and lets
 * Grouped insert the separators. Each culture is a constant built on the first call of its
 * function and kept until the program ends, so callers may hold the reference.
 */
#include "foundation/localization/CultureInfo.h"

#include <cmath>
#include <limits>

namespace Korvane::Localization {
namespace {

// U+00A0, the no-break space French and Russian group digits with.
constexpr std::string_view kNoBreakSpace = "\xC2\xA0";

std::string Grouped(uint64_t magnitude, bool negative, std::string_view separator) {
    const std::string digits = std::to_string(magnitude);
    std::string out;
    if (negative)
        out.push_back('-');
    for (size_t i = 0; i < digits.size(); ++i) {
        // digits.size() - i digits are still to be written, and a separator goes in when that is a
        // multiple of three: 1234567 gets one at i = 1 (6 left) and i = 4 (3 left). The i > 0 test
        // keeps 123 from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += separator;
        out.push_back(digits[i]);
    }
    return out;
}

}  // namespace

std::string CultureInfo::FormatN0(int64_t value) const {
    const bool negative = value < 0;
    // Negated as unsigned because -value would overflow for the smallest int64_t; here that value
    // gives 2^63.
    const uint64_t magnitude =
        negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    return Grouped(magnitude, negative, groupSeparator);
}

std::string CultureInfo::FormatN0(double value) const {
    // NaN goes first: it fails both limit tests below, and converting it to an integer is
    // undefined.
    if (std::isnan(value))
        return "NaN";
    const double rounded = std::round(value);  // halves away from zero
    // Beyond 64 bits there is nothing sensible to group; clamp.
    constexpr double kLimit = 9.2e18;
    if (rounded >= kLimit)
        return FormatN0(std::numeric_limits<int64_t>::max());
    if (rounded <= -kLimit)
        return FormatN0(std::numeric_limits<int64_t>::min() + 1);
    // The limits keep this cast in range, and the int64_t type selects the other overload instead
    // of calling this one again.
    const auto whole = static_cast<int64_t>(rounded);
    // -0.4 rounds to -0, shown as "0".
    return FormatN0(whole);
}

const CultureInfo& CultureInfo::Invariant() {
    static const CultureInfo culture{"", ",", "."};
    return culture;
}
const CultureInfo& CultureInfo::EnUS() {
    static const CultureInfo culture{"en-US", ",", "."};
    return culture;
}
const CultureInfo& CultureInfo::EsES() {
    static const CultureInfo culture{"es-ES", ".", ","};
    return culture;
}
const CultureInfo& CultureInfo::FrFR() {
    static const CultureInfo culture{"fr-FR", kNoBreakSpace, ","};
    return culture;
}
const CultureInfo& CultureInfo::DeDE() {
    static const CultureInfo culture{"de-DE", ".", ","};
    return culture;
}
const CultureInfo& CultureInfo::ItIT() {
    static const CultureInfo culture{"it-IT", ".", ","};
    return culture;
}
const CultureInfo& CultureInfo::PtBR() {
    static const CultureInfo culture{"pt-BR", ".", ","};
    return culture;
}
const CultureInfo& CultureInfo::RuRU() {
    static const CultureInfo culture{"ru-RU", kNoBreakSpace, ","};
    return culture;
}
const CultureInfo& CultureInfo::ZhCN() {
    static const CultureInfo culture{"zh-CN", ",", "."};
    return culture;
}
const CultureInfo& CultureInfo::JaJP() {
    static const CultureInfo culture{"ja-JP", ",", "."};
    return culture;
}
const CultureInfo& CultureInfo::KoKR() {
    static const CultureInfo culture{"ko-KR", ",", "."};
    return culture;
}

}  // namespace Korvane::Localization
