/*
 * Converts a JSON value to an int, float or bool, choosing the route by the value's stored type.
 * Strings go straight to the parsers, and numbers are range-checked and cast where that gives the
 * result directly. Other types are turned into text first, so the parser alone decides what they
 * are worth. Failure is an empty optional, never a clamped value.
 */
#include "foundation/data/TextForm.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Loose.h"

namespace Korvane::TextForm {

namespace Loose = Platform::Loose;

std::optional<int> Int(const Json& value) {
    switch (value.type()) {
        case Json::value_t::string:
            return Loose::ParseInt(value.get_ref<const std::string&>());
        case Json::value_t::number_unsigned: {
            const auto v = value.get<uint64_t>();
            // Compared as unsigned before narrowing: 2147483648 gives nothing instead of wrapping
            // to a negative int.
            if (v > static_cast<uint64_t>(std::numeric_limits<int>::max()))
                return std::nullopt;
            return static_cast<int>(v);
        }
        // Numbers built in code from a signed type also land here, not just negative ones, so both
        // bounds are tested.
        case Json::value_t::number_integer: {
            const auto v = value.get<int64_t>();
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
                return std::nullopt;
            return static_cast<int>(v);
        }
        // Floats take this path too, which leaves it to ParseInt whether their text counts as an
        // integer.
        default:
            return Loose::ParseInt(Loose::ToText(value));
    }
}

std::optional<float> Float(const Json& value) {
    double number = 0;
    switch (value.type()) {
        case Json::value_t::string:
            return Loose::ParseFloat(value.get_ref<const std::string&>());
        case Json::value_t::number_unsigned:
            number = static_cast<double>(value.get<uint64_t>());
            break;
        case Json::value_t::number_integer:
            number = static_cast<double>(value.get<int64_t>());
            break;
        case Json::value_t::number_float:
            number = value.get<double>();
            if (!std::isfinite(number))
                return std::nullopt;
            // The text form of every finite double reads back as itself, but
            // for -0, written "0".
            if (number == 0)
                number = 0;
            break;
        default:
            return Loose::ParseFloat(Loose::ToText(value));
    }
    // Tested before the cast, because converting a double beyond float's range is undefined: 1e39
    // gives nothing. The absolute value covers both signs.
    if (std::fabs(number) > static_cast<double>(std::numeric_limits<float>::max()))
        return std::nullopt;
    return static_cast<float>(number);
}

std::optional<bool> Bool(const Json& value) {
    if (value.is_boolean())
        return value.get<bool>();
    if (value.is_string())
        return Loose::ParseBool(value.get_ref<const std::string&>());
    return Loose::ParseBool(Loose::ToText(value));
}

}  // namespace Korvane::TextForm
