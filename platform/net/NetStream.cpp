/*
 * Opens a plain TCP or TLS connection in steps, each started by the completion of the one before:
 * Connect looks up the host, OnResolved connects, OnConnected prepares and runs the TLS handshake
 * if there is one. Each way out goes through Finish, which hands the result to the connect
 * handler. Handlers hold a weak pointer to m_alive and return when the stream is destroyed;
 * m_closed covers a stream that was closed but still exists.
 */
#include "platform/net/NetStream.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/error.hpp>
#include <boost/asio/ip/address.hpp>
#include <boost/asio/ssl/error.hpp>

#include "platform/net/IoContext.h"

namespace Platform::Net::Detail {

// Returns null, with error filled in, only when the given CA file cannot be loaded. A CA file adds
// to the system's certificates and does not replace them.
std::shared_ptr<ssl::context> MakeTlsContext(const TlsSettings& settings, std::string& error) {
    auto context = std::make_shared<ssl::context>(ssl::context::tls_client);
    error_code ec;
    context->set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 |
                             ssl::context::no_sslv3 | ssl::context::no_tlsv1 |
                             ssl::context::no_tlsv1_1,
                         ec);
    context->set_default_verify_paths(ec);
    // A machine without a system store still works with an explicit CA file.
    ec.clear();
    if (!settings.caFile.empty()) {
        context->load_verify_file(settings.caFile, ec);
        if (ec) {
            error = "cannot load CA file " + settings.caFile + ": " + DescribeError(ec);
            return nullptr;
        }
    }
    context->set_verify_mode(settings.verifyPeer ? ssl::verify_peer : ssl::verify_none, ec);
    return context;
}

const char* StreamErrorName(EStreamError error) {
    switch (error) {
        case EStreamError::NONE:
            return "none";
        case EStreamError::RESOLVE:
            return "resolve";
        case EStreamError::CONNECT:
            return "connect";
        case EStreamError::TLS:
            return "tls";
        case EStreamError::TIMEOUT:
            return "timeout";
        case EStreamError::ABORTED:
            return "aborted";
    }
    return "unknown";
}

std::string DescribeError(const error_code& ec) {
    // An OpenSSL error value packs library and reason into one number, so it needs OpenSSL's own
    // formatter and ERR_GET_REASON to be taken apart.
    if (ec.category() == asio::error::get_ssl_category()) {
        const unsigned long code = static_cast<unsigned long>(ec.value());
        char text[256];
        ERR_error_string_n(code, text, sizeof text);
        std::string out = text;
        if (ERR_GET_REASON(code) == SSL_R_CERTIFICATE_VERIFY_FAILED)
            out += " (certificate verify failed)";
        return out;
    }
    return ec.message();
}

NetStream::NetStream(const Url& url, std::shared_ptr<ssl::context> tls)
    : m_url(url), m_context(std::move(tls)), m_resolver(IoContext()) {
    // Exactly one of m_tls and m_tcp is set. A secure URL without a context gets a plain stream
    // here, which Connect refuses to use.
    if (url.IsSecure() && m_context) {
        m_tls = std::make_unique<TlsStream>(IoContext(), *m_context);
    } else {
        m_tcp = std::make_unique<TcpStream>(IoContext());
    }
}

// Tells whether the local socket is open. A peer that has hung up is noticed only by the next read
// or write.
bool NetStream::IsOpen() const {
    if (m_tls)
        return beast::get_lowest_layer(*m_tls).socket().is_open();
    return m_tcp && m_tcp->socket().is_open();
}

void NetStream::Connect(std::chrono::milliseconds timeout, ConnectHandler handler) {
    m_handler = std::move(handler);
    m_timeout = timeout;
    // Must come before any traffic, or an https URL would be spoken to in clear text.
    if (m_url.IsSecure() && !m_tls) {
        Finish(EStreamError::TLS, "no TLS context");
        return;
    }
    // The handlers capture a bare this, so they have to test alive before they touch any member.
    std::weak_ptr<bool> alive = m_alive;
    m_resolver.async_resolve(
        m_url.host, std::to_string(m_url.port),
        [this, alive](const error_code& ec, asio::ip::tcp::resolver::results_type results) {
            if (alive.expired())
                return;
            OnResolved(ec, results);
        });
}

