/*
 * Keeps the unread count and selected look of a conversation entry, passing new unread messages on
 * to the bottom bar's total. The two empty methods are defaults for derived entries to override.
 */
#include "menu/chat/ChatConversation.h"

#include <climits>

#include "foundation/ui/NotificationCircle.h"
#include "menu/chat/ChatMenuLink.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"

namespace Korvane {

void ChatConversation::SetValues(const Json&) {}

void ChatConversation::OnChatPressed(bool) {}

// Hides the close button, so an entry with unread messages does not offer it.
void ChatConversation::AddNewUnreadMessage() {
    if (closeButton)
        closeButton->SetActive(false);
    // Stops at the top value, since overflow of a signed int is undefined.
    if (unreadMessages < INT_MAX)
        ++unreadMessages;
    ShowUnread();
    ChatMenuLink::AddChatUnreadMessages(1);
}

// Zero or less changes nothing, so this cannot be used to clear a count.
void ChatConversation::SetUnreadMessages(int messages) {
    if (messages <= 0)
        return;
    if (closeButton)
        closeButton->SetActive(false);
    unreadMessages = messages;
    ShowUnread();
    ChatMenuLink::AddChatUnreadMessages(messages);
}

// Selection is remembered even without an image to change.
void ChatConversation::SetSelected(bool value) {
    m_selected = value;
    if (imageToChange)
        imageToChange->SetSprite(value ? selectedSprite : unselectedSprite);
}

void ChatConversation::ShowUnread() {
    if (notificationCircle)
        notificationCircle->SetNumber(unreadMessages);
}

void ChatConversation::AppendUIState(std::string& line) const {
    Platform::UIState::Field(line, "conversation", id);
    Platform::UIState::Field(line, "unread", unreadMessages);
    Platform::UIState::Field(line, "selected", m_selected);
}

}  // namespace Korvane
