#pragma once
// The short form screens use for a text of the current language.

#include <string>
#include <string_view>

#include "foundation/localization/LocalizationManager.h"

namespace Korvane {

// The text of key in the current language, cased as asked.
inline std::string Localized(std::string_view key,
                             Localization::ChangeCase change = Localization::ChangeCase::None) {
    return Localization::LocalizationManager::GetLocalizedValue(key, change);
}

}  // namespace Korvane
