#pragma once
// A language channel's entry. Pressing it makes the channel current, stores
// it as the player's channel and joins it; the server's reply fills the
// lines. Channels never count unread messages.

#include "menu/chat/ChatConversation.h"

namespace Korvane {

class ChatConversationChannel : public ChatConversation {
public:
    void SetValues(const Json& infoDict) override;
    void OnChatPressed(bool interactionWindowEnabled) override;
    void AddNewUnreadMessage() override {}
};

}  // namespace Korvane
