/*
 * Sets a badge's sprite and localized name from a class, each half on its own, so a badge that
 * lacks the image or the label still gets the other. A class outside the known indexes hides that
 * half.
 */
#include "items/CharacterClassIcon.h"

#include "foundation/localization/LocalizationManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Korvane {

void CharacterClassIcon::Initialize(EClass characterClass) {
    SetIcon(characterClass);
    SetText(characterClass);
}

void CharacterClassIcon::SetIcon(EClass characterClass) {
    Platform::Image* image = m_classImage.Get();
    if (!image)
        return;
    const int index = static_cast<int>(characterClass);
    if (index < 0 || index >= static_cast<int>(m_classSprites.size())) {
        image->GetGameObject().SetActive(false);
        return;
    }
    // An earlier call may have hidden this object, so it is switched on again.
    image->GetGameObject().SetActive(true);
    image->SetSprite(m_classSprites[static_cast<size_t>(index)]);
}

void CharacterClassIcon::SetText(EClass characterClass) {
    Platform::Text* text = m_classText.Get();
    if (!text)
        return;
    static const char* const keys[] = {"#KNIGHT_", "#WARRIOR_", "#ROGUE_"};
    const int index = static_cast<int>(characterClass);
    // The bound follows the three keys: 2 takes "#ROGUE_", while -1 or 3 hides the label.
    if (index < 0 || index > 2) {
        text->GetGameObject().SetActive(false);
        return;
    }
    text->GetGameObject().SetActive(true);
    text->SetText(Localization::LocalizationManager::GetLocalizedValue(keys[index]));
}

}  // namespace Korvane
