// Two players above the chat level on one server, each in the main menu of
// a korvane driven through --control: a channel message reaches the other
// player; a private chat opened from the pop-up on a line raises the other's
// badge while their chat is closed; once the other blocks, the next private
// message no longer reaches them.

#include <chrono>
#include <iostream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "tests/e2e/KorvaneProcess.h"
#include "tests/support/GameServerProcess.h"
#include "tests/support/TempFolder.h"

namespace E2E {
namespace {

using namespace std::chrono_literals;

// One side of the conversation. The account id in user is what the client signs in with, while
// characterId, handed out by the server, is what chat lines, blocks and the reached lists carry,
// so the two must not be swapped in a check.
struct Player {
    std::string user;
    std::string password;
    std::string characterId;
    std::filesystem::path data;
    KorvaneProcess client;
};

// Runs one server and two clients side by side, so it holds its own pair of players instead of
// building on RoadTest with its single client. SetUp prepares accounts and settings without
// starting a client; the test calls Launch for that.
class ChatRoadTest : public ::testing::Test {
protected:
    // The server has to be up before accounts can be added, and the credentials must lie in a
    // player's data folder before Launch starts the client that reads them. A fatal failure here
    // makes gtest skip the test body but still run TearDown.
    void SetUp() override {
        TestSupport::GameServerConfig config;
        config.path = "/core/";
        std::string error;
        ASSERT_TRUE(server.Start(config, &error)) << error;
        a.user = "5f0c0ffee0000000000000c1";
        a.password = "pw-chat-a-1";
        b.user = "5f0c0ffee0000000000000c2";
        b.password = "pw-chat-b-1";
        for (Player* p : {&a, &b}) {
            const Json added = server.Control("add_account", {{"id", p->user},
                                                              {"password", p->password},
                                                              {"is_customized", true},
                                                              {"tutorial_done", true},
                                                              {"level", 10}});
            ASSERT_TRUE(added.value("ok", false)) << added.dump();
            // The server chooses the character id, so it is taken from the answer and kept for the
            // later comparisons.
            p->characterId = added["account"]["character"].value("character_id", "");
            p->data = temp.Path() / p->user;
            SeedSettings(p->data, {{"user_id", p->user}, {"password", p->password}});
        }
    }
    // Clients stop before the server they talk to. Both traces are printed on a failure, since a
    // message missing at one player is often explained by what the other one did.
    void TearDown() override {
        for (Player* p : {&a, &b}) {
            p->client.Stop();
            if (HasFailure())
                std::cerr << "---- trace of " << p->user << "\n" << p->client.TraceText();
        }
        server.Stop();
    }

    // The data folder and the output folder are separate for each player, so neither settings nor
    // output of the two running clients mix. The consent screens are answered here, before any
    // command for the menu.
    void Launch(Player& p) {
        const std::string url = server.Url();
        std::string error;
        std::filesystem::create_directories(temp.Path() / (p.user + "-out"));
        ASSERT_TRUE(p.client.Start(
            p.data, {"--server", url, "--version-url", url, "--log-url", url, "--control"},
            temp.Path() / (p.user + "-out"), &error))
            << error;
        ASSERT_TRUE(p.client.AnswerConsent(&error)) << error;
    }

    // The server's chat log entries of one kind.
    std::vector<Json> Logged(const std::string& kind) {
        // Asks the server anew on each call and keeps the log's order, which lets the test treat
        // index 0 as the first message of a kind and index 1 as the second.
        std::vector<Json> out;
        const Json state = server.Control("chat_state");
        for (const Json& e : state["log"])
            if (e.value("kind", "") == kind)
                out.push_back(e);
        return out;
    }
    // Polls the server every 50 ms until done accepts the entries or the limit passes. The
    // predicate gets all entries of the kind logged so far, not just new ones, so it has to test a
    // total. With a zero limit it returns false without asking.
    bool WaitLogged(const std::function<bool(const std::vector<Json>&)>& done,
                    const std::string& kind, std::chrono::milliseconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            if (done(Logged(kind)))
                return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }
    // The sender must match exactly, the text only in part, so decoration around the message does
    // not matter. Missing fields read as empty strings, which makes other kinds of trace lines
    // fail to match instead of throwing.
    static bool ChatLineWith(const Json& l, const std::string& from, const std::string& text) {
        return l.value("kind", "") == "chat_line" && l.value("from", "") == from &&
               l.value("text", "").find(text) != std::string::npos;
    }
    // Returns void because ASSERT_TRUE needs it. A failed assertion leaves this helper only; the
    // calling test goes on with the failure recorded.
    void Ok(Player& p, const Json& command) {
        const Json answer = p.client.Command(command);
        ASSERT_TRUE(answer.value("ok", false)) << command.dump() << " -> " << answer.dump();
    }
    // Sends to whichever conversation the chat panel has open, channel or private, so the panel
    // must be open and already switched to the right one.
    void Say(Player& p, const std::string& text) {
        Ok(p, {{"cmd", "type"}, {"path", "ChatPanel/InputField"}, {"text", text}});
        Ok(p, {{"cmd", "click"}, {"path", "ChatPanel/SendButton"}});
    }

