/*
 * Keeps one private conversation's entry in step with the server's record, the chat window's
 * selection and the unread badges. SetValues fills the entry; a press either makes it the chat
 * window's current conversation and asks the server for its messages, or opens the interaction
 * window when it is already current. Closing and blocking both hide the entry and can hand the
 * selection back to the current channel. Blocks are heard only between OnEnable and OnDisable.
 */
#include "menu/chat/ChatConversationPrivate.h"

#include <nlohmann/json.hpp>

#include "connection/ConnectionManager.h"
#include "connection/CoreManager.h"
#include "connection/ExistingCoreManager.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/ui/NotificationCircle.h"
#include "foundation/ui/SceneReferences.h"
#include "foundation/ui/YesNoBoxUI.h"
#include "foundation/util/RichText.h"
#include "foundation/util/Utils.h"
#include "menu/chat/ChatInteractionWindow.h"
#include "menu/chat/ChatLanguageChannels.h"
#include "menu/chat/ChatMenuLink.h"
#include "menu/chat/ChatText.h"
#include "menu/chat/ChatUI.h"
#include "platform/core/GameObject.h"
#include "platform/core/Loose.h"
#include "platform/ui/Text.h"

namespace Korvane {

void ChatConversationPrivate::OnEnable() {
    m_blockedListener = CoreManager::OnCharacterBlocked.Add(
        [this](const std::string& blocked) { CloseConversationBlockedCharacter(blocked); });
}

void ChatConversationPrivate::OnDisable() {
    CoreManager::OnCharacterBlocked.Remove(m_blockedListener);
    m_blockedListener = 0;
}

// A key that is not found leaves its field as it was, so a partial record can update an entry.
// conversationName keeps the raw name; whoever displays it must neutralise it, as the interaction
// window does.
void ChatConversationPrivate::SetValues(const Json& infoDict) {
    if (const Json* value = Platform::Loose::Find(infoDict, "conversation_id"))
        id = Platform::Loose::ToText(*value);
    if (const Json* value = Platform::Loose::Find(infoDict, "character_id"))
        characterId = Platform::Loose::ToText(*value);
    if (const Json* value = Platform::Loose::Find(infoDict, "character_name"))
        conversationName = Platform::Loose::ToText(*value);
    SetUnreadMessages(ChatText::CountOf(infoDict, "unread_messages"));
    // Shown names are rich text: the server's name is neutralised before
    // the code gets its colour.
    const std::string safeName = RichText::Neutralise(conversationName);
    nameWithoutCode = Utils::GetNameWithoutCode(safeName);
    nameWithCodeColor = Utils::GetNameWithCodeColor(safeName);
    if (conversationNameText)
        conversationNameText->SetText(nameWithoutCode);
}

void ChatConversationPrivate::OnChatPressed(bool interactionWindowEnabled) {
    ChatUI* chat = ChatUI::Instance();
    if (!chat)
        return;
    // The type is compared as well as the id, because currentPrivateConversationId is not enough
    // to tell that a private conversation is the one on show.
    const bool current = chat->currentConversationType == EConversationType::PRIVATE &&
                         chat->currentPrivateConversationId == id;
    if (interactionWindowEnabled && current && ChatMenuLink::IsChatPanelShown()) {
        SceneReferences* refs = SceneReferences::Instance();
        if (refs && refs->chatInteractionWindow)
            refs->chatInteractionWindow->ShowWindow(characterId, conversationName, false, true);
        return;
    }
    // The chat window's current fields are set before the selection and the request, so code
    // reached from those calls already sees this conversation as current.
    chat->currentConversationType = EConversationType::PRIVATE;
    chat->currentPrivateConversationId = id;
    chat->currentToCharacterId = characterId;
    ClearNotificationCircle();
    chat->SetConversationAsSelected(id, nameWithCodeColor);
    if (chat->languageChannelsButton)
        chat->languageChannelsButton->SetSelected(false);
    if (CoreManager* core = ExistingCoreManager())
        core->C_ChatGetIndividualConversation(id);
}

void ChatConversationPrivate::ClearNotificationCircle() {
    // The subtraction must come before the reset: with 3 unread, 3 leave the bottom bar's count;
    // after a reset it would subtract 0 and the 3 would stay there.
    ChatMenuLink::SubstractChatUnreadMessages(unreadMessages);
    unreadMessages = 0;
    if (notificationCircle)
        notificationCircle->SetNumber(0);
    if (closeButton)
        closeButton->SetActive(true);
}

void ChatConversationPrivate::OnCloseConversationPress() {
    using Localization::LocalizationManager;
    SceneReferences* refs = SceneReferences::Instance();
    if (!refs || !refs->yesNoBox)
        return;
    // The answer comes after this method has returned, so the callback holds a reference it can
    // test instead of a bare this.
    Platform::Ref<ChatConversationPrivate> self(*this);
    refs->yesNoBox->Show(
        LocalizationManager::GetLocalizedValue("#notice"),
        LocalizationManager::GetLocalizedValue("#close_conversation"),
        [self] {
            if (self)
                self->CloseConversation();
        },
        nullptr);
}

// Only an id still in its temporary form skips the server: for characterId "42" that is "temp_42".
void ChatConversationPrivate::CloseConversation() {
    // A temporary conversation exists only here.
    if (id != "temp_" + characterId) {
        if (CoreManager* core = ExistingCoreManager())
            core->C_ClosePrivateConversation(id);
    }
    ChatUI* chat = ChatUI::Instance();
    if (chat && id == chat->currentPrivateConversationId)
        chat->SelectCurrentChannelConversation();
    GetGameObject().SetActive(false);
}

void ChatConversationPrivate::CloseConversationBlockedCharacter(
    const std::string& blockedCharacterId) {
    // Each enabled entry gets the event, whoever was blocked, so it must first check that its own
    // character is meant.
    if (characterId != blockedCharacterId)
        return;
    // Its unread count stays on the bottom bar's badge.
    GetGameObject().SetActive(false);
    ChatUI* chat = ChatUI::Instance();
    if (!chat)
        return;
    const bool current = chat->currentConversationType == EConversationType::PRIVATE &&
                         chat->currentPrivateConversationId == id;
    // A channel on show is selected again too; only another private conversation is left alone. If
    // "7" is being read and the entry "9" is hidden by a block, "7" stays selected.
    if (current || chat->currentConversationType == EConversationType::CHANNEL)
        chat->SelectCurrentChannelConversation();
}

}  // namespace Korvane
