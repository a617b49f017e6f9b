#pragma once
// Culture-invariant case changes on UTF-8 text, as the interface texts need
// them: Latin (with the Latin-1 and Latin Extended-A letters), Cyrillic and
// full-width Latin. Scripts without case (Chinese, Japanese, Korean) and
// bytes that are not valid UTF-8 pass through unchanged.

#include <string>
#include <string_view>

namespace Korvane::TextCase {

std::string ToUpperInvariant(std::string_view text);
std::string ToLowerInvariant(std::string_view text);
// First character upper case, every other one lower case.
std::string Capitalize(std::string_view text);

char32_t ToUpper(char32_t c);
char32_t ToLower(char32_t c);

// One code point from the front of text; advances text. An invalid byte comes
// back as itself (0x80..0xFF) with ok set to false.
char32_t DecodeUtf8(std::string_view& text, bool* ok = nullptr);
void AppendUtf8(std::string& out, char32_t c);

}  // namespace Korvane::TextCase
