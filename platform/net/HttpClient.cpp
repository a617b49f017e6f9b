/*
 * Runs HTTP requests as entries in a map keyed by id, each with its own timer and a channel for
 * the current hop. Start registers the entry and calls Issue, which sends one request; OnAnswer
 * either turns the answer into a result or follows a redirect by posting another Issue. Results
 * pass through Finish, which removes the entry before it runs the callback. Timer, channel and
 * posted handlers look the id up again when they run, so one that comes after Finish or Cancel
 * finds nothing and does no harm.
 */
#include "platform/net/HttpClient.h"

#include <unordered_map>

#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/http/field.hpp>
#include <boost/beast/http/verb.hpp>

#include "platform/core/Log.h"
#include "platform/net/HttpChannel.h"
#include "platform/net/IoContext.h"

namespace Platform::Net {

using namespace Detail;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

namespace {

constexpr const char* K_TAG = "Http";

bool IsRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

}  // namespace

const char* OutcomeName(EHttpOutcome outcome) {
    switch (outcome) {
        case EHttpOutcome::SUCCESS:
            return "Success";
        case EHttpOutcome::CONNECTION_ERROR:
            return "ConnectionError";
        case EHttpOutcome::PROTOCOL_ERROR:
            return "ProtocolError";
        case EHttpOutcome::DATA_PROCESSING_ERROR:
            return "DataProcessingError";
    }
    return "Unknown";
}

// Compares leading signature bytes only; the rest of the data is not checked. substr cuts the
// prefix to what is there, so input shorter than a signature, or empty, simply does not match.
bool LooksLikeImage(std::string_view bytes) {
    auto starts = [&](std::string_view prefix) { return bytes.substr(0, prefix.size()) == prefix; };
    if (starts("\x89PNG\r\n\x1a\n"))
        return true;
    if (starts("\xff\xd8\xff"))
        return true;
    if (starts("GIF87a") || starts("GIF89a"))
        return true;
    // A WebP file is "RIFF", four size bytes, then "WEBP" at offset 8, 12 bytes in all. The length
    // test has to come first, because substr throws when its offset lies beyond the end.
    return bytes.size() >= 12 && starts("RIFF") && bytes.substr(8, 4) == "WEBP";
}

// State of one request across all its redirects. The map owns it, and handlers take a shared_ptr
// of their own while they work on it, so it outlives its removal from the map.
struct PendingRequest {
    HttpClient::RequestId id = 0;
    http::verb method = http::verb::get;
    Url url;
    std::string body;
    std::string contentType;
    HttpRequestOptions options;
    bool image = false;
    int redirects = 0;
    // A fixed point in time, not a duration, so that redirects use up the same allowance and do
    // not start it afresh.
    Clock::time_point deadline;
    // Belongs to the current hop; Issue closes it and makes a new one for the next.
    std::shared_ptr<HttpChannel> channel;
    std::unique_ptr<asio::steady_timer> timer;
    std::shared_ptr<ssl::context> tls;
    HttpClient::Callback callback;
};

// Held by a shared_ptr so that handlers can keep a weak_ptr and notice when the client is gone.
class HttpClient::Impl : public std::enable_shared_from_this<Impl> {
public:
    explicit Impl(HttpRequestOptions defaults) : m_defaults(std::move(defaults)) {}

    RequestId Start(http::verb method, const std::string& url, std::string body,
                    std::string contentType, const HttpRequestOptions& options, bool image,
                    Callback callback);
    void Cancel(RequestId id);
    void CancelAll();

    HttpRequestOptions m_defaults;
    std::unordered_map<RequestId, std::shared_ptr<PendingRequest>> m_pending;

private:
    void Issue(const std::shared_ptr<PendingRequest>& request);
    void OnAnswer(const std::shared_ptr<PendingRequest>& request,
                  const HttpChannel::Outcome& outcome, HttpChannel::Response& response);
    void Finish(RequestId id, HttpResponse response);
    void FailLater(RequestId id, EHttpOutcome outcome, std::string error, std::string url);

