/*
 * Runs one client WebSocket over plain TCP or TLS as a chain of asynchronous steps. Connect opens
 * the transport, OnConnected moves it into a WebSocket stream and starts the handshake, and later
 * ReadNext and WriteNext each restart themselves from their own completion. Errors meet in Fail,
 * and Close lets queued messages out before the close frame. Completions hold a shared pointer to
 * the channel, so a shared_ptr must own it. No lock guards the state here, so calls and
 * completions must not overlap.
 */
#include "platform/net/WebSocketChannel.h"

#include <boost/asio/buffer.hpp>
#include <boost/asio/error.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include "platform/net/IoContext.h"

namespace Platform::Net::Detail {

WebSocketChannel::WebSocketChannel(const Url& url, std::shared_ptr<ssl::context> tls,
                                   std::size_t maxMessage)
    : m_url(url), m_tls(std::move(tls)), m_maxMessage(maxMessage), m_closeTimer(IoContext()) {}

// Pending completions keep the channel alive, so this runs after they are gone. The sockets are
// closed without a close frame; Close is the orderly way out.
WebSocketChannel::~WebSocketChannel() {
    m_dead = true;
    if (m_connector)
        m_connector->Close();
    if (m_ws)
        beast::get_lowest_layer(*m_ws).close();
    if (m_wss)
        beast::get_lowest_layer(*m_wss).close();
}

// Target, timeout and handler are stored because the handshake needs them only after the transport
// is up. The handler receives the outcome of both stages, unless Close or Abort drops it first.
void WebSocketChannel::Connect(const std::string& target, std::chrono::milliseconds timeout,
                               ResultHandler handler) {
    m_target = target;
    m_timeout = timeout;
    m_connectHandler = std::move(handler);
    m_connector = std::make_unique<NetStream>(m_url, m_tls);
    auto self = shared_from_this();
    m_connector->Connect(timeout, [self](EStreamError error, const std::string& message) {
        if (self->m_dead)
            return;
        switch (error) {
            case EStreamError::NONE:
                self->OnConnected(EError::NONE, "");
                return;
            case EStreamError::TLS:
                self->OnConnected(EError::TLS, message);
                return;
            case EStreamError::TIMEOUT:
                self->OnConnected(EError::TIMEOUT, message);
                return;
            // Stream errors without a case of their own are reported as CONNECTION.
            default:
                self->OnConnected(EError::CONNECTION, message);
                return;
        }
    });
}

void WebSocketChannel::OnConnected(EError error, const std::string& message) {
    if (error != EError::NONE)
        return Fail(error, message);
    // The connector is asked for its kind and gives up its stream before it is reset. From here on
    // one of m_wss and m_ws is set, and WithWs works on that stream.
    if (m_connector->IsSecure()) {
        m_wss = std::make_unique<SecureWs>(std::move(*m_connector->ReleaseTls()));
    } else {
        m_ws = std::make_unique<PlainWs>(std::move(*m_connector->ReleaseTcp()));
    }
    m_connector.reset();
    auto self = shared_from_this();
    WithWs([&](auto& ws) {
        websocket::stream_base::timeout options{};
        // The handshake gets the full timeout again, separate from the one given to the connector.
        // With no idle timeout, Beast does not end a connection for being quiet.
        options.handshake_timeout = m_timeout;
        options.idle_timeout = websocket::stream_base::none();
        options.keep_alive_pings = false;
        ws.set_option(options);
        ws.set_option(websocket::stream_base::decorator([](websocket::request_type& request) {
            request.set(boost::beast::http::field::user_agent, "korvane");
        }));
        // A longer incoming message ends the read with message_too_big, which ReadNext reports as
        // TOO_LARGE.
        ws.read_message_max(m_maxMessage);
        ws.auto_fragment(false);
        // The response is a member because it must outlive this call, and its status is read when
        // the upgrade is declined.
        ws.async_handshake(
            m_handshakeResponse, m_url.HostHeader(), m_target, [self](const error_code& ec) {
                if (self->m_dead)
                    return;
                if (ec == beast::error::timeout)
                    return self->Fail(EError::TIMEOUT, "WebSocket handshake timed out");
                if (ec == websocket::error::upgrade_declined)
                    return self->Fail(EError::HANDSHAKE,
                                      "WebSocket upgrade refused with HTTP status " +
                                          std::to_string(self->m_handshakeResponse.result_int()));
                if (ec)
                    return self->Fail(EError::HANDSHAKE,
                                      "WebSocket handshake failed: " + DescribeError(ec));
                // Set before the handler runs, so that the handler can already call StartReading
                // and Send, which both test m_open. Moving the handler out first means it is
                // called once.
                self->m_open = true;
                auto handler = std::move(self->m_connectHandler);
                self->m_connectHandler = nullptr;
                if (handler)
                    handler(EError::NONE, "");
                // Starts messages queued before the connection opened. A Send inside the handler
                // may have started a write already, and a second one must not run beside it.
                if (!self->m_dead && self->m_open && !self->m_writing)
                    self->WriteNext();
            });
    });
}

// Set these before StartReading, as a message that arrives without a handler is dropped. A failed
// connect goes to the connect handler and not to onClosed.
void WebSocketChannel::SetHandlers(MessageHandler onMessage, ResultHandler onClosed) {
    m_onMessage = std::move(onMessage);
    m_onClosed = std::move(onClosed);
}

// A call before the handshake is done has no effect and is not remembered, so wait for the connect
// result. The flag stops a second read loop from starting beside the first.
void WebSocketChannel::StartReading() {
    if (m_reading || !m_open)
        return;
    m_reading = true;
    ReadNext();
}

void WebSocketChannel::ReadNext() {
    auto self = shared_from_this();
    WithWs([&](auto& ws) {
        ws.async_read(m_readBuffer, [self](const error_code& ec, std::size_t) {
            if (self->m_dead)
                return;
            if (ec) {
                // A close by the peer is kept apart from a broken connection, so the owner can
                // tell CLOSED from CONNECTION.
                if (ec == websocket::error::closed)
                    return self->Fail(EError::CLOSED, "the server closed the WebSocket");
                if (ec == websocket::error::message_too_big)
                    return self->Fail(EError::TOO_LARGE,
                                      "a WebSocket message was larger than allowed");
                return self->Fail(EError::CONNECTION,
                                  "WebSocket read failed: " + DescribeError(ec));
            }
            // data points into m_readBuffer and is valid only during the handler call; a handler
            // that needs it longer must copy it. The bytes are consumed afterwards, or the next
            // message would be appended to this one.
            const auto bytes = self->m_readBuffer.data();
            const std::string_view data(static_cast<const char*>(bytes.data()), bytes.size());
            const bool binary = self->WithWs([](auto& s) { return !s.got_text(); });
            if (self->m_onMessage)
                self->m_onMessage(data, binary);
            if (self->m_dead)
                return;
            self->m_readBuffer.consume(self->m_readBuffer.size());
            self->ReadNext();
        });
    });
}

// Messages sent before the connection opens wait in the queue. During closing they are still
// accepted and go out first, but once the close frame has started they are dropped silently.
void WebSocketChannel::Send(std::string data, bool binary) {
    if (m_dead || m_closeSent)
        return;
    m_queue.emplace_back(std::move(data), binary);
    if (m_open && !m_writing)
        WriteNext();
}

// Sends one message at a time, as Beast allows no overlapping writes. With two messages queued
// when Close is called, both are written, then the empty queue leads to SendClose.
void WebSocketChannel::WriteNext() {
    if (m_queue.empty()) {
        if (m_closing && !m_closeSent)
            SendClose();
        return;
    }
    m_writing = true;
    auto self = shared_from_this();
    WithWs([&](auto& ws) {
        // asio::buffer only views the string, so the entry stays at the front of the queue until
        // its write has completed.
        auto& front = m_queue.front();
        ws.text(!front.second);
        ws.async_write(asio::buffer(front.first), [self](const error_code& ec, std::size_t) {
            self->m_writing = false;
            if (self->m_dead)
                return;
            if (ec)
                return self->Fail(EError::CONNECTION,
                                  "WebSocket write failed: " + DescribeError(ec));
            self->m_queue.pop_front();
            self->WriteNext();
        });
    });
}

// m_closeSent is set first, so that WriteNext cannot start a second close. The channel is aborted
// whether the close handshake succeeds or fails.
void WebSocketChannel::SendClose() {
    m_closeSent = true;
    auto self = shared_from_this();
    WithWs([&](auto& ws) {
        ws.async_close(websocket::close_code::normal, [self](const error_code&) { self->Abort(); });
    });
}

// Handlers are dropped first, so the owner hears nothing more from the channel. The deadline
// covers both the remaining queue and the close handshake, for a peer that never answers. Before
// the connection is open there is nothing to drain, so it aborts at once.
void WebSocketChannel::Close(std::chrono::milliseconds deadline) {
    m_onMessage = nullptr;
    m_onClosed = nullptr;
    m_connectHandler = nullptr;
    if (m_dead)
        return;
    if (!m_open)
        return Abort();
    m_closing = true;
    auto self = shared_from_this();
    m_closeTimer.expires_after(deadline);
    // Abort cancels the timer, which completes this wait with an error and needs no second Abort.
    m_closeTimer.async_wait([self](const error_code& ec) {
        if (!ec)
            self->Abort();
    });
    // If a write is running, its completion calls WriteNext and reaches the close from there.
    if (!m_writing)
        WriteNext();
}

// Ends the channel at once without calling a handler, and may run again, for example from the
// close completion after the deadline. m_dead makes late completions return early. The stream
// objects stay until destruction, because cancelled operations have yet to complete on them.
void WebSocketChannel::Abort() {
    m_onMessage = nullptr;
    m_onClosed = nullptr;
    m_connectHandler = nullptr;
    m_dead = true;
    m_open = false;
    m_closeTimer.cancel();
    if (m_connector)
        m_connector->Close();
    error_code ignored;
    if (m_ws) {
        // Shutdown can fail on a socket that is already disconnected, so its error is ignored and
        // the close follows anyway.
        beast::get_lowest_layer(*m_ws).socket().shutdown(asio::ip::tcp::socket::shutdown_both,
                                                         ignored);
        beast::get_lowest_layer(*m_ws).close();
    }
    if (m_wss) {
        beast::get_lowest_layer(*m_wss).socket().shutdown(asio::ip::tcp::socket::shutdown_both,
                                                          ignored);
        beast::get_lowest_layer(*m_wss).close();
    }
}

// The handlers are moved out before Abort, which would clear them and leave nobody informed. A
// pending connect handler takes precedence, so one failure is reported once. After Close both are
// empty and the failure stays silent.
void WebSocketChannel::Fail(EError error, const std::string& message) {
    auto connect = std::move(m_connectHandler);
    auto closed = std::move(m_onClosed);
    auto self = shared_from_this();
    Abort();
    if (connect) {
        connect(error, message);
    } else if (closed) {
        closed(error, message);
    }
}

}  // namespace Platform::Net::Detail
