// The command stream over real sockets: the client's CoreManager and
// SocketManager on the real Socket.IO client against the local game server,
// which plays the protocol's other side and injects the faults.
//
// Frames run on the manual clock (1/60 s each) while the I/O loop runs in
// real time between them, so the 5 s resend period is 300 frames whatever
// the machine's speed; every wait is bounded.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "connection/ConnectionManager.h"
#include "connection/CoreManager.h"
#include "connection/SocketManager.h"
#include "platform/core/Time.h"
#include "platform/net/IoLoop.h"
#include "tests/support/GameServerProcess.h"
#include "tests/support/NetworkedEngineTest.h"

namespace {

using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;
using Korvane::CoreManager;
using Korvane::SocketManager;
using Names = std::vector<std::string>;

class ProtocolWireTest : public Platform::Testing::NetworkedEngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        TestSupport::GameServerConfig config;
        config.path = "/core/";
        std::string error;
        ASSERT_TRUE(m_server.Start(config, &error)) << error;
        // The account the hand-made login below signs in with.
        ASSERT_TRUE(m_server.ControlOk("add_account", {{"id", "u1"}, {"password", "secret"}}));
        auto* manager = Korvane::ConnectionManager::GetInstance();
        ASSERT_NE(manager, nullptr);
        // The least sign-in below stands in for the real one, which is off.
        manager->SetEnabled(false);
        core = manager->GetCoreManager();
        // The least sign-in: the stored-credentials login on every connect.
        m_signIn = SocketManager::SocketInitialized.Add([this] {
            if (autoSignIn)
                SignIn();
        });
    }

    void TearDown() override {
        SocketManager::SocketInitialized.Remove(m_signIn);
        EngineTest::TearDown();
        m_server.Stop();
    }

    void SignIn() {
        Json& data = core->BeginCommand();
        data["id"] = "u1";
        data["password"] = "secret";
        data["reset"] = core->ResetFlag();
        core->SendCommandToServer("c_login", data, false);
    }

    void Connect() { core->Initialize(m_server.Url() + "/core/"); }

    void Send(const std::string& name, int tag = 0) {
        Json& data = core->BeginCommand();
        data["tag"] = tag;
        core->SendCommandToServer(name, data, true);
    }

    bool SignedIn() {
        return RunUntil([this] { return core->IsLoggedIn(); });
    }
    bool Delivered() {
        return RunUntil([this] { return core->GetCommandsBuffer().Empty(); });
    }

    Json Control(const std::string& command, const Json& args = Json::object()) {
        Json reply = m_server.Control(command, args);
        EXPECT_TRUE(reply.value("ok", false)) << command << ": " << reply.dump();
        return reply;
    }
    // The commands the server received, with their outcome.
    Json Commands(const Json& filter = Json::object()) {
        return Control("commands", filter)["commands"];
    }
    Json Session() {
        Json sessions = Control("protocol_state")["sessions"];
        return sessions.empty() ? Json::object() : sessions[0];
    }
    static Names NamesOf(const Json& commands) {
        Names out;
        for (const auto& c : commands) out.push_back(c["command"]);
        return out;
    }
    static std::vector<Json> SeqsOf(const Json& commands) {
        std::vector<Json> out;
        for (const auto& c : commands) out.push_back(c["seq"]);
        return out;
    }

    CoreManager* core = nullptr;
    bool autoSignIn = true;

private:
    TestSupport::GameServerProcess m_server;
    int m_signIn = 0;
};

TEST_F(ProtocolWireTest, SignsInAndNumbersCommandsFromOneWithTheLoginCarryingNone) {
    Connect();
    ASSERT_TRUE(SignedIn());
    Send("c_first", 1);
    Send("c_second", 2);
    ASSERT_TRUE(Delivered());

    const Json commands = Commands({{"outcome", "processed"}});
    EXPECT_EQ(NamesOf(commands), (Names{"c_login", "c_first", "c_second"}));
    EXPECT_EQ(SeqsOf(commands), (std::vector<Json>{nullptr, 1, 2}));
    EXPECT_EQ(commands[0]["data"]["password"], "***");  // the server's log keeps no secret
    EXPECT_EQ(commands[1]["data"], (Json{{"tag", 1}}));
    // The login reply was numbered 1 by the server and acknowledged.
    EXPECT_EQ(Session()["last_ack_from_client"], 1);
}

