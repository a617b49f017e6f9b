/*
 * Swaps the settings and back buttons, which share one role in the bar, and passes presses on:
 * settings to the main menu, back to a close request, chat to the openChat action. It starts with
 * settings shown, and the unread badge is changed by amounts, not set to a total.
 */
#include "menu/DownMenuUI.h"

#include "foundation/data/CharacterManager.h"
#include "foundation/ui/NotificationCircle.h"
#include "foundation/ui/PopUpUI.h"
#include "menu/MainMenuUI.h"
#include "platform/ui/Canvas.h"

namespace Korvane {

void DownMenuUI::Awake() {
    SetSettingsButtonActive();
}

void DownMenuUI::SetSettingsButtonActive() {
    if (auto* settings = m_settingsButton.Get())
        settings->SetActive(true);
    if (auto* back = m_backButton.Get())
        back->SetActive(false);
}

void DownMenuUI::SetBackButtonActive() {
    if (auto* back = m_backButton.Get())
        back->SetActive(true);
    if (auto* settings = m_settingsButton.Get())
        settings->SetActive(false);
}

void DownMenuUI::OnSettingsButtonPressed() {
    if (!m_isBackButtonOperational)
        return;
    if (MainMenuUI* menu = MainMenuUI::GetInstance())
        menu->ShowSettings();
}

// The press only asks for a close; the buttons swap when SetSettingsButtonActive is called.
void DownMenuUI::OnBackButtonPressed() {
    ScreenContract::RequestClose();
}

void DownMenuUI::OnChatButtonPressed() {
    // A player without a class yet cannot open the chat.
    if (CharacterManager::Player.CharacterClass == EClass::NONE)
        return;
    if (openChat)
        openChat();
}

void DownMenuUI::AddChatUnreadMessages(int messages) {
    if (auto* circle = chatNotificationCircle.Get())
        circle->AddNumber(messages);
}

void DownMenuUI::SubstractChatUnreadMessages(int messages) {
    if (auto* circle = chatNotificationCircle.Get())
        circle->SubstractNumber(messages);
}

}  // namespace Korvane
