#pragma once
// UTF-8 helpers for the text widgets: code points in and out. Broken input
// (a stray continuation byte, a cut sequence, an overlong form) decodes as
// U+FFFD one byte at a time, so any bytes from the server can be measured
// and edited without reading past the end.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Utf8 {

// Decodes the code point at the front of text and removes its bytes.
char32_t PopFront(std::string_view& text);
std::vector<char32_t> Decode(std::string_view text);
void Append(std::string& out, char32_t codePoint);
std::string Encode(const std::vector<char32_t>& codePoints);
size_t CountCodePoints(std::string_view text);

}  // namespace Platform::Utf8
