#pragma once
// The chat window of the menu scene: the conversations it knows (language
// channels and private conversations, one map in insertion order), the
// current conversation, its shown lines (pooled, the newest 200 kept), the
// send controls with their anti-spam bucket and growing mute, the level
// gate, and the routing of every chat message the server sends.
//
// The component stays enabled while the menu lives; the player sees the
// chat panel (chatContainer) only when OpenChat shows it, so messages keep
// arriving and unread counts keep growing while it is hidden.
//
// Anti-spam: a press needs a message in the bucket (5, one back per 0.75 s,
// at most one a frame, nothing gathered while full). The press that finds it
// empty mutes sending for 10 x 2^timesMuted s (never reset); presses while
// muted keep the typed text and use nothing.

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "connection/EConversationType.h"
#include "foundation/ui/UI.h"
#include "foundation/util/GameObjectPool.h"
#include "platform/core/Routine.h"
#include "platform/ui/UIState.h"

namespace Platform {
class Button;
class InputField;
class Text;
}  // namespace Platform

namespace Korvane {

class ChatConversation;
class ChatLanguageChannels;
class ChatLine;
class ContentFitterRefresh;
class NotificationCircle;

class ChatUI : public UI, public Platform::IUIStateReporter {
public:
    using Json = nlohmann::ordered_json;
    // Conversation id -> entry, in insertion order.
    using ConversationMap = std::vector<std::pair<std::string, Platform::Ref<ChatConversation>>>;

    static constexpr size_t K_MAX_SHOWN_LINES = 200;

    // The menu scene's chat window; null outside it.
    static ChatUI* Instance();

    // ---- Scene configuration ----------------------------------------------
    std::string chatLinePrefab = "Chat/ChatLine";
    std::unique_ptr<GameObjectPool<ChatLine>> chatLinesPool;
    std::unordered_map<std::string, Platform::Ref<ChatLine>> chatLinesDict;
    Platform::Ref<Platform::GameObject> chatLinePoolTransform;
    Platform::Ref<Platform::GameObject> messagesContent;
    std::string chatConversationPrivatePrefab = "Chat/ChatConversationPrivate";
    std::string chatConversationChannelPrefab = "Chat/ChatConversationChannel";
    ConversationMap chatConversationsDict;
    Platform::Ref<Platform::GameObject> chatPrivateParentTransform;
    Platform::Ref<Platform::GameObject> chatChannelParentTransform;
    Platform::Ref<Platform::GameObject> loadingWheel;
    Platform::Ref<Platform::GameObject> m_sampleText;
    Platform::Ref<Platform::InputField> m_inputText;
    Platform::Ref<Platform::GameObject> m_inactiveInputText;
    Platform::Ref<Platform::GameObject> activeSendButton;
    Platform::Ref<Platform::GameObject> inactiveSendButton;
    Platform::Ref<Platform::Text> chatTitle;
    Platform::Ref<ChatLanguageChannels> languageChannelsButton;
    int m_maxNumCharacters = 150;
    int m_antiSpamMaxMessages = 5;
    float m_muteTime = 10.0f;
    float m_antiSpamMinTime = 0.75f;
    int m_currentMessagesLeft = 5;
    float m_acumTimeWithoutMessages = 0.0f;
    float m_currentMuteTime = 0.0f;
    int m_timesMuted = 0;
    EConversationType currentConversationType = EConversationType::CHANNEL;
    std::string currentChannelId;
    std::string currentPrivateConversationId;
    std::string currentToCharacterId;
    Platform::Ref<ContentFitterRefresh> contentFitterRefresh;

    // The menu's parts the chat drives (see ChatMenuLink): the chat panel,
    // the bottom bar's chat button and badge, its settings and back buttons,
    // and the top menu's preview line.
    Platform::Ref<Platform::GameObject> chatContainer;
    Platform::Ref<Platform::GameObject> chatButton;
    Platform::Ref<NotificationCircle> chatNotificationCircle;
    Platform::Ref<ChatLine> chatPreview;
    Platform::Ref<Platform::GameObject> settingsButton;
    Platform::Ref<Platform::GameObject> backButton;

    // ---- Operations --------------------------------------------------------
    void OpenChat();
    void CreateOrOpenPrivateChat(const std::string& characterId);
    void SelectCurrentChannelConversation();
    void SetConversationAsSelected(const std::string& id, const std::string& name);
    void OnSendButtonPressed();
    void OnInactiveInputFieldPress();
    void ShowChatMessages(const Json& infoDict, EConversationType type);
    void ReceivedNewChatLine(const Json& infoDict, EConversationType type);
    void UpdateChatNewConversation(const Json& infoDict, EConversationType type);
    void UpdateChatConversationsDictionary(const Json& infoDict);
    void SendMessage();
    void SendChannelChatMessage(std::string_view channelId, std::string_view message);
    void SendPrivateChatMessage(std::string_view toCharacterId, std::string_view message);
    void ShowChatLine(const Json& infoDict, EConversationType type, bool sendMessageReadToServer);
    void ClearChatLinesPoolDictionaryData();
    void CreatePrivateChat(const Json& infoDict, bool showNotification, bool showChat);
    void CreateChannelChat(const Json& infoDict);
    void SelectInitialLanguageChannel();
    void SelectCurrentConversation();
    bool CheckCurrentlyInChannel() const;
    void CheckCanUseChat();
    void GetChannelsAndPrivateConversations();
    Platform::Routine WaitAndSelectCurrentConversation();
    void SetChatLineTransformValues(Platform::Transform& t, Platform::Transform* parent);
    void SetConversationTransformValues(Platform::Transform& t, Platform::Transform* parent);
#ifdef KORVANE_DEBUG
    // Asks the server to deliver a private test message from that character.
    void test_message(const std::string& id);
#endif

    // ---- Lookups -----------------------------------------------------------
    ChatConversation* FindConversation(std::string_view id) const;
    // Shown lines, oldest first.
    std::vector<Platform::Ref<ChatLine>> ShownLines() const;
    size_t ShownLineCount() const {
        return m_shownLines.size();
    }

    void AppendUIState(std::string& line) const override;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool RemoveConversation(std::string_view id);
    void RefreshLayout();
    void ReleaseToPool(const Platform::Ref<ChatLine>& line);

    struct ShownLine {
        std::string messageId;
        Platform::Ref<ChatLine> line;
    };
    // Oldest first; a busy channel drops from the front.
    std::deque<ShownLine> m_shownLines;
    std::vector<int> m_listenerIds;
};

}  // namespace Korvane