TEST_F(ProtocolWireTest, ACommandIssuedLoggedOutGoesAfterTheLoginAsSeqOne) {
    Send("c_get_initial_data");
    Connect();
    ASSERT_TRUE(SignedIn());
    ASSERT_TRUE(Delivered());
    const Json commands = Commands({{"outcome", "processed"}});
    EXPECT_EQ(NamesOf(commands), (Names{"c_login", "c_get_initial_data"}));
    EXPECT_EQ(commands[1]["seq"], 1);
    EXPECT_TRUE(Commands({{"outcome", "not logged in"}}).empty());
}

TEST_F(ProtocolWireTest, OutOfOrderPacksAreTakenInOrderAndAcknowledgedOnce) {
    Connect();
    ASSERT_TRUE(SignedIn());  // the login reply was packet 1
    for (int seq : {2, 3, 3, 5, 4}) {
        Control("emit", {{"event", "subcommands_pack"},
                         {"args", Json::array({{{"seq", seq}, {"subcommands", Json::array()}}})}});
    }
    ASSERT_TRUE(RunUntil([this] { return core->Ack() == 4; }));
    // Until the last acknowledgement has crossed the wire.
    Json acks;
    ASSERT_TRUE(RunUntil([&] {
        acks = Control("client_acks")["acks"];
        return acks.size() >= 4;
    }));
    std::vector<int> values;
    for (const auto& a : acks) values.push_back(a["last_ack"]);
    EXPECT_EQ(values, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(ProtocolWireTest, DroppedRepeatedAndReorderedPacksAllArriveOnceInOrder) {
    Control("protocol_options", {{"resend_ms", 300}});
    Connect();
    ASSERT_TRUE(SignedIn());
    Control("protocol_faults", {{"drop_packs", 1}, {"repeat_packs", 1}, {"reorder_packs", 1}});
    for (int i = 0; i < 5; ++i) {
        Control("send_pack", {{"subcommands", Json::array({{{"command", "s_ok"}, {"n", i}}})}});
    }
    ASSERT_TRUE(RunUntil([this] { return core->Ack() == 6; }));
    ASSERT_TRUE(RunUntil([this] { return Session()["pending"].empty(); }));
    const Json acks = Control("client_acks")["acks"];
    std::vector<int> values;
    for (const auto& a : acks) values.push_back(a["last_ack"]);
    EXPECT_EQ(values, (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

TEST_F(ProtocolWireTest, AnUnacknowledgedCommandIsResentAfterFiveSecondsAndRunOnce) {
    Connect();
    ASSERT_TRUE(SignedIn());
    Control("protocol_faults", {{"hold_acks", true}});
    Send("c_buy_chest", 7);
    const double sentAt = Platform::Time::RealtimeSinceStartup();

    ASSERT_TRUE(RunUntil([&] { return Platform::Time::RealtimeSinceStartup() - sentAt >= 4.9; }));
    EXPECT_TRUE(Commands({{"outcome", "repeat"}}).empty());
    ASSERT_TRUE(RunUntil([this] { return !Commands({{"outcome", "repeat"}}).empty(); }));
    // 300 frames of 1/60 s, give or take the rounding of their sum.
    EXPECT_GE(Platform::Time::RealtimeSinceStartup() - sentAt, 5.0 - 1e-6);

    Control("release_acks");
    ASSERT_TRUE(Delivered());
    const Json processed = Commands({{"command", "c_buy_chest"}, {"outcome", "processed"}});
    EXPECT_EQ(processed.size(), 1u);
}

TEST_F(ProtocolWireTest, ADroppedConnectionIsRebuiltAndNoUnacknowledgedCommandIsLost) {
    Connect();
    ASSERT_TRUE(SignedIn());
    Control("protocol_faults", {{"hold_acks", true}});
    Send("c_a", 1);
    Send("c_b", 2);
    Send("c_c", 3);
    ASSERT_TRUE(RunUntil([this] { return Commands({{"outcome", "processed"}}).size() == 4; }));
    Control("protocol_faults", {{"hold_acks", false}});
    Control("commands", {{"clear", true}});

    Control("close_transport");
    ASSERT_TRUE(RunUntil([this] { return !core->IsLoggedIn(); }));
    // Issued while the new socket is still connecting: numbered above the
    // buffered ones, sent after the new login.
    Send("c_d", 4);
    ASSERT_TRUE(SignedIn());
    ASSERT_TRUE(Delivered());

    const Json commands = Commands({{"outcome", "processed"}});
    EXPECT_EQ(NamesOf(commands), (Names{"c_login", "c_a", "c_b", "c_c", "c_d"}));
    EXPECT_EQ(SeqsOf(commands), (std::vector<Json>{nullptr, 1, 2, 3, 4}));
    EXPECT_EQ(commands[0]["data"]["reset"], 1);
    EXPECT_EQ(commands[4]["data"], (Json{{"tag", 4}}));
}

TEST_F(ProtocolWireTest, NotLoggedInFromTheServerDiscardsWhatWaitsWhileLoggedOut) {
    autoSignIn = false;
    Connect();
    ASSERT_TRUE(RunUntil([this] { return !Session().empty(); }));
    Send("c_a");
    Send("c_b");
    Control("send_command_error", {{"error", "NOT_LOGGED_IN"}, {"command", "c_a"}});
    ASSERT_TRUE(Delivered());
    EXPECT_TRUE(Korvane::ConnectionManager::ConnectionLogs().contains("OnMessage NOT_LOGGED_IN"));
}

TEST_F(ProtocolWireTest, AServerRestartIsSurvivedAndCommandsIssuedMeanwhileArrive) {
    Connect();
    ASSERT_TRUE(SignedIn());
    Control("restart", {{"down_ms", 300}});
    ASSERT_TRUE(RunUntil([this] { return !core->IsLoggedIn(); }));
    Send("c_during_outage", 9);
    ASSERT_TRUE(SignedIn());
    ASSERT_TRUE(Delivered());
    const Json commands = Commands({{"command", "c_during_outage"}, {"outcome", "processed"}});
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0]["seq"], 1);
}

TEST_F(ProtocolWireTest, TheNextCommandOfANameIsRefusedOnceAndTheNextAnswerHeldBack) {
    Connect();
    ASSERT_TRUE(SignedIn());  // the login reply was packet 1
    Control("script_reply",
            {{"command", "c_ping"}, {"subcommands", Json::array({{{"command", "s_pong"}}})}});
    Control("refuse_next", {{"command", "c_ping"}, {"error", "ERR_TEST"}, {"error_code", 7}});
    Send("c_ping", 1);
    ASSERT_TRUE(Delivered());
    ASSERT_TRUE(RunUntil([this] { return !Commands({{"command", "c_ping"}}).empty(); }));
    EXPECT_EQ(Commands({{"command", "c_ping"}})[0]["outcome"], "refused");
    EXPECT_EQ(Session()["server_seq"], 1);  // no answer but the error
    EXPECT_TRUE(Control("refuse_next")["refusals"].empty());

    // Refused once only: the next one is answered, held back as asked.
    Control("hold_next_answer", {{"command", "c_ping"}, {"ms", 1500}});
    const auto sent = std::chrono::steady_clock::now();
    Send("c_ping", 2);
    ASSERT_TRUE(RunUntil([this] { return core->Ack() == 2; }));
    EXPECT_GE(std::chrono::steady_clock::now() - sent, 1500ms);
    const Json pings = Commands({{"command", "c_ping"}});
    ASSERT_EQ(pings.size(), 2u);
    EXPECT_EQ(pings[1]["outcome"], "processed");

    // The hold was for one answer only.
    const auto again = std::chrono::steady_clock::now();
    Send("c_ping", 3);
    ASSERT_TRUE(RunUntil([this] { return core->Ack() == 3; }));
    EXPECT_LT(std::chrono::steady_clock::now() - again, 1500ms);
}

}  // namespace
