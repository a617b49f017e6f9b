// The Socket.IO client against the local game server, over real sockets.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/net/SocketIoClient.h"
#include "tests/net/NetTestSupport.h"
#include "tests/support/GameServerProcess.h"

namespace {

using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;
using NetTest::RunUntil;
using Platform::Net::ETransportMode;
using Platform::Net::SocketIoClient;
using Platform::Net::SocketIoOptions;
using Clock = std::chrono::steady_clock;

// The names also become the suffixes of the parameterised tests, where GoogleTest accepts letters,
// digits and underscores, so keep spaces and dashes out.
const char* ModeName(ETransportMode mode) {
    switch (mode) {
        case ETransportMode::POLLING:
            return "Polling";
        case ETransportMode::WEBSOCKET:
            return "WebSocket";
        case ETransportMode::POLLING_THEN_WEBSOCKET:
            return "Upgrade";
    }
    return "Unknown";
}

// Everything a client raised, in order, with the time of each.
struct Recorder {
    struct Entry {
        std::string kind;  // connect, disconnect, connect_error, reconnect_attempt, reconnect,
                           // reconnect_failed
        std::string detail;
        // Set in Add(), when the callback runs, so that tests can measure the time between two
        // entries.
        Clock::time_point at;
    };
    std::vector<Entry> entries;
    // Kept apart from entries, so that server events do not get in the way when a test compares
    // the order of connection changes.
    std::vector<std::pair<std::string, Json>> events;

    // The handlers hold this, so the recorder must stay in place for as long as the client can
    // raise anything. Attach before Connect(), or the first entries can be missed. OnAny also
    // receives events that have no handler of their own.
    void Attach(SocketIoClient& client) {
        client.OnConnect([this] { Add("connect", ""); });
        client.OnDisconnect(
            [this](std::string_view reason) { Add("disconnect", std::string(reason)); });
        client.OnConnectError(
            [this](std::string_view message) { Add("connect_error", std::string(message)); });
        client.OnReconnectAttempt([this](int n) { Add("reconnect_attempt", std::to_string(n)); });
        client.OnReconnect([this](int n) { Add("reconnect", std::to_string(n)); });
        client.OnReconnectFailed([this] { Add("reconnect_failed", ""); });
        client.OnAny([this](std::string_view event, const Json& args) {
            events.emplace_back(std::string(event), args);
        });
    }
    void Add(std::string kind, std::string detail) {
        entries.push_back({std::move(kind), std::move(detail), Clock::now()});
    }
    int Count(std::string_view kind) const {
        int n = 0;
        // The comparison gives 0 or 1, so adding it counts the matches.
        for (const auto& e : entries) n += e.kind == kind;
        return n;
    }
    // Searches from the newest entry backwards and returns null if there is none, so wait for the
    // kind before following the pointer. It points into the vector, and a later Add() may move the
    // entries and leave it dangling.
    const Entry* Last(std::string_view kind) const {
        for (auto it = entries.rbegin(); it != entries.rend(); ++it)
            if (it->kind == kind)
                return &*it;
        return nullptr;
    }
    // Copies out the argument arrays of one event in order of arrival; an empty result means that
    // it has not come yet.
    std::vector<Json> EventArgs(std::string_view name) const {
        std::vector<Json> out;
        for (const auto& [event, args] : events)
            if (event == name)
                out.push_back(args);
        return out;
    }
};

// The server is not started in SetUp, because many tests need their own configuration first.
// Clients made with MakeClient() belong to the test body, so they are gone before the recorder and
// the server that they use.
class SocketIoClientTest : public ::testing::Test {
protected:
    void StartServer(TestSupport::GameServerConfig config = {}) {
        std::string error;
        ASSERT_TRUE(m_server.Start(config, &error)) << error;
    }

    // Short delays keep the reconnect tests quick: 100 ms doubling up to 400 ms, before the random
    // spread. Tests that wait for a reconnect not to happen choose their waiting time by these
    // values.
    SocketIoOptions FastOptions(ETransportMode mode) const {
        SocketIoOptions options;
        options.transports = mode;
        options.reconnectionDelay = 100ms;
        options.reconnectionDelayMax = 400ms;
        options.timeout = 10s;
        return options;
    }

    // Attaches the recorder before handing the client out, so nothing raised by Connect() is lost.
    std::unique_ptr<SocketIoClient> MakeClient(SocketIoOptions options) {
        auto client = std::make_unique<SocketIoClient>(m_server.Url(), std::move(options));
        m_recorder.Attach(*client);
        return client;
    }

