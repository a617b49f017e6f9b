#pragma once
// A scripted stand-in for the Socket.IO connection, installed as the socket
// layer's factory. The test decides when a socket connects or drops and
// delivers server events; everything the client emits is recorded as it was
// at the moment of the emit.
//
//   FakeNetwork net;                       // installs the factory, removes it when gone
//   core->Initialize("http://fake/core/");
//   net.Current()->RaiseConnect();
//   net.Current()->Deliver("s_login", {{"seq", 1}});
//   net.Commands();                        // every "command" envelope sent

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "connection/SocketClient.h"

namespace ConnectionTest {

using Json = nlohmann::ordered_json;

class FakeNetwork;

class FakeSocket final : public Korvane::SocketClient {
public:
    FakeSocket(FakeNetwork& network, std::string url, int number);
    ~FakeSocket() override;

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
    void OnConnectError(std::function<void(std::string_view)> handler) override {
        m_onConnectError = std::move(handler);
    }
    void OffAll() override;

    // Server side.
    void RaiseConnect();
    void RaiseDisconnect(std::string_view reason = "transport close");
    void RaiseReconnect(int attempt = 1);
    // One event with one argument.
    void Deliver(std::string_view event, const Json& arg);
    // One event with these arguments (an array, possibly empty).
    void DeliverArgs(std::string_view event, const Json& args);

    bool HasHandlers() const { return static_cast<bool>(m_onEvent); }

    const std::string url;
    // 1 for the first socket made.
    const int number;
    int connectCalls = 0;
    int closeCalls = 0;

private:
    FakeNetwork& m_network;
    bool m_connected = false;
    EventHandler m_onEvent;
    std::function<void()> m_onConnect;
    std::function<void(std::string_view)> m_onDisconnect;
    std::function<void(int)> m_onReconnect;
    std::function<void(std::string_view)> m_onConnectError;
};

class FakeNetwork {
public:
    struct Emitted {
        int socket;  // 1 = the first socket made
        std::string event;
        Json data;
    };

    FakeNetwork();
    ~FakeNetwork();
    FakeNetwork(const FakeNetwork&) = delete;
    FakeNetwork& operator=(const FakeNetwork&) = delete;

    // The newest live socket, or null.
    FakeSocket* Current() const;
    int SocketsMade() const { return m_made; }
    size_t LiveSockets() const { return m_live.size(); }

    const std::vector<Emitted>& Emits() const { return m_emits; }
    std::vector<Json> Sent(std::string_view event) const;
    std::vector<Json> Commands() const { return Sent("command"); }
    // Seqs of the "command" envelopes (-1 for none), in order.
    std::vector<int> CommandSeqs() const;
    std::vector<std::string> CommandNames() const;
    std::vector<int> AcksSent() const;
    void ClearEmits() { m_emits.clear(); }

private:
    friend class FakeSocket;
    std::vector<FakeSocket*> m_live;
    std::vector<Emitted> m_emits;
    int m_made = 0;
};

}  // namespace ConnectionTest
