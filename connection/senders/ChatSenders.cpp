// Senders of the chat: language channels, private conversations and blocking.

#include <string>

#include <nlohmann/json.hpp>

#include "connection/CoreManager.h"

namespace Korvane {

// Every chat action becomes one named command whose payload comes from BeginCommand and goes out
// through SendCommandToServer. Channels, conversations, characters and messages are each addressed
// by their own id under their own key, so passing one kind of id for another still compiles and
// sends.
void CoreManager::C_ChatGetChannels() {
    SendCommandToServer("c_chat_get_channels", BeginCommand(), true);
}

void CoreManager::C_ChatGetConversations() {
    SendCommandToServer("c_chat_get_conversations", BeginCommand(), true);
}

void CoreManager::C_ChatJoinChannel(std::string_view channelId) {
    Json& data = BeginCommand();
    data["channel_id"] = std::string(channelId);
    SendCommandToServer("c_chat_join_channel", data, true);
}

// The command name has no "channel" in it; the "channel_id" field is what says where the text
// goes.
void CoreManager::C_ChatSendChannelMessage(std::string_view channelId, std::string_view message) {
    Json& data = BeginCommand();
    data["channel_id"] = std::string(channelId);
    data["message"] = std::string(message);
    SendCommandToServer("c_chat_send_message", data, true);
}

void CoreManager::C_ChatGetIndividualConversation(std::string_view coversationId) {
    Json& data = BeginCommand();
    data["conversation_id"] = std::string(coversationId);
    SendCommandToServer("c_chat_get_conversation", data, true);
}

// For a caller that knows the other character but not the conversation id;
// C_ChatGetIndividualConversation takes the latter.
void CoreManager::C_ChatGetIndividualConversationByCharacterId(std::string_view otherCharacterId) {
    Json& data = BeginCommand();
    data["other_character_id"] = std::string(otherCharacterId);
    SendCommandToServer("c_chat_get_conversation_by_character_id", data, true);
}

// Addresses a character, not a conversation, so no conversation id is needed to write. The text
// goes out as given, an empty one included.
void CoreManager::C_ChatSendPrivateMessage(std::string_view toCharacterId,
                                           std::string_view message) {
    Json& data = BeginCommand();
    data["to_character_id"] = std::string(toCharacterId);
    data["message"] = std::string(message);
    SendCommandToServer("c_chat_send_private_message", data, true);
}

// Marks by the id of a message, not of its conversation.
void CoreManager::C_ChatSetPrivateMessageRead(std::string_view messageId) {
    Json& data = BeginCommand();
    data["message_id"] = std::string(messageId);
    SendCommandToServer("c_chat_set_private_message_read", data, true);
}

void CoreManager::C_ClosePrivateConversation(std::string_view coversationId) {
    Json& data = BeginCommand();
    data["conversation_id"] = std::string(coversationId);
    SendCommandToServer("c_chat_close_conversation", data, true);
}

void CoreManager::C_BlockCharacter(std::string_view characterId) {
    Json& data = BeginCommand();
    // Same key as in the lookup by character id, although the parameter is named differently.
    data["other_character_id"] = std::string(characterId);
    SendCommandToServer("c_block_character", data, true);
}

// Carries no ids: one command covers all the blocks.
void CoreManager::C_UnblockAllBlockedCharacters() {
    SendCommandToServer("c_unblock_all_blocked_characters", BeginCommand(), true);
}

}  // namespace Korvane