    // An ASSERT in a helper leaves just the helper. If the connection fails, the test is marked as
    // failed but its body goes on after this call.
    void ConnectAndWait(SocketIoClient& client) {
        client.Connect();
        ASSERT_TRUE(RunUntil([&] { return client.IsConnected(); }))
            << "state " << StateName(client.State());
    }

    // With the upgrade mode, waits until the client is on WebSocket.
    static void AwaitUpgrade(SocketIoClient& client, ETransportMode mode) {
        // The other two modes start on their final transport, so there is no switch to wait for.
        if (mode != ETransportMode::POLLING_THEN_WEBSOCKET)
            return;
        ASSERT_TRUE(RunUntil([&] { return client.TransportName() == "websocket"; }));
    }

    // Sends count "echo" events and checks they all come back in order.
    void ExpectEchoesInOrder(SocketIoClient& client, int count) {
        std::vector<int> received;
        bool inOrder = true;
        client.On("echo", [&](const Json& args) {
            const int seq = args.at(0).at("seq").get<int>();
            // The expected number is the count received so far: the third echo must carry 2. A
            // lost, repeated or swapped event breaks this equality.
            if (seq != static_cast<int>(received.size()))
                inOrder = false;
            received.push_back(seq);
        });
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(client.Emit("echo", Json{{"seq", i}, {"pad", std::string(64, 'p')}}));
        // Stops at count echoes; the size check after it would show a surplus that came in within
        // the same turn of the loop.
        ASSERT_TRUE(RunUntil([&] { return static_cast<int>(received.size()) >= count; }, 30s))
            << "received " << received.size();
        EXPECT_TRUE(inOrder);
        EXPECT_EQ(static_cast<int>(received.size()), count);
    }

    TestSupport::GameServerProcess m_server;
    Recorder m_recorder;
};

// Each TEST_P below runs once per transport mode, which GetParam() returns, so its expectations
// have to hold on polling, on WebSocket and across the upgrade.
class SocketIoTransportTest : public SocketIoClientTest,
                              public ::testing::WithParamInterface<ETransportMode> {};

TEST_P(SocketIoTransportTest, ExchangesAThousandEventsInOrder) {
    StartServer();
    auto client = MakeClient(FastOptions(GetParam()));
    ConnectAndWait(*client);
    EXPECT_FALSE(client->Id().empty());
    ExpectEchoesInOrder(*client, 1000);
    if (GetParam() == ETransportMode::POLLING) {
        EXPECT_EQ(client->TransportName(), "polling");
    }
    if (GetParam() == ETransportMode::WEBSOCKET) {
        EXPECT_EQ(client->TransportName(), "websocket");
    }
    // The upgrade takes place after the connection is up, so the transport has to be waited for
    // here, while the other two modes can be checked at once.
    if (GetParam() == ETransportMode::POLLING_THEN_WEBSOCKET) {
        EXPECT_TRUE(RunUntil([&] { return client->TransportName() == "websocket"; }));
    }
    Json status = m_server.Control("status");
    ASSERT_TRUE(status.value("ok", false)) << status.dump();
    ASSERT_EQ(status["clients"].size(), 1u);
    // The server must name the same transport as the client, which shows that both ends agree
    // about the switch.
    EXPECT_EQ(status["clients"][0]["transport"], std::string(client->TransportName()));
    // One connect and no disconnect: moving to WebSocket in the middle of the traffic must not
    // look like a reconnection.
    EXPECT_EQ(m_recorder.Count("connect"), 1);
    EXPECT_EQ(m_recorder.Count("disconnect"), 0);
}

TEST_P(SocketIoTransportTest, AMegabyteEventArrivesIntact) {
    TestSupport::GameServerConfig config;
    // The event is larger than 1,048,576 bytes, and escaping its quotes and line breaks makes it
    // longer still, so the server's limit is raised well beyond that.
    config.maxPayload = 4'000'000;
    StartServer(config);
    auto client = MakeClient(FastOptions(GetParam()));
    ConnectAndWait(*client);

    std::string text;
    text.reserve(1 << 20);
    // Each line holds quotes, a line break and characters of two and three bytes, so both the
    // escaping and any cut in the middle of a character are put to the test. The loop ends with
    // the first line that reaches 1 MiB.
    for (int i = 0; text.size() < (1u << 20); ++i)
        text += "line " + std::to_string(i) + " \"quoted\" \xc3\xa9\xe2\x82\xac\n";
    const Json sent = {
        {"seq", 1}, {"text", text}, {"list", Json::array({1, 2.5, "three", nullptr, true})}};
    std::optional<Json> echoed;
    client->On("echo", [&](const Json& args) { echoed = args.at(0); });
    ASSERT_TRUE(client->Emit("echo", sent));
    ASSERT_TRUE(RunUntil([&] { return echoed.has_value(); }, 30s));
    EXPECT_EQ(*echoed, sent);
    EXPECT_TRUE(client->IsConnected());
}

TEST_P(SocketIoTransportTest, MalformedPacketsEndInACleanDisconnectAndAReconnect) {
    // The payload kind is tried on polling alone; the other four are sent on every transport.
    const std::vector<std::string> kinds =
        GetParam() == ETransportMode::POLLING
            ? std::vector<std::string>{"engineio", "socketio", "type", "shape", "payload"}
            : std::vector<std::string>{"engineio", "socketio", "type", "shape"};
    StartServer();
    auto client = MakeClient(FastOptions(GetParam()));
    ConnectAndWait(*client);
    AwaitUpgrade(*client, GetParam());
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind);
        // The recorder keeps counting through the whole test, so each round compares with the
        // counts from before its own malformed packet.
        const int disconnects = m_recorder.Count("disconnect");
        const int connects = m_recorder.Count("connect");
        // The id is read anew in each round, because the reconnect at the end of the previous
        // round gave the client a different one.
        ASSERT_TRUE(m_server.ControlOk("send_malformed", {{"kind", kind}, {"id", client->Id()}}));
        ASSERT_TRUE(RunUntil([&] { return m_recorder.Count("disconnect") > disconnects; }));
        EXPECT_EQ(m_recorder.Last("disconnect")->detail, "parse error");
        // Waits for a new connect entry as well as the connected state, so that the session from
        // before the bad packet cannot satisfy it.
        ASSERT_TRUE(RunUntil(
            [&] { return m_recorder.Count("connect") > connects && client->IsConnected(); }));
        // Brings the client back to WebSocket in the upgrade mode, so that the next kind is
        // received there too.
        AwaitUpgrade(*client, GetParam());
    }
    ExpectEchoesInOrder(*client, 10);
}

