/*
 * Parses a colour from text by its first character: after a "#" the rest must be hexadecimal
 * digits, otherwise the whole text must equal a name in the table. Both ways end in FromBytes,
 * which scales 0..255 to 0..1.
 */
#include "platform/ui/HtmlColor.h"

#include <array>
#include <cstdint>

namespace Platform::HtmlColor {
namespace {

struct NamedColor {
    std::string_view name;
    uint8_t r, g, b, a;
};

// The names the engine knows; "grey" and "gray" are both written.
constexpr std::array<NamedColor, 23> kNames = {{
    {"red", 255, 0, 0, 255},       {"cyan", 0, 255, 255, 255},        {"blue", 0, 0, 255, 255},
    {"darkblue", 0, 0, 160, 255},  {"lightblue", 173, 216, 230, 255}, {"purple", 128, 0, 128, 255},
    {"yellow", 255, 255, 0, 255},  {"lime", 0, 255, 0, 255},          {"fuchsia", 255, 0, 255, 255},
    {"white", 255, 255, 255, 255}, {"silver", 192, 192, 192, 255},    {"grey", 128, 128, 128, 255},
    {"gray", 128, 128, 128, 255},  {"black", 0, 0, 0, 255},           {"orange", 255, 165, 0, 255},
    {"brown", 165, 42, 42, 255},   {"maroon", 128, 0, 0, 255},        {"green", 0, 128, 0, 255},
    {"olive", 128, 128, 0, 255},   {"navy", 0, 0, 128, 255},          {"teal", 0, 128, 128, 255},
    {"aqua", 0, 255, 255, 255},    {"magenta", 255, 0, 255, 255},
}};

// Returns -1 for other characters, as 0 is a valid digit.
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Handles ASCII letters only, so the result does not depend on the locale.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

Color FromBytes(int r, int g, int b, int a) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

std::optional<Color> FromHex(std::string_view digits) {
    const size_t n = digits.size();
    // Also refuses a lone "#", which leaves no digits.
    if (n != 3 && n != 4 && n != 6 && n != 8)
        return std::nullopt;
    std::array<int, 8> d{};
    for (size_t i = 0; i < n; ++i) {
        d[i] = HexDigit(digits[i]);
        if (d[i] < 0)
            return std::nullopt;
    }
    // Short forms double each digit: "#F80" is "#FF8800".
    if (n <= 4) {
        // Times 17 doubles a digit, since d * 16 + d is d * 17: 8 becomes 136 (hex 88) and 15
        // becomes 255.
        const int a = n == 4 ? d[3] * 17 : 255;
        return FromBytes(d[0] * 17, d[1] * 17, d[2] * 17, a);
    }
    // Two digits make a byte, high digit first: "#FF8000" gives 15 * 16 + 15 = 255, 8 * 16 + 0 =
    // 128 and 0, with alpha 255.
    const int a = n == 8 ? d[6] * 16 + d[7] : 255;
    return FromBytes(d[0] * 16 + d[1], d[2] * 16 + d[3], d[4] * 16 + d[5], a);
}

}  // namespace

std::optional<Color> TryParse(std::string_view text) {
    // Text with a "#" never falls back to the names. Empty text skips this and matches no name.
    if (!text.empty() && text.front() == '#')
        return FromHex(text.substr(1));
    for (const NamedColor& named : kNames)
        if (EqualsIgnoringCase(text, named.name))
            return FromBytes(named.r, named.g, named.b, named.a);
    return std::nullopt;
}

}  // namespace Platform::HtmlColor
