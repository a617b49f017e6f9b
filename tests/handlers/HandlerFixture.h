#pragma once
// The fixture of the handler tests: a fresh engine on the manual clock, the
// persistent "ConnectionManager" with its CoreManager on a scripted socket,
// signed in, the screen framework installed, a fresh local notification
// service, and every record and catalogue the handlers write back to new.
//
//   Deliver(Json::array({Sub("s_update_level", {{"level", 5}})}));
//
// Packs go through the socket layer and the real dispatcher, numbered in
// order, exactly as the server sends them.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "connection/CoreManager.h"
#include "connection/SocketClient.h"
#include "platform/core/Log.h"
#include "tests/support/EngineTest.h"

namespace HandlerTest {

using Json = nlohmann::ordered_json;

// A socket the test drives: it connects when told, delivers the events the
// test hands it and writes down the commands sent.
class ScriptedSocket final : public Korvane::SocketClient {
public:
    void Connect() override {}
    void Close() override { m_connected = false; }
    bool Emit(std::string_view event, const Json& map) override {
        if (m_connected && event == "command")
            commands.push_back(map.value("command", ""));
        return m_connected;
    }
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
    void Deliver(std::string_view event, const Json& args);

    // The names of the commands sent, in order.
    std::vector<std::string> commands;

private:
    bool m_connected = false;
    EventHandler m_onEvent;
    std::function<void()> m_onConnect;
};

class HandlerFixture : public Platform::Testing::EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // One subcommand: "command" first, then the payload's keys.
    static Json Sub(std::string_view name, const Json& payload = Json::object());
    // The subcommands as the next pack in order.
    void Deliver(const Json& subcommands);

    // Warnings and errors of the protocol hub (listeners elsewhere may have their own).
    std::vector<std::string> HandlerWarnings() const;
    std::vector<std::string> Errors() const;

    Korvane::CoreManager* core = nullptr;
    ScriptedSocket* socket = nullptr;
    Platform::LogCapture log;

private:
    Platform::LogLevel m_savedLogLevel = Platform::LogLevel::Info;
};

}  // namespace HandlerTest
