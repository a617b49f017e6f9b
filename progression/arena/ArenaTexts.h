#pragma once
// Small text helpers shared by the arena's rows.

#include <string>
#include <string_view>

#include "foundation/localization/LocalizationManager.h"
#include "foundation/util/TextReplace.h"

namespace Korvane::ArenaTexts {

// The localized key with "@" replaced by the number.
inline std::string Localized(std::string_view key, int number) {
    return Replaced(Localization::LocalizationManager::GetLocalizedValue(key), "@",
                    std::to_string(number));
}

}  // namespace Korvane::ArenaTexts
