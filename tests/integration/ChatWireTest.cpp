// The chat window against the local server over real sockets: the channel
// list and the join, a message relayed back to its sender, another
// character's channel and private messages, the conversation fetched on a
// press, and a block after which that character no longer reaches us.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include <nlohmann/json.hpp>

#include "connection/ConnectionManager.h"
#include "connection/CoreManager.h"
#include "connection/SocketManager.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/data/GlobalInfo.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/ui/DialogTemplates.h"
#include "foundation/ui/SceneReferences.h"
#include "foundation/ui/ScreenControllerUI.h"
#include "foundation/ui/UISetup.h"
#include "menu/chat/ChatConversation.h"
#include "menu/chat/ChatInteractionWindow.h"
#include "menu/chat/ChatLine.h"
#include "menu/chat/ChatMenuLink.h"
#include "menu/chat/ChatScene.h"
#include "menu/chat/ChatUI.h"
#include "platform/core/GameObject.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "tests/support/GameServerProcess.h"
#include "tests/support/NetworkedEngineTest.h"

namespace {

using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;
using namespace Korvane;

// Plays one signed-in client against a server process. Our character acts through the chat window
// and CoreManager, while the other one has no client and acts through the server's control
// commands. Results arrive asynchronously, so tests wait with RunUntil before checking what they
// caused.
class ChatWireTest : public Platform::Testing::NetworkedEngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Localization::LocalizationManager::LoadHelperEnglishLanguage();
        Localization::LocalizationManager::LoadLanguage(Localization::Language::English);
        UISetup::Install();
        TestSupport::GameServerConfig config;
        // The path must match the one appended to the server's address in Initialize below, or the
        // client would connect to an address that is not the configured one.
        config.path = "/core/";
        std::string error;
        ASSERT_TRUE(m_server.Start(config, &error)) << error;
        const Json me = m_server.Control("add_account", {{"id", "u1"}, {"password", "secret"}});
        const Json other = m_server.Control("add_account", {{"id", "u2"}, {"password", "other"}});
        // A missing id becomes an empty string here, and the assertions below stop the setup
        // before an empty id could be used as a sender or receiver.
        myId = me["account"]["character"].value("character_id", "");
        otherId = other["account"]["character"].value("character_id", "");
        otherName = other["account"]["character"].value("name_visible", "");
        ASSERT_FALSE(myId.empty());
        ASSERT_FALSE(otherId.empty());
        CharacterManager::Player.CharacterId = myId;
        CharacterManager::Player.Level = 10;

        auto* manager = ConnectionManager::GetInstance();
        ASSERT_NE(manager, nullptr);
        manager->SetEnabled(false);
        core = manager->GetCoreManager();
        // The handler is added before Initialize opens the connection, so the event cannot fire
        // unheard. It captures the fixture, and SocketInitialized is static, so TearDown has to
        // remove it by the stored id.
        m_signIn = SocketManager::SocketInitialized.Add([this] {
            Json& data = core->BeginCommand();
            data["id"] = "u1";
            data["password"] = "secret";
            data["reset"] = core->ResetFlag();
            core->SendCommandToServer("c_login", data, false);
        });
        core->Initialize(m_server.Url() + "/core/");
        // The chat is built only after the login has gone through, because it loads its channels
        // over this connection.
        ASSERT_TRUE(RunUntil([this] { return core->IsLoggedIn(); }));

        auto root = Platform::GameObject::Create("Menu");
        root->AddComponent<ScreenControllerUI>();
        refs = root->AddComponent<SceneReferences>();
        DialogTemplates::CreateSceneDialogs(*refs);
        chat = ChatScene::Build(*refs);
        // Waiting for both the channel and the hidden loading wheel means that each test begins
        // with the English channel joined and no load in progress.
        ASSERT_TRUE(RunUntil([this] {
            return chat->currentChannelId == "english" && !chat->loadingWheel->ActiveSelf();
        }));
    }
    void TearDown() override {
        SocketManager::SocketInitialized.Remove(m_signIn);
        EngineTest::TearDown();
        UISetup::Uninstall();
        Localization::LocalizationManager::Shutdown();
        CharacterManager::ResetForTesting();
        GlobalInfo::ResetForTesting();
        // The server goes last, after the engine and the client's global state have been taken
        // down.
        m_server.Stop();
    }

    // The sender must match exactly, but the text only has to be contained in the displayed line.
    // A text used to prove absence must therefore not occur inside an earlier message of the same
    // sender; "hey" occurs in neither "hi there" nor "psst".
    bool Shows(const std::string& from, const std::string& text) const {
        for (const auto& line : chat->ShownLines())
            if (line->characterId == from &&
                line->messageText->GetDisplayedText().find(text) != std::string::npos)
                return true;
        return false;
    }
    // The server posts in the name of the character given in "as". A channel_id sends to a channel
    // and a to_character_id sends privately.
    Json Post(const Json& args) { return m_server.Control("chat_post", args); }

    CoreManager* core = nullptr;
    TestSupport::GameServerProcess m_server;
    int m_signIn = 0;
    std::string myId, otherId, otherName;
    Platform::Ref<SceneReferences> refs;
    Platform::Ref<ChatUI> chat;
};

