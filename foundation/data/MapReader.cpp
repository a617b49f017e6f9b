/*
 * Reads values of one JSON map into typed fields. Each typed read finds the key, converts the
 * value and assigns the output last; a missing key or failed conversion goes through Fail, whose
 * false result the reader returns. Has and Find are the quiet way to ask, for keys that may be
 * absent.
 */
#include "foundation/data/MapReader.h"

#include <nlohmann/json.hpp>

#include "foundation/data/TextForm.h"
#include "foundation/util/MathUtils.h"
#include "platform/core/Log.h"
#include "platform/core/Loose.h"

namespace Korvane {

namespace Loose = Platform::Loose;

// The map is held by reference, so it must outlive the reader.
MapReader::MapReader(const Json& map, std::string_view tag, std::string_view what)
    : m_map(map), m_tag(tag), m_what(what) {}

bool MapReader::IsMap() const {
    return m_map.is_object();
}

bool MapReader::Has(std::string_view key) const {
    return Find(key) != nullptr;
}

const MapReader::Json* MapReader::Find(std::string_view key) const {
    return m_cursor.Find(m_map, key);
}

// An empty key leaves the key part out, which suits faults of the map as a whole: "items_types
// element" and "is not a map" join into one sentence. A text of 48 characters is shown whole, one
// of 49 is cut and ends in dots.
bool MapReader::Fail(std::string_view key, std::string_view reason, std::string_view text) const {
    std::string message(m_what);
    if (!key.empty())
        message += " key \"" + std::string(key) + "\"";
    message += " " + std::string(reason);
    if (!text.empty()) {
        // A hostile value may be huge; the start is enough to find it.
        constexpr size_t kShown = 48;
        message +=
            ": \"" + std::string(text.substr(0, kShown)) + (text.size() > kShown ? "...\"" : "\"");
    }
    Platform::Log::Error(m_tag, message);
    return false;
}

bool MapReader::RawText(std::string_view key, std::string& out) const {
    const Json* value = Find(key);
    if (!value)
        return Fail(key, "is missing");
    // A string is copied as it is; numbers, booleans and other values are first turned into text.
    if (value->is_string())
        out.assign(value->get_ref<const std::string&>());
    else
        out = Loose::ToText(*value);
    return true;
}

// The view points into the map or into scratch, so scratch must live as long as text is used.
// Reading strings in place spares a copy for each enum name in a catalogue.
bool MapReader::TextView(std::string_view key, std::string& scratch, std::string_view& text) const {
    const Json* value = Find(key);
    if (!value)
        return Fail(key, "is missing");
    if (value->is_string()) {
        text = value->get_ref<const std::string&>();
    } else {
        scratch = Loose::ToText(*value);
        text = scratch;
    }
    return true;
}

bool MapReader::Text(std::string_view key, std::string& out) const {
    return RawText(key, out);
}

bool MapReader::Int(std::string_view key, int& out) const {
    const Json* value = Find(key);
    if (!value)
        return Fail(key, "is missing");
    const auto parsed = TextForm::Int(*value);
    // The value's text form is built only on failure, for the message.
    if (!parsed)
        return Fail(key, "is not an integer", Loose::ToText(*value));
    out = *parsed;
    return true;
}

bool MapReader::Float(std::string_view key, float& out) const {
    const Json* value = Find(key);
    if (!value)
        return Fail(key, "is missing");
    const auto parsed = TextForm::Float(*value);
    if (!parsed)
        return Fail(key, "is not a finite number", Loose::ToText(*value));
    out = *parsed;
    return true;
}

bool MapReader::Bool(std::string_view key, bool& out) const {
    const Json* value = Find(key);
    if (!value)
        return Fail(key, "is missing");
    const auto parsed = TextForm::Bool(*value);
    if (!parsed)
        return Fail(key, "is not a boolean", Loose::ToText(*value));
    out = *parsed;
    return true;
}

bool MapReader::Vector2(std::string_view key, glm::vec2& out) const {
    std::string text;
    if (!RawText(key, text))
        return false;
    // The vector is parsed from text whatever the JSON type was, and the same text is quoted when
    // it fails.
    auto value = MathUtils::TryGetVector2(text);
    if (!value)
        return Fail(key, "is not a 2D vector", text);
    out = *value;
    return true;
}

}  // namespace Korvane
