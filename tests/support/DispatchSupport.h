#pragma once
// What the protocol tests share: a scripted socket the test drives, and a
// fixture that signs the persistent "ConnectionManager" in on it.
//
// SignedInFixture boots a fresh engine on the manual clock, installs the
// screen framework and English texts, connects the CoreManager to a
// ScriptedSocket and signs it in, with every catalogue and record the
// handlers write back to new. Fixtures that own more state override
// ResetGameData (calling the base) so it is reset before and after each test.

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

namespace Korvane::Testing {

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

    // The names of the "command" envelopes sent, in order.
    std::vector<std::string> CommandsSent() const;

    std::vector<Emitted> emits;

private:
    bool m_connected = false;
    EventHandler m_onEvent;
    std::function<void()> m_onConnect;
};

class SignedInFixture : public Platform::Testing::EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Every catalogue and record the handlers fill, back to new.
    virtual void ResetGameData();

    // One subcommand: "command" first, then the payload's keys.
    static Json Sub(std::string_view name, const Json& payload = Json::object());

    // One numbered pack of these subcommands, the next the client expects.
    void Deliver(const Json& subcommands);
    // The "command" envelopes sent since the last call, with their data.
    // Unacknowledged commands are sent again later with their own "seq";
    // only the first sending counts.
    std::vector<Json> TakeCommands();
    std::vector<std::string> TakeCommandNames();

    // Warnings of the protocol hub itself (listeners of other subsystems may
    // have their own).
    std::vector<std::string> HandlerWarnings() const;
    // Log lines of one level, messages only.
    std::vector<std::string> Messages(Platform::LogLevel level) const;

    Korvane::ConnectionManager* manager = nullptr;
    Korvane::CoreManager* core = nullptr;
    ScriptedSocket* socket = nullptr;
    Platform::LogCapture log;

private:
    Platform::LogLevel m_savedLogLevel = Platform::LogLevel::Info;
    size_t m_seenEmits = 0;
    int m_lastCommandSeq = 0;
};

}  // namespace Korvane::Testing
