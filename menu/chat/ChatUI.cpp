/*
 * Runs the chat window between the server events of CoreManager and the widgets on screen. Awake
 * makes the line pool and asks for the channel and conversation lists; OnEnable subscribes the
 * handlers that turn incoming maps into conversation entries, shown lines, unread marks and
 * preview updates. Outgoing text goes from the send button through a message allowance with
 * growing mutes to CoreManager. The handlers share the current conversation type and ids, which
 * decide whether a message becomes a line or just marks its entry. Shown lines live in a queue
 * and, if they have an id, also in a dictionary, and the two must change together.
 */
#include "menu/chat/ChatUI.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>

#include <nlohmann/json.hpp>

#include "connection/ConnectionManager.h"
#include "connection/CoreManager.h"
#include "connection/ExistingCoreManager.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/data/GlobalInfo.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/settings/GameState.h"
#include "foundation/ui/ContentFitterRefresh.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/util/TextReplace.h"
#include "menu/chat/ChatConversation.h"
#include "menu/chat/ChatLanguageChannels.h"
#include "menu/chat/ChatLine.h"
#include "menu/chat/ChatMenuLink.h"
#include "menu/chat/ChatText.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Loose.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Prefabs.h"
#include "platform/ui/Text.h"

namespace Korvane {
namespace {

constexpr const char* K_TAG = "ChatUI";

using Localization::LocalizationManager;

// A function-local static is built on first use, so the reference does not depend on the
// initialization order of other globals.
Platform::Ref<ChatUI>& InstanceRef() {
    static Platform::Ref<ChatUI> instance;
    return instance;
}

// The text of a key, "" when absent or null.
std::string TextOf(const ChatUI::Json& map, std::string_view key) {
    const ChatUI::Json* value = Platform::Loose::Find(map, key);
    return value && !value->is_null() ? Platform::Loose::ToText(*value) : std::string();
}

// True for a key whose value is null as well, where TextOf gives "". UpdateChatNewConversation
// relies on the difference: an absent conversation_id means the map is ignored, an empty one leads
// to a temporary entry.
bool HasKey(const ChatUI::Json& map, std::string_view key) {
    return Platform::Loose::Find(map, key) != nullptr;
}

}  // namespace

ChatUI* ChatUI::Instance() {
    return InstanceRef().Get();
}

// ---- Lifecycle ---------------------------------------------------------------

void ChatUI::Awake() {
    InstanceRef() = Platform::Ref<ChatUI>(*this);
    // The pool has to exist before the first line arrives, because ShowChatLine returns without
    // showing anything when there is none. The lists are therefore requested last.
    chatLinesPool = std::make_unique<GameObjectPool<ChatLine>>(
        chatLinePrefab, 0,
        chatLinePoolTransform ? &chatLinePoolTransform->GetTransform() : nullptr);
    if (m_inputText)
        m_inputText->SetCharacterLimit(m_maxNumCharacters);
    GetChannelsAndPrivateConversations();
}

// The ids are stored in the order of the Add calls, and OnDisable pairs them with their events by
// position. A new event needs an entry here, a matching Remove there and a higher count in its
// size check. The handlers capture this, so they must not outlive the window.
void ChatUI::OnEnable() {
    using CM = CoreManager;
    m_listenerIds = {
        CM::OnChatOpenChannel.Add(
            [this](const Json& map, EConversationType type) { ShowChatMessages(map, type); }),
        CM::OnChatOpenConversation.Add(
            [this](const Json& map, EConversationType type) { ShowChatMessages(map, type); }),
        CM::OnChatOpenNewConversation.Add([this](const Json& map, EConversationType type) {
            UpdateChatNewConversation(map, type);
        }),
        CM::OnChatChannelMessageReceived.Add(
            [this](const Json& map, EConversationType type) { ReceivedNewChatLine(map, type); }),
        CM::OnChatPrivateMessageReceived.Add(
            [this](const Json& map, EConversationType type) { ReceivedNewChatLine(map, type); }),
        CM::OnChatConversationsReceived.Add(
            [this](const Json& map) { UpdateChatConversationsDictionary(map); }),
    };
    CheckCanUseChat();
}

void ChatUI::OnDisable() {
    using CM = CoreManager;
    // The size check makes a call without a preceding OnEnable harmless: the list is empty then,
    // and no index is read. Clearing it afterwards gives a second call the same result.
    if (m_listenerIds.size() == 6) {
        CM::OnChatOpenChannel.Remove(m_listenerIds[0]);
        CM::OnChatOpenConversation.Remove(m_listenerIds[1]);
        CM::OnChatOpenNewConversation.Remove(m_listenerIds[2]);
        CM::OnChatChannelMessageReceived.Remove(m_listenerIds[3]);
        CM::OnChatPrivateMessageReceived.Remove(m_listenerIds[4]);
        CM::OnChatConversationsReceived.Remove(m_listenerIds[5]);
    }
    m_listenerIds.clear();
}

void ChatUI::OnDestroy() {
    // Another window may have replaced the instance in its own Awake; destroying this one must not
    // clear that newer reference.
    if (InstanceRef() == this)
        InstanceRef().Reset();
}

void ChatUI::Update() {
    const float dt = Platform::Time::DeltaTime();
    // One message back per interval, at most one a frame; the rest of the
    // frame's time is dropped, and nothing is gathered while the bucket is full.
    if (m_currentMessagesLeft < m_antiSpamMaxMessages) {
        m_acumTimeWithoutMessages += dt;
        if (m_acumTimeWithoutMessages >= m_antiSpamMinTime) {
            ++m_currentMessagesLeft;
            m_acumTimeWithoutMessages = 0.0f;
        }
    }
    // The mute runs down independently of the allowance above, so messages are regained while
    // muted. The value may end slightly below zero, which is why the tests elsewhere compare with
    // > 0 and <= 0 instead of equality.
    if (m_currentMuteTime > 0.0f)
        m_currentMuteTime -= dt;
}

// ---- Sending -----------------------------------------------------------------

void ChatUI::OnSendButtonPressed() {
    // A press with no messages left starts a mute, unless one is already running, so pressing on
    // during a mute does not lengthen it. The mute is set before the text is looked at, so this
    // same press is already blocked by it.
    if (m_currentMessagesLeft <= 0 && m_currentMuteTime <= 0.0f) {
        // The length doubles with each mute: an m_muteTime of 10 gives 10, 20 and 40 seconds for
        // m_timesMuted 0, 1 and 2.
        double mute = static_cast<double>(m_muteTime) * std::pow(2.0, m_timesMuted);
        // Written as a negated comparison so that NaN is caught along with negative values. NaN
        // can arise when a zero m_muteTime is multiplied by a power that has grown to infinity.
        if (!(mute >= 0.0))
            mute = 0.0;
        // The limit comes before the cast because converting a double beyond the float range is
        // undefined.
        m_currentMuteTime = static_cast<float>(std::min(mute, static_cast<double>(FLT_MAX)));
        if (m_timesMuted < INT_MAX)
            ++m_timesMuted;
        Platform::Log::Info(
            K_TAG, "sending muted for " + Platform::Loose::FormatFloat(m_currentMuteTime) + " s");
    }
    const std::string text = m_inputText ? m_inputText->GetText() : std::string();
    if (!text.empty() && !(m_currentMuteTime > 0.0f))
        SendMessage();
    // A press during a mute leaves the typed text in the field and uses up no message. Otherwise
    // the field is cleared here, after SendMessage, which reads the text from the field again.
    if (!(m_currentMuteTime > 0.0f)) {
        if (m_inputText)
            m_inputText->SetText("");
        --m_currentMessagesLeft;
    }
}

void ChatUI::SendMessage() {
    const std::string text = m_inputText ? m_inputText->GetText() : std::string();
    // A private message is addressed by the character's id and not by the conversation's, so it
    // can be sent while the conversation still has just its temporary key.
    if (currentConversationType == EConversationType::PRIVATE)
        SendPrivateChatMessage(currentToCharacterId, text);
    else
        SendChannelChatMessage(currentChannelId, text);
}

void ChatUI::SendChannelChatMessage(std::string_view channelId, std::string_view message) {
    if (CoreManager* core = ExistingCoreManager())
        core->C_ChatSendChannelMessage(channelId, message);
}

void ChatUI::SendPrivateChatMessage(std::string_view toCharacterId, std::string_view message) {
    if (CoreManager* core = ExistingCoreManager())
        core->C_ChatSendPrivateMessage(toCharacterId, message);
}

#ifdef KORVANE_DEBUG
void ChatUI::test_message(const std::string& id) {
    if (CoreManager* core = ExistingCoreManager())
        core->TESTPrivateMessage(id, "hih");
}
#endif

// Swaps the working input field and send button for their inactive twins while the player's level
// is below the minimum. With a minimum of 5, level 4 is blocked and level 5 may write. OnEnable
// runs this, so a level gained while the window stays enabled takes effect at the next call.
void ChatUI::CheckCanUseChat() {
    const bool gated = CharacterManager::Player.Level < GlobalInfo::GetInstance().ChatTypeMinLevel;
    if (inactiveSendButton)
        inactiveSendButton->SetActive(gated);
    if (m_inactiveInputText)
        m_inactiveInputText->SetActive(gated);
    if (activeSendButton)
        activeSendButton->SetActive(!gated);
    if (m_inputText)
        m_inputText->GetGameObject().SetActive(!gated);
}

void ChatUI::OnInactiveInputFieldPress() {
    const std::string level = std::to_string(GlobalInfo::GetInstance().ChatTypeMinLevel);
    // The localized text carries "@" where the required level is put in.
    MessageBox::ShowMessageBox(
        LocalizationManager::GetLocalizedValue("#notice"),
        Replaced(LocalizationManager::GetLocalizedValue("#chat_type_blocked"), "@", level),
        LocalizationManager::GetLocalizedValue("#OK"), EColor::BLUE);
}

// ---- Showing lines -----------------------------------------------------------

void ChatUI::ShowChatLine(const Json& infoDict, EConversationType type,
                          bool sendMessageReadToServer) {
    const std::string messageId = TextOf(infoDict, "message_id");
    const std::string author = TextOf(infoDict, "character_id");
    // An id is the line's key: a message already shown is not shown twice.
    if (!messageId.empty() && chatLinesDict.contains(messageId)) {
        Platform::Log::Debug(K_TAG, "message \"" + messageId + "\" is already shown");
        return;
    }
    if (!chatLinesPool)
        return;
    Platform::Ref<ChatLine> line = chatLinesPool->Get();
    if (!line) {
        Platform::Log::Error(K_TAG, "no chat line could be made");
        return;
    }
    line->SetValues(infoDict, type);
    // The line is filled, placed under the content and named before it is activated, so it does
    // not appear with the values of an earlier use.
    SetChatLineTransformValues(line->GetTransform(),
                               messagesContent ? &messagesContent->GetTransform() : nullptr);
    line->GetGameObject().SetName("Line_" + ChatText::ObjectNameOf(messageId));
    line->GetGameObject().SetActive(true);
    // Lines without an id are held by the queue alone; under an empty key they would overwrite one
    // another here.
    if (!messageId.empty())
        chatLinesDict[messageId] = line;
    m_shownLines.push_back({messageId, line});
    // A busy conversation keeps only its newest lines.
    while (m_shownLines.size() > K_MAX_SHOWN_LINES) {
        // The oldest line is moved out of the queue first, so its id and reference remain usable
        // for the dictionary and the pool after pop_front. Leaving its id in the dictionary would
        // make a later showing of that message look like a repeat.
        ShownLine oldest = std::move(m_shownLines.front());
        m_shownLines.pop_front();
        if (!oldest.messageId.empty())
            chatLinesDict.erase(oldest.messageId);
        ReleaseToPool(oldest.line);
    }
    if (Platform::Trace::Active()) {
        Platform::Trace::Emit(
            "chat_line",
            {{"type", type == EConversationType::PRIVATE ? "PRIVATE" : "CHANNEL"},
             {"message_id", messageId},
             {"from", author},
             {"text", line->messageText ? line->messageText->GetDisplayedText() : ""}});
    }
    // The player's own messages are not reported as read. The flag comes from the caller: history
    // passes false, while a live message for the current conversation passes whether the panel is
    // shown.
    if (author != CharacterManager::Player.CharacterId && sendMessageReadToServer) {
        if (CoreManager* core = ExistingCoreManager())
            core->C_ChatSetPrivateMessageRead(messageId);
    }
}

void ChatUI::ReleaseToPool(const Platform::Ref<ChatLine>& line) {
    if (line && chatLinesPool)
        chatLinesPool->Release(
            line, chatLinePoolTransform ? &chatLinePoolTransform->GetTransform() : nullptr);
}

// The lines in the order they were shown, oldest first.
std::vector<Platform::Ref<ChatLine>> ChatUI::ShownLines() const {
    std::vector<Platform::Ref<ChatLine>> out;
    out.reserve(m_shownLines.size());
    for (const auto& shown : m_shownLines) out.push_back(shown.line);
    return out;
}

// The lines go back to the pool before the queue is cleared, since the queue is also the sole
// holder of lines without an id. Queue and dictionary are emptied together to keep them in step.
void ChatUI::ClearChatLinesPoolDictionaryData() {
    for (const auto& shown : m_shownLines) ReleaseToPool(shown.line);
    m_shownLines.clear();
    chatLinesDict.clear();
}

void ChatUI::ShowChatMessages(const Json& infoDict, EConversationType type) {
    // A map without "messages" leaves the shown lines and the loading wheel alone. If the key is
    // there but holds no array, the window is emptied and the wheel hidden.
    if (const Json* messages = Platform::Loose::Find(infoDict, "messages")) {
        ClearChatLinesPoolDictionaryData();
        if (loadingWheel)
            loadingWheel->SetActive(false);
        if (messages->is_array()) {
            // Walked from the back, because ShowChatLine puts each line below the previous one.
            // For [m3, m2, m1] the lines read m1, m2, m3 from the top, and the preview is last
            // updated with m3. If there are too many, those at the end of the array are the first
            // to be dropped.
            for (auto it = messages->rbegin(); it != messages->rend(); ++it) {
                if (!it->is_object())
                    continue;
                ShowChatLine(*it, type, false);
                ChatMenuLink::UpdateChatPreview(*it, type);
            }
        }
    }
    RefreshLayout();
}

void ChatUI::ReceivedNewChatLine(const Json& infoDict, EConversationType type) {
    std::string id;
    // conversation_id wins over channel_id whenever the key is present, even with a null value,
    // which gives an empty id.
    if (HasKey(infoDict, "conversation_id"))
        id = TextOf(infoDict, "conversation_id");
    else if (HasKey(infoDict, "channel_id"))
        id = TextOf(infoDict, "channel_id");
    const std::string to = TextOf(infoDict, "to_character_id");

    // The first message of a conversation opened by character: the
    // temporary entry takes the server's id.
    const std::string tempId = "temp_" + to;
    if (ChatConversation* temp = FindConversation(tempId)) {
        // The reference is taken before the entry leaves the dictionary, because it is needed
        // afterwards to hide the entry or list it again.
        Platform::Ref<ChatConversation> entry(*temp);
        RemoveConversation(tempId);
        if (FindConversation(id)) {
            // The server's conversation is listed already: the temporary
            // entry has no key left to take.
            entry->GetGameObject().SetActive(false);
        } else {
            // The entry's own id and its dictionary key change together. With to_character_id "42"
            // and conversation_id "c7", the entry under "temp_42" is listed again under "c7".
            entry->id = id;
            chatConversationsDict.emplace_back(id, entry);
        }
        // The selection follows the new key; otherwise later messages for that id would not match
        // the current conversation.
        if (currentPrivateConversationId == tempId)
            currentPrivateConversationId = id;
        ShowChatLine(infoDict, type, true);
        return;
    }

    // The type is compared along with the id because the current channel and the current private
    // conversation are remembered separately, and just one of them is open.
    const bool isCurrent =
        (currentConversationType == EConversationType::CHANNEL && id == currentChannelId) ||
        (currentConversationType == EConversationType::PRIVATE &&
         id == currentPrivateConversationId);
    if (isCurrent) {
        const bool visible = ChatMenuLink::IsChatPanelShown();
        // With the panel hidden the line is still added, so it is there when the chat opens, but
        // it is not reported as read and the entry is marked unread instead.
        ShowChatLine(infoDict, type, visible);
        if (!visible) {
            if (ChatConversation* entry = FindConversation(id))
                entry->AddNewUnreadMessage();
        }
        ChatMenuLink::UpdateChatPreview(infoDict, type);
        return;
    }

    // From here on the message belongs to a conversation that is not open. No line is made for it;
    // its entry is marked unread and the preview updated.
    ChatConversation* entry = FindConversation(id);
    if (entry) {
        entry->GetGameObject().SetActive(true);
        entry->AddNewUnreadMessage();
    } else if (type == EConversationType::PRIVATE) {
        // The true argument makes CreatePrivateChat mark the new entry unread itself, so
        // AddNewUnreadMessage is not called a second time here.
        CreatePrivateChat(infoDict, true, false);
        entry = FindConversation(id);
    } else {
        // A channel that was never listed: it is no private conversation.
        Platform::Log::Warning(K_TAG, "message for the unlisted channel \"" + id + "\"; dropped");
        return;
    }
    if (type == EConversationType::PRIVATE && entry) {
        Platform::Transform& t = entry->GetTransform();
        // Moves the conversation up to just behind the parent's first child, which keeps its
        // place. The count check makes sure that index 1 exists.
        if (t.GetParent() && t.GetParent()->ChildCount() > 1)
            t.SetSiblingIndex(1);
    }
    ChatMenuLink::UpdateChatPreview(infoDict, type);
}

// ---- Conversations -----------------------------------------------------------

ChatConversation* ChatUI::FindConversation(std::string_view id) const {
    // The dictionary is a plain sequence of pairs in insertion order, searched from the front. If
    // a key were held twice, the first entry would hide the second, so ids are checked before
    // entries are added.
    for (const auto& [key, entry] : chatConversationsDict) {
        if (key == id)
            return entry.Get();
    }
    return nullptr;
}

// Removes the listing alone. The entry's object stays in the scene, which lets ReceivedNewChatLine
// put it back under another id.
bool ChatUI::RemoveConversation(std::string_view id) {
    auto it = std::find_if(chatConversationsDict.begin(), chatConversationsDict.end(),
                           [&](const auto& item) { return item.first == id; });
    if (it == chatConversationsDict.end())
        return false;
    chatConversationsDict.erase(it);
    return true;
}

void ChatUI::SetConversationTransformValues(Platform::Transform& t, Platform::Transform* parent) {
    t.SetParent(parent, false);
    if (parent)
        t.SetPosition(parent->GetPosition());
    t.SetLocalScale({1.0f, 1.0f, 1.0f});
}

void ChatUI::SetChatLineTransformValues(Platform::Transform& t, Platform::Transform* parent) {
    // The parent is set first, since sibling order and scale apply relative to it. Being the last
    // sibling puts the newest line at the end; the scale is reset because pooled lines move
    // between parents.
    t.SetParent(parent, false);
    t.SetAsLastSibling();
    if (m_sampleText)
        t.SetPosition(m_sampleText->GetTransform().GetPosition());
    t.SetLocalScale({1.0f, 1.0f, 1.0f});
}

void ChatUI::CreatePrivateChat(const Json& infoDict, bool showNotification, bool showChat) {
    const std::string id = TextOf(infoDict, "conversation_id");
    // Ids are keys: an entry already held is not made twice.
    if (FindConversation(id)) {
        Platform::Log::Warning(K_TAG, "conversation \"" + id + "\" is already listed; skipped");
        return;
    }
    auto made = Platform::Prefabs::Instantiate(chatConversationPrivatePrefab);
    if (!made)
        return;
    Platform::Ref<ChatConversation> entry = made->GetComponent<ChatConversation>();
    // A prefab without the component is of no use as an entry, so the fresh copy is destroyed
    // instead of being left in the scene.
    if (!entry) {
        Platform::Destroy(made);
        return;
    }
    SetConversationTransformValues(
        made->GetTransform(),
        chatPrivateParentTransform ? &chatPrivateParentTransform->GetTransform() : nullptr);
    entry->SetValues(infoDict);
    // The key is the id the entry holds after SetValues, so SetValues has to run first. Pressing
    // the entry comes last, when it can already be found in the dictionary.
    chatConversationsDict.emplace_back(entry->id, entry);
    if (showNotification)
        entry->AddNewUnreadMessage();
    if (showChat)
        entry->OnChatPressed(true);
}

// Unlike CreatePrivateChat this does not look for an existing entry;
// UpdateChatConversationsDictionary does so before calling it.
void ChatUI::CreateChannelChat(const Json& infoDict) {
    auto made = Platform::Prefabs::Instantiate(chatConversationChannelPrefab);
    if (!made)
        return;
    Platform::Ref<ChatConversation> entry = made->GetComponent<ChatConversation>();
    if (!entry) {
        Platform::Destroy(made);
        return;
    }
    SetConversationTransformValues(
        made->GetTransform(),
        chatChannelParentTransform ? &chatChannelParentTransform->GetTransform() : nullptr);
    entry->SetValues(infoDict);
    chatConversationsDict.emplace_back(entry->id, entry);
}

void ChatUI::UpdateChatConversationsDictionary(const Json& infoDict) {
    // One handler serves both lists: "channels" is looked for first, and "conversations" is
    // considered just when it is absent. The choice also decides the id key and which kind of
    // entry is made.
    const Json* channels = Platform::Loose::Find(infoDict, "channels");
    const Json* conversations =
        channels ? nullptr : Platform::Loose::Find(infoDict, "conversations");
    const Json* list = channels ? channels : conversations;
    if (list && list->is_array()) {
        const char* idKey = channels ? "id" : "conversation_id";
        std::string key;
        for (auto it = list->rbegin(); it != list->rend(); ++it) {
            if (!it->is_object()) {
                Platform::Log::Warning(K_TAG, "a conversation list element is not a map; skipped");
                continue;
            }
            // An element without an id reuses the key before it.
            if (HasKey(*it, idKey))
                key = TextOf(*it, idKey);
            // A list that arrives again adds just the entries not yet held; those already listed
            // are left as they are.
            if (FindConversation(key))
                continue;
            if (channels)
                CreateChannelChat(*it);
            else
                CreatePrivateChat(*it, false, false);
        }
    }
    // A channel is chosen after the loop, once the entries it looks for have been made.
    if (channels)
        SelectInitialLanguageChannel();
    if (loadingWheel)
        loadingWheel->SetActive(true);
}

void ChatUI::SelectInitialLanguageChannel() {
    // Tries the channel from GameState, then "english", then the first entry in the dictionary,
    // which may be a private conversation if those were listed earlier. With nothing listed, no
    // entry is pressed.
    std::string channel = GameState::GetLanguageChatChannelId();
    if (!FindConversation(channel))
        channel = "english";
    ChatConversation* entry = FindConversation(channel);
    if (!entry && !chatConversationsDict.empty())
        entry = chatConversationsDict.front().second.Get();
    if (entry)
        entry->OnChatPressed(true);
}

void ChatUI::UpdateChatNewConversation(const Json& infoDict, EConversationType type) {
    if (!HasKey(infoDict, "conversation_id"))
        return;
    const std::string id = TextOf(infoDict, "conversation_id");
    if (!id.empty()) {
        // The entry is made and pressed before the messages are shown, so the conversation is
        // listed by the time its lines are filled in.
        if (!FindConversation(id))
            CreatePrivateChat(infoDict, false, true);
        ShowChatMessages(infoDict, type);
        return;
    }
    if (FindConversation(""))
        return;
    const std::string characterId = TextOf(infoDict, "character_id");
    // With no server id yet, the entry gets a key built from the character: character_id "42"
    // gives "temp_42". ReceivedNewChatLine builds the same key from to_character_id, so the prefix
    // must match in both places.
    const Json temp = {{"conversation_id", "temp_" + characterId},
                       {"character_id", characterId},
                       {"character_name", TextOf(infoDict, "character_name")}};
    CreatePrivateChat(temp, false, true);
}

void ChatUI::CreateOrOpenPrivateChat(const std::string& characterId) {
    // Searched by character and not by key, so an entry is found whether it is listed under a
    // temporary or a server id. The entry is activated before the press because it may have been
    // hidden. If none matches, the server is asked for the conversation.
    for (const auto& [key, entry] : chatConversationsDict) {
        if (entry && entry->characterId == characterId && !characterId.empty()) {
            entry->GetGameObject().SetActive(true);
            entry->OnChatPressed(true);
            return;
        }
    }
    if (CoreManager* core = ExistingCoreManager())
        core->C_ChatGetIndividualConversationByCharacterId(characterId);
}

void ChatUI::SelectCurrentChannelConversation() {
    if (ChatConversation* entry = FindConversation(currentChannelId))
        entry->OnChatPressed(true);
}

void ChatUI::SelectCurrentConversation() {
    if (currentConversationType == EConversationType::CHANNEL) {
        SelectCurrentChannelConversation();
        return;
    }
    if (ChatConversation* entry = FindConversation(currentPrivateConversationId))
        entry->OnChatPressed(true);
}

bool ChatUI::CheckCurrentlyInChannel() const {
    return currentConversationType == EConversationType::CHANNEL;
}

void ChatUI::SetConversationAsSelected(const std::string& id, const std::string& name) {
    // The old lines are removed at once and the wheel stays on until ShowChatMessages receives a
    // map with "messages", so lines of the previous conversation are not seen under the new title.
    ClearChatLinesPoolDictionaryData();
    if (loadingWheel)
        loadingWheel->SetActive(true);
    if (chatTitle)
        chatTitle->SetText(name);
    // Goes over the whole dictionary so that the previously selected entry is deselected in the
    // same pass.
    for (const auto& [key, entry] : chatConversationsDict) {
        if (entry)
            entry->SetSelected(key == id);
    }
}

void ChatUI::GetChannelsAndPrivateConversations() {
    if (CoreManager* core = ExistingCoreManager()) {
        core->C_ChatGetChannels();
        core->C_ChatGetConversations();
    }
}

void ChatUI::OpenChat() {
    if (currentConversationType == EConversationType::PRIVATE) {
        if (ChatConversation* entry = FindConversation(currentPrivateConversationId))
            entry->OnChatPressed(false);
    }
    if (chatContainer)
        chatContainer->SetActive(true);
    // The layout is refreshed one frame later, after the container has been activated, and not in
    // the same call.
    StartRoutine(WaitAndSelectCurrentConversation());
}

Platform::Routine ChatUI::WaitAndSelectCurrentConversation() {
    co_await Platform::NextFrame{};
    RefreshLayout();
}

void ChatUI::RefreshLayout() {
    if (contentFitterRefresh)
        contentFitterRefresh->RefreshContentFitters();
}

void ChatUI::AppendUIState(std::string& line) const {
    Platform::UIState::Field(line, "messages_left", m_currentMessagesLeft);
    // Update lets the mute time fall below zero, so it is raised to 0 for the report.
    Platform::UIState::Field(line, "mute", std::max(0.0f, m_currentMuteTime));
    Platform::UIState::Field(line, "times_muted", m_timesMuted);
    Platform::UIState::Field(line, "current",
                             currentConversationType == EConversationType::PRIVATE
                                 ? currentPrivateConversationId
                                 : currentChannelId);
    Platform::UIState::Field(line, "lines", static_cast<int>(m_shownLines.size()));
}

}  // namespace Korvane