    // Members are destroyed in reverse order, so the clients go before the temporary folder that
    // holds their data and before the server.
    TestSupport::GameServerProcess server;
    Platform::Testing::TempFolder temp;
    Player a;
    Player b;
};

TEST_F(ChatRoadTest, ChannelPrivateChatAndBlockingBetweenTwoPlayers) {
    Launch(a);
    Launch(b);
    // Both menus joined their channel.
    ASSERT_TRUE(WaitLogged([](const auto& joins) { return joins.size() >= 2; }, "join", 60s));

    // A's channel message reaches B.
    Ok(a, {{"cmd", "click"}, {"path", "DownMenu/ChatButton"}, {"timeout_s", 10}});
    Ok(a, {{"cmd", "wait"}, {"path", "ChatPanel/InputField"}});
    // The text holds something that looks like markup on purpose: it must come out at B with the
    // tag intact.
    Say(a, "hello from A <b>");
    ASSERT_TRUE(b.client.WaitFor(
        [&](const Json& l) { return ChatLineWith(l, a.characterId, "hello from A <b>"); }, 20s));
    // B has already shown the line, so the server's log must hold the post and no further wait is
    // needed. Its id names the line that B clicks later to block A.
    const auto channelPosts = Logged("channel");
    ASSERT_EQ(channelPosts.size(), 1u);
    const std::string aLine = channelPosts[0].value("message_id", "");

    // B talks in the channel; A opens a private chat with B from B's line.
    const Json posted = server.Control(
        "chat_post", {{"as", b.characterId}, {"channel_id", "english"}, {"message", "hi A"}});
    ASSERT_TRUE(posted.value("ok", false)) << posted.dump();
    const std::string bLine = posted.value("message_id", "");
    Ok(a, {{"cmd", "click"}, {"path", "Messages/Line_" + bLine}, {"timeout_s", 10}});
    Ok(a, {{"cmd", "click"},
           {"path", "ChatInteractionWindow/Panel/OpenChatButton"},
           {"timeout_s", 10}});
    // The same input field serves channel and private chat. Waiting until A has asked for the
    // conversation keeps the next text from being typed before the switch.
    ASSERT_TRUE(a.client.WaitFor(
        [](const Json& l) {
            return l.value("kind", "") == "command_sent" &&
                   l.value("command", "") == "c_chat_get_conversation";
        },
        20s));
    Say(a, "psst B");
    ASSERT_TRUE(b.client.WaitFor(
        [](const Json& l) {
            // The total must be exactly 1: A's earlier channel message does not count towards the
            // badge, the private one does.
            return l.value("kind", "") == "chat_unread" && l.value("total", 0) == 1;
        },
        20s));
    ASSERT_TRUE(a.client.WaitFor(
        [&](const Json& l) { return ChatLineWith(l, a.characterId, "psst B"); }, 20s));

    // B blocks A from A's line in the channel.
    Ok(b, {{"cmd", "click"}, {"path", "DownMenu/ChatButton"}, {"timeout_s", 10}});
    Ok(b, {{"cmd", "click"}, {"path", "Messages/Line_" + aLine}, {"timeout_s", 10}});
    Ok(b,
       {{"cmd", "click"}, {"path", "ChatInteractionWindow/Panel/BlockButton"}, {"timeout_s", 10}});
    Ok(b, {{"cmd", "click"}, {"path", "YesNoBox/Panel/YesButton"}, {"timeout_s", 10}});
    // The block has to be in the server's log before A writes again, or the message could overtake
    // it and still be delivered.
    ASSERT_TRUE(WaitLogged([](const auto& blocks) { return !blocks.empty(); }, "block", 20s));
    EXPECT_EQ(Logged("block")[0].value("blocked", ""), a.characterId);

    // A's next private message reaches A only.
    Say(a, "after the block");
    // A's own copy coming back shows that the server has handled the message, so the log read next
    // already has its entry.
    ASSERT_TRUE(a.client.WaitFor(
        [&](const Json& l) { return ChatLineWith(l, a.characterId, "after the block"); }, 20s));
    const auto privates = Logged("private");
    ASSERT_EQ(privates.size(), 2u);
    // The comparison includes order, sender first. The first message lists A and B; the second,
    // sent after the block, is marked blocked and lists A alone.
    EXPECT_EQ(privates[0]["reached"], (Json::array({a.characterId, b.characterId})));
    EXPECT_TRUE(privates[1].value("blocked", false));
    EXPECT_EQ(privates[1]["reached"], (Json::array({a.characterId})));
    // An absence can't be waited for, so a wrongly delivered message gets a second to arrive. The
    // predicate below never matches; that wait merely runs out its 100 ms to take in B's latest
    // trace lines, and its result is ignored.
    std::this_thread::sleep_for(1s);
    b.client.WaitFor([](const Json&) { return false; }, 100ms);
    for (const Json& l : b.client.Lines("chat_line"))
        EXPECT_EQ(l.value("text", "").find("after the block"), std::string::npos) << l.dump();
    // B's badge kept the unread private message.
    const auto unread = b.client.Lines("chat_unread");
    ASSERT_FALSE(unread.empty());
    // Still 1 means two things: the blocked message did not raise the count to 2, and blocking A
    // did not clear the message that came before.
    EXPECT_EQ(unread.back().value("total", -1), 1);

    // Both clients must end by themselves with code 0 here, before TearDown would stop them.
    for (Player* p : {&a, &b}) {
        p->client.Send({{"cmd", "quit"}});
        EXPECT_TRUE(p->client.WaitForExit(15s));
        EXPECT_EQ(p->client.ExitCode(), 0);
    }
}

}  // namespace
}  // namespace E2E
