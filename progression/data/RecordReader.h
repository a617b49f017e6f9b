#pragma once
// Strict reading of one element of a server catalogue list.
//
// The catalogues (campaign, talents) are accepted whole or not at all: a
// missing key or a value of the wrong form makes the whole message malformed.
// A RecordReader reads the required fields of one element; the first failure
// is remembered with a readable description and every later read returns a
// neutral value, so a parser reads all fields straight down and checks Ok()
// once at the end of the element.

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json_fwd.hpp>

#include "foundation/data/MemberCursor.h"

namespace Korvane {

class RecordReader {
public:
    using Json = nlohmann::ordered_json;

    // `where` names the element in error texts, e.g. "node_data[4]".
    RecordReader(const Json& element, std::string where);
    // The element at index of the list named list ("node_data[4]"); the name
    // is only written out for an error, and list must outlive the reader.
    RecordReader(const Json& element, std::string_view list, size_t index);

    // True when the element is a map and every read so far succeeded.
    bool Ok() const { return m_error.empty(); }
    const std::string& Error() const { return m_error; }

    bool Has(std::string_view key) const;
    const Json* Find(std::string_view key) const;

    int Int(std::string_view key);
    float Float(std::string_view key);
    bool Bool(std::string_view key);
    std::string Text(std::string_view key);

    // An enumeration value through its parser (a name, or the number of a
    // listed value); `fallback` only matters once the element has failed.
    template <typename E, typename Parser>
    E Enum(std::string_view key, Parser&& parse, E fallback);

    // Marks the element malformed with a reason of the caller's.
    void Fail(std::string reason);

    // The value's text cut to a length that is safe to log.
    static std::string Excerpt(const Json& value);
    // A value read through its text form; nothing when it is not of that form.
    static std::string TextOf(const Json& value);
    static std::optional<int> IntOf(const Json& value);
    static std::optional<float> FloatOf(const Json& value);
    static std::optional<bool> BoolOf(const Json& value);

private:
    const Json* Required(std::string_view key);
    void FailValue(std::string_view key, std::string_view expected, const Json& value);

    std::string Where() const;

    const Json& m_element;
    std::string m_where;
    std::string_view m_list;
    size_t m_index = 0;
    bool m_indexed = false;
    std::string m_error;
    mutable MemberCursor m_cursor;
};

template <typename E, typename Parser>
E RecordReader::Enum(std::string_view key, Parser&& parse, E fallback) {
    const Json* value = Required(key);
    if (value == nullptr)
        return fallback;
    if (std::optional<E> result = parse(TextOf(*value)))
        return *result;
    FailValue(key, "a known name", *value);
    return fallback;
}

}  // namespace Korvane
