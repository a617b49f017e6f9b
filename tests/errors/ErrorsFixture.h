/*
 * Tests built on this fixture run the client's own connection code against a fake socket.
 * Connect() has the core create a ScriptedSocket through the factory that SetUp installs, then
 * raises the socket's connect event. From then on a successful Emit lands in the shared emits
 * vector, which Sent() filters by command name, while Deliver() plays server events back into the
 * handler the client registered. Connect() has to come before Socket(), which dereferences a
 * pointer that is null until the factory has run. TearDown also resets process-wide state, so that
 * one test does not leak into the next.
 */
#pragma once
// The fixture of the error and recovery tests: a fresh engine on the manual
// clock with the screen framework as the client starts it (templates, the
// shipped English texts), a scene canvas with its screen stack, a stand-in
// "connection" scene to restart into, and the persistent ConnectionManager
// whose socket is a scripted one recording every emit.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "connection/ConnectionManager.h"
#include "connection/CoreManager.h"
#include "connection/SocketClient.h"
#include "connection/SocketManager.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/ScreenControllerUI.h"
#include "foundation/ui/SignalBus.h"
#include "foundation/ui/Signals.h"
#include "foundation/ui/UISetup.h"
#include "foundation/util/Utils.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UIFactory.h"
#include "tests/support/EngineTest.h"

namespace ErrorsTest {

using Json = nlohmann::ordered_json;

struct Emitted {
    std::string event;
    // The ordered JSON type keeps keys in insertion order and compares them in that order, so
    // comparing this with a literal also checks the field order.
    Json map;
};

// Stands in for the network client. The sink is held by reference and must outlive the socket; the
// fixture passes its own emits.
class ScriptedSocket final : public Korvane::SocketClient {
public:
    explicit ScriptedSocket(std::vector<Emitted>& sink) : m_sink(sink) {}

    // Opens nothing by itself: the socket counts as connected once the test calls RaiseConnect().
    void Connect() override {}
    void Close() override { m_connected = false; }
    bool Emit(std::string_view event, const Json& map) override {
        // An emit before RaiseConnect() or after Close() is refused and leaves no record, so the
        // sink holds just what went out on an open connection.
        if (!m_connected)
            return false;
        m_sink.push_back({std::string(event), map});
        return true;
    }
    bool IsConnected() const override { return m_connected; }
    void OnEvent(EventHandler handler) override { m_onEvent = std::move(handler); }
    void OnConnect(std::function<void()> handler) override { m_onConnect = std::move(handler); }
    // These three handlers are dropped, so a test cannot play a disconnect, a reconnect or a
    // connect error through this socket.
    void OnDisconnect(std::function<void(std::string_view)>) override {}
    void OnReconnect(std::function<void(int)>) override {}
    void OnConnectError(std::function<void(std::string_view)>) override {}
    void OffAll() override {
        m_onEvent = nullptr;
        m_onConnect = nullptr;
    }

    void RaiseConnect() {
        // Set before the handler runs, because Emit would refuse whatever the client sends from
        // inside it.
        m_connected = true;
        if (m_onConnect)
            m_onConnect();
    }
    void Deliver(std::string_view event, const Json& arg) {
        // The handler takes a list of arguments, so {"error_type": ""} arrives as [{"error_type":
        // ""}]. Without a registered handler the event is dropped silently.
        if (m_onEvent)
            m_onEvent(event, Json::array({arg}));
    }

private:
    std::vector<Emitted>& m_sink;
    bool m_connected = false;
    EventHandler m_onEvent;
    std::function<void()> m_onConnect;
};

class ErrorsFixture : public Platform::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Platform::EventSystem::Reset();
        Platform::Canvas::SetScreenSize({1920.0f, 1080.0f});
        Korvane::Localization::LocalizationManager::Shutdown();
        Korvane::Localization::LocalizationManager::LoadHelperEnglishLanguage();
        Korvane::Localization::LocalizationManager::LoadLanguage(
            Korvane::Localization::Language::English);
        Korvane::UISetup::Install();
        // The scene body builds nothing and just counts, so a restart shows up as connectionLoads
        // going from 0 to 1.
        Platform::SceneManager::Register("connection",
                                         [this](Platform::Scene) { ++connectionLoads; });
        // Has to be in place before Initialize() in Connect(). Ownership goes to the caller while
        // m_socket keeps a raw pointer to the newest socket, valid only as long as the client
        // holds on to it.
        Korvane::SocketManager::SetSocketClientFactory([this](const std::string&) {
            auto socket = std::make_unique<ScriptedSocket>(emits);
            m_socket = socket.get();
            return socket;
        });
        canvas = Platform::Ref<Platform::GameObject>(
            Platform::UIFactory::CreateCanvas("SceneCanvas")->GetGameObject());
        canvas->AddComponent<Korvane::ScreenControllerUI>();
        manager = Korvane::ConnectionManager::GetInstance();
        ASSERT_NE(manager, nullptr);
        core = manager->GetCoreManager();
        ASSERT_NE(core, nullptr);
    }

    void TearDown() override {
        EngineTest::TearDown();
        // The factory captured this fixture, so it must not stay installed after the test.
        Korvane::SocketManager::SetSocketClientFactory(nullptr);
        Korvane::UISetup::Uninstall();
        Korvane::Localization::LocalizationManager::Shutdown();
        Korvane::SignalBus<Korvane::SignalScreenShow>::Dispose();
        Korvane::SignalBus<Korvane::SignalScreenClose>::Dispose();
        // These statics live as long as the process; a box left open by one test would otherwise
        // still count as active in the next.
        Korvane::MessageBox::s_isMessageBoxActive = false;
        Korvane::MessageBox::messageBox.Reset();
        Korvane::Utils::m_box.Reset();
        Platform::EventSystem::Reset();
        m_socket = nullptr;
    }

    // Socket open: the numbered recovery commands go out at once.
    void Connect() {
        core->Initialize("http://game.test/core/");
        ASSERT_NE(m_socket, nullptr);
        m_socket->RaiseConnect();
        // Drops what went out on connect, so a later count of one means one request made by the
        // test.
        emits.clear();
    }
    ScriptedSocket& Socket() { return *m_socket; }

    // The "command" envelopes named command, in order.
    std::vector<Json> Sent(std::string_view command) const {
        std::vector<Json> out;
        for (const auto& e : emits) {
            // An envelope without a "command" key reads as "" and is skipped. The matches are
            // copied, so they stay valid when emits grows or is cleared.
            if (e.event == "command" && e.map.value("command", "") == command)
                out.push_back(e.map);
        }
        return out;
    }

    std::vector<Emitted> emits;
    int connectionLoads = 0;
    Platform::Ref<Platform::GameObject> canvas;
    Korvane::ConnectionManager* manager = nullptr;
    Korvane::CoreManager* core = nullptr;

private:
    ScriptedSocket* m_socket = nullptr;
};

}  // namespace ErrorsTest
