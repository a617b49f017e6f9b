#pragma once
// Engine.IO v4 client session: the transport under Socket.IO.
//
// Opens with HTTP long-polling (or straight WebSocket when asked), then, when
// the server offers it, probes a WebSocket with "2probe"/"3probe", pauses the
// polling requests and switches over with an upgrade packet, as the reference
// clients do. Answers the server's pings and treats pingInterval +
// pingTimeout without any packet as a dead connection. Everything runs on the
// engine's io_context (Platform::Net::Poll), so callbacks come on the main
// thread. Malformed or oversize input closes the session with a reason; it
// never throws.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/Url.h"

namespace Platform::Net {

enum class ETransportMode {
    POLLING_THEN_WEBSOCKET,  // long-polling first, upgraded when the server offers it
    POLLING,
    WEBSOCKET
};

struct EngineIoOptions {
    // Scheme (http, https, ws, wss), host and port of the server; its path and
    // query are ignored in favour of the two fields below.
    Url server;
    std::string path = "/engine.io/";
    QueryParameters query;
    ETransportMode transports = ETransportMode::POLLING_THEN_WEBSOCKET;
    std::string caFile;
    bool verifyPeer = true;
    // Largest polling answer or WebSocket message accepted from the server.
    std::size_t maxIncomingBytes = 16u << 20;
    // Limit for each connect, TLS and handshake step.
    std::chrono::milliseconds stepTimeout{20000};
};

struct EngineIoHandshake {
    std::string sid;
    std::vector<std::string> upgrades;
    std::chrono::milliseconds pingInterval{25000};
    std::chrono::milliseconds pingTimeout{20000};
    // Largest payload the server takes from us; 0 when it names none.
    std::size_t maxPayload = 0;
};

class EngineIoClient {
public:
    enum class EState { CLOSED, OPENING, OPEN, CLOSING };

    struct Callbacks {
        std::function<void(const EngineIoHandshake&)> onOpen;
        // data is valid during the call only.
        std::function<void(std::string_view data, bool binary)> onMessage;
        // reason: "transport close", "transport error", "ping timeout",
        // "parse error"; description says more. Not called after Close.
        std::function<void(std::string_view reason, std::string_view description)> onClose;
        std::function<void(std::string_view transport)> onUpgrade;
    };

    EngineIoClient(EngineIoOptions options, Callbacks callbacks);
    ~EngineIoClient();
    EngineIoClient(const EngineIoClient&) = delete;
    EngineIoClient& operator=(const EngineIoClient&) = delete;

    void Open();
    // Queues one message packet. False when the session is not opening or
    // open, or the packet is larger than the server's maxPayload.
    bool Send(std::string data, bool binary = false);
    // Sends what is queued and a close, then ends; no callback runs after it.
    void Close();

    EState State() const;
    // "polling", "websocket", or "" before the first transport.
    std::string_view TransportName() const;
    const EngineIoHandshake& Handshake() const;

    class Impl;

private:
    std::shared_ptr<Impl> m_impl;
};

}  // namespace Platform::Net