TEST_P(SocketIoTransportTest, AnOversizePayloadEndsInACleanDisconnect) {
    TestSupport::GameServerConfig config;
    // The sizes have to keep this order: the client accepts 262,144 bytes, the event has
    // 1,000,000, and the server allows 4,000,000. That way it is the client's limit that is hit.
    config.maxPayload = 4'000'000;
    StartServer(config);
    auto options = FastOptions(GetParam());
    options.maxIncomingBytes = 256 * 1024;
    auto client = MakeClient(options);
    ConnectAndWait(*client);
    AwaitUpgrade(*client, GetParam());
    // Has to exist before the oversize event is sent, so that the client's message about it is
    // captured.
    Platform::LogCapture log;
    ASSERT_TRUE(m_server.ControlOk("send_oversize", {{"bytes", 1'000'000}, {"id", client->Id()}}));
    ASSERT_TRUE(RunUntil([&] { return m_recorder.Count("disconnect") == 1; }));
    EXPECT_EQ(m_recorder.Last("disconnect")->detail, "transport error");
    // The event must be dropped as a whole, not delivered in part before the connection ends.
    EXPECT_TRUE(m_recorder.EventArgs("oversize").empty());
    EXPECT_TRUE(log.Contains("larger than"));
    // The client comes back and works.
    ASSERT_TRUE(RunUntil([&] { return client->IsConnected(); }));
    ExpectEchoesInOrder(*client, 10);
}

