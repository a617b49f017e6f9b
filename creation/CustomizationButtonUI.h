#pragma once
// A style setting's button on the creation screen: shows the picture of the
// style the record holds and opens the setting's grid when pressed. The UI
// dump shows its setting and picture.

#include <string>
#include <vector>

#include "creation/CustomizationUI.h"
#include "platform/core/Component.h"
#include "platform/ui/UIState.h"

namespace Platform {
class Button;
class Image;
}  // namespace Platform

namespace Korvane {

class CustomizationButtonUI : public Platform::Component, public Platform::IUIStateReporter {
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
    void AppendUIState(std::string& line) const override;

protected:
    void OnEnable() override;
};

}  // namespace Korvane
