#pragma once
// A style setting's button on the creation screen: shows the picture of the
// style the record holds and opens the setting's grid when pressed.

#include <string>
#include <vector>

#include "creation/CustomizationUI.h"
#include "platform/core/Component.h"

namespace Platform {
class Button;
class Image;
}  // namespace Platform

namespace Korvane {

class CustomizationButtonUI : public Platform::Component {
public:
    CustomizationUI::ECurrentSetting m_currentSetting = CustomizationUI::ECurrentSetting::NONE;
    // Entry i is the picture of style i; its length is the number of styles.
    std::vector<std::string> m_sprites;
    Platform::Ref<Platform::Image> m_image;
    Platform::Ref<Platform::Button> m_button;
    CharacterCustomizableData* customizationData = nullptr;

    void Initialize();
    void ToggleInteractability(bool interactable);
    // The click: the screen up the hierarchy opens the grid for this button.
    void OnShowGridButtonPressed();

protected:
    void OnEnable() override;
};

}  // namespace Korvane
