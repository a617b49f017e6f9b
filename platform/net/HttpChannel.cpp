/*
 * Sends one HTTP request over a NetStream and hands the answer or an error to the handler. Send
 * stores the request and calls Start, which reuses an open stream or connects a new one; Write,
 * Read and a chain of ReadSome calls follow. The path ends in the handler call in ReadSome or in
 * Fail. Completions carry the generation they began with and do nothing once m_generation has
 * moved on.
 */
#include "platform/net/HttpChannel.h"

#include <limits>

#include <boost/asio/error.hpp>
#include <boost/asio/ssl/error.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/write.hpp>

namespace Platform::Net::Detail {
namespace {

constexpr std::size_t K_HEADER_LIMIT = 64 * 1024;

// A closed connection shows up differently by layer: end_of_stream comes from the HTTP parser,
// eof, connection_reset and broken_pipe from the socket, and stream_truncated from TLS when the
// peer drops the socket without a closing message.
bool IsStreamEnd(const error_code& ec) {
    return ec == http::error::end_of_stream || ec == asio::error::eof ||
           ec == asio::error::connection_reset || ec == asio::error::broken_pipe ||
           ec == asio::ssl::error::stream_truncated;
}

}  // namespace

HttpChannel::HttpChannel(const Url& origin, std::shared_ptr<ssl::context> tls)
    : m_origin(origin), m_tls(std::move(tls)) {}

HttpChannel::~HttpChannel() {
    if (m_stream)
        m_stream->Close();
}

void HttpChannel::Send(Request request, std::chrono::milliseconds timeout, std::size_t bodyLimit,
                       Handler handler) {
    // Kept in a member because async_write works on it after Send returns, and because a retry
    // writes the same request again.
    m_request = std::move(request);
    m_timeout = timeout;
    m_bodyLimit = bodyLimit;
    m_handler = std::move(handler);
    m_retried = false;
    Start(false);
}

void HttpChannel::Close() {
    // Raising the generation turns completions still on their way into no-ops: with attempt 1 in
    // flight, Close makes it 2, and the completion holding 1 returns at once.
    ++m_generation;
    m_handler = nullptr;
    if (m_stream)
        m_stream->Close();
    m_stream.reset();
}

void HttpChannel::Start(bool fresh) {
    const uint64_t generation = ++m_generation;
    // IsOpen knows only the local side. A close by the server shows up later, in Write or
    // ReadSome, where ShouldRetry deals with it.
    if (!fresh && m_stream && m_stream->IsOpen()) {
        m_reused = true;
        Write();
        return;
    }
    m_reused = false;
    if (m_stream)
        m_stream->Close();
    // Bytes left over from the old connection would be parsed as the start of the new answer.
    m_buffer.clear();
    m_stream = std::make_unique<NetStream>(m_origin, m_tls);
    // self keeps the channel alive until the completion runs, so the channel has to be owned by a
    // shared_ptr.
    auto self = shared_from_this();
    m_stream->Connect(m_timeout,
                      [self, generation](EStreamError error, const std::string& message) {
                          if (generation != self->m_generation)
                              return;
                          switch (error) {
                              case EStreamError::NONE:
                                  self->Write();
                                  return;
                              case EStreamError::TLS:
                                  self->Fail(EError::TLS, message);
                                  return;
                              case EStreamError::TIMEOUT:
                                  self->Fail(EError::TIMEOUT, message);
                                  return;
                              default:
                                  self->Fail(EError::CONNECTION, message);
                                  return;
                          }
                      });
}

bool HttpChannel::ShouldRetry(const error_code& ec) const {
    return m_reused && !m_retried && IsStreamEnd(ec);
}

void HttpChannel::Write() {
    const uint64_t generation = m_generation;
    m_stream->Lowest().expires_after(m_timeout);
    auto self = shared_from_this();
    m_stream->WithStream([&](auto& stream) {
        http::async_write(
            stream, *m_request, [self, generation](const error_code& ec, std::size_t) {
                if (generation != self->m_generation)
                    return;
                if (!ec)
                    return self->Read();
                if (self->ShouldRetry(ec)) {
                    // Set before Start, which leaves it alone. Only Send clears it, so one Send
                    // makes at most two attempts.
                    self->m_retried = true;
                    return self->Start(true);
                }
                if (ec == beast::error::timeout)
                    return self->Fail(EError::TIMEOUT, "request timed out");
                self->Fail(EError::CONNECTION, "cannot send the request: " + DescribeError(ec));
            });
    });
}

void HttpChannel::Read() {
    // A Beast parser takes a single message, so each answer gets a new one.
    m_parser.emplace();
    m_parser->header_limit(K_HEADER_LIMIT);
    // Beast 1.74's composed read does not report the parser's body limit (and
    // treats "no limit" as zero), so the parser gets the largest limit, the
    // answer is read piece by piece (at most 64 KiB each) and the limit is
    // checked here, against the announced length and the bytes received.
    m_parser->body_limit(std::numeric_limits<std::uint64_t>::max());
    m_stream->Lowest().expires_after(m_timeout);
    ReadSome(0);
}

void HttpChannel::ReadSome(std::size_t received) {
    const uint64_t generation = m_generation;
    auto self = shared_from_this();
    m_stream->WithStream([&](auto& stream) {
        http::async_read_some(
            stream, m_buffer, *m_parser,
            [self, generation, received](const error_code& ec, std::size_t bytes) {
                if (generation != self->m_generation)
                    return;
                // Bytes of this answer so far, header included. A retry needs 0 here: once part of
                // an answer has arrived the server has seen the request, and sending it again
                // could carry it out twice.
                const std::size_t total = received + bytes;
                if (ec) {
                    if (total == 0 && self->ShouldRetry(ec)) {
                        self->m_retried = true;
                        return self->Start(true);
                    }
                    if (ec == beast::error::timeout)
                        return self->Fail(EError::TIMEOUT, "no answer in time");
                    if (ec == http::error::header_limit)
                        return self->Fail(EError::TOO_LARGE, "answer header too large");
                    if (IsStreamEnd(ec) || ec == http::error::partial_message)
                        return self->Fail(EError::CONNECTION,
                                          "connection closed during the answer");
                    if (ec.category() == http::make_error_code(http::error::bad_target).category())
                        return self->Fail(EError::PROTOCOL, "bad HTTP answer: " + ec.message());
                    return self->Fail(EError::CONNECTION,
                                      "cannot read the answer: " + DescribeError(ec));
                }
                auto& parser = *self->m_parser;
                // With a limit of 1000, an announced length of 1001 fails as soon as the header is
                // parsed. A chunked answer announces no length, so there the body gathered so far
                // is measured after each piece. A body of exactly the limit passes.
                if (parser.is_header_done()) {
                    const auto length = parser.content_length();
                    if ((length && *length > self->m_bodyLimit) ||
                        parser.get().body().size() > self->m_bodyLimit)
                        return self->Fail(EError::TOO_LARGE, "answer body too large");
                }
                if (!parser.is_done())
                    return self->ReadSome(total);
                // A kept connection may sit idle for longer than the request's time limit, so the
                // timeout is off until the next Write sets it.
                self->m_stream->Lowest().expires_never();
                Response response = parser.release();
                if (!response.keep_alive()) {
                    self->m_stream->Close();
                    self->m_stream.reset();
                }
                // Moved out and cleared before the call, so IsBusy is already false inside the
                // handler and it may Send the next request.
                auto handler = std::move(self->m_handler);
                self->m_handler = nullptr;
                Outcome outcome;
                if (handler)
                    handler(outcome, response);
            });
    });
}

void HttpChannel::Fail(EError error, const std::string& message) {
    // After an error the stream may hold half a message, so it is dropped and the next Send
    // connects anew.
    if (m_stream)
        m_stream->Close();
    m_stream.reset();
    auto handler = std::move(m_handler);
    m_handler = nullptr;
    Response empty;
    if (handler)
        handler(Outcome{error, message}, empty);
}

}  // namespace Platform::Net::Detail