void NetStream::OnResolved(const error_code& ec,
                           const asio::ip::tcp::resolver::results_type& results) {
    // Close can come while a successful lookup is already queued, and cancelling does not recall
    // it. Without this test the connect below would open the socket again.
    if (m_closed)
        return Finish(EStreamError::ABORTED, "closed");
    if (ec)
        return Finish(EStreamError::RESOLVE, "cannot resolve " + m_url.host + ": " + ec.message());
    // Set once for connect and handshake together: of 30000 ms, a connect that takes 10000 leaves
    // 20000 for the handshake. The name lookup before it is not covered.
    Lowest().expires_after(m_timeout);
    std::weak_ptr<bool> alive = m_alive;
    Lowest().async_connect(results,
                           [this, alive](const error_code& ec2, const asio::ip::tcp::endpoint&) {
                               if (alive.expired())
                                   return;
                               OnConnected(ec2);
                           });
}

void NetStream::OnConnected(const error_code& ec) {
    if (m_closed)
        return Finish(EStreamError::ABORTED, "closed");
    if (ec == beast::error::timeout)
        return Finish(EStreamError::TIMEOUT, "connect timed out");
    if (ec)
        return Finish(EStreamError::CONNECT,
                      "cannot connect to " + m_url.HostHeader() + ": " + ec.message());
    // Sends small writes at once instead of gathering them. It only affects speed, so a failure
    // does not end the connection.
    error_code ignored;
    Lowest().socket().set_option(asio::ip::tcp::no_delay(true), ignored);
    if (!m_tls)
        return Finish(EStreamError::NONE, "");

    SSL* handle = m_tls->native_handle();
    // Only the success of the parse matters: a host that parses is a literal IP address, anything
    // else is a name. The two are checked against different entries of the certificate.
    error_code addressError;
    asio::ip::make_address(m_url.host, addressError);
    const bool isAddress = !addressError;
    // Server name indication is for host names only.
    if (!isAddress)
        SSL_set_tlsext_host_name(handle, m_url.host.c_str());
    X509_VERIFY_PARAM* param = SSL_get0_param(handle);
    // Turns down certificate patterns with a star inside a label, such as "w*"; a star that stands
    // for a whole label still matches.
    X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
    // Has to be set before the handshake, which does the comparison. Without it a valid
    // certificate for some other host would be accepted. The length 0 tells OpenSSL to measure the
    // string itself.
    const int set = isAddress ? X509_VERIFY_PARAM_set1_ip_asc(param, m_url.host.c_str())
                              : X509_VERIFY_PARAM_set1_host(param, m_url.host.c_str(), 0);
    if (set != 1)
        return Finish(EStreamError::TLS, "cannot set the host name to verify");

    std::weak_ptr<bool> alive = m_alive;
    m_tls->async_handshake(ssl::stream_base::client, [this, alive](const error_code& ec2) {
        if (alive.expired())
            return;
        if (m_closed)
            return Finish(EStreamError::ABORTED, "closed");
        if (ec2 == beast::error::timeout)
            return Finish(EStreamError::TIMEOUT, "TLS handshake timed out");
        if (ec2)
            return Finish(EStreamError::TLS,
                          "TLS handshake with " + m_url.host + " failed: " + DescribeError(ec2));
        Finish(EStreamError::NONE, "");
    });
}

void NetStream::Finish(EStreamError error, const std::string& message) {
    // The connect timeout would otherwise stay armed and end later reads and writes; from here on
    // the user of the stream sets its own.
    if (error == EStreamError::NONE)
        Lowest().expires_never();
    // The handler may destroy this stream, as HttpChannel does in Fail, so it is moved to a local
    // and no member is touched after the call.
    auto handler = std::move(m_handler);
    m_handler = nullptr;
    if (handler)
        handler(error, message);
}

// Final for this object, as m_closed is not cleared again; calling it twice is harmless. It does
// not run the connect handler itself: a pending step completes later and reports ABORTED if the
// stream still exists.
void NetStream::Close() {
    m_closed = true;
    m_resolver.cancel();
    error_code ignored;
    if (m_tcp) {
        // Errors are ignored because the socket may not be connected yet or may be closed already.
        m_tcp->socket().shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
        m_tcp->close();
    }
    if (m_tls) {
        auto& lowest = beast::get_lowest_layer(*m_tls);
        // Closes the TCP socket beneath TLS directly, without a TLS closing message, so Close does
        // not have to wait for the peer.
        lowest.socket().shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
        lowest.close();
    }
}

}  // namespace Platform::Net::Detail
