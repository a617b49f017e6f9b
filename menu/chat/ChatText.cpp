/*
 * Turns loosely typed server values into forms the chat can use. An id is filtered down to
 * characters fit for an object name; a count goes through ever more lenient readings, 64-bit
 * integer, then double, then a bare digit check, so an oversized one saturates instead of failing.
 */
#include "menu/chat/ChatText.h"

#include <cctype>
#include <climits>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/core/Loose.h"

namespace Korvane::ChatText {

std::string ObjectNameOf(std::string_view id) {
    std::string out;
    for (char c : id) {
        if (out.size() >= 64)
            break;
        // The cast is needed because isalnum is undefined for negative char values, such as
        // non-ASCII bytes. "a/b-1" becomes "ab-1".
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')
            out += c;
    }
    return out;
}

int CountOf(const nlohmann::ordered_json& map, std::string_view key) {
    const nlohmann::ordered_json* value = Platform::Loose::Find(map, key);
    if (!value || value->is_null())
        return 0;
    const std::string text = Platform::Loose::ToText(*value);
    if (auto n = Platform::Loose::ParseInt64(text))
        return *n <= 0 ? 0 : (*n >= INT_MAX ? INT_MAX : static_cast<int>(*n));
    // Beyond 64 bits, or written with an exponent: the sign decides.
    if (auto d = Platform::Loose::ParseDouble(text)) {
        // "2.7" ends as 2 and "1e3" as 1000.
        if (*d <= 0.0)
            return 0;
        return *d >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(std::floor(*d));
    }
    if (text.empty())
        return 0;
    const size_t start = (text[0] == '-' || text[0] == '+') ? 1 : 0;
    bool digits = start < text.size();
    for (size_t i = start; i < text.size() && digits; ++i)
        digits = std::isdigit(static_cast<unsigned char>(text[i])) != 0;
    // Digits that neither parser accepted count as too large, or as 0 behind a minus sign.
    if (digits && text[0] != '-')
        return INT_MAX;
    return 0;
}

}  // namespace Korvane::ChatText
