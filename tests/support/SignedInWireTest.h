#pragma once
// The client against the local game server over real sockets, signing in by
// hand: the server on "/core/" with one account, the real sign-in off, and
// the stored-credentials login sent on every connect.
//
//   void SetUp() override {
//       StartServer({{"id", "u1"}, {"password", "secret"}});
//       ConnectAndSignIn();
//   }

#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "connection/ConnectionManager.h"
#include "connection/CoreManager.h"
#include "connection/SocketManager.h"
#include "tests/support/GameServerProcess.h"
#include "tests/support/NetworkedEngineTest.h"

namespace TestSupport {

class SignedInWireTest : public Platform::Testing::NetworkedEngineTest {
protected:
    // The account's "id" and "password" are the login's; the rest goes to
    // the server's "add_account" as it is.
    void StartServer(const nlohmann::ordered_json& account) {
        EngineTest::SetUp();
        GameServerConfig config;
        config.path = "/core/";
        std::string error;
        ASSERT_TRUE(m_server.Start(config, &error)) << error;
        ASSERT_TRUE(m_server.ControlOk("add_account", account));
        m_id = account.value("id", "");
        m_password = account.value("password", "");
        auto* manager = Korvane::ConnectionManager::GetInstance();
        ASSERT_NE(manager, nullptr);
        manager->SetEnabled(false);
        core = manager->GetCoreManager();
        m_signIn = Korvane::SocketManager::SocketInitialized.Add([this] {
            nlohmann::ordered_json& data = core->BeginCommand();
            data["id"] = m_id;
            data["password"] = m_password;
            data["reset"] = core->ResetFlag();
            core->SendCommandToServer("c_login", data, false);
        });
    }
    void ConnectAndSignIn() {
        core->Initialize(m_server.Url() + "/core/");
        ASSERT_TRUE(RunUntil([this] { return core->IsLoggedIn(); }));
    }
    void TearDown() override {
        Korvane::SocketManager::SocketInitialized.Remove(m_signIn);
        EngineTest::TearDown();
        m_server.Stop();
    }

    Korvane::CoreManager* core = nullptr;
    GameServerProcess m_server;

private:
    std::string m_id;
    std::string m_password;
    int m_signIn = 0;
};

}  // namespace TestSupport