TEST_P(SocketIoTransportTest, ReceivesBinaryAttachments) {
    StartServer();
    auto client = MakeClient(FastOptions(GetParam()));
    ConnectAndWait(*client);
    // With 300 bytes the counting pattern wraps around: byte 255 is 255 and byte 256 is 0 again.
    // The check below thus covers each possible byte value, zero included.
    ASSERT_TRUE(m_server.ControlOk("emit_binary", {{"event", "blob"}, {"bytes", 300}}));
    ASSERT_TRUE(RunUntil([&] { return !m_recorder.EventArgs("blob").empty(); }));
    const Json args = m_recorder.EventArgs("blob").front();
    ASSERT_EQ(args.size(), 2u);
    EXPECT_EQ(args[0]["size"], 300);
    ASSERT_TRUE(args[0]["data"].is_binary());
    const auto& bytes = args[0]["data"].get_binary();
    ASSERT_EQ(bytes.size(), 300u);
    for (std::size_t i = 0; i < bytes.size(); ++i) ASSERT_EQ(bytes[i], i % 256);
    // The plain argument behind the binary one must keep its place once the attachment has been
    // filled in.
    EXPECT_EQ(args[1], "after");
}

// The last argument turns the mode into the end of the test name, such as
// ReceivesBinaryAttachments/Polling, so one transport can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Transports, SocketIoTransportTest,
                         ::testing::Values(ETransportMode::POLLING, ETransportMode::WEBSOCKET,
                                           ETransportMode::POLLING_THEN_WEBSOCKET),
                         [](const auto& info) { return ModeName(info.param); });

TEST_F(SocketIoClientTest, UsesTheGivenPathAndQuery) {
    TestSupport::GameServerConfig config;
    // The server and the client have to be given the same path; the second half of the test shows
    // what happens when they differ.
    config.path = "/core/";
    StartServer(config);
    auto options = FastOptions(ETransportMode::POLLING_THEN_WEBSOCKET);
    options.path = "/core/";
    // The space and the & would break the query string unless they are escaped; the server must
    // report the value exactly as given here.
    options.query = {{"platform", "android"}, {"odd", "a b&c"}};
    auto client = MakeClient(options);
    ConnectAndWait(*client);
    Json status = m_server.Control("status");
    ASSERT_TRUE(status.value("ok", false)) << status.dump();
    ASSERT_EQ(status["clients"].size(), 1u);
    EXPECT_EQ(status["clients"][0]["query"]["platform"], "android");
    EXPECT_EQ(status["clients"][0]["query"]["odd"], "a b&c");

    // The default path is not served by this server.
    auto wrong =
        std::make_unique<SocketIoClient>(m_server.Url(), FastOptions(ETransportMode::POLLING));
    int errors = 0;
    wrong->OnConnectError([&](std::string_view) { ++errors; });
    wrong->Connect();
    // Reconnection is left on, so further errors may follow the first; hence at least one and not
    // exactly one.
    ASSERT_TRUE(RunUntil([&] { return errors > 0; }));
    EXPECT_FALSE(wrong->IsConnected());
}

TEST_F(SocketIoClientTest, ServerDisconnectEndsInAReconnectWithinTheBackoffBounds) {
    StartServer();
    auto options = FastOptions(ETransportMode::POLLING_THEN_WEBSOCKET);
    options.reconnectionDelay = 300ms;
    options.reconnectionDelayMax = 2000ms;
    auto client = MakeClient(options);
    ConnectAndWait(*client);
    const std::string firstId = client->Id();
    // Starts the capture after the first connection and before the disconnect, so that it holds
    // just this reconnection's line.
    Platform::TraceCapture trace;

    ASSERT_TRUE(m_server.ControlOk("disconnect", Json::object()));
    ASSERT_TRUE(
        RunUntil([&] { return m_recorder.Count("reconnect") == 1 && client->IsConnected(); }));
    EXPECT_EQ(m_recorder.Last("disconnect")->detail, "io server disconnect");
    EXPECT_EQ(m_recorder.Last("reconnect")->detail, "1");
    // A reconnection opens a new session; code that keeps the old id would address a client that
    // no longer exists.
    EXPECT_NE(client->Id(), firstId);
    // First attempt: 300 ms spread by half either way.
    const auto delay = client->LastReconnectDelay();
    EXPECT_GE(delay, 150ms);
    EXPECT_LE(delay, 450ms);
    // The attempt and its delay are on the trace too.
    const auto traced = trace.Lines("socket_reconnect");
    ASSERT_EQ(traced.size(), 1u);
    const Json line = Json::parse(traced[0]);
    EXPECT_EQ(line["attempt"], 1);
    EXPECT_EQ(line["delay_ms"], delay.count());
    // Measures the real pause between the two callbacks. It must not be shorter than the announced
    // delay; the 5 seconds on top leave room for a slow machine.
    const auto waited =
        m_recorder.Last("reconnect_attempt")->at - m_recorder.Last("disconnect")->at;
    EXPECT_GE(waited, delay);
    EXPECT_LT(waited, delay + 5s);
    // The order of the reconnection's events is the reference one.
    std::vector<std::string> kinds;
    for (const auto& e : m_recorder.entries) kinds.push_back(e.kind);
    // Note that reconnect is raised before the second connect, so a connect handler can count on
    // the reconnect handler having run.
    EXPECT_EQ(kinds, (std::vector<std::string>{"connect", "disconnect", "reconnect_attempt",
                                               "reconnect", "connect"}));
    ExpectEchoesInOrder(*client, 10);
}

