#pragma once
// Internal to platform/net (.cpp files only): one HTTP/1.1 connection that
// carries one request at a time and is kept alive between requests, as the
// long-polling transport and the HTTP client use it.
//
// A request that fails on a reused connection before any byte of the answer
// arrived is sent once more on a fresh connection: the server may have closed
// the idle connection just as we wrote to it, and then never saw the request.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>

#include "platform/net/NetStream.h"

namespace Platform::Net::Detail {

namespace http = boost::beast::http;

class HttpChannel : public std::enable_shared_from_this<HttpChannel> {
public:
    using Request = http::request<http::string_body>;
    using Response = http::response<http::string_body>;

    enum class EError { NONE, CONNECTION, TLS, TIMEOUT, PROTOCOL, TOO_LARGE };
    struct Outcome {
        EError error = EError::NONE;
        std::string message;
    };
    using Handler = std::function<void(const Outcome& outcome, Response& response)>;

    HttpChannel(const Url& origin, std::shared_ptr<ssl::context> tls);
    ~HttpChannel();

    // One request at a time. The handler runs once, unless Close comes first.
    void Send(Request request, std::chrono::milliseconds timeout, std::size_t bodyLimit,
              Handler handler);
    // Drops the connection; a pending handler is not called.
    void Close();
    bool IsBusy() const { return m_handler != nullptr; }

private:
    void Start(bool fresh);
    void Write();
    void Read();
    void ReadSome(std::size_t received);
    void Fail(EError error, const std::string& message);
    bool ShouldRetry(const error_code& ec) const;

    Url m_origin;
    std::shared_ptr<ssl::context> m_tls;
    std::unique_ptr<NetStream> m_stream;
    std::optional<Request> m_request;
    std::optional<http::response_parser<http::string_body>> m_parser;
    beast::flat_buffer m_buffer;
    std::chrono::milliseconds m_timeout{0};
    std::size_t m_bodyLimit = 0;
    Handler m_handler;
    bool m_reused = false;
    bool m_retried = false;
    // Bumped by Close and by every new attempt, so late completions are ignored.
    uint64_t m_generation = 0;
};

}  // namespace Platform::Net::Detail
