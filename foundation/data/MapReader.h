#pragma once
// Reads the required keys of one server map into record fields.
//
// Each read writes its field only when the key is present and its text parses;
// otherwise it logs which key of which map failed and returns false, so a
// parser can stop at that key and leave the remaining fields as they were:
//
//   MapReader r(characterMap, "character");
//   if (!r.Int("level", record.Level) || !r.Enum("class", record.CharacterClass, ParseEClass))
//       return false;
//
// Values are read through their text form (Platform::Loose::ToText), numbers
// parsed locale-independently; NaN and infinities never parse.

#include <optional>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <nlohmann/json_fwd.hpp>

#include "foundation/data/MemberCursor.h"

namespace Korvane {

class MapReader {
public:
    using Json = nlohmann::ordered_json;

    // tag is the log tag, what names the map in messages ("character", "item entry");
    // both are kept as views (literals: a reader is made for every catalogue entry).
    MapReader(const Json& map, std::string_view tag, std::string_view what);

    bool IsMap() const;
    bool Has(std::string_view key) const;
    const Json* Find(std::string_view key) const;

    bool Text(std::string_view key, std::string& out) const;
    bool Int(std::string_view key, int& out) const;
    bool Float(std::string_view key, float& out) const;
    bool Bool(std::string_view key, bool& out) const;
    // A 2D vector in the text form "(x, y)": the first and last character are
    // dropped, the rest split at ",", the first two parts parsed.
    bool Vector2(std::string_view key, glm::vec2& out) const;

    template <typename E>
    bool Enum(std::string_view key, E& out, std::optional<E> (*parse)(std::string_view)) const {
        std::string scratch;
        std::string_view text;
        if (!TextView(key, scratch, text))
            return false;
        if (auto value = parse(text)) {
            out = *value;
            return true;
        }
        return Fail(key, "is no known value name", text);
    }

    // Logs a failure of this map and returns false.
    bool Fail(std::string_view key, std::string_view reason, std::string_view text = {}) const;

private:
    bool RawText(std::string_view key, std::string& out) const;
    // The text form of the value under key: a string value in place, any
    // other written into scratch.
    bool TextView(std::string_view key, std::string& scratch, std::string_view& text) const;

    const Json& m_map;
    std::string_view m_tag;
    std::string_view m_what;
    mutable MemberCursor m_cursor;
};

}  // namespace Korvane
