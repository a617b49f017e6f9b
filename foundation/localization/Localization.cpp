/*
 * Chooses the start-up language and takes LocalizationManager through its loading steps; Awake
 * feeds Start with the name that the installed source reports.
 */
#include "foundation/localization/Localization.h"

#include "foundation/localization/LocalizationManager.h"
#include "foundation/settings/GameState.h"
#include "platform/core/Log.h"

namespace Korvane::Localization {
namespace {

Localization::SystemLanguageSource& Source() {
    static Localization::SystemLanguageSource source;
    return source;
}

}  // namespace

Language Localization::Start(std::string_view systemLanguage) {
    LocalizationManager::AddLanguageDisplays();
    LocalizationManager::LoadHelperEnglishLanguage();
    // A saved number outside the enumeration gives an empty name, which ParseStringToLanguage
    // turns into English.
    const std::string name = GameState::IsLanguageSet()
                                 ? std::string(ToName(GameState::GetLanguage()))
                                 : std::string(systemLanguage);
    // Saved and device names both pass through here, so "Catalan" loads Spanish and an unmatched
    // name loads English.
    const Language language = LocalizationManager::ParseStringToLanguage(name);
    LocalizationManager::LoadLanguage(language);
    GameState::SetLanguage(language);
    Platform::Log::Info("Localization", "language " + std::string(ToName(language)));
    return language;
}

void Localization::SetSystemLanguageSource(SystemLanguageSource source) {
    Source() = std::move(source);
}

std::string Localization::SystemLanguage() {
    // Calling an empty std::function throws, hence the test.
    return Source() ? Source()() : "English";
}

void Localization::Awake() {
    Start(SystemLanguage());
}

}  // namespace Korvane::Localization
