#pragma once
// Internal to platform/net (.cpp files only): one client WebSocket (ws or
// wss) with a read loop and a write queue, for the Engine.IO transport.
//
// Messages are delivered as views into the read buffer, valid during the
// handler only, so a received frame is never copied before it is decoded.

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket/stream.hpp>

#include "platform/net/NetStream.h"

namespace Platform::Net::Detail {

namespace websocket = boost::beast::websocket;

class WebSocketChannel : public std::enable_shared_from_this<WebSocketChannel> {
public:
    enum class EError { NONE, CONNECTION, TLS, TIMEOUT, HANDSHAKE, CLOSED, TOO_LARGE };
    using ResultHandler = std::function<void(EError error, const std::string& message)>;
    using MessageHandler = std::function<void(std::string_view data, bool binary)>;

    // url gives scheme, host and port; maxMessage caps one received message.
    WebSocketChannel(const Url& url, std::shared_ptr<ssl::context> tls, std::size_t maxMessage);
    ~WebSocketChannel();

    void Connect(const std::string& target, std::chrono::milliseconds timeout,
                 ResultHandler handler);
    // Starts (or re-targets) the read loop; onClosed runs once when the
    // connection ends for any reason other than Close or Abort.
    void SetHandlers(MessageHandler onMessage, ResultHandler onClosed);
    void StartReading();
    void Send(std::string data, bool binary = false);
    // Sends what is queued, then the close frame; gives up after the deadline.
    // No handler runs afterwards.
    void Close(std::chrono::milliseconds deadline);
    // Drops the connection at once; no handler runs afterwards.
    void Abort();
    std::size_t QueuedMessages() const { return m_queue.size(); }

private:
    using PlainWs = websocket::stream<TcpStream>;
    using SecureWs = websocket::stream<TlsStream>;

    template <class F>
    decltype(auto) WithWs(F&& f) {
        if (m_wss)
            return f(*m_wss);
        return f(*m_ws);
    }

    void OnConnected(EError error, const std::string& message);
    void ReadNext();
    void WriteNext();
    void SendClose();
    void Fail(EError error, const std::string& message);

    Url m_url;
    std::shared_ptr<ssl::context> m_tls;
    std::size_t m_maxMessage;
    std::unique_ptr<NetStream> m_connector;
    std::unique_ptr<PlainWs> m_ws;
    std::unique_ptr<SecureWs> m_wss;
    std::string m_target;
    std::chrono::milliseconds m_timeout{0};
    websocket::response_type m_handshakeResponse;
    beast::flat_buffer m_readBuffer;
    std::deque<std::pair<std::string, bool>> m_queue;
    asio::steady_timer m_closeTimer;
    ResultHandler m_connectHandler;
    MessageHandler m_onMessage;
    ResultHandler m_onClosed;
    bool m_open = false;
    bool m_reading = false;
    bool m_writing = false;
    bool m_closing = false;
    bool m_closeSent = false;
    bool m_dead = false;
};

}  // namespace Platform::Net::Detail
