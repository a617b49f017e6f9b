#pragma once
// A private conversation's entry: the other character's name (its code
// coloured), its unread badge, the close button (hidden while messages are
// unread) and the reaction to blocking. Pressing the current conversation
// while the panel is open offers to block the other player instead.

#include <string>

#include "menu/chat/ChatConversation.h"

namespace Korvane {

class ChatConversationPrivate : public ChatConversation {
public:
    std::string nameWithoutCode;
    std::string nameWithCodeColor;

    void SetValues(const Json& infoDict) override;
    void OnChatPressed(bool interactionWindowEnabled) override;
    void ClearNotificationCircle();
    void OnCloseConversationPress();
    void CloseConversation();
    void CloseConversationBlockedCharacter(const std::string& blockedCharacterId);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int m_blockedListener = 0;
};

}  // namespace Korvane
