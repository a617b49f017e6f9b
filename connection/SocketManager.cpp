/*
 * Owns one Socket.IO client at a time, passes its named events to registered callbacks and tracks
 * the connection state. The calls come in order: SetSocketUrl makes the client,
 * SubscribeSocketsToEvent attaches the handlers, OpenSocket connects. A disconnect only changes
 * the state to TRYING_TO_CONNECT; a later Update notices it and rebuilds the client through
 * CoreManager::Initialize. Since a callback may itself cause a rebuild, clients replaced during a
 * delivery are parked in m_retired until no delivery is running.
 */
#include "connection/SocketManager.h"

#include <exception>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "connection/ConnectionManager.h"
#include "connection/CoreManager.h"
#include "platform/core/Log.h"
#include "platform/core/Loose.h"
#include "platform/core/Trace.h"

namespace Korvane {
namespace {

constexpr const char* K_TAG = "SocketManager";
// The trace names at most this many subcommands of one pack.
constexpr size_t K_TRACED_SUBCOMMAND_NAMES = 64;

using Json = nlohmann::ordered_json;

// A function-local static is built on first use, so it can be set from anywhere without depending
// on static initialization order. While it is empty, SetSocketUrl makes the real client.
SocketClientFactory& Factory() {
    static SocketClientFactory factory;
    return factory;
}

// What the trace says of one server event: its map, except for packs, which
// can be megabytes: their seq and the names of their subcommands.
Json TraceFields(std::string_view event, const Json& args) {
    Json fields = {{"event", std::string(event)}};
    if (!args.is_array() || args.empty())
        return fields;
    const Json& map = args[0];
    if (event != "subcommands_pack" || !map.is_object()) {
        fields["data"] = map;
        return fields;
    }
    if (const Json* seq = Platform::Loose::Find(map, "seq"))
        fields["seq"] = *seq;
    const Json& list = Platform::Loose::GetList(map, "subcommands");
    Json names = Json::array();
    for (const Json& sub : list) {
        if (names.size() >= K_TRACED_SUBCOMMAND_NAMES)
            break;
        names.push_back(Platform::Loose::GetText(sub, "command", ""));
    }
    // The count covers the whole pack although the names stop at the limit: a pack of 100 is
    // traced as 100 subcommands with 64 names.
    fields["subcommands"] = list.size();
    fields["names"] = std::move(names);
    return fields;
}

}  // namespace

SocketManager::SocketManager() = default;

SocketManager::~SocketManager() = default;

void SocketManager::SetSocketClientFactory(SocketClientFactory factory) {
    Factory() = std::move(factory);
}

CoreManager* SocketManager::GetCoreManager() const {
    return GetComponent<CoreManager>().Get();
}

void SocketManager::SetState(ConnectionState state, std::string_view cause) {
    // Setting the current state again is neither logged nor traced, so a cause appears only with a
    // real change.
    if (m_connectionState == state)
        return;
    const ConnectionState previous = m_connectionState;
    m_connectionState = state;
    // A new component starts at CONNECTED; until a connect event that only
    // means "not connected yet", which is what the log and trace say.
    const std::string from = previous == ConnectionState::CONNECTED && !m_hasConnected
                                 ? "NOT_CONNECTED"
                                 : ToString(previous);
    Platform::Log::Info(
        K_TAG, "connection " + from + " -> " + ToString(state) + " (" + std::string(cause) + ")");
    if (Platform::Trace::Active()) {
        Platform::Trace::Emit(
            "connection_state",
            {{"from", from}, {"to", ToString(state)}, {"cause", std::string(cause)}});
    }
}

void SocketManager::SetSocketUrl(std::string url) {
    m_url = std::move(url);
    // The old client goes before the new one is made. Its handlers are not carried over, so
    // SubscribeSocketsToEvent must be called again for the new client.
    RetireSocket();
    const SocketClientFactory& factory = Factory();
    m_socket = factory ? factory(m_url) : MakeSocketIoSocket(m_url);
    if (!m_socket)
        Platform::Log::Error(K_TAG, "no socket could be made for " + m_url);
}

void SocketManager::AddExternalEventCallback(std::string event, Callback callback) {
    auto it = m_externalEventCallbacks.find(event);
    if (it == m_externalEventCallbacks.end()) {
        // The name is copied here before the next line moves it into the map. A repeated
        // registration, as when Initialize runs again after a rebuild, replaces the callback and
        // keeps the event's first place in the order.
        m_eventOrder.push_back(event);
        m_externalEventCallbacks.emplace(std::move(event), std::move(callback));
    } else {
        it->second = std::move(callback);
    }
}

bool SocketManager::HasExternalEventCallback(std::string_view event) const {
    return m_externalEventCallbacks.find(event) != m_externalEventCallbacks.end();
}

void SocketManager::SubscribeSocketsToEvent() {
    if (!m_socket)
        return;
    // Weak handles: a socket that outlives this component calls nothing.
    const Platform::Ref<SocketManager> self(*this);
    m_socket->OnConnect([self] {
        if (auto* manager = self.Get())
            manager->OnConnected();
    });
    m_socket->OnDisconnect([self](std::string_view reason) {
        if (auto* manager = self.Get())
            manager->OnDisconnected(reason);
    });
    m_socket->OnReconnect([self](int attempt) {
        if (auto* manager = self.Get())
            manager->OnReconnected(attempt);
    });
    // A failed attempt leaves the state alone, since the client retries by itself; moving to
    // TRYING_TO_CONNECT here would make Update rebuild it each time.
    m_socket->OnConnectError([](std::string_view message) {
        Platform::Log::Warning(K_TAG, "cannot connect: " + std::string(message));
    });
    m_socket->OnEvent([self](std::string_view event, const Json& args) {
        if (auto* manager = self.Get())
            manager->OnMessage(event, args);
    });
    ConnectionManager::AddConnectionLog("Subscribe Sockets To Event", "E");
}

void SocketManager::UnsubscribeSocketToEvents() {
    if (m_socket)
        m_socket->OffAll();
}

void SocketManager::OpenSocket() {
    if (!m_socket)
        return;
    m_socket->Connect();
    ConnectionManager::AddConnectionLog("SocketManager OpenSocket", "");
}

bool SocketManager::Emit(std::string_view command, const Json& dictionary) {
    if (!m_socket) {
        Platform::Log::Error(K_TAG,
                             "Error in Emit, socket is closed. Command = " + std::string(command));
        return false;
    }
    return m_socket->Emit(command, dictionary);
}

void SocketManager::Close() {
    ConnectionManager::AddConnectionLog("Socket Manager Close", "");
    // The login ends with the socket, so the flag is cleared before the client is retired.
    if (CoreManager* core = GetCoreManager())
        core->SetIsLoggedIn(false);
    SetState(ConnectionState::CLOSED, "closed");
    RetireSocket();
}

void SocketManager::CloseAndReinitializeSocket() {
    ConnectionManager::AddConnectionLog("Close And Reinitialize Socket", "");
    // Leaves TRYING_TO_CONNECT, so Update starts one rebuild per drop. A drop runs through
    // TRYING_TO_CONNECT, WAITING_FOR_CONNECTION and CLOSED, and stays there until the new client's
    // connect event sets CONNECTED.
    SetState(ConnectionState::WAITING_FOR_CONNECTION, "rebuilding the socket");
    Close();
    CoreManager* core = GetCoreManager();
    if (!core) {
        Platform::Log::Error(K_TAG, "no CoreManager beside the socket layer; cannot rebuild");
        return;
    }
    core->DropSocketManager();
    // The same endpoint; Initialize finds and reuses this component.
    const std::string url = m_url;
    // Initialize takes a view and calls SetSocketUrl, which overwrites m_url; the local copy keeps
    // that view valid throughout.
    core->Initialize(url);
}

// Closes nothing itself: the state change makes a later Update close the client and build a new
// one. DisconnectSocket does the reverse, closing the client while the state stays as it was.
void SocketManager::Disconnect() {
    Platform::Log::Error(K_TAG, "OnDisconnect 2");
    SetState(ConnectionState::TRYING_TO_CONNECT, "disconnect asked");
}

void SocketManager::DisconnectSocket() {
    if (m_socket)
        m_socket->Close();
}

void SocketManager::SetWaitingForConnection() {
    SetState(ConnectionState::WAITING_FOR_CONNECTION, "waiting for connection");
}

void SocketManager::Update() {
    // Frees the parked clients once no callback that might still read their buffers is running.
    if (m_deliveryDepth == 0)
        m_retired.clear();
    if (!IsTryingToConnect())
        return;
    Platform::Log::Info(K_TAG, "Trying to reconnect from SocketManager");
    CloseAndReinitializeSocket();
}

void SocketManager::OnDestroy() {
    RetireSocket();
    if (m_deliveryDepth == 0)
        m_retired.clear();
}

void SocketManager::RetireSocket() {
    if (!m_socket)
        return;
    // Handlers come off before the close, so the old client cannot report a disconnect that would
    // set TRYING_TO_CONNECT and start another rebuild.
    m_socket->OffAll();
    m_socket->Close();
    // The event being delivered may still read from the client's buffers:
    // inside a delivery the client is freed on the next frame.
    if (m_deliveryDepth > 0)
        m_retired.push_back(std::move(m_socket));
    // Frees the client at once outside a delivery; after the move above the pointer is already
    // null and this does nothing.
    m_socket.reset();
}

void SocketManager::OnConnected() {
    m_hasConnected = true;
    // The state is set before the events are raised, so their listeners already see CONNECTED when
    // they start to send.
    SetState(ConnectionState::CONNECTED, "connect");
    ConnectionManager::AddConnectionLog("SocketManager OnConnect", "");
    SocketInitialized.Invoke();
    OnSocketConnect.Invoke();
}

void SocketManager::OnDisconnected(std::string_view reason) {
    ConnectionManager::AddConnectionLog("SocketManager OnDisconnect", "");
    SetState(ConnectionState::TRYING_TO_CONNECT, reason);
}

// Updates only the state; SocketInitialized and OnSocketConnect are raised by the connect event
// alone.
void SocketManager::OnReconnected(int attempt) {
    ConnectionManager::AddConnectionLog("SocketManager OnReconnect", "");
    m_hasConnected = true;
    SetState(ConnectionState::CONNECTED, "reconnect " + std::to_string(attempt));
}

void SocketManager::OnMessage(std::string_view event, const Json& args) {
    auto it = m_externalEventCallbacks.find(event);
    if (it == m_externalEventCallbacks.end()) {
        Platform::Log::Error(K_TAG, "SOCKET_IO_MANAGER EVENT NOT SUSCRIBED: " + std::string(event));
        return;
    }
    if (Platform::Trace::Active())
        Platform::Trace::Emit("event_received", TraceFields(event, args));
    if (!args.is_array() || args.empty()) {
        Platform::Log::Warning(
            K_TAG, "IGNORAMOS PACKET: " + std::string(event) + " en OnMessage Args == Null");
        return;
    }
    const Json& map = args[0];
    if (!map.is_object()) {
        Platform::Log::Warning(
            K_TAG, "\"" + std::string(event) + "\" without a map as its argument; ignored");
        return;
    }
    // Read before the handler runs: it may close the socket.
    const bool notLoggedIn = Platform::Loose::GetText(map, "error", "") == "NOT_LOGGED_IN";
    // A copy, because the handler may lead to Initialize, which replaces the callbacks in the map;
    // calling through the iterator could then destroy the function while it runs.
    const Callback callback = it->second;

    // A depth rather than a flag, so a nested delivery does not release clients the outer one
    // still uses. Both catch blocks swallow the exception, so the decrement is always reached.
    ++m_deliveryDepth;
    try {
        if (callback)
            callback(map);
    } catch (const std::exception& e) {
        Platform::Log::Error(K_TAG,
                             "handler of \"" + std::string(event) + "\" failed: " + e.what());
    } catch (...) {
        Platform::Log::Error(K_TAG, "handler of \"" + std::string(event) + "\" failed");
    }
    --m_deliveryDepth;

    if (notLoggedIn) {
        CoreManager* core = GetCoreManager();
        // Asked after the handler, which may have changed the login. With "error": "NOT_LOGGED_IN"
        // and no login the command buffer is reset; while logged in it is kept.
        if (core && !core->IsLoggedIn()) {
            ConnectionManager::AddConnectionLog("OnMessage NOT_LOGGED_IN", "");
            core->ResetCommandsBuffer();
        }
    }
}

}  // namespace Korvane