TEST_F(SocketIoClientTest, NoReconnectAfterServerDisconnectWhenAskedLikeTheReference) {
    StartServer();
    auto options = FastOptions(ETransportMode::WEBSOCKET);
    options.reconnectAfterServerDisconnect = false;
    auto client = MakeClient(options);
    ConnectAndWait(*client);
    ASSERT_TRUE(m_server.ControlOk("disconnect", Json::object()));
    ASSERT_TRUE(RunUntil([&] { return m_recorder.Count("disconnect") == 1; }));
    // Long enough for the first retry, planned for 100 ms plus its spread, to have shown itself if
    // there were one.
    NetTest::RunFor(500ms);
    EXPECT_EQ(client->State(), SocketIoClient::EState::CLOSED);
    EXPECT_EQ(m_recorder.Count("reconnect_attempt"), 0);
}

TEST_F(SocketIoClientTest, AKilledAndRestartedServerIsReconnectedWithinTheBackoffBounds) {
    StartServer();
    auto options = FastOptions(ETransportMode::POLLING_THEN_WEBSOCKET);
    options.reconnectionDelay = 100ms;
    options.reconnectionDelayMax = 400ms;
    options.timeout = 2s;
    auto client = MakeClient(options);
    std::vector<std::chrono::milliseconds> delays;
    // The delay is read inside the handler, since the next attempt replaces it. Collecting it here
    // gives one delay per attempt, in order.
    client->OnReconnectAttempt([&](int n) {
        m_recorder.Add("reconnect_attempt", std::to_string(n));
        delays.push_back(client->LastReconnectDelay());
    });
    ConnectAndWait(*client);
    ASSERT_TRUE(RunUntil([&] { return client->TransportName() == "websocket"; }));

    // The server gets no chance to say goodbye, so the reason depends on how the socket happens to
    // end, and two are accepted below.
    m_server.Kill();
    ASSERT_TRUE(RunUntil([&] { return m_recorder.Count("disconnect") == 1; }));
    const std::string reason = m_recorder.Last("disconnect")->detail;
    EXPECT_TRUE(reason == "transport close" || reason == "transport error") << reason;
    // Let a few attempts fail against the dead port.
    ASSERT_TRUE(RunUntil([&] { return m_recorder.Count("connect_error") >= 3; }));
    std::string error;
    ASSERT_TRUE(m_server.Restart(&error)) << error;
    ASSERT_TRUE(RunUntil([&] { return client->IsConnected(); }, 20s));
    EXPECT_EQ(m_recorder.Count("reconnect"), 1);
    // Three attempts have failed before the restart, and at least one more was needed to succeed.
    ASSERT_GE(delays.size(), 4u);
    for (std::size_t i = 0; i < delays.size(); ++i) {
        // The first attempt has a base of 100 ms and so a lower bound of 50. The fourth has 800,
        // whose half is already the cap, so from there on the delay must be exactly 400 ms. The
        // shift stops at 10 so that a long run of attempts cannot overflow it.
        const auto base = std::min(100ms * (1 << std::min<int>(static_cast<int>(i), 10)), 10000ms);
        EXPECT_GE(delays[i], std::min(base / 2, 400ms)) << "attempt " << i + 1;
        EXPECT_LE(delays[i], 400ms) << "attempt " << i + 1;
    }
    // The reconnect callback reports the number of the attempt that succeeded, counted from 1,
    // which equals the number of delays collected.
    EXPECT_EQ(m_recorder.Last("reconnect")->detail, std::to_string(delays.size()));
    ExpectEchoesInOrder(*client, 10);
}

