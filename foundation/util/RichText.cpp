/*
 * Builds the escaped copy in one pass over the input, so the '<' of the inserted tags is never
 * escaped again.
 */
#include "foundation/util/RichText.h"

namespace Korvane::RichText {

std::string Neutralise(std::string_view text) {
    static constexpr std::string_view kEscapedOpen = "<noparse><</noparse>";
    std::string out;
    out.reserve(text.size() + 8);
    for (const char c : text) {
        if (c == '<')
            out += kEscapedOpen;
        else
            out.push_back(c);
    }
    return out;
}

}  // namespace Korvane::RichText
