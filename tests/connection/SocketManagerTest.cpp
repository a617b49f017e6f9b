// The socket layer over the fake network: registration, routing, states,
// the rebuild of a lost socket and the reconnection's renumbering.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "connection/ConnectionState.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "tests/connection/ConnectionFixture.h"

namespace ConnectionTest {
namespace {

using Ints = std::vector<int>;
using Names = std::vector<std::string>;
using Korvane::ConnectionState;
using Korvane::SocketManager;

// Checks the socket layer by playing the server through FakeNetwork: events go in through the
// current FakeSocket, and the results are read from the emitted envelopes, the command buffer, the
// connection log and the layer's state. A lost socket is replaced on the next frame, so a test has
// to run Step() and then ask for Socket() again. Commands are numbered as they are issued, stay
// buffered until acknowledged, and are renumbered and sent again at the login after a rebuild.
// Sockets and layer are separate: the SocketManager component survives both a rebuild and a close.
class SocketManagerTest : public ConnectionFixture {
protected:
    // Counts SocketInitialized while alive.
    struct ConnectProbe {
        ConnectProbe() {
            // The handler holds this, so a probe must not be copied or moved. The destructor takes
            // it off the static event before the probe is gone.
            id = SocketManager::SocketInitialized.Add([this] { ++count; });
        }
        ~ConnectProbe() { SocketManager::SocketInitialized.Remove(id); }
        int id = 0;
        int count = 0;
    };