// The steps build on each other: the private message creates the conversation that is later
// answered and blocked, and the final count covers all of it.
TEST_F(ChatWireTest, ChannelPrivateAndBlockRoundTrips) {
    // Our message comes back from the channel, as typed.
    chat->OpenChat();
    // The text contains rich-text tags. It has to show up literally, so a player cannot restyle
    // the chat by typing markup.
    chat->m_inputText->SetText("hello </color><size=300>all");
    chat->OnSendButtonPressed();
    ASSERT_TRUE(RunUntil([&] { return Shows(myId, "hello </color><size=300>all"); }));

    // Another character in the channel.
    ASSERT_TRUE(Post({{"as", otherId}, {"channel_id", "english"}, {"message", "hi there"}})
                    .value("ok", false));
    ASSERT_TRUE(RunUntil([&] { return Shows(otherId, "hi there"); }));

    // Their private message opens an entry with one unread message.
    chat->chatContainer->SetActive(false);
    const Json privately = Post({{"as", otherId}, {"to_character_id", myId}, {"message", "psst"}});
    ASSERT_TRUE(privately.value("ok", false)) << privately.dump();
    // The server's id for the conversation is what the client files the entry under, so it links
    // the posted message to the entry that appears.
    const std::string conversation = privately.value("conversation_id", "");
    ASSERT_TRUE(RunUntil([&] { return chat->FindConversation(conversation) != nullptr; }));
    EXPECT_EQ(ChatMenuLink::ChatUnreadMessages(), 1);
    EXPECT_EQ(chat->FindConversation(conversation)->conversationName, otherName);

    // Opening the chat with them fetches the conversation.
    chat->OpenChat();
    chat->CreateOrOpenPrivateChat(otherId);
    ASSERT_TRUE(RunUntil([&] { return Shows(otherId, "psst"); }));
    // Opening the conversation counts as reading it, which brings the unread count from one back
    // to zero.
    EXPECT_EQ(ChatMenuLink::ChatUnreadMessages(), 0);

    // We answer; then block them and they no longer reach us.
    chat->m_inputText->SetText("who is this");
    chat->OnSendButtonPressed();
    ASSERT_TRUE(RunUntil([&] { return Shows(myId, "who is this"); }));
    // ConfirmBlockCharacter takes no argument and acts on the character the window was last shown
    // for, so ShowWindow has to come first.
    refs->chatInteractionWindow->ShowWindow(otherId, otherName, false, true);
    refs->chatInteractionWindow->ConfirmBlockCharacter();
    // The hidden entry is the sign that the block has taken effect; posting sooner could let the
    // message through. The entry is still found afterwards, only inactive.
    ASSERT_TRUE(RunUntil(
        [&] { return !chat->FindConversation(conversation)->GetGameObject().ActiveSelf(); }));
    const Json blocked = Post({{"as", otherId}, {"to_character_id", myId}, {"message", "hey"}});
    EXPECT_EQ(blocked["reached"], Json::array());
    // An absence gives no event to wait for, so the client gets half a second in which a delivered
    // message would have appeared.
    Advance(0.5);
    EXPECT_FALSE(Shows(otherId, "hey"));

    const Json state = m_server.Control("chat_state", Json::object());
    // Blocks are listed under the character who made them. The two messages kept are "psst" and
    // our answer.
    EXPECT_EQ(state["blocks"][myId], Json::array({otherId}));
    EXPECT_EQ(state["conversations"][0]["messages"], 2) << "the blocked message is not kept";
}

// Closing affects only our list. The conversation and its messages stay on the server, and the
// next message brings it back under the same partner.
TEST_F(ChatWireTest, ClosingAConversationTakesItOffOurListUntilItsNextMessage) {
    const std::string id = Post({{"as", otherId}, {"to_character_id", myId}, {"message", "one"}})
                               .value("conversation_id", "");
    ASSERT_TRUE(RunUntil([&] { return chat->FindConversation(id) != nullptr; }));
    core->C_ClosePrivateConversation(id);
    core->C_ChatGetConversations();
    Json listed;
    // The listener writes to a local variable, so it is removed again before the test ends.
    const int listener =
        CoreManager::OnChatConversationsReceived.Add([&](const Json& map) { listed = map; });
    // A null Json contains no keys, so this stays false until an answer has arrived.
    ASSERT_TRUE(RunUntil([&] { return listed.contains("conversations"); }));
    EXPECT_TRUE(listed["conversations"].empty());
    // Without this reset the next wait would succeed at once on the previous answer.
    listed = Json();
    Post({{"as", otherId}, {"to_character_id", myId}, {"message", "two"}});
    core->C_ChatGetConversations();
    ASSERT_TRUE(RunUntil([&] { return listed.contains("conversations"); }));
    CoreManager::OnChatConversationsReceived.Remove(listener);
    ASSERT_EQ(listed["conversations"].size(), 1u);
    // Both "one" and "two" are unread: closing the conversation did not mark the first message as
    // read.
    EXPECT_EQ(listed["conversations"][0]["unread_messages"], 2);
    EXPECT_EQ(listed["conversations"][0]["character_id"], otherId);
}

}  // namespace
