/*
 * Reads typed values out of one JSON map without throwing. A scalar is first turned into text by
 * ScalarText and then handed to the Platform::Loose parser for the wanted type, so the number 5
 * and the string "5" take the same path. The required readers fetch through Value and log failures
 * through Reject, while the optional ones fetch through OptionalValue and answer with an empty
 * optional. The HandlerMath functions at the end stand apart from the reader and keep float and
 * sum results inside the int range.
 */
#include "connection/handlers/SubcommandReader.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Loose.h"
#include "platform/core/Time.h"

namespace Korvane {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* K_TAG = "CoreManager";
constexpr size_t K_NAME_LIMIT = 80;

// The text form of a scalar; maps, lists and null have none a handler could use.
std::optional<std::string> ScalarText(const Json& value) {
    if (value.is_string())
        return value.get_ref<const std::string&>();
    if (value.is_number() || value.is_boolean())
        return Platform::Loose::ToText(value);
    return std::nullopt;
}

}  // namespace

// Used as the prefix of the warnings, so it must give something printable for a poor map too. The
// limit counts bytes and the dots come on top: a name of 100 bytes is logged as 83, one of exactly
// 80 stays whole.
std::string SubcommandReader::Name() const {
    std::string name = Platform::Loose::GetText(m_map, "command", "?");
    if (name.size() > K_NAME_LIMIT)
        name = name.substr(0, K_NAME_LIMIT) + "...";
    return name;
}

void SubcommandReader::Reject(std::string_view key, std::string_view why) const {
    Platform::Log::Warning(
        K_TAG, Name() + ": \"" + std::string(key) + "\" " + std::string(why) + "; skipped");
}

bool SubcommandReader::Has(std::string_view key) const {
    return Platform::Loose::Has(m_map, key);
}

// A key that holds JSON null still gives a pointer here. The typed readers refuse such a value
// themselves, because it has no text form or is neither a list nor a map.
const Json* SubcommandReader::Value(std::string_view key) const {
    const Json* value = Platform::Loose::Find(m_map, key);
    if (!value)
        Reject(key, "is missing");
    return value;
}

bool SubcommandReader::Text(std::string_view key, std::string& out) const {
    const Json* value = Value(key);
    if (!value)
        return false;
    // Numbers and booleans are accepted as well and arrive in their text form; only null, lists
    // and maps fail here.
    std::optional<std::string> text = ScalarText(*value);
    if (!text) {
        Reject(key, "is not a text");
        return false;
    }
    // Written only after every check has passed, so the caller's earlier value survives a failed
    // read. The other required readers keep the same rule.
    out = std::move(*text);
    return true;
}

bool SubcommandReader::Int(std::string_view key, int& out) const {
    const Json* value = Value(key);
    if (!value)
        return false;
    const std::optional<std::string> text = ScalarText(*value);
    // A value without a text form and a text that does not parse both end as an empty number, so
    // one warning covers the two cases. A missing key has already been logged by Value and returns
    // before this.
    const std::optional<int> number = text ? Platform::Loose::ParseInt(*text) : std::nullopt;
    if (!number) {
        Reject(key, "is not an integer");
        return false;
    }
    out = *number;
    return true;
}

bool SubcommandReader::Float(std::string_view key, float& out) const {
    const Json* value = Value(key);
    if (!value)
        return false;
    const std::optional<std::string> text = ScalarText(*value);
    const std::optional<float> number = text ? Platform::Loose::ParseFloat(*text) : std::nullopt;
    if (!number) {
        Reject(key, "is not a number");
        return false;
    }
    out = *number;
    return true;
}

bool SubcommandReader::Bool(std::string_view key, bool& out) const {
    const Json* value = Value(key);
    if (!value)
        return false;
    const std::optional<std::string> text = ScalarText(*value);
    // A JSON boolean takes the way through text like a string does, so one parser decides what
    // counts as a flag.
    const std::optional<bool> flag = text ? Platform::Loose::ParseBool(*text) : std::nullopt;
    if (!flag) {
        Reject(key, "is not True or False");
        return false;
    }
    out = *flag;
    return true;
}

const Json* SubcommandReader::List(std::string_view key) const {
    const Json* value = Value(key);
    // The pointer is tested first because a missing key gives null, which Value has already
    // logged. An empty list passes and is left to the caller.
    if (value && !value->is_array()) {
        Reject(key, "is not a list");
        return nullptr;
    }
    return value;
}

