#pragma once
// Small text helpers shared by the arena's rows.

#include <string>
#include <string_view>

#include "foundation/localization/LocalizationManager.h"

namespace Korvane::ArenaTexts {

// Every "@" of text replaced by value.
inline std::string ReplaceAt(std::string text, std::string_view value) {
    for (size_t at = text.find('@'); at != std::string::npos;
         at = text.find('@', at + value.size()))
        text.replace(at, 1, value);
    return text;
}

// The localized key with "@" replaced by the number.
inline std::string Localized(std::string_view key, int number) {
    return ReplaceAt(Localization::LocalizationManager::GetLocalizedValue(key),
                     std::to_string(number));
}

}  // namespace Korvane::ArenaTexts
