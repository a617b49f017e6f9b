#pragma once
// One entry of the chat window's conversation list: a language channel or a
// private conversation with one other character. The chat window keeps every
// entry in its map for as long as the menu lives; closing or blocking only
// hides one. Private entries count unread messages on their own badge and
// on the bottom bar's chat badge; channels never count.

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Component.h"
#include "platform/ui/UIState.h"

namespace Platform {
class Image;
class Text;
}  // namespace Platform

namespace Korvane {

class NotificationCircle;

class ChatConversation : public Platform::Component, public Platform::IUIStateReporter {
public:
    using Json = nlohmann::ordered_json;

    // The key in the chat window's map: channel id, conversation id, or
    // "temp_" + characterId before a new conversation's first message.
    std::string id;
    std::string characterId;
    std::string conversationName;
    Platform::Ref<Platform::Text> conversationNameText;
    Platform::Ref<Platform::GameObject> closeButton;
    Platform::Ref<NotificationCircle> notificationCircle;
    std::string selectedSprite = "GUI/ChatConversationSelected";
    std::string unselectedSprite = "GUI/ChatConversation";
    Platform::Ref<Platform::Image> imageToChange;
    int unreadMessages = 0;

    virtual void SetValues(const Json& infoDict);
    virtual void OnChatPressed(bool interactionWindowEnabled);
    virtual void AddNewUnreadMessage();
    virtual void SetUnreadMessages(int messages);
    void SetSelected(bool value);
    bool IsSelected() const { return m_selected; }

    void AppendUIState(std::string& line) const override;

protected:
    // The entry's own badge and the bottom bar's follow unreadMessages.
    void ShowUnread();

private:
    bool m_selected = false;
};

}  // namespace Korvane
