#pragma once
// The fixture of the dispatch tests: a fresh engine on the manual clock, the
// persistent "ConnectionManager" with its CoreManager connected to a
// scripted socket and signed in, the screen framework installed, and every
// catalogue and record the handlers write back to new.
//
//   Json pack = Pack({Sub("s_update_level", {{"level", 5}})});
//   Deliver(pack);          // "subcommands_pack" through the socket layer
//
// A staged pack travels by reference from the test to the handlers, so a test
// can check that a listener receives the very element it put in the pack.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "connection/ConnectionManager.h"
#include "connection/CoreManager.h"
#include "connection/SocketClient.h"
#include "platform/core/Log.h"
#include "tests/support/EngineTest.h"

namespace DispatchTest {

using Json = nlohmann::ordered_json;

// A socket the test drives: it connects when told, delivers the events the
// test hands it and records every emit.
class ScriptedSocket final : public Korvane::SocketClient {
public:
    struct Emitted {
        std::string event;
        Json data;
    };

    void Connect() override {}
    void Close() override { m_connected = false; }
    bool Emit(std::string_view event, const Json& map) override;
    bool IsConnected() const override { return m_connected; }
    void OnEvent(EventHandler handler) override { m_onEvent = std::move(handler); }
    void OnConnect(std::function<void()> handler) override { m_onConnect = std::move(handler); }
    void OnDisconnect(std::function<void(std::string_view)>) override {}
    void OnReconnect(std::function<void(int)>) override {}
    void OnConnectError(std::function<void(std::string_view)>) override {}
    void OffAll() override;

    void RaiseConnect();
    // The event with args (a list of its arguments), passed on by reference.
    void Deliver(std::string_view event, const Json& args);

    std::vector<Emitted> emits;

private:
    bool m_connected = false;
    EventHandler m_onEvent;
    std::function<void()> m_onConnect;
};

class DispatchFixture : public Platform::Testing::EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // One subcommand: "command" first, then the payload's keys.
    static Json Sub(std::string_view name, const Json& payload = Json::object());
    // The next pack in order ("seq" one above the last accepted).
    Json Pack(const Json& subcommands);
    // Delivers a pack as the server does (a copy of it).
    void Deliver(const Json& pack);
    // The next pack, kept in the socket's argument list so that the handlers
    // and listeners see its very elements; DeliverStaged sends it.
    const Json& StagePack(const Json& subcommands);
    void DeliverStaged();
    // Pack and deliver in one, for tests that need no reference to it.
    void DeliverSubcommands(const Json& subcommands);

    // The "command" envelopes the client sent, in order.
    std::vector<std::string> CommandsSent() const;
    // Error-level log lines.
    std::vector<std::string> Errors() const;
    std::vector<std::string> Warnings() const;
    // Warnings of the protocol hub itself (listeners of other subsystems may
    // have their own).
    std::vector<std::string> HandlerWarnings() const;

    Korvane::ConnectionManager* manager = nullptr;
    Korvane::CoreManager* core = nullptr;
    ScriptedSocket* socket = nullptr;
    Platform::LogCapture log;

private:
    Json m_args = Json::array();
    Platform::LogLevel m_savedLogLevel = Platform::LogLevel::Info;
};

}  // namespace DispatchTest
