/*
 * Changes case one code point at a time. The string functions go through MapText, which decodes
 * with DecodeUtf8, applies ToUpper or ToLower and encodes with AppendUtf8. The mappings are fixed
 * ranges and offsets, so the result does not depend on a locale, and each code point maps to
 * exactly one other.
 */
#include "foundation/util/TextCase.h"

namespace Korvane::TextCase {
namespace {

// Ranges where upper and lower case letters alternate, upper on even code points.
bool InPairRange(char32_t c) {
    // The gaps matter: U+0130, U+0131 and U+0178 have no partner next to them and get lines of
    // their own in ToUpper or ToLower.
    return (c >= 0x0100 && c <= 0x012F) || (c >= 0x0132 && c <= 0x0137) ||
           (c >= 0x014A && c <= 0x0177) || (c >= 0x0460 && c <= 0x0481) ||
           (c >= 0x048A && c <= 0x04BF) || (c >= 0x04D0 && c <= 0x052F);
}

// Ranges where they alternate with the upper case letter on odd code points.
bool InOddPairRange(char32_t c) {
    return (c >= 0x0139 && c <= 0x0148) || (c >= 0x0179 && c <= 0x017E) ||
           (c >= 0x04C1 && c <= 0x04CE);
}

template <typename Map>
std::string MapText(std::string_view text, Map map) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        bool ok = true;
        std::string_view before = text;
        char32_t c = DecodeUtf8(text, &ok);
        if (!ok) {
            // The raw byte is copied, because AppendUtf8 would turn 0xFF into the two bytes of
            // U+00FF. DecodeUtf8 has already moved text on, hence the saved view.
            out.push_back(before.front());
            continue;
        }
        AppendUtf8(out, map(c));
    }
    return out;
}

}  // namespace

char32_t ToUpper(char32_t c) {
    if (c >= 'a' && c <= 'z')
        return c - 32;
    if (c < 0x80)
        return c;
    // U+00F7 is the division sign, not a letter; ToLower leaves out the multiplication sign U+00D7
    // likewise.
    if ((c >= 0x00E0 && c <= 0x00FE && c != 0x00F7))
        return c - 0x20;
    if (c == 0x00FF)
        return 0x0178;
    // One way only: ToLower turns 'I' into 'i', not back into U+0131.
    if (c == 0x0131)
        return 'I';
    if (c == 0x017F)
        return 'S';
    if (InPairRange(c))
        return (c % 2 == 1) ? c - 1 : c;
    // Here the upper case letter is the odd one: U+013A becomes U+0139.
    if (InOddPairRange(c))
        return (c % 2 == 0) ? c - 1 : c;
    if (c >= 0x0430 && c <= 0x044F)
        return c - 0x20;
    // This block lies 0x50 above its capitals: U+0451 becomes U+0401.
    if (c >= 0x0450 && c <= 0x045F)
        return c - 0x50;
    if (c == 0x04CF)
        return 0x04C0;
    if (c >= 0xFF41 && c <= 0xFF5A)
        return c - 0x20;
    return c;
}

char32_t ToLower(char32_t c) {
    if (c >= 'A' && c <= 'Z')
        return c + 32;
    if (c < 0x80)
        return c;
    if ((c >= 0x00C0 && c <= 0x00DE && c != 0x00D7))
        return c + 0x20;
    if (c == 0x0178)
        return 0x00FF;
    if (c == 0x0130)
        return 'i';
    if (InPairRange(c))
        return (c % 2 == 0) ? c + 1 : c;
    if (InOddPairRange(c))
        return (c % 2 == 1) ? c + 1 : c;
    if (c >= 0x0410 && c <= 0x042F)
        return c + 0x20;
    if (c >= 0x0400 && c <= 0x040F)
        return c + 0x50;
    if (c == 0x04C0)
        return 0x04CF;
    if (c >= 0xFF21 && c <= 0xFF3A)
        return c + 0x20;
    return c;
}

// text must not be empty, since its first byte is read unchecked.
char32_t DecodeUtf8(std::string_view& text, bool* ok) {
    // Drops a single byte whatever the sequence length, so decoding resumes at the very next byte.
    // text is still untouched whenever this runs.
    auto fail = [&]() {
        if (ok)
            *ok = false;
        char32_t c = static_cast<unsigned char>(text.front());
        text.remove_prefix(1);
        return c;
    };
    if (ok)
        *ok = true;
    const auto b0 = static_cast<unsigned char>(text.front());
    if (b0 < 0x80) {
        text.remove_prefix(1);
        return b0;
    }
    size_t length = 0;
    char32_t c = 0;
    if ((b0 & 0xE0) == 0xC0) {
        length = 2;
        c = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3;
        c = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4;
        c = b0 & 0x07;
    } else {
        return fail();
    }
    if (text.size() < length)
        return fail();
    for (size_t i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if ((b & 0xC0) != 0x80)
            return fail();
        // Each continuation byte adds six bits: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
        c = (c << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values past the last code point are not text.
    static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
    // The minimum is looked up by length: C0 AF decodes to 0x2F, below the 0x80 that two bytes
    // must reach.
    if (c < kMinimum[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return fail();
    text.remove_prefix(length);
    return c;
}

// Does not check c: a surrogate or a value above 0x10FFFF would be written as invalid UTF-8.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string ToUpperInvariant(std::string_view text) {
    return MapText(text, [](char32_t c) { return ToUpper(c); });
}

std::string ToLowerInvariant(std::string_view text) {
    return MapText(text, [](char32_t c) { return ToLower(c); });
}

std::string Capitalize(std::string_view text) {
    bool first = true;
    // MapText calls this in text order, so the flag falls after the first valid code point, even
    // if that is a space or digit.
    return MapText(text, [&first](char32_t c) {
        char32_t mapped = first ? ToUpper(c) : ToLower(c);
        first = false;
        return mapped;
    });
}

}  // namespace Korvane::TextCase
