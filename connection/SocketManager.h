#pragma once
// The socket layer: one Socket.IO connection to the game server, on the
// persistent "ConnectionManager" object beside CoreManager.
//
// It opens the socket, routes each named server event to the handler
// registered for it (CoreManager registers ten), emits the client's events
// ("command", "ack_sent_from_client") and notices a lost connection. A lost
// socket is not left to the library's own reconnection: the disconnect marks
// the state TRYING_TO_CONNECT and the next frame tears the socket down and has
// CoreManager build a fresh one (Initialize) on this same component, after
// which the sign-in runs again and the resend buffer is renumbered.
//
//   auto socket = object->AddComponent<SocketManager>();
//   socket->SetSocketUrl(url);
//   socket->AddExternalEventCallback("s_login", [](const Json& map) { ... });
//   socket->SubscribeSocketsToEvent();
//   socket->OpenSocket();
//
// Server events are untrusted: an event whose first argument is not a map is
// logged and not handed to its handler, since every handler expects a map.
// Handlers may close the socket; the client is only freed once no event is
// being delivered.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "connection/ConnectionState.h"
#include "connection/SocketClient.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace Korvane {

class CoreManager;

class SocketManager : public Platform::Component {
public:
    using Json = nlohmann::ordered_json;
    using ConnectionState = Korvane::ConnectionState;
    using Callback = std::function<void(const Json& map)>;

    // Raised on every connect event: SocketInitialized first (the sign-in
    // starts from it), then OnSocketConnect.
    inline static Platform::Event<> SocketInitialized;
    inline static Platform::Event<> OnSocketConnect;

    SocketManager();
    ~SocketManager() override;

    // Stores the url and makes a new client for it (the old one, if any, is
    // dropped without raising anything).
    void SetSocketUrl(std::string url);
    // Replaces any earlier handler of the event.
    void AddExternalEventCallback(std::string event, Callback callback);
    void SubscribeSocketsToEvent();
    void UnsubscribeSocketToEvents();
    void OpenSocket();
    // Emits one event with the map as its only argument, serialised before
    // this returns (callers reuse their maps). False when nothing was sent.
    bool Emit(std::string_view command, const Json& dictionary);

    // Logs the client out and closes the socket for good.
    void Close();
    // Rebuild now: close, let CoreManager drop us and Initialize again.
    void CloseAndReinitializeSocket();
    // The next frame rebuilds the socket.
    void Disconnect();
    // Disconnects the current socket (the library raises nothing).
    void DisconnectSocket();
    void SetWaitingForConnection();

    bool IsConnectionOpen() const { return m_connectionState == ConnectionState::CONNECTED; }
    bool IsTryingToConnect() const {
        return m_connectionState == ConnectionState::TRYING_TO_CONNECT;
    }
    ConnectionState GetConnectionState() const { return m_connectionState; }
    bool HasSocket() const { return m_socket != nullptr; }
    const std::string& Url() const { return m_url; }
    bool HasExternalEventCallback(std::string_view event) const;
    // Registered event names in registration order.
    const std::vector<std::string>& ExternalEventNames() const { return m_eventOrder; }

    // Sockets are made through this; nullptr puts the real Socket.IO client back.
    static void SetSocketClientFactory(SocketClientFactory factory);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void SetState(ConnectionState state, std::string_view cause);
    void OnMessage(std::string_view event, const Json& args);
    void OnConnected();
    void OnDisconnected(std::string_view reason);
    void OnReconnected(int attempt);
    // Drops the current client; freed now, or once the event being delivered returns.
    void RetireSocket();
    CoreManager* GetCoreManager() const;

    ConnectionState m_connectionState = ConnectionState::CONNECTED;
    // Whether a connect event ever came (the trace's "from" before it).
    bool m_hasConnected = false;
    std::unique_ptr<SocketClient> m_socket;
    std::map<std::string, Callback, std::less<>> m_externalEventCallbacks;
    std::vector<std::string> m_eventOrder;
    std::string m_url;
    int m_deliveryDepth = 0;
    std::vector<std::unique_ptr<SocketClient>> m_retired;
};

}  // namespace Korvane
