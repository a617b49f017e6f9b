/*
 * Resolves the label key to text once, at construction, so a config already made keeps its wording
 * if the language changes later.
 */
#include "foundation/ui/ButtonConfig.h"

#include "foundation/localization/LocalizationManager.h"

namespace Korvane {

ButtonConfig::ButtonConfig(std::string_view literalKey, Platform::Color buttonColor,
                           Platform::UIEvent<> click)
    : text(Localization::LocalizationManager::GetLocalizedValue(literalKey)),
      color(buttonColor),
      clickEvent(std::move(click)) {}

}  // namespace Korvane
