/*
 * Shows on a style button the picture of the style in the player's record, and passes a press to
 * the CustomizationUI above it. OnEnable finds the image and button on the same object, and
 * Initialize reads the record and sets the picture.
 */
#include "creation/CustomizationButtonUI.h"

#include "foundation/data/CustomizationDatabase.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace Korvane {

void CustomizationButtonUI::OnEnable() {
    m_image = GetComponent<Platform::Image>();
    m_button = GetComponent<Platform::Button>();
}

void CustomizationButtonUI::Initialize() {
    customizationData = &CustomizationDatabase::Create().PlayerData;
    const int* field = CustomizationUI::SettingField(*customizationData, m_currentSetting);
    // A setting without a field, or a value of 0 or less, counts as style 0. An index past the
    // pictures, such as 7 with 7 sprites, leaves the image unchanged.
    const int index = field && *field > 0 ? *field : 0;
    if (index >= static_cast<int>(m_sprites.size()))
        return;
    if (!m_image)
        m_image = GetComponent<Platform::Image>();
    if (Platform::Image* image = m_image.Get())
        image->SetSprite(m_sprites[static_cast<size_t>(index)]);
}

void CustomizationButtonUI::ToggleInteractability(bool interactable) {
    if (Platform::Button* button = m_button.Get())
        button->SetInteractable(interactable);
}

void CustomizationButtonUI::AppendUIState(std::string& line) const {
    Platform::UIState::Field(line, "setting", CustomizationUI::SettingName(m_currentSetting));
    if (const Platform::Image* image = m_image.Get())
        Platform::UIState::Field(line, "picture", image->GetSprite());
}

void CustomizationButtonUI::OnShowGridButtonPressed() {
    if (auto screen = GetComponentInParent<CustomizationUI>())
        screen->ShowGrid(*this);
}

}  // namespace Korvane
