/*
 * Loads the component's configured language through LocalizationManager each time Process is
 * called, ignoring the resolution.
 */
#include "creation/ChangeLanguageScreenshotProcess.h"

#include "foundation/localization/LocalizationManager.h"

namespace Korvane {

void ChangeLanguageScreenshotProcess::Process(const Resolution& /*resolution*/) {
    Localization::LocalizationManager::LoadLanguage(language);
}

}  // namespace Korvane
