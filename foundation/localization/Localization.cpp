#include "foundation/localization/Localization.h"

#include <string>

#include "foundation/localization/LocalizationManager.h"
#include "foundation/settings/GameState.h"
#include "platform/core/Log.h"

namespace Korvane::Localization {

Language Localization::Start(std::string_view systemLanguage) {
    LocalizationManager::AddLanguageDisplays();
    LocalizationManager::LoadHelperEnglishLanguage();
    const std::string name = GameState::IsLanguageSet() ? std::string(ToName(GameState::GetLanguage()))
                                                        : std::string(systemLanguage);
    const Language language = LocalizationManager::ParseStringToLanguage(name);
    LocalizationManager::LoadLanguage(language);
    GameState::SetLanguage(language);
    Platform::Log::Info("Localization", "language " + std::string(ToName(language)));
    return language;
}

}  // namespace Korvane::Localization
