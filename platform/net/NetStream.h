#pragma once
// Internal to platform/net (.cpp files only): a connected client byte stream,
// plain TCP or TLS, and the TLS settings the clients share.
//
// Connect resolves, connects and, for https and wss, runs the TLS handshake
// with the server name sent (SNI) and the certificate checked against the CA
// store and the host name. The stream is then used through WithStream, which
// hands the concrete Beast stream to a generic lambda, so protocol code is
// written once for both kinds without templates of our own.

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/ssl/ssl_stream.hpp>

#include "platform/net/Url.h"

namespace Platform::Net::Detail {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace ssl = boost::asio::ssl;
using error_code = boost::system::error_code;

using TcpStream = beast::tcp_stream;
using TlsStream = beast::ssl_stream<beast::tcp_stream>;

struct TlsSettings {
    // Extra trusted CA certificates (PEM); the system store is always used.
    std::string caFile;
    bool verifyPeer = true;
};

// A client context: TLS 1.2 or newer, the system CA store, caFile when given.
// Empty pointer and a message on failure (an unreadable CA file).
std::shared_ptr<ssl::context> MakeTlsContext(const TlsSettings& settings, std::string& error);

enum class EStreamError { NONE, RESOLVE, CONNECT, TLS, TIMEOUT, ABORTED };
const char* StreamErrorName(EStreamError error);

class NetStream {
public:
    using ConnectHandler = std::function<void(EStreamError error, const std::string& message)>;

    NetStream(const Url& url, std::shared_ptr<ssl::context> tls);
    NetStream(const NetStream&) = delete;
    NetStream& operator=(const NetStream&) = delete;

    // Runs once; the handler always runs (ABORTED after Close).
    void Connect(std::chrono::milliseconds timeout, ConnectHandler handler);
    // Cancels everything and closes the socket; pending handlers see ABORTED.
    void Close();

    bool IsSecure() const { return m_tls != nullptr; }
    bool IsOpen() const;
    TcpStream& Lowest() { return m_tls ? beast::get_lowest_layer(*m_tls) : *m_tcp; }

    template <class F>
    decltype(auto) WithStream(F&& f) {
        if (m_tls)
            return f(*m_tls);
        return f(*m_tcp);
    }

    // Hands the connected stream over (to a WebSocket stream); this object is
    // empty afterwards.
    std::unique_ptr<TcpStream> ReleaseTcp() { return std::move(m_tcp); }
    std::unique_ptr<TlsStream> ReleaseTls() { return std::move(m_tls); }

private:
    void OnResolved(const error_code& ec, const asio::ip::tcp::resolver::results_type& results);
    void OnConnected(const error_code& ec);
    void Finish(EStreamError error, const std::string& message);

    Url m_url;
    std::shared_ptr<ssl::context> m_context;
    asio::ip::tcp::resolver m_resolver;
    std::unique_ptr<TcpStream> m_tcp;
    std::unique_ptr<TlsStream> m_tls;
    std::chrono::milliseconds m_timeout{0};
    ConnectHandler m_handler;
    bool m_closed = false;
    // Handlers hold this token, so they can tell that the stream is gone.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// Readable text of an error code, with the OpenSSL reason for TLS failures.
std::string DescribeError(const error_code& ec);

}  // namespace Platform::Net::Detail
