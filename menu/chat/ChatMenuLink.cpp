/*
 * Joins the chat to the menu's buttons, badge and preview line. The functions keep no state of
 * their own: they look up ChatUI and the bottom bar on each call and skip what is absent. The
 * unread total lives in the badge's currentNumber, which Add and Substract read, change and write
 * back through SetBadge. Where there is no bottom bar, the show and hide handlers switch the
 * buttons that ChatUI itself refers to.
 */
#include "menu/chat/ChatMenuLink.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "foundation/data/CharacterManager.h"
#include "foundation/ui/NotificationCircle.h"
#include "menu/DownMenuUI.h"
#include "menu/EMenuSection.h"
#include "menu/MainMenuUI.h"
#include "menu/chat/ChatLine.h"
#include "menu/chat/ChatUI.h"
#include "platform/core/GameObject.h"
#include "platform/core/Trace.h"

namespace Korvane::ChatMenuLink {
namespace {

int SetBadge(int64_t total) {
    // The callers add in 64 bits, so the sum cannot overflow before it is clamped: 2 - 5 becomes
    // 0, and INT_MAX + 1 stays INT_MAX.
    const int clamped = static_cast<int>(std::clamp<int64_t>(total, 0, INT_MAX));
    ChatUI* chat = Chat();
    if (chat && chat->chatNotificationCircle)
        chat->chatNotificationCircle->SetNumber(clamped);
    if (Platform::Trace::Active())
        Platform::Trace::Emit("chat_unread", {{"total", clamped}});
    return clamped;
}

}  // namespace

ChatUI* Chat() {
    return ChatUI::Instance();
}

Platform::GameObject* ChatContainer() {
    ChatUI* chat = Chat();
    return chat ? chat->chatContainer.Get() : nullptr;
}

bool IsChatPanelShown() {
    Platform::GameObject* panel = ChatContainer();
    return panel && panel->ActiveInHierarchy();
}

// Without a badge the total reads as 0, and what is added is traced but not kept.
int ChatUnreadMessages() {
    ChatUI* chat = Chat();
    return chat && chat->chatNotificationCircle ? chat->chatNotificationCircle->currentNumber : 0;
}

void AddChatUnreadMessages(int messages) {
    SetBadge(static_cast<int64_t>(ChatUnreadMessages()) + messages);
}

void SubstractChatUnreadMessages(int messages) {
    SetBadge(static_cast<int64_t>(ChatUnreadMessages()) - messages);
}

void UpdateChatPreview(const nlohmann::ordered_json& infoDict, EConversationType type) {
    ChatUI* chat = Chat();
    if (chat && chat->chatPreview)
        chat->chatPreview->SetValues(infoDict, type);
}

DownMenuUI* BottomBar() {
    MainMenuUI* menu = MainMenuUI::GetInstance();
    return menu ? menu->m_downMenuUI.Get() : nullptr;
}

void OnChatButtonPressed() {
    // A bar with its openChat hook set takes the press over; otherwise the class check and the
    // opening happen here.
    if (DownMenuUI* down = BottomBar(); down && down->openChat) {
        down->OnChatButtonPressed();
        return;
    }
    if (CharacterManager::Player.CharacterClass == EClass::NONE)
        return;
    if (ChatUI* chat = Chat())
        chat->OpenChat();
}

void OnChatPanelShown() {
    ChatUI* chat = Chat();
    if (!chat)
        return;
    // The bar swaps its own buttons; without one, the back and settings buttons are switched by
    // hand.
    if (DownMenuUI* down = BottomBar()) {
        down->SetBackButtonActive();
    } else {
        if (chat->backButton)
            chat->backButton->SetActive(true);
        if (chat->settingsButton)
            chat->settingsButton->SetActive(false);
    }
    if (chat->chatButton)
        chat->chatButton->SetActive(false);
}

void OnChatPanelHidden() {
    ChatUI* chat = Chat();
    if (!chat)
        return;
    if (chat->chatButton)
        chat->chatButton->SetActive(true);
    // On the home page the settings button comes back; elsewhere the back
    // button stays for the page on show.
    if (DownMenuUI* down = BottomBar()) {
        // A bar was found, which takes a live menu instance, so GetInstance() is not tested again
        // here.
        if (MainMenuUI::GetInstance()->m_currentMenuSection == EMenuSection::HOME)
            down->SetSettingsButtonActive();
        return;
    }
    if (chat->settingsButton)
        chat->settingsButton->SetActive(true);
    if (chat->backButton)
        chat->backButton->SetActive(false);
}

}  // namespace Korvane::ChatMenuLink