const Json* SubcommandReader::Map(std::string_view key) const {
    const Json* value = Value(key);
    if (value && !value->is_object()) {
        Reject(key, "is not a map");
        return nullptr;
    }
    return value;
}

const Json* SubcommandReader::OptionalValue(std::string_view key) const {
    return Platform::Loose::Find(m_map, key);
}

std::optional<std::string> SubcommandReader::OptionalText(std::string_view key) const {
    const Json* value = OptionalValue(key);
    // ScalarText has no text for null, so without this test a null would be logged as unreadable
    // instead of counting as absent.
    if (!value || value->is_null())
        return std::nullopt;
    std::optional<std::string> text = ScalarText(*value);
    // Reject is not used here: its message ends in "skipped", while after an optional value the
    // handler carries on without it.
    if (!text)
        Platform::Log::Warning(K_TAG,
                               Name() + ": \"" + std::string(key) + "\" is not a text; ignored");
    return text;
}

std::optional<int> SubcommandReader::OptionalInt(std::string_view key) const {
    const Json* value = OptionalValue(key);
    if (!value || value->is_null())
        return std::nullopt;
    const std::optional<std::string> text = ScalarText(*value);
    // Starts empty when there is no text, so a list under this key gives the same warning and
    // result as the text "abc".
    std::optional<int> number = text ? Platform::Loose::ParseInt(*text) : std::nullopt;
    if (!number)
        Platform::Log::Warning(
            K_TAG, Name() + ": \"" + std::string(key) + "\" is not an integer; ignored");
    return number;
}

std::optional<float> SubcommandReader::OptionalFloat(std::string_view key) const {
    const Json* value = OptionalValue(key);
    if (!value || value->is_null())
        return std::nullopt;
    const std::optional<std::string> text = ScalarText(*value);
    std::optional<float> number = text ? Platform::Loose::ParseFloat(*text) : std::nullopt;
    if (!number)
        Platform::Log::Warning(K_TAG,
                               Name() + ": \"" + std::string(key) + "\" is not a number; ignored");
    return number;
}

std::optional<bool> SubcommandReader::OptionalBool(std::string_view key) const {
    const Json* value = OptionalValue(key);
    if (!value || value->is_null())
        return std::nullopt;
    const std::optional<std::string> text = ScalarText(*value);
    std::optional<bool> flag = text ? Platform::Loose::ParseBool(*text) : std::nullopt;
    if (!flag)
        Platform::Log::Warning(
            K_TAG, Name() + ": \"" + std::string(key) + "\" is not True or False; ignored");
    return flag;
}

namespace HandlerMath {

namespace {
int ClampToInt(double value) {
    // Comes first because every ordered comparison with NaN is false: it would slip past both
    // limits below and reach the cast, which is undefined for it.
    if (std::isnan(value))
        return 0;
    // A double holds both limits of a 32-bit int exactly. A float would round 2147483647 up to
    // 2147483648, and the comparison would then let through a value that does not fit.
    constexpr double lo = std::numeric_limits<int>::min();
    constexpr double hi = std::numeric_limits<int>::max();
    if (value <= lo)
        return std::numeric_limits<int>::min();
    if (value >= hi)
        return std::numeric_limits<int>::max();
    // Only values strictly between the limits get here, so the cast is defined.
    return static_cast<int>(value);
}
}  // namespace

// Rounds down for negatives too: -2.5 gives -3, where TruncateToInt gives -2. Widening to double
// is exact, and 3e9 ends at 2147483647.
int FloorToInt(float value) {
    return ClampToInt(std::floor(static_cast<double>(value)));
}

int TruncateToInt(float value) {
    return ClampToInt(std::trunc(static_cast<double>(value)));
}

int SaturatingAdd(int a, int b) {
    // Widening one operand makes the whole addition 64-bit, so it cannot overflow: 2147483647 + 1
    // is 2147483648 here and is then cut back to 2147483647.
    const int64_t sum = static_cast<int64_t>(a) + b;
    if (sum > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

std::chrono::system_clock::time_point WallClockIn(int seconds) {
    return Platform::Time::WallClock() + std::chrono::seconds(seconds);
}

}  // namespace HandlerMath

}  // namespace Korvane
