// Chat and support: channel and conversation lists, messages, blocking, the
// chat's switches and the support options.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "connection/CoreManager.h"
#include "connection/handlers/SubcommandReader.h"
#include "foundation/data/GlobalInfo.h"

namespace Korvane {

// Both lists reach the same event; the chat screen tells them apart by the
// map's "channels" or "conversations".
void CoreManager::r_UpdateChatChannels(const Json& inputDic) {
    // No key is checked here, so whatever the server sent reaches the listeners.
    OnChatConversationsReceived.Invoke(inputDic);
}

void CoreManager::r_UpdateChatConversations(const Json& inputDic) {
    OnChatConversationsReceived.Invoke(inputDic);
}

// The channel handlers pass CHANNEL and the private ones PRIVATE, so a listener can tell the kind
// of conversation without looking into the map.
void CoreManager::r_UpdateChatJoinChannel(const Json& inputDic) {
    OnChatOpenChannel.Invoke(inputDic, EConversationType::CHANNEL);
}

void CoreManager::r_ChatReceiveChannelMessage(const Json& inputDic) {
    OnChatChannelMessageReceived.Invoke(inputDic, EConversationType::CHANNEL);
}

void CoreManager::r_UpdateChatIndividualConversation(const Json& inputDic) {
    OnChatOpenConversation.Invoke(inputDic, EConversationType::PRIVATE);
}

// Passes the same kind of arguments as the handler above but through a separate event, which keeps
// new conversations apart from those merely opened.
void CoreManager::r_UpdateChatNewIndividualConversation(const Json& inputDic) {
    OnChatOpenNewConversation.Invoke(inputDic, EConversationType::PRIVATE);
}

void CoreManager::r_ChatReceivePrivateMessage(const Json& inputDic) {
    OnChatPrivateMessageReceived.Invoke(inputDic, EConversationType::PRIVATE);
}

void CoreManager::r_UpdateCharacterBlocked(const Json& inputDic) {
    // A missing id does not stop the event: the listeners are still called, with the fallback text
    // in its place.
    const std::string characterId =
        SubcommandReader(inputDic).OptionalText("blocked_character_id").value_or("");
    OnCharacterBlocked.Invoke(characterId);
}

void CoreManager::r_UnblockAllBlockedCharacters(const Json&) {
    OnUnblockAllBlockedCharacters.Invoke();
}

void CoreManager::r_UpdateChatGeneralInfo(const Json& inputDic) {
    // Without a readable level the previous minimum stays in force. No event is raised, so the new
    // level is seen when GlobalInfo is next read.
    if (const std::optional<int> level =
            SubcommandReader(inputDic).OptionalInt("chat_type_min_level"))
        GlobalInfo::GetInstance().ChatTypeMinLevel = *level;
}

void CoreManager::r_UpdateChatEnabled(const Json& inputDic) {
    // The condition asks whether the switch was sent, not whether it is on. A false therefore gets
    // through and turns the chat off, while an absent value changes nothing.
    if (const std::optional<bool> enabled = SubcommandReader(inputDic).OptionalBool("chat_enabled"))
        GlobalInfo::GetInstance().ChatEnabled = *enabled;
}

void CoreManager::r_UpdateSupportOptions(const Json& inputDic) {
    // Listeners get the inner map, not the whole message; if there is no such map, they are not
    // called.
    if (const Json* options = SubcommandReader(inputDic).Map("support_options"))
        OnSupportOptionsReceived.Invoke(*options);
}

}  // namespace Korvane
