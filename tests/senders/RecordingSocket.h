#pragma once
// The session every sender test runs in: a fresh engine on the manual clock,
// the persistent "ConnectionManager" with its CoreManager, and a recording
// socket in place of the Socket.IO client. The socket keeps each emit as the
// map and as the exact Socket.IO packet text the real client would write, so
// a test can check wire forms (5 and not 5.0, true and not "True").

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "connection/CoreManager.h"
#include "connection/SocketClient.h"
#include "tests/support/EngineTest.h"

namespace SendersTest {

using Json = nlohmann::ordered_json;

struct Emitted {
    std::string event;
    Json map;
    // The packet as it goes on the wire: 2["event",{...}].
    std::string wire;
};

class RecordingSocket final : public Korvane::SocketClient {
public:
    explicit RecordingSocket(std::vector<Emitted>& sink) : m_sink(sink) {}

    void Connect() override {}
    void Close() override { m_connected = false; }
    bool Emit(std::string_view event, const Json& map) override;
    bool IsConnected() const override { return m_connected; }
    void OnEvent(EventHandler handler) override { m_onEvent = std::move(handler); }
    void OnConnect(std::function<void()> handler) override { m_onConnect = std::move(handler); }
    void OnDisconnect(std::function<void(std::string_view)>) override {}
    void OnReconnect(std::function<void(int)>) override {}
    void OnConnectError(std::function<void(std::string_view)>) override {}
    void OffAll() override {
        m_onEvent = nullptr;
        m_onConnect = nullptr;
    }

    void RaiseConnect();
    void Deliver(std::string_view event, const Json& arg);

private:
    std::vector<Emitted>& m_sink;
    bool m_connected = false;
    EventHandler m_onEvent;
    std::function<void()> m_onConnect;
};

// The packet text of one event with one map, as the Socket.IO client writes it.
std::string WireOf(std::string_view event, const Json& map);

class SenderSession : public Platform::Testing::EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Socket open, no login reply yet.
    void Connect();
    // The login reply (a reset login: numbering starts at 1).
    void Login();
    void ConnectAndLogin() {
        Connect();
        Login();
    }

    // The "command" envelopes emitted since the last ClearEmits.
    std::vector<const Emitted*> Commands() const;
    void ClearEmits() { m_emits.clear(); }

    Korvane::CoreManager* core = nullptr;

private:
    std::vector<Emitted> m_emits;
    RecordingSocket* m_socket = nullptr;
};

}  // namespace SendersTest
