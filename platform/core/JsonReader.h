#pragma once
// JSON text to the loose-map type every reader of server data works on.
//
// The same value nlohmann::ordered_json::parse(text, nullptr, false) gives,
// built in one pass without the library's lexer: every object and array is
// allocated once at its final size, plain strings are copied in one piece.
// Whatever the fast pass does not take as it stands (malformed text, a
// repeated key, nesting deeper than K_MAX_DEPTH, a number that does not
// convert exactly, a byte-order mark) is handed to the library's parser, so
// the result, a discarded value on failure included, never differs from it.
// Never throws.

#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace Platform {

class JsonReader {
public:
    using Json = nlohmann::ordered_json;

    // Deeper nesting is left to the library's parser (it has no depth limit).
    static constexpr int K_MAX_DEPTH = 256;

    // The value of text, or a discarded value when text is not one JSON value.
    static Json Parse(std::string_view text);

    // The fast pass alone: false when it leaves text to the library's parser.
    static bool TryParse(std::string_view text, Json& out);

    // Empties value (null after), freeing a large tree children first: the
    // library's destructor moves every value of the tree into one growing
    // list before it frees anything.
    static void Release(Json& value);
};

}  // namespace Platform