TEST_F(SocketIoClientTest, ACutTransportIsNoticedAndReconnected) {
    for (auto mode : {ETransportMode::POLLING, ETransportMode::WEBSOCKET}) {
        SCOPED_TRACE(ModeName(mode));
        StartServer();
        // A recorder per round, since the waits below expect counts of exactly one.
        Recorder recorder;
        auto client = std::make_unique<SocketIoClient>(m_server.Url(), FastOptions(mode));
        recorder.Attach(*client);
        client->Connect();
        ASSERT_TRUE(RunUntil([&] { return client->IsConnected(); }));
        ASSERT_TRUE(m_server.ControlOk("close_transport", Json::object()));
        ASSERT_TRUE(RunUntil([&] { return recorder.Count("disconnect") == 1; }));
        const std::string reason = recorder.Last("disconnect")->detail;
        EXPECT_TRUE(reason == "transport close" || reason == "transport error") << reason;
        ASSERT_TRUE(
            RunUntil([&] { return recorder.Count("reconnect") == 1 && client->IsConnected(); }));
        m_server.Stop();
    }
}

TEST_F(SocketIoClientTest, ASilentServerIsDetectedByTheHeartbeat) {
    TestSupport::GameServerConfig config;
    // The client may hear nothing for interval plus timeout, 600 ms in all, before it must give
    // up.
    config.pingIntervalMs = 300;
    config.pingTimeoutMs = 300;
    StartServer(config);
    for (auto mode : {ETransportMode::POLLING, ETransportMode::WEBSOCKET}) {
        SCOPED_TRACE(ModeName(mode));
        Recorder recorder;
        auto options = FastOptions(mode);
        // Without retries the client stays disconnected, so the count of one below remains stable.
        options.reconnection = false;
        auto client = std::make_unique<SocketIoClient>(m_server.Url(), options);
        recorder.Attach(*client);
        client->Connect();
        ASSERT_TRUE(RunUntil([&] { return client->IsConnected(); }));
        // Pings keep it alive well past one interval.
        NetTest::RunFor(900ms);
        // The 900 ms before this exceed the 600 ms of silence allowed, so still being connected
        // shows that the pings were received and counted.
        ASSERT_TRUE(client->IsConnected());
        // Taken before the request to the server. The last ping can be at most about 300 ms old at
        // this point, which leaves at least some 300 ms until the deadline; the check for 250 ms
        // allows for a little inaccuracy.
        const auto silencedAt = Clock::now();
        ASSERT_TRUE(m_server.ControlOk("silence", {{"id", client->Id()}}));
        ASSERT_TRUE(RunUntil([&] { return recorder.Count("disconnect") == 1; }, 10s));
        EXPECT_EQ(recorder.Last("disconnect")->detail, "ping timeout");
        // Not before interval + timeout of silence can have passed since the last ping.
        EXPECT_GE(recorder.Last("disconnect")->at - silencedAt, 250ms);
    }
}

TEST_F(SocketIoClientTest, RefusedUpgradesLeaveTheClientOnPolling) {
    for (const char* mode : {"advertise", "reject"}) {
        SCOPED_TRACE(mode);
        StartServer();
        ASSERT_TRUE(m_server.ControlOk("refuse_upgrades", {{"mode", mode}}));
        // Created before the client connects, because the message about a failed upgrade can come
        // soon afterwards.
        Platform::LogCapture log;
        Recorder recorder;
        auto client = std::make_unique<SocketIoClient>(
            m_server.Url(), FastOptions(ETransportMode::POLLING_THEN_WEBSOCKET));
        recorder.Attach(*client);
        client->Connect();
        ASSERT_TRUE(RunUntil([&] { return client->IsConnected(); }));
        if (std::string(mode) == "reject") {
            // Makes sure that the upgrade has been tried and given up. Without this wait the check
            // for polling could pass merely because it came too early.
            ASSERT_TRUE(RunUntil([&] { return log.Contains("staying on polling"); }));
        }
        NetTest::RunFor(300ms);
        EXPECT_EQ(client->TransportName(), "polling");
        ExpectEchoesInOrder(*client, 100);
        // A failed upgrade must leave the running polling session alone.
        EXPECT_EQ(recorder.Count("disconnect"), 0);
        // The client goes first, so that stopping the server does not set off a disconnect and
        // retries.
        client.reset();
        m_server.Stop();
    }
}

