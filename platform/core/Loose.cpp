/*
 * Reads loosely typed JSON, where a number may arrive as text or a value may be missing, without
 * making the caller check types. The Get functions look a key up with Find and pass the value to
 * the matching As function, which takes a fitting JSON type directly and hands strings to the
 * Parse functions. A missing key or a value that does not convert ends in the caller's fallback.
 * ToText goes the other way and also serves as the last route for integer and boolean reads.
 */
#include "platform/core/Loose.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/core/JsonReader.h"

namespace Platform::Loose {
namespace {

// Returns a view into the same memory, empty when the text is all blanks. Only these four
// characters count as blank, the same set JSON allows between tokens.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' ||
                             text.front() == '\r'))
        text.remove_prefix(1);
    while (!text.empty() &&
           (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

template <typename T>
std::optional<T> ParseInteger(std::string_view text) {
    text = Trim(text);
    // from_chars does not accept a leading plus sign, so it is taken off first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "12abc" and "12.0" stop early and give nothing. A number too
    // large for T sets ec and gives nothing either.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::string FormatFloat(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // Whole numbers are written without a fraction or exponent, so 3.0 becomes "3" and can be read
    // back as an integer. Below 1e15 the cast to long long is exact. Others take the shortest form
    // that reads back the same, such as "2.5".
    if (value == std::floor(value) && std::fabs(value) < 1e15) {
        char buf[32];
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(value));
        if (ec == std::errc()) return std::string(buf, end);
    }
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    if (ec != std::errc()) return "0";
    return std::string(buf, end);
}

// Null gives an empty text, and booleans are capitalised, which ParseBool accepts as it ignores
// case. Lists and objects become compact JSON; the replace handler keeps invalid UTF-8 from
// throwing.
std::string ToText(const Json& value) {
    switch (value.type()) {
        case Json::value_t::string: return value.get_ref<const std::string&>();
        case Json::value_t::boolean: return value.get<bool>() ? "True" : "False";
        case Json::value_t::number_integer: return std::to_string(value.get<int64_t>());
        case Json::value_t::number_unsigned: return std::to_string(value.get<uint64_t>());
        case Json::value_t::number_float: return FormatFloat(value.get<double>());
        case Json::value_t::null: return "";
        case Json::value_t::discarded: return "";
        default: return value.dump(-1, ' ', false, Json::error_handler_t::replace);
    }
}

std::optional<int> ParseInt(std::string_view text) { return ParseInteger<int>(text); }
std::optional<int64_t> ParseInt64(std::string_view text) { return ParseInteger<int64_t>(text); }

std::optional<double> ParseDouble(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value,
                                     std::chars_format::general);
    // from_chars also understands "inf" and "nan", so the finite check is needed to turn them
    // away.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<float> ParseFloat(std::string_view text) {
    auto value = ParseDouble(text);
    if (!value) return std::nullopt;
    // 1e39 is a valid double but beyond float, and must be refused before the cast, which is
    // undefined for values out of range.
    if (std::fabs(*value) > static_cast<double>(std::numeric_limits<float>::max()))
        return std::nullopt;
    return static_cast<float>(*value);
}

std::optional<bool> ParseBool(std::string_view text) {
    text = Trim(text);
    // Only text is lowered, so word must be given in lower case. "TRUE" matches; "1" and "yes"
    // match neither word and give nothing.
    auto equals = [&](std::string_view word) {
        if (text.size() != word.size()) return false;
        for (size_t i = 0; i < word.size(); ++i) {
            char c = text[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != word[i]) return false;
        }
        return true;
    };
    if (equals("true")) return true;
    if (equals("false")) return false;
    return std::nullopt;
}

bool IsMap(const Json& value) { return value.is_object(); }
bool IsList(const Json& value) { return value.is_array(); }

// A linear search that returns a pointer into map, good only until map is changed or destroyed.
// Null means the key is absent or map is no object; a key holding JSON null gives a non-null
// pointer.
const Json* Find(const Json& map, std::string_view key) {
    if (!map.is_object()) return nullptr;
    // The first byte before the library's compare: most keys differ there.
    for (const auto& member : map.get_ref<const Json::object_t&>()) {
        const std::string& name = member.first;
        // The length test comes first, so for a non-empty key both first bytes exist; the empty
        // test keeps key[0] from being read on an empty view.
        if (name.size() == key.size() &&
            (key.empty() ||
             (name[0] == key[0] && std::memcmp(name.data(), key.data(), key.size()) == 0)))
            return &member.second;
    }
    return nullptr;
}

