#pragma once
// The main menu's bottom bar: the settings button, which turns into a back
// button on every page but home, and the chat button with its unread badge.
// Top-menu presses and the settings button act only while
// m_isBackButtonOperational holds.

#include <functional>

#include "foundation/ui/UI.h"

namespace Korvane {

class NotificationCircle;

class DownMenuUI : public UI {
public:
    static inline bool m_isBackButtonOperational = true;

    Platform::Ref<Platform::GameObject> m_settingsButton;
    Platform::Ref<Platform::GameObject> m_backButton;
    Platform::Ref<Platform::GameObject> m_chatButton;
    Platform::Ref<NotificationCircle> chatNotificationCircle;
    // Opens the chat window; set by the chat when it is built. Empty: the
    // chat button does nothing.
    std::function<void()> openChat;

    void SetSettingsButtonActive();
    void SetBackButtonActive();
    void OnSettingsButtonPressed();
    void OnBackButtonPressed();
    void OnChatButtonPressed();
    void AddChatUnreadMessages(int messages);
    void SubstractChatUnreadMessages(int messages);

protected:
    void Awake() override;
};

}  // namespace Korvane
