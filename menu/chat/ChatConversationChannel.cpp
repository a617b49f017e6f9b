/*
 * Fills a language channel's entry from server data and, on a press, makes it the chat window's
 * current conversation, then stores the choice and joins the channel on the server.
 */
#include "menu/chat/ChatConversationChannel.h"

#include <nlohmann/json.hpp>

#include "connection/ConnectionManager.h"
#include "connection/CoreManager.h"
#include "foundation/settings/GameState.h"
#include "foundation/util/RichText.h"
#include "menu/chat/ChatLanguageChannels.h"
#include "menu/chat/ChatUI.h"
#include "platform/core/Loose.h"
#include "platform/ui/Text.h"

namespace Korvane {

// A missing key leaves its field as it was. conversationName keeps the raw text, and the label
// gets the neutralised form.
void ChatConversationChannel::SetValues(const Json& infoDict) {
    if (const Json* value = Platform::Loose::Find(infoDict, "id"))
        id = Platform::Loose::ToText(*value);
    if (const Json* value = Platform::Loose::Find(infoDict, "name"))
        conversationName = Platform::Loose::ToText(*value);
    if (conversationNameText)
        conversationNameText->SetText(RichText::Neutralise(conversationName));
}

void ChatConversationChannel::OnChatPressed(bool) {
    ChatUI* chat = ChatUI::Instance();
    if (chat && chat->languageChannelsButton)
        chat->languageChannelsButton->HideLanguagesWindow();
    if (chat) {
        chat->currentConversationType = EConversationType::CHANNEL;
        chat->currentChannelId = id;
        // A channel has no single recipient, so the one left from a private conversation is
        // cleared.
        chat->currentToCharacterId.clear();
        // The label already holds the neutralised name; without a label, the raw name is
        // neutralised here.
        const std::string shownName = conversationNameText ? conversationNameText->GetText()
                                                           : RichText::Neutralise(conversationName);
        chat->SetConversationAsSelected(id, shownName);
        if (chat->languageChannelsButton)
            chat->languageChannelsButton->SelectAndSetName(shownName);
    }
    // Outside the window check, so the channel is stored and joined even when no chat window
    // exists.
    GameState::SetLanguageChatChannelId(id);
    if (ConnectionManager* connection = ConnectionManager::Instance()) {
        if (CoreManager* core = connection->GetCoreManager())
            core->C_ChatJoinChannel(id);
    }
}

}  // namespace Korvane
