#pragma once
// The fixture of the connection tests: a fresh engine on the manual clock,
// the persistent "ConnectionManager" object with its CoreManager, and the
// fake network in place of the Socket.IO client.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "connection/ConnectionManager.h"
#include "connection/CoreManager.h"
#include "connection/SocketManager.h"
#include "platform/core/Application.h"
#include "tests/connection/FakeSocket.h"
#include "tests/support/EngineTest.h"

namespace ConnectionTest {

inline constexpr const char* K_URL = "http://game.test/core/";

class ConnectionFixture : public Platform::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        m_net = std::make_unique<FakeNetwork>();
        Korvane::ConnectionManager::ClearConnectionLogs();
        manager = Korvane::ConnectionManager::GetInstance();
        ASSERT_NE(manager, nullptr);
        // These tests drive the command stream by hand: the sign-in road
        // (which answers connects and logins by itself) is switched off.
        manager->SetEnabled(false);
        core = manager->GetCoreManager();
        ASSERT_NE(core, nullptr);
    }

    void TearDown() override {
        EngineTest::TearDown();
        m_net.reset();
        Korvane::ConnectionManager::ClearConnectionLogs();
    }

    FakeNetwork& Net() { return *m_net; }
    FakeSocket& Socket() {
        FakeSocket* socket = m_net->Current();
        EXPECT_NE(socket, nullptr);
        return *socket;
    }
    Korvane::SocketManager* Layer() { return core->GetActiveSocket(); }

    void Connect() {
        core->Initialize(K_URL);
        Socket().RaiseConnect();
    }
    void Login(const Json& reply = Json{{"seq", 1}}) { Socket().Deliver("s_login", reply); }
    void ConnectAndLogin() {
        Connect();
        Login();
    }

    // A buffered command with one data key, so each can be told apart.
    void Send(const std::string& name, int tag = 0) {
        Json& data = core->BeginCommand();
        data["tag"] = tag;
        core->SendCommandToServer(name, data, true);
    }
    void SendUnnumbered(const std::string& name) {
        Json& data = core->BeginCommand();
        data["password"] = "hunter2";
        core->SendCommandToServer(name, data, false);
    }
    void Ack(const Json& lastAck) {
        Socket().Deliver("ack_sent_from_server", {{"last_ack", lastAck}});
    }
    void Pack(const Json& seq, const Json& subcommands = Json::array()) {
        Socket().Deliver("subcommands_pack", {{"seq", seq}, {"subcommands", subcommands}});
    }

    // As the phone raises them: on every active component.
    void RaiseFocus(bool focus) { Platform::Application::RaiseFocus(focus); }
    void RaisePause(bool paused) { Platform::Application::RaisePause(paused); }
    // Delivered at the end of the frame.
    void RaiseQuit() {
        Platform::Application::Quit();
        Step();
    }

    Korvane::ConnectionManager* manager = nullptr;
    Korvane::CoreManager* core = nullptr;

private:
    std::unique_ptr<FakeNetwork> m_net;
};

// Listens to CoreManagerLoginDone while alive.
class LoginDoneProbe {
public:
    LoginDoneProbe() {
        m_id = Korvane::CoreManager::CoreManagerLoginDone.Add(
            [this](const Json& map) { replies.push_back(map); });
    }
    ~LoginDoneProbe() { Korvane::CoreManager::CoreManagerLoginDone.Remove(m_id); }
    std::vector<Json> replies;

private:
    int m_id = 0;
};

}  // namespace ConnectionTest