    // Counts up and is not reused, so a late handler cannot hit a newer request by its id.
    RequestId m_nextId = 1;
};

// Returns the id before the callback can run: failures found here are posted through FailLater,
// and the network work completes from the loop.
HttpClient::RequestId HttpClient::Impl::Start(http::verb method, const std::string& url,
                                              std::string body, std::string contentType,
                                              const HttpRequestOptions& options, bool image,
                                              Callback callback) {
    const RequestId id = m_nextId++;
    auto request = std::make_shared<PendingRequest>();
    request->id = id;
    request->method = method;
    request->body = std::move(body);
    request->contentType = std::move(contentType);
    request->options = options;
    request->image = image;
    request->callback = std::move(callback);
    request->deadline = Clock::now() + options.timeout;
    // Registered before anything can fail, since Finish reports only ids it finds in the map.
    m_pending.emplace(id, request);

    auto parsed = Url::Parse(url);
    if (!parsed || parsed->scheme == "ws" || parsed->scheme == "wss") {
        FailLater(id, EHttpOutcome::CONNECTION_ERROR, "bad URL", url);
        return id;
    }
    request->url = *parsed;

    // Limits the whole request. The channel's own timeout starts only after the name lookup, so a
    // slow lookup is ended by this timer.
    request->timer = std::make_unique<asio::steady_timer>(IoContext());
    request->timer->expires_at(request->deadline);
    std::weak_ptr<Impl> weak = weak_from_this();
    request->timer->async_wait([weak, id](const error_code& ec) {
        auto self = weak.lock();
        // ec is set when the timer was cancelled. A cancel that comes after expiry no longer sets
        // it, and then the lookup below finds the id gone.
        if (ec || !self)
            return;
        const auto it = self->m_pending.find(id);
        if (it == self->m_pending.end())
            return;
        HttpResponse response;
        response.outcome = EHttpOutcome::CONNECTION_ERROR;
        response.error = "request timed out";
        response.url = it->second->url.ToString();
        self->Finish(id, std::move(response));
    });
    Issue(request);
    return id;
}

// Sends the request to its current URL, once for the first hop and once more for each redirect
// followed.
void HttpClient::Impl::Issue(const std::shared_ptr<PendingRequest>& request) {
    // Made on the first https hop, which may be a redirect from http, and kept for later https
    // hops.
    if (request->url.IsSecure() && !request->tls) {
        std::string error;
        request->tls = MakeTlsContext(
            TlsSettings{request->options.caFile, request->options.verifyPeer}, error);
        if (!request->tls)
            return FailLater(request->id, EHttpOutcome::CONNECTION_ERROR, error,
                             request->url.ToString());
    }
    if (request->channel)
        request->channel->Close();
    request->channel = std::make_shared<HttpChannel>(request->url, request->tls);

    HttpChannel::Request message{request->method, request->url.Target(), 11};
    message.set(http::field::host, request->url.HostHeader());
    message.set(http::field::user_agent, "korvane");
    message.set(http::field::accept, "*/*");
    // Each hop has a channel of its own that is closed afterwards, so keeping the connection open
    // would gain nothing.
    message.keep_alive(false);
    for (const auto& [name, value] : request->options.headers) {
        // Header injection: a value may not carry a line break.
        if (name.find_first_of("\r\n:") != std::string::npos ||
            value.find_first_of("\r\n") != std::string::npos)
            continue;
        message.set(name, value);
    }
    // Decided by the current method, so a POST that a redirect turned into a GET goes out without
    // body or content type. prepare_payload sets the length from the body and must follow its
    // assignment.
    if (request->method == http::verb::post) {
        message.set(http::field::content_type, request->contentType);
        message.body() = request->body;
        message.prepare_payload();
    }
    // With a timeout of 30000 ms and 12000 ms spent on earlier hops, this hop gets 18000. A
    // deadline already reached gives zero or less, which is raised to 1 ms below.
    const auto remaining =
        std::chrono::duration_cast<milliseconds>(request->deadline - Clock::now());
    // The request owns the channel and the channel holds this handler, so capturing the request
    // itself would make a cycle that keeps both alive. The id is enough to find it.
    std::weak_ptr<Impl> weak = weak_from_this();
    const RequestId id = request->id;
    request->channel->Send(
        std::move(message), std::max(remaining, milliseconds{1}), request->options.maxBodyBytes,
        [weak, id](const HttpChannel::Outcome& outcome, HttpChannel::Response& response) {
            auto self = weak.lock();
            if (!self)
                return;
            const auto it = self->m_pending.find(id);
            if (it == self->m_pending.end())
                return;
            // OnAnswer takes the pointer by reference, and Finish erases the map entry it came
            // from; this copy keeps the reference valid.
            auto keep = it->second;
            self->OnAnswer(keep, outcome, response);
        });
}

// Maps a channel error to an outcome and finishes, or else looks at the status. Only a redirect
// that is followed leaves the request pending, with its timer still running.
void HttpClient::Impl::OnAnswer(const std::shared_ptr<PendingRequest>& request,
                                const HttpChannel::Outcome& outcome,
                                HttpChannel::Response& response) {
    HttpResponse result;
    result.url = request->url.ToString();
    switch (outcome.error) {
        case HttpChannel::EError::NONE:
            break;
        case HttpChannel::EError::TOO_LARGE:
            result.outcome = EHttpOutcome::DATA_PROCESSING_ERROR;
            result.error = outcome.message + " (cap " +
                           std::to_string(request->options.maxBodyBytes) + " bytes)";
            return Finish(request->id, std::move(result));
        case HttpChannel::EError::TIMEOUT:
            result.outcome = EHttpOutcome::CONNECTION_ERROR;
            result.error = "request timed out (" + outcome.message + ")";
            return Finish(request->id, std::move(result));
        case HttpChannel::EError::PROTOCOL:
            result.outcome = EHttpOutcome::PROTOCOL_ERROR;
            result.error = outcome.message;
            return Finish(request->id, std::move(result));
        default:
            result.outcome = EHttpOutcome::CONNECTION_ERROR;
            result.error = outcome.message;
            return Finish(request->id, std::move(result));
    }

    const int status = response.result_int();
    if (IsRedirect(status)) {
        const auto location = response.find(http::field::location);
        if (location == response.end()) {
            result.outcome = EHttpOutcome::PROTOCOL_ERROR;
            result.status = status;
            result.error = "redirect without a location";
            return Finish(request->id, std::move(result));
        }
        auto next = request->url.Resolve(std::string(location->value()));
        if (!next || next->scheme == "ws" || next->scheme == "wss") {
            result.outcome = EHttpOutcome::CONNECTION_ERROR;
            result.error = "redirect to a bad location";
            return Finish(request->id, std::move(result));
        }
        // Only the step down from https is refused; http to http and http to https are followed.
        if (request->url.IsSecure() && !next->IsSecure()) {
            result.outcome = EHttpOutcome::CONNECTION_ERROR;
            result.error = "redirect from https to http refused";
            return Finish(request->id, std::move(result));
        }
        // Counted before the test: with maxRedirects 5 the fifth redirect gives 5 and is followed,
        // the sixth gives 6 and fails. With 0 the first one fails.
        if (++request->redirects > request->options.maxRedirects) {
            result.outcome = EHttpOutcome::CONNECTION_ERROR;
            result.error = "too many redirects";
            return Finish(request->id, std::move(result));
        }
        // 303 asks for a GET, and for 301 and 302 a POST becomes a GET as browsers do it. 307 and
        // 308 repeat the same method with the same body.
        if (status == 303 ||
            ((status == 301 || status == 302) && request->method == http::verb::post)) {
            request->method = http::verb::get;
            request->body.clear();
        }
        if (next->IsSecure() && !request->url.IsSecure())
            request->tls.reset();
        request->url = *next;
        auto self = shared_from_this();
        // Issued from the loop, not from inside the channel's handler.
        asio::post(IoContext(), [self, request] {
            // The request may have been cancelled or timed out between the post and this run;
            // issuing it then would start traffic nobody waits for.
            if (self->m_pending.count(request->id))
                self->Issue(request);
        });
        return;
    }

    result.status = status;
    const auto type = response.find(http::field::content_type);
    if (type != response.end())
        result.contentType = std::string(type->value());
    // Taken before the status is judged, so the callback also gets the body of an error page.
    result.body = std::move(response.body());
    // Statuses below 400 that are not followed as redirects, such as 304, count as answered.
    if (status >= 400) {
        result.outcome = EHttpOutcome::PROTOCOL_ERROR;
        result.error = "HTTP status " + std::to_string(status);
    } else if (request->image && !LooksLikeImage(result.body)) {
        result.outcome = EHttpOutcome::DATA_PROCESSING_ERROR;
        result.error = "the answer is not an image";
    } else {
        result.outcome = EHttpOutcome::SUCCESS;
    }
    Finish(request->id, std::move(result));
}

// Reports through the loop, so that the callback does not run inside the caller's Start. If the
// request is cancelled before then, Finish finds no entry and stays silent.
void HttpClient::Impl::FailLater(RequestId id, EHttpOutcome outcome, std::string error,
                                 std::string url) {
    std::weak_ptr<Impl> weak = weak_from_this();
    asio::post(IoContext(), [weak, id, outcome, error = std::move(error), url = std::move(url)] {
        auto self = weak.lock();
        if (!self)
            return;
        HttpResponse response;
        response.outcome = outcome;
        response.error = error;
        response.url = url;
        self->Finish(id, std::move(response));
    });
}

// The one place that runs callbacks. Timer and answer can both get here for the same id; the first
// erases the entry and the second returns at the lookup.
void HttpClient::Impl::Finish(RequestId id, HttpResponse response) {
    const auto it = m_pending.find(id);
    if (it == m_pending.end())
        return;
    // Keeps timer, channel and callback alive after the erase.
    auto request = it->second;
    m_pending.erase(it);
    if (request->timer)
        request->timer->cancel();
    // This may run inside the channel's own handler. The channel moved that handler out before
    // calling it, so Close does not destroy the function being executed.
    if (request->channel)
        request->channel->Close();
    if (!response.Ok()) {
        Log::Warning(K_TAG, std::string(OutcomeName(response.outcome)) + " for " + response.url +
                                ": " + response.error);
    }
    // Comes last, with the entry gone, so the callback may start or cancel requests on this
    // client.
    if (request->callback)
        request->callback(response);
}

// The same teardown as Finish without log or callback. An id that is unknown or already finished
// is ignored.
void HttpClient::Impl::Cancel(RequestId id) {
    const auto it = m_pending.find(id);
    if (it == m_pending.end())
        return;
    auto request = it->second;
    m_pending.erase(it);
    if (request->timer)
        request->timer->cancel();
    if (request->channel)
        request->channel->Close();
}

void HttpClient::Impl::CancelAll() {
    // The entries move to a local map first, so m_pending is not being walked while they are torn
    // down. clear is needed because a moved-from map has no guaranteed content.
    auto pending = std::move(m_pending);
    m_pending.clear();
    for (auto& [id, request] : pending) {
        if (request->timer)
            request->timer->cancel();
        if (request->channel)
            request->channel->Close();
    }
}

HttpClient::HttpClient(HttpRequestOptions defaults)
    : m_impl(std::make_shared<Impl>(std::move(defaults))) {}
// A posted redirect still holds a strong reference to Impl, but it finds its id missing after
// CancelAll and sends nothing.
HttpClient::~HttpClient() {
    m_impl->CancelAll();
}

HttpClient::RequestId HttpClient::Get(const std::string& url, Callback callback) {
    return m_impl->Start(http::verb::get, url, {}, {}, m_impl->m_defaults, false,
                         std::move(callback));
}

HttpClient::RequestId HttpClient::PostForm(const std::string& url, const QueryParameters& fields,
                                           Callback callback) {
    return m_impl->Start(http::verb::post, url, FormEncode(fields),
                         "application/x-www-form-urlencoded", m_impl->m_defaults, false,
                         std::move(callback));
}

HttpClient::RequestId HttpClient::DownloadImage(const std::string& url, Callback callback) {
    return m_impl->Start(http::verb::get, url, {}, {}, m_impl->m_defaults, true,
                         std::move(callback));
}

HttpClient::RequestId HttpClient::Send(const std::string& method, const std::string& url,
                                       std::string body, std::string contentType,
                                       const HttpRequestOptions& options, bool image,
                                       Callback callback) {
    // Only the exact string "POST" gives a POST; other values go out as a GET, and Issue then
    // leaves the body out.
    const http::verb verb = method == "POST" ? http::verb::post : http::verb::get;
    return m_impl->Start(verb, url, std::move(body), std::move(contentType), options, image,
                         std::move(callback));
}

void HttpClient::Cancel(RequestId id) {
    m_impl->Cancel(id);
}
void HttpClient::CancelAll() {
    m_impl->CancelAll();
}
// Includes requests between two redirects, which have no traffic at that moment.
std::size_t HttpClient::Pending() const {
    return m_impl->m_pending.size();
}
// Start copies the options into each request, so a change here affects only requests started
// later.
HttpRequestOptions& HttpClient::Defaults() {
    return m_impl->m_defaults;
}

}  // namespace Platform::Net
