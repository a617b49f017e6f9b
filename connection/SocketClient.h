#pragma once
// What the socket layer needs of a Socket.IO connection, so that unit tests
// can put a scripted socket in its place. The real one wraps
// Platform::Net::SocketIoClient (SocketIoSocket.cpp); SocketManager creates
// sockets through a factory that tests replace.
//
// Handlers run on the main thread. A handler may close or drop the socket
// that called it: implementations must not touch themselves after a handler
// returns unless they are still alive.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace Korvane {

class SocketClient {
public:
    using Json = nlohmann::ordered_json;
    // args: the event's arguments as a JSON array (possibly empty).
    using EventHandler = std::function<void(std::string_view event, const Json& args)>;

    virtual ~SocketClient() = default;

    // Starts connecting; the client then reconnects by itself after failed attempts.
    virtual void Connect() = 0;
    // Closes without raising any handler (call OffAll first when that matters).
    virtual void Close() = 0;
    // One event with the map as its only argument, serialised before this
    // returns. False when it could not be sent (not connected).
    virtual bool Emit(std::string_view event, const Json& map) = 0;
    virtual bool IsConnected() const = 0;

    // Every named server event.
    virtual void OnEvent(EventHandler handler) = 0;
    virtual void OnConnect(std::function<void()> handler) = 0;
    virtual void OnDisconnect(std::function<void(std::string_view reason)> handler) = 0;
    virtual void OnReconnect(std::function<void(int attempt)> handler) = 0;
    virtual void OnConnectError(std::function<void(std::string_view message)> handler) = 0;
    // Removes every handler.
    virtual void OffAll() = 0;
};

// Makes the client for an endpoint such as "https://host/core/": the URL's
// path is the Socket.IO path.
using SocketClientFactory = std::function<std::unique_ptr<SocketClient>(const std::string& url)>;

// The real client with the game's settings: connects only when asked, its own
// reconnection on (2147483647 attempts, 1 s growing to 5 s, randomisation
// 0.5), 20 s connection timeout, long polling first then WebSocket.
std::unique_ptr<SocketClient> MakeSocketIoSocket(const std::string& url);

}  // namespace Korvane
