/*
 * Keeps the language button's look and its channel list in step. The methods share one flag,
 * showLanguagesWindow, which holds what the next press does to the list, not whether the list is
 * open now.
 */
#include "menu/chat/ChatLanguageChannels.h"

#include "menu/chat/ChatUI.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Korvane {

void ChatLanguageChannels::OnButtonPresed() {
    if (!isSelected) {
        if (ChatUI* chat = ChatUI::Instance())
            chat->SelectCurrentChannelConversation();
        return;
    }
    // The flag is applied before it is flipped: the first press shows the list and leaves false,
    // the second hides it and leaves true.
    if (languagesWindow)
        languagesWindow->SetActive(showLanguagesWindow);
    showLanguagesWindow = !showLanguagesWindow;
}

void ChatLanguageChannels::SetSelected(bool value) {
    isSelected = value;
    if (imageToChange)
        imageToChange->SetSprite(value ? selectedSprite : unselectedSprite);
    if (!value)
        HideLanguagesWindow();
}

void ChatLanguageChannels::SelectAndSetName(const std::string& name) {
    if (channelName)
        channelName->SetText(name);
    SetSelected(true);
    HideLanguagesWindow();
}

void ChatLanguageChannels::HideLanguagesWindow() {
    if (languagesWindow)
        languagesWindow->SetActive(false);
    showLanguagesWindow = true;
}

void ChatLanguageChannels::AppendUIState(std::string& line) const {
    Platform::UIState::Field(line, "selected", isSelected);
    Platform::UIState::Field(line, "opens_window", showLanguagesWindow);
}

}  // namespace Korvane