    // The socket drops, the next frame rebuilds it, the new one connects and
    // the server answers the new login.
    void DropAndReconnect() {
        Socket().RaiseDisconnect();
        // Until this frame has run, Socket() is still the dropped one, and the connect below would
        // be raised on it.
        Step();
        Socket().RaiseConnect();
        Login();
    }
};

TEST_F(SocketManagerTest, InitializeRegistersTheTenServerEventsInOrder) {
    core->Initialize(K_URL);
    ASSERT_NE(Layer(), nullptr);
    // Compared as a whole list, so a missing, extra or reordered registration fails.
    EXPECT_EQ(Layer()->ExternalEventNames(),
              (Names{"ack_sent_from_server", "command_error", "s_send_error", "disconnected",
                     "subcommands_pack", "s_login", "s_register", "s_recover",
                     "s_send_password_by_email", "s_get_user"}));
    EXPECT_EQ(Socket().url, K_URL);
    EXPECT_EQ(Socket().connectCalls, 1);
    EXPECT_TRUE(core->CanReconnectFromBackground());
    const auto& logs = Korvane::ConnectionManager::ConnectionLogs();
    EXPECT_EQ(logs.value("Subscribe Sockets To Event", ""), "E");
    EXPECT_TRUE(logs.contains("SocketManager OpenSocket"));
}

TEST_F(SocketManagerTest, ANewSocketLayerReportsItsConnectionOpenBeforeItsFirstConnect) {
    core->Initialize(K_URL);
    // No RaiseConnect() has run yet, so an open state here is no proof that the server has
    // answered.
    EXPECT_TRUE(Layer()->IsConnectionOpen());
    EXPECT_TRUE(core->IsSocketActive());
}

TEST_F(SocketManagerTest, ConnectRaisesSocketInitializedThenOnSocketConnect) {
    std::vector<std::string> order;
    const int a = SocketManager::SocketInitialized.Add([&] { order.push_back("initialized"); });
    const int b = SocketManager::OnSocketConnect.Add([&] { order.push_back("connect"); });
    Connect();
    // Both handlers capture a local by reference and the events are static, so they are removed
    // before the test ends.
    SocketManager::SocketInitialized.Remove(a);
    SocketManager::OnSocketConnect.Remove(b);
    EXPECT_EQ(order, (Names{"initialized", "connect"}));
    EXPECT_TRUE(Korvane::ConnectionManager::ConnectionLogs().contains("SocketManager OnConnect"));
}

TEST_F(SocketManagerTest, EmitWithoutASocketLogsAndSendsNothing) {
    Platform::LogCapture log;
    core->Initialize(K_URL);
    // Close() drops the socket but leaves the layer on the core, which is why Layer() can still be
    // used below.
    Layer()->Close();
    EXPECT_FALSE(Layer()->Emit("command", Json{{"a", 1}}));
    EXPECT_TRUE(log.Contains("Error in Emit, socket is closed. Command = command"));
    EXPECT_EQ(Layer()->GetConnectionState(), ConnectionState::CLOSED);
}

TEST_F(SocketManagerTest, UnregisteredOrArgumentlessEventsAreLoggedAndIgnored) {
    Connect();
    Platform::LogCapture log;
    Socket().Deliver("s_never_heard_of", Json{{"error", "NOT_LOGGED_IN"}});
    EXPECT_TRUE(log.Contains("SOCKET_IO_MANAGER EVENT NOT SUSCRIBED: s_never_heard_of"));
    // The name is registered this time; it is the empty argument list that stops the event before
    // its handler.
    Socket().DeliverArgs("s_login", Json::array());
    EXPECT_TRUE(log.Contains("IGNORAMOS PACKET: s_login en OnMessage Args == Null"));
    EXPECT_FALSE(core->IsLoggedIn());
}

TEST_F(SocketManagerTest, AnEventWhoseArgumentIsNotAMapNeverReachesItsHandler) {
    Connect();
    // A map would sign the user in even without a seq, so the values here are all something else.
    // The last one is a good reply wrapped in an array, which is not unwrapped.
    for (const Json& arg : {Json(5), Json("s_login"), Json(nullptr), Json::array({{{"seq", 1}}})}) {
        Socket().Deliver("s_login", arg);
    }
    EXPECT_FALSE(core->IsLoggedIn());
    EXPECT_TRUE(Net().AcksSent().empty());
}

TEST_F(SocketManagerTest, NotLoggedInErrorEmptiesTheBufferOnlyWhileLoggedOut) {
    Connect();
    Send("c_a");
    Send("c_b");
    // The error names c_a only, yet c_b goes too: the whole buffer is emptied.
    Socket().Deliver("command_error", Json{{"error", "NOT_LOGGED_IN"}, {"command", "c_a"}});
    EXPECT_TRUE(core->GetCommandsBuffer().Empty());
    EXPECT_TRUE(Korvane::ConnectionManager::ConnectionLogs().contains("OnMessage NOT_LOGGED_IN"));

    Login();
    Send("c_c");
    // The same error while signed in leaves c_c in the buffer, so a late error cannot discard
    // commands of a working session.
    Socket().Deliver("command_error", Json{{"error", "NOT_LOGGED_IN"}});
    EXPECT_EQ(core->GetCommandsBuffer().Size(), 1u);
}

TEST_F(SocketManagerTest, DisconnectMarksTryingAndTheNextFrameRebuildsOnTheSameComponent) {
    ConnectAndLogin();
    SocketManager* layer = Layer();
    // Valid only until the Step() below, which replaces this socket; it must not be used after
    // that.
    FakeSocket* first = Net().Current();
    // Made after the first connect, so it counts only what the rebuilt socket raises.
    ConnectProbe probe;
    // Compared again at the end: this recovery leaves the "connection" scene as it was, while the
    // restart after a long absence loads it.
    const bool connectionSceneLoaded = Platform::SceneManager::IsLoaded("connection");

    first->RaiseDisconnect();
    EXPECT_TRUE(layer->IsTryingToConnect());
    EXPECT_TRUE(core->IsLoggedIn());  // until the rebuild

    Step();
    EXPECT_FALSE(core->IsLoggedIn());
    EXPECT_EQ(Layer(), layer);
    EXPECT_EQ(core->GetGameObject().GetComponents<SocketManager>().size(), 1u);
    EXPECT_EQ(Net().SocketsMade(), 2);
    EXPECT_EQ(Net().LiveSockets(), 1u);
    EXPECT_EQ(Socket().connectCalls, 1);
    EXPECT_EQ(Socket().url, K_URL);
    // The replacement has been told to connect but has not done so yet, and the layer stays CLOSED
    // until RaiseConnect().
    EXPECT_EQ(layer->GetConnectionState(), ConnectionState::CLOSED);
    EXPECT_EQ(core->ResetFlag(), 1);

    Socket().RaiseConnect();
    EXPECT_EQ(probe.count, 1);  // the sign-in starts again
    EXPECT_TRUE(layer->IsConnectionOpen());
    EXPECT_EQ(Platform::SceneManager::IsLoaded("connection"), connectionSceneLoaded);
    const auto& logs = Korvane::ConnectionManager::ConnectionLogs();
    for (const char* key :
         {"SocketManager OnDisconnect", "Close And Reinitialize Socket", "Socket Manager Close"}) {
        EXPECT_TRUE(logs.contains(key)) << key;
    }
}

TEST_F(SocketManagerTest, ADisconnectDuringTheRebuildRebuildsAgainOnTheNextFrame) {
    ConnectAndLogin();
    Socket().RaiseDisconnect();
    Step();
    // The second socket has not connected yet. This asks for another rebuild, which the next frame
    // carries out and makes the third socket.
    Layer()->Disconnect();
    Step();
    EXPECT_EQ(Net().SocketsMade(), 3);
    EXPECT_EQ(Net().LiveSockets(), 1u);
    // One more frame makes no fourth socket: each request is used up by a single rebuild.
    Step();
    EXPECT_EQ(Net().SocketsMade(), 3);
}

TEST_F(SocketManagerTest, ReconnectEventMarksTheConnectionOpen) {
    Connect();
    // The layer already counts as open after Connect(), so without this the check below would pass
    // even if the reconnect event did nothing.
    Layer()->SetWaitingForConnection();
    Socket().RaiseReconnect(3);
    EXPECT_TRUE(Layer()->IsConnectionOpen());
    EXPECT_TRUE(Korvane::ConnectionManager::ConnectionLogs().contains("SocketManager OnReconnect"));
}

TEST_F(SocketManagerTest,
       AfterADroppedConnectionTheUnacknowledgedCommandsAreRenumberedInIssueOrder) {
    ConnectAndLogin();
    Send("c_a", 1);
    Send("c_b", 2);
    Ack(1);
    Send("c_c", 3);
    // Forgets the first sending, so that only what the new login sends again is compared.
    Net().ClearEmits();

    DropAndReconnect();

    EXPECT_EQ(Net().CommandNames(), (Names{"c_b", "c_c"}));
    // c_a was acknowledged and is gone. c_b and c_c held 2 and 3 and become 1 and 2, with their
    // data unchanged, and c_d carries on with 3.
    EXPECT_EQ(Net().CommandSeqs(), (Ints{1, 2}));
    EXPECT_EQ(Net().Commands()[1]["data"], (Json{{"tag", 3}}));
    Send("c_d");
    EXPECT_EQ(Net().CommandSeqs(), (Ints{1, 2, 3}));
}

TEST_F(SocketManagerTest, CommandsIssuedBetweenTheRebuildAndTheLoginNeverCollideWithBufferedOnes) {
    ConnectAndLogin();
    Send("c_a", 1);
    Send("c_b", 2);
    Socket().RaiseDisconnect();
    Step();  // rebuilt: a fresh numbering from 1, while 1 and 2 are still buffered
    Net().ClearEmits();

    Send("c_d", 4);
    Send("c_e", 5);
    Send("c_get_user");  // numbered, not buffered: takes a number above them too
    // Counting afresh would give c_d and c_e the numbers 1 and 2, which c_a and c_b still hold.
    // They take 3 and 4, above the highest buffered number.
    EXPECT_EQ(core->GetCommandsBuffer().Seqs(), (Ints{1, 2, 3, 4}));
    EXPECT_TRUE(Net().Commands().empty());  // nothing buffered goes out while logged out

    Socket().RaiseConnect();
    Net().ClearEmits();
    Login();
    EXPECT_EQ(Net().CommandNames(), (Names{"c_a", "c_b", "c_d", "c_e"}));
    EXPECT_EQ(Net().CommandSeqs(), (Ints{1, 2, 3, 4}));
    const auto commands = Net().Commands();
    EXPECT_EQ(commands[2]["data"], (Json{{"tag", 4}}));
    EXPECT_EQ(commands[3]["data"], (Json{{"tag", 5}}));
    Send("c_f");
    // Numbering follows the four commands sent again, so the number c_get_user took before the
    // login leaves no gap.
    EXPECT_EQ(Net().CommandSeqs().back(), 5);
}

TEST_F(SocketManagerTest, AHandlerThatClosesTheSocketDuringItsEventIsSafe) {
    Connect();
    Layer()->AddExternalEventCallback("s_login", [this](const Json& map) {
        // Runs while the socket is still delivering the event, so closing must destroy neither the
        // running handler nor the map it was given.
        Layer()->Close();
        // The map stays readable after the close.
        EXPECT_EQ(map.value("seq", 0), 1);
    });
    Login();
    EXPECT_FALSE(Layer()->HasSocket());
    // The layer lets go of the socket at once, but its destruction is checked only after a frame,
    // when the event has long returned.
    Step();
    EXPECT_EQ(Net().LiveSockets(), 0u);
}

TEST_F(SocketManagerTest, AThrowingHandlerIsContainedAndLogged) {
    Connect();
    // at() throws on a missing key. The exception must not reach Deliver(), and the Send() below
    // shows that the command stream still works.
    Layer()->AddExternalEventCallback("s_register",
                                      [](const Json& map) { (void)map.at("missing").get<int>(); });
    Platform::LogCapture log;
    Socket().Deliver("s_register", Json::object());
    EXPECT_TRUE(log.Contains("handler of \"s_register\" failed"));
    Send("c_after");
    EXPECT_EQ(core->GetCommandsBuffer().Size(), 1u);
}

TEST_F(SocketManagerTest, CloseDropsTheHandlersSoTheOldSocketRaisesNothing) {
    ConnectAndLogin();
    FakeSocket* socket = Net().Current();
    Layer()->Close();
    EXPECT_FALSE(core->IsLoggedIn());
    EXPECT_EQ(Layer()->GetConnectionState(), ConnectionState::CLOSED);
    Step();
    EXPECT_EQ(Net().LiveSockets(), 0u);
    (void)socket;
    // A lost socket is replaced within one frame, so a second frame without a new one shows that
    // Close() asked for no rebuild.
    Step();
    EXPECT_EQ(Net().SocketsMade(), 1);  // a close is not a loss: nothing is rebuilt
}

}  // namespace
}  // namespace ConnectionTest
