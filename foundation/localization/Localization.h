#pragma once
// Start-up of the localization: registers the language names, loads English
// as the fallback, picks the language (the saved one, else the device's
// system language mapped to the nearest one with texts), loads it and saves
// the choice. Runs once, in the first scene, before any text is shown.

#include <string_view>

#include "foundation/localization/Language.h"

namespace Korvane::Localization {

class Localization {
public:
    // systemLanguage is the platform's name of the device language
    // ("English", "Catalan", "ChineseSimplified", ...). Returns the language
    // made current.
    static Language Start(std::string_view systemLanguage);
};

}  // namespace Korvane::Localization