bool Has(const Json& map, std::string_view key) { return Find(map, key) != nullptr; }

std::string GetText(const Json& map, std::string_view key, std::string_view fallback) {
    const Json* value = Find(map, key);
    // A key present with null gives an empty text, not the fallback.
    return value ? ToText(*value) : std::string(fallback);
}

int AsInt(const Json& value, int fallback) {
    if (value.is_number_integer() || value.is_number_unsigned()) {
        // Out of range is no number for an int, as its text would not parse.
        if (value.is_number_unsigned()) {
            auto u = value.get<uint64_t>();
            // Compared as unsigned before the cast, so 3000000000 yields the fallback instead of a
            // negative number.
            return u <= static_cast<uint64_t>(std::numeric_limits<int>::max()) ? static_cast<int>(u)
                                                                               : fallback;
        }
        auto v = value.get<int64_t>();
        return (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
                   ? static_cast<int>(v)
                   : fallback;
    }
    // A string is its own text form: read in place.
    if (value.is_string()) return ParseInt(value.get_ref<const std::string&>()).value_or(fallback);
    // Floats arrive here: 3.0 has the text "3" and gives 3, while 2.5 stops at the point and gives
    // the fallback. Booleans and null do not parse as numbers either.
    return ParseInt(ToText(value)).value_or(fallback);
}

int64_t AsInt64(const Json& value, int64_t fallback) {
    if (value.is_number_integer()) return value.get<int64_t>();
    if (value.is_string())
        return ParseInt64(value.get_ref<const std::string&>()).value_or(fallback);
    // Same route as in AsInt: 5.0 reads as 5, 5.5 as the fallback.
    return ParseInt64(ToText(value)).value_or(fallback);
}

double AsDouble(const Json& value, double fallback) {
    if (value.is_number()) {
        double v = value.get<double>();
        return std::isfinite(v) ? v : fallback;
    }
    if (value.is_string()) return ParseDouble(value.get_ref<const std::string&>()).value_or(fallback);
    // Booleans, null, lists and objects have no numeric reading.
    return fallback;
}

float AsFloat(const Json& value, float fallback) {
    if (value.is_number()) {
        double v = value.get<double>();
        // The range test guards the cast below, as in ParseFloat.
        if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max()))
            return fallback;
        return static_cast<float>(v);
    }
    if (value.is_string()) return ParseFloat(value.get_ref<const std::string&>()).value_or(fallback);
    return fallback;
}

bool AsBool(const Json& value, bool fallback) {
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_string()) return ParseBool(value.get_ref<const std::string&>()).value_or(fallback);
    // A number's text is never "true" or "false", so 1 and 0 give the fallback.
    return ParseBool(ToText(value)).value_or(fallback);
}

int GetInt(const Json& map, std::string_view key, int fallback) {
    const Json* value = Find(map, key);
    return value ? AsInt(*value, fallback) : fallback;
}

int64_t GetInt64(const Json& map, std::string_view key, int64_t fallback) {
    const Json* value = Find(map, key);
    return value ? AsInt64(*value, fallback) : fallback;
}

float GetFloat(const Json& map, std::string_view key, float fallback) {
    const Json* value = Find(map, key);
    return value ? AsFloat(*value, fallback) : fallback;
}

double GetDouble(const Json& map, std::string_view key, double fallback) {
    const Json* value = Find(map, key);
    return value ? AsDouble(*value, fallback) : fallback;
}

bool GetBool(const Json& map, std::string_view key, bool fallback) {
    const Json* value = Find(map, key);
    return value ? AsBool(*value, fallback) : fallback;
}

// A static, so the reference handed out by GetList outlives the call.
const Json& EmptyList() {
    static const Json empty = Json::array();
    return empty;
}

const Json& EmptyMap() {
    static const Json empty = Json::object();
    return empty;
}

// Never fails: a missing key or another type gives the shared empty list, so a caller can loop
// over the result directly. Otherwise the reference points into map, which must outlive it.
const Json& GetList(const Json& map, std::string_view key) {
    const Json* value = Find(map, key);
    return (value && value->is_array()) ? *value : EmptyList();
}

const Json& GetMap(const Json& map, std::string_view key) {
    const Json* value = Find(map, key);
    return (value && value->is_object()) ? *value : EmptyMap();
}

std::optional<Json> Parse(std::string_view text) {
    Json value = JsonReader::Parse(text);
    // Malformed text gives no value, while the text "null" gives an optional that holds a JSON
    // null.
    if (value.is_discarded()) return std::nullopt;
    return value;
}

}  // namespace Platform::Loose
