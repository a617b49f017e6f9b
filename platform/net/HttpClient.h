#pragma once
// HTTP client for the game's few web requests: the version query, the
// connection-failure report (a form POST) and image downloads.
//
// Requests run on the engine's io_context, so callbacks come on the main
// thread. https verifies the certificate and the host name. Every request has
// a total time limit, a body size cap and a redirect limit, and ends in one of
// four outcomes, the kinds the game records:
//   SUCCESS                the server answered with a status below 400
//   CONNECTION_ERROR       no answer: bad URL, DNS, connect, TLS, timeout,
//                          connection lost, too many or insecure redirects
//   PROTOCOL_ERROR         the server answered with an error status (>= 400)
//                          or with something that is not HTTP
//   DATA_PROCESSING_ERROR  the answer could not be taken: larger than the cap,
//                          or not an image when an image was asked for

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/net/Url.h"

namespace Platform::Net {

enum class EHttpOutcome { SUCCESS, CONNECTION_ERROR, PROTOCOL_ERROR, DATA_PROCESSING_ERROR };
const char* OutcomeName(EHttpOutcome outcome);

struct HttpRequestOptions {
    // For the whole request, redirects included.
    std::chrono::milliseconds timeout{30000};
    std::size_t maxBodyBytes = 8u << 20;
    int maxRedirects = 5;
    std::string caFile;
    bool verifyPeer = true;
    std::vector<std::pair<std::string, std::string>> headers;
};

struct HttpResponse {
    EHttpOutcome outcome = EHttpOutcome::CONNECTION_ERROR;
    int status = 0;
    // Bytes as received (text, JSON or image data).
    std::string body;
    std::string contentType;
    // Why it failed, for the log; empty on success.
    std::string error;
    // After redirects.
    std::string url;

    bool Ok() const { return outcome == EHttpOutcome::SUCCESS; }
};

class HttpClient {
public:
    using Callback = std::function<void(const HttpResponse& response)>;
    using RequestId = uint64_t;

    explicit HttpClient(HttpRequestOptions defaults = {});
    // Cancels what is pending; no callback runs afterwards.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    RequestId Get(const std::string& url, Callback callback);
    // Body application/x-www-form-urlencoded from the fields, in order.
    RequestId PostForm(const std::string& url, const QueryParameters& fields, Callback callback);
    // GET whose answer must be PNG, JPEG, GIF or WebP data.
    RequestId DownloadImage(const std::string& url, Callback callback);
    // Any of the above with options of its own.
    RequestId Send(const std::string& method, const std::string& url, std::string body,
                   std::string contentType, const HttpRequestOptions& options, bool image,
                   Callback callback);

    // The callback of a cancelled request never runs.
    void Cancel(RequestId id);
    void CancelAll();
    std::size_t Pending() const;

    HttpRequestOptions& Defaults();

    class Impl;

private:
    std::shared_ptr<Impl> m_impl;
};

// True when the bytes start like a PNG, JPEG, GIF or WebP file.
bool LooksLikeImage(std::string_view bytes);

}  // namespace Platform::Net