TEST_F(SocketIoClientTest, ARefusedNamespaceIsAConnectErrorWithoutRetries) {
    StartServer();
    ASSERT_TRUE(m_server.ControlOk("refuse_namespace", {{"message", "not allowed"}}));
    auto client = MakeClient(FastOptions(ETransportMode::WEBSOCKET));
    client->Connect();
    ASSERT_TRUE(RunUntil([&] { return m_recorder.Count("connect_error") == 1; }));
    EXPECT_EQ(m_recorder.Last("connect_error")->detail, "not allowed");
    // Well past the first retry delay, so a retry would have been recorded by now.
    NetTest::RunFor(500ms);
    EXPECT_EQ(client->State(), SocketIoClient::EState::CLOSED);
    EXPECT_EQ(m_recorder.Count("reconnect_attempt"), 0);
    // Connect again once the server lets us in.
    ASSERT_TRUE(m_server.ControlOk("refuse_namespace", {{"off", true}}));
    // CLOSED is not final: the same client object can be opened again with Connect().
    ConnectAndWait(*client);
}

TEST_F(SocketIoClientTest, AServerThatNeverAnswersTimesOut) {
    // A listening socket that never accepts: the TCP handshake completes in the
    // backlog, but no byte ever comes back.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(fd, 0);
    // The port stays 0, so the system picks a free one at bind; getsockname below then reads back
    // which one it was.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(fd, 16), 0);
    socklen_t length = sizeof address;
    ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length), 0);
    // The port in the address is in network byte order and has to be converted before it goes into
    // the URL.
    const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));

    for (auto mode : {ETransportMode::POLLING, ETransportMode::WEBSOCKET}) {
        SCOPED_TRACE(ModeName(mode));
        auto options = FastOptions(mode);
        // With retries on, more timeouts would follow and the count could go past the one awaited
        // below.
        options.reconnection = false;
        options.timeout = 300ms;
        SocketIoClient client(url, options);
        Recorder recorder;
        recorder.Attach(client);
        const auto started = Clock::now();
        client.Connect();
        ASSERT_TRUE(RunUntil([&] { return recorder.Count("connect_error") == 1; }));
        EXPECT_EQ(recorder.Last("connect_error")->detail, "timeout");
        // The error must not come before the timeout has passed, which also rules out an immediate
        // refusal as its cause.
        EXPECT_GE(recorder.Last("connect_error")->at - started, 300ms);
        EXPECT_EQ(client.State(), SocketIoClient::EState::CLOSED);
    }
    ::close(fd);
}

TEST_F(SocketIoClientTest, ARefusedPortIsRetriedThenGivenUp) {
    StartServer();
    // A port with nothing behind it: the server's, once it has stopped.
    const int port = m_server.Port();
    m_server.Stop();
    auto options = FastOptions(ETransportMode::POLLING);
    // The limit counts the retries and not the first try. So there are three connect errors, one
    // from Connect() and two from the retries, before reconnect_failed.
    options.reconnectionAttempts = 2;
    SocketIoClient client("http://127.0.0.1:" + std::to_string(port), options);
    Recorder recorder;
    recorder.Attach(client);
    client.Connect();
    ASSERT_TRUE(RunUntil([&] { return recorder.Count("reconnect_failed") == 1; }));
    EXPECT_EQ(recorder.Count("connect_error"), 3);
    EXPECT_EQ(recorder.Count("reconnect_attempt"), 2);
    EXPECT_EQ(client.State(), SocketIoClient::EState::CLOSED);
}

TEST_F(SocketIoClientTest, ClientCloseLeavesTheNamespaceAndStopsReconnecting) {
    StartServer();
    auto client = MakeClient(FastOptions(ETransportMode::POLLING_THEN_WEBSOCKET));
    ConnectAndWait(*client);
    // The status is asked for again on each turn until the server lists the client, so that its
    // disappearance below means something.
    ASSERT_TRUE(RunUntil([&] { return m_server.Control("status")["clients"].size() == 1; }));
    client->Close();
    EXPECT_EQ(client->State(), SocketIoClient::EState::CLOSED);
    // The loop has not run since Close(), so the disconnect callback must have been called from
    // within Close() itself.
    ASSERT_EQ(m_recorder.Count("disconnect"), 1);
    EXPECT_EQ(m_recorder.Last("disconnect")->detail, "io client disconnect");
    // The server learns of it later: the loop has to keep running after Close() for the goodbye to
    // go out.
    ASSERT_TRUE(RunUntil([&] { return m_server.Control("status")["clients"].empty(); }));
    NetTest::RunFor(300ms);
    EXPECT_EQ(m_recorder.Count("reconnect_attempt"), 0);
    // And it can open again.
    ConnectAndWait(*client);
    ExpectEchoesInOrder(*client, 5);
}

