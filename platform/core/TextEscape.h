#pragma once
// Control characters written as backslash escapes, so a text stays on one
// line of a line-based file or dump: "\\", "\n", "\r", "\t", and where the
// text stands between double quotes also "\"".

#include <string>
#include <string_view>

namespace Platform {

enum class EEscapeQuotes { No, Yes };

std::string EscapeText(std::string_view text, EEscapeQuotes quotes = EEscapeQuotes::No);

}  // namespace Platform
