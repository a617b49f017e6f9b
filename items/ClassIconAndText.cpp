/*
 * Shows one of three class icons and writes the localized class name beside it; the label is
 * optional, the icons are not.
 */
#include "items/ClassIconAndText.h"

#include <string>

#include "foundation/localization/LocalizationManager.h"

namespace Korvane {

void ClassIconAndText::SetClass(EClass characterClass) {
    if (!knightIcon || !warriorIcon || !assassinIcon)
        return;
    knightIcon->SetActive(characterClass == EClass::KNIGHT);
    warriorIcon->SetActive(characterClass == EClass::WARRIOR);
    assassinIcon->SetActive(characterClass == EClass::ASSASSIN);
    if (!text)
        return;
    if (characterClass == EClass::NONE) {
        text->SetText("");
        return;
    }
    // The key ends in the enum's number, so renumbering EClass would pick other texts.
    text->SetText(Localization::LocalizationManager::GetLocalizedValue(
        "#character_class_" + std::to_string(static_cast<int>(characterClass))));
}

}  // namespace Korvane