TEST_F(SocketIoClientTest, EmitsBeforeTheConnectionGoOutAfterTheConnectHandlers) {
    StartServer();
    auto client = MakeClient(FastOptions(ETransportMode::POLLING));
    client->OnConnect([&] { client->Emit("hello", Json{{"first", true}}); });
    // Emit() returns true although there is no connection yet: the event is held back and sent
    // later.
    ASSERT_TRUE(client->Emit("early", Json{{"n", 1}}));
    ConnectAndWait(*client);
    // Declared outside the lambda so that the last list fetched is still there for the checks
    // after the wait.
    Json events;
    ASSERT_TRUE(RunUntil([&] {
        events = m_server.Control("events")["events"];
        return events.size() >= 2;
    }));
    // hello is emitted later than early but arrives first, because the connect handler runs before
    // the events held back are sent. A login sent from that handler would thus precede everything
    // queued.
    EXPECT_EQ(events[0]["event"], "hello");
    EXPECT_EQ(events[1]["event"], "early");
    EXPECT_EQ(events[1]["args"][0]["n"], 1);
}

TEST_F(SocketIoClientTest, ServerEventsCarryEveryArgumentAndHandlersCanBeReplaced) {
    StartServer();
    auto client = MakeClient(FastOptions(ETransportMode::WEBSOCKET));
    ConnectAndWait(*client);
    std::vector<std::string> calls;
    client->On("s_login", [&](const Json&) { calls.push_back("old"); });
    // A second On() for the same name replaces the first handler, so the old entry must not appear
    // in calls.
    client->On("s_login", [&](const Json& args) { calls.push_back("new:" + args.dump()); });
    const Json args = Json::array({Json{{"seq", 3}, {"data", {{"a", "b"}}}}, 7, "x"});
    ASSERT_TRUE(m_server.ControlOk("emit", {{"event", "s_login"}, {"args", args}}));
    // Sent second as a marker: once it has arrived, the s_login before it has been handled as
    // well, and calls can be checked without a fixed wait.
    ASSERT_TRUE(m_server.ControlOk("emit", {{"event", "unhandled"}, {"args", Json::array()}}));
    ASSERT_TRUE(RunUntil([&] { return m_recorder.EventArgs("unhandled").size() == 1; }));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], "new:" + args.dump());
    client->Off("s_login");
    ASSERT_TRUE(m_server.ControlOk("emit", {{"event", "s_login"}, {"args", args}}));
    // After Off() the event still reaches OnAny, which gives the test something to wait for while
    // calls stays at one.
    ASSERT_TRUE(RunUntil([&] { return m_recorder.EventArgs("s_login").size() == 2; }));
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(SocketIoClientTest, ACallbackMayDestroyTheClient) {
    StartServer();
    auto client = MakeClient(FastOptions(ETransportMode::POLLING_THEN_WEBSOCKET));
    ConnectAndWait(*client);
    int calls = 0;
    client->On("echo", [&](const Json&) {
        ++calls;
        // Destroys the client while it is still delivering this event, so after the callback
        // returns it must not touch its own members.
        client.reset();
    });
    // Several events, so that more echoes may already be on their way when the first one destroys
    // the client; none of them may reach the handler.
    for (int i = 0; i < 5; ++i) client->Emit("echo", Json{{"seq", i}});
    ASSERT_TRUE(RunUntil([&] { return client == nullptr; }));
    NetTest::RunFor(300ms);
    EXPECT_EQ(calls, 1);
    // Destroying the client without Close() must also end its session on the server.
    ASSERT_TRUE(RunUntil([&] { return m_server.Control("status")["clients"].empty(); }));
}

TEST_F(SocketIoClientTest, ABadUrlIsAConnectErrorNotACrash) {
    Recorder recorder;
    // The URL is not checked by the constructor in a way that the caller sees; the problem is
    // reported through connect_error after Connect().
    SocketIoClient client("not a url", FastOptions(ETransportMode::POLLING));
    recorder.Attach(client);
    client.Connect();
    ASSERT_TRUE(RunUntil([&] { return recorder.Count("connect_error") == 1; }));
    // Reconnection is left on here, yet the client ends up closed: trying the same unusable URL
    // again could not help.
    EXPECT_EQ(client.State(), SocketIoClient::EState::CLOSED);
}

}  // namespace
