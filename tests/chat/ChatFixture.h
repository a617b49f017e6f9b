#pragma once
// The chat tests' fixture: a signed-in protocol hub on a scripted socket and
// the menu scene's chat part (screen stack, shared dialogs, the chat window
// and its pop-up) built as the menu builds it. The player is "me" at level
// 10, above a chat level of 5. Server messages arrive as numbered packs, as
// they do from the game server; what the chat sends is read back by name.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "connection/EConversationType.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/data/GlobalInfo.h"
#include "foundation/ui/DialogTemplates.h"
#include "foundation/ui/SceneReferences.h"
#include "foundation/ui/ScreenControllerUI.h"
#include "menu/chat/ChatConversation.h"
#include "menu/chat/ChatInteractionWindow.h"
#include "menu/chat/ChatLine.h"
#include "menu/chat/ChatMenuLink.h"
#include "menu/chat/ChatScene.h"
#include "menu/chat/ChatUI.h"
#include "platform/core/GameObject.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "tests/support/DispatchSupport.h"

namespace ChatTest {

using Json = nlohmann::ordered_json;
using Korvane::ChatConversation;
using Korvane::ChatLine;
using Korvane::ChatUI;
using Korvane::EConversationType;

class ChatFixture : public Korvane::Testing::SignedInFixture {
protected:
    void SetUp() override {
        SignedInFixture::SetUp();
        if (HasFatalFailure())
            return;
        auto& player = Korvane::CharacterManager::Player;
        player.CharacterId = "me";
        player.NameVisible = "Me#0001";
        player.Level = 10;
        player.CharacterClass = Korvane::EClass::KNIGHT;
        Korvane::GlobalInfo::GetInstance().ChatTypeMinLevel = 5;
        BuildChat();
    }

    void BuildChat() {
        auto root = Platform::GameObject::Create("Menu");
        root->AddComponent<Korvane::ScreenControllerUI>();
        refs = root->AddComponent<Korvane::SceneReferences>();
        Korvane::DialogTemplates::CreateSceneDialogs(*refs);
        chat = Korvane::ChatScene::Build(*refs);
        Step();
        createdWith = socket->CommandsSent();
        socket->emits.clear();
    }

    // The "data" of every command of that name sent since the last Clear.
    std::vector<Json> Sent(const std::string& name) const {
        std::vector<Json> out;
        for (const auto& e : socket->emits)
            if (e.event == "command" && e.data.value("command", "") == name)
                out.push_back(e.data.value("data", Json::object()));
        return out;
    }
    void ClearSent() { socket->emits.clear(); }

    void Deliver(const Json& subcommands) {
        socket->Deliver(
            "subcommands_pack",
            Json::array({Json{{"seq", core->Ack() + 1}, {"subcommands", subcommands}}}));
    }
    void DeliverOne(const std::string& name, const Json& payload) {
        Deliver(Json::array({Sub(name, payload)}));
    }

    // Two channels listed (english, spanish): english joined and current.
    void ListChannels(const Json& channels = Json::array({{{"id", "english"}, {"name", "English"}},
                                                          {{"id", "spanish"},
                                                           {"name", "Español"}}})) {
        DeliverOne("s_chat_get_channels", {{"channels", channels}});
    }
    void ListConversations(const Json& conversations) {
        DeliverOne("s_chat_get_conversations", {{"conversations", conversations}});
    }

    static Json Message(const std::string& id, const std::string& from, const std::string& text) {
        return {{"message_id", id},      {"character_id", from}, {"character_name", from + "#1234"},
                {"character_rank", "0"}, {"date", "0"},          {"message", text}};
    }
    static Json PrivateMessage(const std::string& id, const std::string& conversation,
                               const std::string& from, const std::string& to,
                               const std::string& text) {
        Json m = Message(id, from, text);
        m["conversation_id"] = conversation;
        m["to_character_id"] = to;
        return m;
    }
    static Json ChannelMessage(const std::string& id, const std::string& channel,
                               const std::string& from, const std::string& text) {
        Json m = Message(id, from, text);
        m["channel_id"] = channel;
        return m;
    }

    // The message ids of the shown lines, top first.
    std::vector<std::string> ShownIds() const {
        std::vector<std::string> out;
        for (Platform::Transform* child : chat->messagesContent->GetTransform().Children()) {
            if (!child->GetGameObject().ActiveSelf())
                continue;
            out.push_back(child->GetGameObject().GetName());
        }
        return out;
    }
    ChatConversation* Entry(const std::string& id) const { return chat->FindConversation(id); }
    int Badge() const { return Korvane::ChatMenuLink::ChatUnreadMessages(); }
    void ShowPanel(bool shown) {
        chat->chatContainer->SetActive(shown);
        Step();
    }
    void Type(const std::string& text) { chat->m_inputText->SetText(text); }
    std::string Typed() const { return chat->m_inputText->GetText(); }

    Platform::Ref<Korvane::SceneReferences> refs;
    Platform::Ref<ChatUI> chat;
    std::vector<std::string> createdWith;
};

}  // namespace ChatTest
