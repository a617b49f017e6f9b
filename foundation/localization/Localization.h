#pragma once
// Start-up of the localization: registers the language names, loads English
// as the fallback, picks the language (the saved one, else the device's
// system language mapped to the nearest one with texts), loads it and saves
// the choice. A Localization component placed in the first scene does this
// when it is created, before any text is shown; Start does the same without
// a scene.
//
// The device language comes from the installed source (the application layer
// installs one that asks the platform); without one it reads "English".

#include <functional>
#include <string>
#include <string_view>

#include "foundation/localization/Language.h"
#include "platform/core/Component.h"

namespace Korvane::Localization {

class Localization : public Platform::Component {
public:
    using SystemLanguageSource = std::function<std::string()>;

    // systemLanguage is the platform's name of the device language
    // ("English", "Catalan", "ChineseSimplified", ...). Returns the language
    // made current.
    static Language Start(std::string_view systemLanguage);

    // nullptr removes the source.
    static void SetSystemLanguageSource(SystemLanguageSource source);
    static std::string SystemLanguage();

protected:
    void Awake() override;
};

}  // namespace Korvane::Localization
