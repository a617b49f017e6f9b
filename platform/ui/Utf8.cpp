/*
 * Converts between UTF-8 bytes and code points. PopFront is the one decoder: Decode and
 * CountCodePoints call it until the view is empty, so they agree on the length of a text. Append
 * is the one encoder and Encode runs it over a list. Both directions put U+FFFD in place of an
 * invalid code point, so decoding broken text and encoding it again can make it longer.
 */
#include "platform/ui/Utf8.h"

namespace Platform::Utf8 {
namespace {
constexpr char32_t kReplacement = 0xFFFD;
}

char32_t PopFront(std::string_view& text) {
    // Zero is also what a NUL byte decodes to, so callers test for empty text first.
    if (text.empty())
        return 0;
    const auto b0 = static_cast<unsigned char>(text[0]);
    size_t length = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if (b0 < 0x80) {
        text.remove_prefix(1);
        return b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        length = 2;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        text.remove_prefix(1);
        return kReplacement;
    }
    if (text.size() < length) {
        text.remove_prefix(1);
        return kReplacement;
    }
    for (size_t i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if ((b & 0xC0) != 0x80) {
            text.remove_prefix(1);
            return kReplacement;
        }
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        cp = (cp << 6) | (b & 0x3F);
    }
    // The bytes C0 80 give 0, below the minimum 0x80, so they are replaced. Just the lead byte is
    // dropped and the next call starts at the 80.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        text.remove_prefix(1);
        return kReplacement;
    }
    text.remove_prefix(length);
    return cp;
}

std::vector<char32_t> Decode(std::string_view text) {
    std::vector<char32_t> out;
    // A code point takes at least one byte, so this is room enough.
    out.reserve(text.size());
    while (!text.empty()) out.push_back(PopFront(text));
    return out;
}

void Append(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        cp = kReplacement;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string Encode(const std::vector<char32_t>& codePoints) {
    std::string out;
    out.reserve(codePoints.size());
    for (char32_t cp : codePoints) Append(out, cp);
    return out;
}

size_t CountCodePoints(std::string_view text) {
    size_t count = 0;
    while (!text.empty()) {
        PopFront(text);
        ++count;
    }
    return count;
}

}  // namespace Platform::Utf8
