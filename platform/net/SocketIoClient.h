#pragma once
// The client's Socket.IO v5 connection to the game server.
//
// One SocketIoClient is one manager and its socket on one namespace ("/" by
// default) over an EngineIoClient session. It connects when asked (never on
// its own at construction), reconnects by itself with exponential back-off
// when the connection is lost, and delivers named events with their JSON
// arguments. Everything runs on the engine's io_context, polled by the frame,
// so every callback runs on the main thread; no locks, no threads.
//
// Callbacks may call any method, including Close, and may destroy the
// client; nothing runs after the client is gone.
//
// Events raised, in the order the reference clients raise them:
//   connect                 the namespace accepted us (also after a reconnection)
//   disconnect(reason)      "io server disconnect", "io client disconnect",
//                           "ping timeout", "transport close", "transport error",
//                           "parse error"
//   reconnect_attempt(n)    a new attempt starts after the back-off delay
//   reconnect(n)            attempt n succeeded (raised just before connect)
//   connect_error(message)  an attempt failed, or the server refused the namespace
//   reconnect_failed        every attempt used up

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/net/Backoff.h"
#include "platform/net/EngineIoClient.h"
#include "platform/net/Url.h"

namespace Platform::Net {

struct SocketIoOptions {
    std::string path = "/socket.io/";
    QueryParameters query;
    std::string nsp = "/";
    ETransportMode transports = ETransportMode::POLLING_THEN_WEBSOCKET;

    bool reconnection = true;
    int reconnectionAttempts = 2147483647;
    std::chrono::milliseconds reconnectionDelay{1000};
    std::chrono::milliseconds reconnectionDelayMax{5000};
    double randomizationFactor = 0.5;
    // The reference clients stay down after the server's own disconnect; the
    // game expects to come back, so this is on by default.
    bool reconnectAfterServerDisconnect = true;
    // From the start of an attempt to the namespace's acceptance.
    std::chrono::milliseconds timeout{20000};

    std::string caFile;
    bool verifyPeer = true;
    std::size_t maxIncomingBytes = 16u << 20;
    // Emits while not connected wait for the next connect, up to this many;
    // 0 drops them instead.
    std::size_t maxBufferedEmits = 1000;
};

class SocketIoClient {
public:
    enum class EState { CLOSED, CONNECTING, CONNECTED, RECONNECT_WAIT };

    using Json = nlohmann::ordered_json;
    // args: the event's arguments as a JSON array (possibly empty).
    using EventHandler = std::function<void(const Json& args)>;
    using AnyHandler = std::function<void(std::string_view event, const Json& args)>;

    // url: http, https, ws or wss; its path is ignored (see options.path).
    SocketIoClient(std::string url, SocketIoOptions options = {});
    ~SocketIoClient();
    SocketIoClient(const SocketIoClient&) = delete;
    SocketIoClient& operator=(const SocketIoClient&) = delete;

    // Starts connecting when closed; does nothing otherwise.
    void Connect();
    // Leaves the namespace, closes the transport, stops reconnecting. Raises
    // disconnect("io client disconnect") when connected.
    void Close();

    // One argument; the game sends a single map.
    bool Emit(std::string_view event, const Json& arg);
    bool Emit(std::string_view event);
    // args must be an array: each element is one argument.
    bool EmitList(std::string_view event, const Json& args);

    // One handler per event name; a new one replaces the old.
    void On(std::string event, EventHandler handler);
    void Off(std::string_view event);
    // Runs for every event, before the named handler.
    void OnAny(AnyHandler handler);
    // Removes every handler, the connection ones included.
    void OffAll();

    void OnConnect(std::function<void()> handler);
    void OnDisconnect(std::function<void(std::string_view reason)> handler);
    void OnConnectError(std::function<void(std::string_view message)> handler);
    void OnReconnectAttempt(std::function<void(int attempt)> handler);
    void OnReconnect(std::function<void(int attempt)> handler);
    void OnReconnectFailed(std::function<void()> handler);

    EState State() const;
    bool IsConnected() const { return State() == EState::CONNECTED; }
    // The namespace session id while connected.
    const std::string& Id() const;
    // "polling" or "websocket" while a transport is up, else "".
    std::string_view TransportName() const;
    const std::string& Url() const;
    // Attempts made since the last successful connection.
    int ReconnectAttempts() const;
    // The back-off delay chosen for the pending or last reconnection.
    std::chrono::milliseconds LastReconnectDelay() const;
    // The back-off in use, so that tests can fix its random source.
    Backoff& GetBackoff();

    class Impl;

private:
    std::shared_ptr<Impl> m_impl;
};

const char* StateName(SocketIoClient::EState state);

}  // namespace Platform::Net
