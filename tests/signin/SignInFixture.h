#pragma once
// The fixture of the sign-in tests: a fresh engine on the manual clock, the
// persistent ConnectionManager with the sign-in on, a scripted socket in
// place of the Socket.IO client, and the platform stand-ins answering at
// once (game-service sign-in with a known player id, push token next frame).
//
//   Connect();                              // the socket connects
//   Answer("s_recover", {{"success", "0"}});
//   EXPECT_EQ(LastCommand()["command"], "c_register");

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "connection/SocketClient.h"
#include "platform/core/Trace.h"
#include "tests/support/EngineTest.h"

namespace Korvane {
class ConnectionManager;
class ConnectionUI;
class CoreManager;
}  // namespace Korvane

namespace SignInTest {

using Json = nlohmann::ordered_json;

inline constexpr const char* K_URL = "http://game.test/core/";
inline constexpr const char* K_PLAYER_ID = "g-player-7";

// A Socket.IO connection the test plays the server side of.
class ScriptedSocket final : public Korvane::SocketClient {
public:
    struct Emitted {
        std::string event;
        Json data;
    };
    explicit ScriptedSocket(std::vector<Emitted>& emits) : m_emits(emits) {}

    void Connect() override { ++connectCalls; }
    void Close() override;
    bool Emit(std::string_view event, const Json& map) override;
    bool IsConnected() const override { return m_connected; }
    void OnEvent(EventHandler handler) override { m_onEvent = std::move(handler); }
    void OnConnect(std::function<void()> handler) override { m_onConnect = std::move(handler); }
    void OnDisconnect(std::function<void(std::string_view)> handler) override {
        m_onDisconnect = std::move(handler);
    }
    void OnReconnect(std::function<void(int)> handler) override {
        m_onReconnect = std::move(handler);
    }
    void OnConnectError(std::function<void(std::string_view)>) override {}
    void OffAll() override;

    void RaiseConnect();
    void RaiseDisconnect();
    void Deliver(std::string_view event, const Json& map);

    int connectCalls = 0;

private:
    std::vector<Emitted>& m_emits;
    bool m_connected = false;
    EventHandler m_onEvent;
    std::function<void()> m_onConnect;
    std::function<void(std::string_view)> m_onDisconnect;
    std::function<void(int)> m_onReconnect;
};

class SignInFixture : public Platform::Testing::EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The newest socket made by the socket layer, or null.
    ScriptedSocket* Socket() const { return m_socket; }
    int SocketsMade() const { return m_socketsMade; }

    // Opens the socket on K_URL and connects it; then frames until the
    // game-service answer has come and the sign-in decided.
    void Connect();
    // Frames until the sign-in decided after the socket connected.
    void SettleSignIn();
    // A server event on the current socket.
    void Answer(std::string_view event, const Json& map);
    // "s_login" with the next server seq (1 after a reset).
    void LoginReply();
    // One numbered pack of subcommands.
    void Pack(const Json& subcommands);
    // The numbered pack the server ends a burst with.
    void Trigger(const std::string& name) { Pack(Json::array({{{"command", name}}})); }

    // Every "command" envelope emitted, in order.
    std::vector<Json> Commands() const;
    std::vector<std::string> CommandNames() const;
    Json LastCommand() const;
    size_t Count(const std::string& command) const;
    void ClearEmits() { m_emits.clear(); }

    // The "sign_in" trace lines, parsed.
    std::vector<Json> Steps() const;
    std::vector<Json> Steps(const std::string& step) const;

    Korvane::ConnectionManager* manager = nullptr;
    Korvane::CoreManager* core = nullptr;
    std::unique_ptr<Platform::TraceCapture> trace;

private:
    std::vector<ScriptedSocket::Emitted> m_emits;
    ScriptedSocket* m_socket = nullptr;
    int m_socketsMade = 0;
    int m_serverSeq = 0;
};

}  // namespace SignInTest
