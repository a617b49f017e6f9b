#pragma once
// The button standing for the language channels at the head of the chat's
// conversation list. While a channel is current it is selected and its
// presses open and close the list of channels in turn; otherwise a press
// goes back to the current channel.

#include <string>

#include "platform/core/Component.h"
#include "platform/ui/UIState.h"

namespace Platform {
class Image;
class Text;
}  // namespace Platform

namespace Korvane {

class ChatLanguageChannels : public Platform::Component, public Platform::IUIStateReporter {
public:
    std::string selectedSprite = "GUI/ChatLanguageSelected";
    std::string unselectedSprite = "GUI/ChatLanguage";
    Platform::Ref<Platform::Image> imageToChange;
    Platform::Ref<Platform::Text> channelName;
    Platform::Ref<Platform::GameObject> languagesWindow;
    bool showLanguagesWindow = true;
    bool isSelected = false;

    void OnButtonPresed();
    void SetSelected(bool value);
    // name is shown as given (already safe rich text).
    void SelectAndSetName(const std::string& name);
    void HideLanguagesWindow();

    void AppendUIState(std::string& line) const override;
};

}  // namespace Korvane
