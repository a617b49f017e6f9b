/*
 * Turns a text into its escaped form in one pass over its bytes, so multi-byte UTF-8 characters
 * pass through unchanged.
 */
#include "platform/core/TextEscape.h"

namespace Platform {

std::string EscapeText(std::string_view text, EEscapeQuotes quotes) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '"':
                out += quotes == EEscapeQuotes::Yes ? "\\\"" : "\"";
                break;
            case '\\':
                // Escaped whatever the quotes setting, or a backslash followed by n would read
                // like a newline.
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out.push_back(c);
        }
    }
    return out;
}

}  // namespace Platform
