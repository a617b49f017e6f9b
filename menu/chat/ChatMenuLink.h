#pragma once
// Where the chat meets the main menu: the chat panel, the bottom bar's chat
// button with its unread badge, the top menu's one-line preview and the
// bottom bar's settings and back buttons. The chat reaches all of them
// through here, so the menu's own controllers can take these parts over in
// one place.

#include <nlohmann/json_fwd.hpp>

#include "connection/EConversationType.h"

namespace Platform {
class GameObject;
}

namespace Korvane {

class ChatUI;

namespace ChatMenuLink {

// The menu scene's chat window, null outside it.
ChatUI* Chat();
// The chat panel; null without a chat window.
Platform::GameObject* ChatContainer();
bool IsChatPanelShown();

// The bottom bar's badge: the sum of the private entries' unread counts,
// saturating, never below 0. Traced as "chat_unread".
void AddChatUnreadMessages(int messages);
void SubstractChatUnreadMessages(int messages);
int ChatUnreadMessages();

// The top menu's preview line shows the message.
void UpdateChatPreview(const nlohmann::ordered_json& infoDict, EConversationType type);

// The bottom bar's chat button: opens the chat for a character with a class.
void OnChatButtonPressed();

// The chat panel opened or closed: the bottom bar swaps its buttons.
void OnChatPanelShown();
void OnChatPanelHidden();

}  // namespace ChatMenuLink
}  // namespace Korvane
