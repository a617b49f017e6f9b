/*
 * Runs an Engine.IO session over HTTP long polling, over a WebSocket, or over polling that later
 * switches to a WebSocket. Open starts one of two handshakes, which meet in OnOpened; incoming
 * packets then go through HandlePacket, while outgoing ones wait in m_queue until Flush gives them
 * to the current transport. At most one GET and one POST are in flight, tracked by m_polling and
 * m_posting, and the switch happens only when both are clear. Errors go through Fail, a wanted end
 * through Close, and both finish in Abort, which cancels the timers and drops the callbacks.
 */
#include "platform/net/EngineIoClient.h"

#include <algorithm>
#include <deque>

#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/http/field.hpp>
#include <boost/beast/http/verb.hpp>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/net/EngineIoPacket.h"
#include "platform/net/HttpChannel.h"
#include "platform/net/IoContext.h"
#include "platform/net/WebSocketChannel.h"

namespace Platform::Net {

using namespace Detail;
namespace Eio = EngineIo;
using Json = nlohmann::ordered_json;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

namespace {

constexpr const char* K_TAG = "EngineIo";
// A graceful close gives up after this long.
constexpr milliseconds K_CLOSE_DEADLINE{1000};
// Handshake timings beyond this are treated as hostile and refused.
constexpr int64_t K_MAX_TIMING_MS = 10 * 60 * 1000;

// Writes to out as it goes, so after a failure out may be partly filled and the session must not
// be used.
bool ParseHandshake(std::string_view text, EngineIoHandshake& out, std::string& error) {
    // With exceptions turned off, bad text comes back as a discarded value, which the next line
    // tests.
    const Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        error = "handshake is not a JSON object";
        return false;
    }
    const auto sid = json.find("sid");
    // The type is tested before the value is read, since get_ref throws on a mismatch. The session
    // id goes into the URL of later requests, hence the length limit.
    if (sid == json.end() || !sid->is_string() || sid->get_ref<const std::string&>().empty() ||
        sid->get_ref<const std::string&>().size() > 256) {
        error = "handshake without a session id";
        return false;
    }
    out.sid = sid->get<std::string>();
    for (const char* key : {"pingInterval", "pingTimeout"}) {
        const auto value = json.find(key);
        // Both timings are required, and zero, negative or fractional values are refused, because
        // their sum becomes the silence limit of the heartbeat.
        if (value == json.end() || !value->is_number_integer() || value->get<int64_t>() <= 0 ||
            value->get<int64_t>() > K_MAX_TIMING_MS) {
            error = std::string("handshake with a bad ") + key;
            return false;
        }
        (std::string_view(key) == "pingInterval" ? out.pingInterval : out.pingTimeout) =
            milliseconds{value->get<int64_t>()};
    }
    const auto maxPayload = json.find("maxPayload");
    // A missing or unusable maxPayload is no error: the field keeps its earlier value, and 0 there
    // means no limit wherever it is tested.
    if (maxPayload != json.end() && maxPayload->is_number_integer() &&
        maxPayload->get<int64_t>() > 0)
        out.maxPayload = static_cast<std::size_t>(maxPayload->get<int64_t>());
    const auto upgrades = json.find("upgrades");
    if (upgrades != json.end() && upgrades->is_array()) {
        for (const auto& u : *upgrades)
            if (u.is_string())
                out.upgrades.push_back(u.get<std::string>());
    }
    return true;
}

std::string EncodeOutgoing(const Eio::Packet& packet) {
    return Eio::Encode(packet);
}

// The size a packet takes in a polling body: one leading character plus the data, with binary data
// as base64, four characters for every three bytes begun. Ten bytes of text take 11, ten bytes of
// binary 1 + 4 * 4 = 17.
std::size_t PollingSize(const Eio::Packet& packet) {
    return packet.binary ? 1 + (packet.data.size() + 2) / 3 * 4 : 1 + packet.data.size();
}

}  // namespace

// Held by shared_ptr so that handlers can keep weak references and a graceful close can outlive
// the EngineIoClient. No lock guards its state, so public calls must not run at the same time as
// the handlers on the IoContext.
class EngineIoClient::Impl : public std::enable_shared_from_this<Impl> {
public:
    Impl(EngineIoOptions options, Callbacks callbacks)
        : m_options(std::move(options)),
          m_callbacks(std::move(callbacks)),
          m_heartbeat(IoContext()),
          m_probeTimer(IoContext()),
          m_closeTimer(IoContext()) {}

    void Open();
    bool Send(std::string data, bool binary);
    void Close();
    void Abort();

    EState m_state = EState::CLOSED;
    EngineIoHandshake m_handshake;

    std::string_view TransportName() const {
        switch (m_transport) {
            case ETransport::POLLING:
                return "polling";
            case ETransport::WEBSOCKET:
                return "websocket";
            case ETransport::NONE:
                break;
        }
        return "";
    }

private:
    enum class ETransport { NONE, POLLING, WEBSOCKET };

    std::string Target(ETransport transport, bool withSid);
    Url WebSocketUrl() const;
    HttpChannel::Request MakeRequest(bool post, std::string body);
    bool Alive() const { return m_state == EState::OPEN || m_state == EState::OPENING; }

    void StartPollingHandshake();
    void OnPollingHandshake(const HttpChannel::Outcome& outcome, HttpChannel::Response& response);
    void StartWebSocketOnly();
    void OnOpened(const std::string& handshakeJson);
    void Poll();
    void OnPoll(const HttpChannel::Outcome& outcome, HttpChannel::Response& response);
    void HandlePayload(std::string_view payload);
    void Flush();
    void OnPost(const HttpChannel::Outcome& outcome, HttpChannel::Response& response);
    void OnWebSocketMessage(std::string_view data, bool binary);
    void OnWebSocketClosed(WebSocketChannel::EError error, const std::string& message);
    void HandlePacket(Eio::Packet& packet);

    void StartProbe();
    void OnProbeMessage(std::string_view data, bool binary);
    void MaybeFinishUpgrade();
    void AbandonProbe(const std::string& why);

    void ArmHeartbeat(milliseconds wait);
    void Fail(std::string_view reason, const std::string& description);
    void FinishClose();
    std::string HttpFailure(const char* what, const HttpChannel::Outcome& outcome,
                            const HttpChannel::Response& response);

    EngineIoOptions m_options;
    Callbacks m_callbacks;
    std::shared_ptr<ssl::context> m_tls;
    ETransport m_transport = ETransport::NONE;
    std::shared_ptr<HttpChannel> m_pollChannel;
    std::shared_ptr<HttpChannel> m_postChannel;
    std::shared_ptr<WebSocketChannel> m_ws;
    std::shared_ptr<WebSocketChannel> m_probe;
    // Packets not yet handed to a transport, in sending order. Those sent during OPENING wait here
    // for the first Flush after the handshake.
    std::deque<Eio::Packet> m_queue;
    // A GET is in flight; the handshake request counts as one.
    bool m_polling = false;
    bool m_posting = false;
    // Set once the probe answered: no new polling requests until the switch.
    bool m_upgrading = false;
    // Set by the first Open and never cleared, so a closed session cannot be opened again.
    bool m_used = false;
    Clock::time_point m_lastReceive;
    // The step timeout while a WebSocket-only session waits for its open packet, then pingInterval
    // plus pingTimeout.
    milliseconds m_silenceLimit{0};
    asio::steady_timer m_heartbeat;
    asio::steady_timer m_probeTimer;
    asio::steady_timer m_closeTimer;
    uint64_t m_requestCounter = 0;
};

// Builds the path and query of a request. A path of "socket" becomes
// "/socket?EIO=4&transport=websocket", then "&sid=" with the session id when asked for, then the
// caller's query. The path must not hold a query of its own, because the question mark is added
// here.
std::string EngineIoClient::Impl::Target(ETransport transport, bool withSid) {
    std::string target = m_options.path.empty() ? "/" : m_options.path;
    if (target.front() != '/')
        target.insert(target.begin(), '/');
    target += "?EIO=4&transport=";
    target += transport == ETransport::WEBSOCKET ? "websocket" : "polling";
    if (withSid)
        target += "&sid=" + PercentEncode(m_handshake.sid);
    if (transport == ETransport::POLLING) {
        // Defeats caches between us and the server, as the reference does.
        target += "&t=" + std::to_string(Clock::now().time_since_epoch().count() % 100000000) +
                  "." + std::to_string(++m_requestCounter);
    }
    if (!m_options.query.empty())
        target += "&" + FormEncode(m_options.query);
    return target;
}

Url EngineIoClient::Impl::WebSocketUrl() const {
    Url url = m_options.server;
    url.scheme = url.IsSecure() ? "wss" : "ws";
    return url;
}

// The session id is left out while it is still empty, so the same method makes the handshake GET,
// which asks for a new session, and the later requests that belong to it.
HttpChannel::Request EngineIoClient::Impl::MakeRequest(bool post, std::string body) {
    HttpChannel::Request request{post ? http::verb::post : http::verb::get,
                                 Target(ETransport::POLLING, !m_handshake.sid.empty()), 11};
    request.set(http::field::host, m_options.server.HostHeader());
    request.set(http::field::user_agent, "korvane");
    request.set(http::field::accept, "*/*");
    request.keep_alive(true);
    if (post) {
        request.set(http::field::content_type, "text/plain;charset=UTF-8");
        request.body() = std::move(body);
        // Sets Content-Length from the body, so the body has to be in place first.
        request.prepare_payload();
    }
    return request;
}

void EngineIoClient::Impl::Open() {
    if (m_used)
        return;
    m_used = true;
    // From here on Send accepts packets, although they stay queued until the handshake is done.
    m_state = EState::OPENING;
    if (m_options.server.IsSecure()) {
        std::string error;
        m_tls = MakeTlsContext(TlsSettings{m_options.caFile, m_options.verifyPeer}, error);
        if (!m_tls) {
            // The strong reference keeps the session alive until the report runs. If it was closed
            // in the meantime, Fail finds it CLOSED and does nothing.
            auto self = shared_from_this();
            // Reported from the loop, never from inside Open.
            asio::post(IoContext(), [self, error] { self->Fail("transport error", error); });
            return;
        }
        if (!m_options.verifyPeer)
            Log::Warning(K_TAG, "certificate verification is off");
    }
    if (m_options.transports == ETransportMode::WEBSOCKET) {
        StartWebSocketOnly();
    } else {
        StartPollingHandshake();
    }
}

void EngineIoClient::Impl::StartPollingHandshake() {
    m_transport = ETransport::POLLING;
    // Separate channels let a POST go out while the server still holds the GET open.
    m_pollChannel = std::make_shared<HttpChannel>(m_options.server, m_tls);
    m_postChannel = std::make_shared<HttpChannel>(m_options.server, m_tls);
    std::weak_ptr<Impl> weak = weak_from_this();
    m_polling = true;
    m_pollChannel->Send(
        MakeRequest(false, {}), m_options.stepTimeout, m_options.maxIncomingBytes,
        [weak](const HttpChannel::Outcome& outcome, HttpChannel::Response& response) {
            if (auto self = weak.lock())
                self->OnPollingHandshake(outcome, response);
        });
}

std::string EngineIoClient::Impl::HttpFailure(const char* what, const HttpChannel::Outcome& outcome,
                                              const HttpChannel::Response& response) {
    if (outcome.error != HttpChannel::EError::NONE)
        return std::string(what) + ": " + outcome.message;
    std::string text = std::string(what) + ": HTTP status " + std::to_string(response.result_int());
    // Only the first 200 bytes of the answer go into the message, enough for a server's error text
    // without flooding the log.
    if (!response.body().empty())
        text += " " + response.body().substr(0, 200);
    return text;
}

void EngineIoClient::Impl::OnPollingHandshake(const HttpChannel::Outcome& outcome,
                                              HttpChannel::Response& response) {
    m_polling = false;
    // The session may have been closed while the request was under way.
    if (m_state != EState::OPENING)
        return;
    if (outcome.error != HttpChannel::EError::NONE || response.result_int() != 200)
        return Fail("transport error", HttpFailure("handshake failed", outcome, response));
    std::vector<Eio::Packet> packets;
    if (!Eio::DecodePayload(response.body(), packets) ||
        packets.front().type != Eio::EPacketType::OPEN)
        return Fail("parse error", "handshake answer is not an open packet");
    OnOpened(packets.front().data);
    // The answer may carry more packets behind the open packet. Each of them, and the onOpen
    // callback before them, can end the session, so Alive is asked again every time.
    for (std::size_t i = 1; i < packets.size() && Alive(); ++i) HandlePacket(packets[i]);
    if (!Alive())
        return;
    Poll();
    // Sends what was queued while the handshake was under way.
    Flush();
}

void EngineIoClient::Impl::StartWebSocketOnly() {
    m_transport = ETransport::WEBSOCKET;
    m_ws = std::make_shared<WebSocketChannel>(WebSocketUrl(), m_tls, m_options.maxIncomingBytes);
    std::weak_ptr<Impl> weak = weak_from_this();
    // The handlers are set before connecting, so they are in place when reading starts.
    m_ws->SetHandlers(
        [weak](std::string_view data, bool binary) {
            if (auto self = weak.lock())
                self->OnWebSocketMessage(data, binary);
        },
        [weak](WebSocketChannel::EError error, const std::string& message) {
            if (auto self = weak.lock())
                self->OnWebSocketClosed(error, message);
        });
    // No session id is passed: the server opens a new session and sends its open packet as the
    // first message, which HandlePacket takes to OnOpened.
    m_ws->Connect(Target(ETransport::WEBSOCKET, false), m_options.stepTimeout,
                  [weak](WebSocketChannel::EError error, const std::string& message) {
                      auto self = weak.lock();
                      if (!self || self->m_state != EState::OPENING)
                          return;
                      if (error != WebSocketChannel::EError::NONE)
                          return self->Fail("transport error", message);
                      self->m_ws->StartReading();
                      // The open packet must come within the step limit too.
                      self->m_silenceLimit = self->m_options.stepTimeout;
                      self->m_lastReceive = Clock::now();
                      self->ArmHeartbeat(self->m_silenceLimit);
                  });
}

// Both handshakes arrive here, from OnPollingHandshake or from HandlePacket. The state turns OPEN
// before onOpen is called, so the callback may already send; its packets line up behind those
// queued earlier.
void EngineIoClient::Impl::OnOpened(const std::string& handshakeJson) {
    std::string error;
    if (!ParseHandshake(handshakeJson, m_handshake, error))
        return Fail("parse error", error);
    m_state = EState::OPEN;
    // With a ping interval of 25 s and a timeout of 20 s, the session fails after 45 s without a
    // packet.
    m_silenceLimit = m_handshake.pingInterval + m_handshake.pingTimeout;
    m_lastReceive = Clock::now();
    m_heartbeat.cancel();
    ArmHeartbeat(m_silenceLimit);
    // These packets were accepted before the server had named its limit. Send has already returned
    // true for them, so a drop shows only in the log.
    for (auto it = m_queue.begin(); it != m_queue.end();) {
        if (m_handshake.maxPayload > 0 && PollingSize(*it) > m_handshake.maxPayload) {
            Log::Error(K_TAG, "dropped a packet larger than the server accepts");
            it = m_queue.erase(it);
        } else {
            ++it;
        }
    }
    if (m_callbacks.onOpen)
        m_callbacks.onOpen(m_handshake);
    // The callback may have closed the session.
    if (!Alive())
        return;
    const bool offered = std::find(m_handshake.upgrades.begin(), m_handshake.upgrades.end(),
                                   "websocket") != m_handshake.upgrades.end();
    // A WebSocket-only session has nothing to upgrade, and a server that does not offer the
    // upgrade is left on polling.
    if (m_transport == ETransport::POLLING && offered &&
        m_options.transports == ETransportMode::POLLING_THEN_WEBSOCKET)
        StartProbe();
}

// Keeps one GET open at the server, with OnPoll calling it again after each answer. It returns
// quietly when a poll is out, an upgrade is pending or polling is over, so callers need not check
// first.
void EngineIoClient::Impl::Poll() {
    if (!Alive() || m_transport != ETransport::POLLING || m_polling || m_upgrading)
        return;
    m_polling = true;
    std::weak_ptr<Impl> weak = weak_from_this();
    // The server holds a poll for up to pingInterval; the heartbeat decides
    // when silence is too long, so the request itself only needs a wide limit.
    const milliseconds limit = m_silenceLimit + m_options.stepTimeout;
    m_pollChannel->Send(
        MakeRequest(false, {}), limit, m_options.maxIncomingBytes,
        [weak](const HttpChannel::Outcome& outcome, HttpChannel::Response& response) {
            if (auto self = weak.lock())
                self->OnPoll(outcome, response);
        });
}

void EngineIoClient::Impl::OnPoll(const HttpChannel::Outcome& outcome,
                                  HttpChannel::Response& response) {
    // Cleared before anything else, because both Poll and MaybeFinishUpgrade refuse to act while
    // it is set.
    m_polling = false;
    if (m_state != EState::OPEN && m_state != EState::CLOSING)
        return;
    if (m_state == EState::CLOSING)
        return;
    if (outcome.error == HttpChannel::EError::TOO_LARGE)
        return Fail("transport error", "poll answer larger than " +
                                           std::to_string(m_options.maxIncomingBytes) + " bytes");
    if (outcome.error != HttpChannel::EError::NONE || response.result_int() != 200)
        return Fail("transport error", HttpFailure("poll failed", outcome, response));
    HandlePayload(response.body());
    if (!Alive())
        return;
    // The probe was answered while this poll was out, so the switch has been waiting for it.
    if (m_upgrading)
        return MaybeFinishUpgrade();
    Poll();
}

void EngineIoClient::Impl::HandlePayload(std::string_view payload) {
    std::vector<Eio::Packet> packets;
    // The whole payload is decoded before the first packet is handled, so a malformed one delivers
    // none of its messages.
    if (!Eio::DecodePayload(payload, packets))
        return Fail("parse error", "malformed polling payload");
    for (auto& packet : packets) {
        HandlePacket(packet);
        if (!Alive())
            return;
    }
}

void EngineIoClient::Impl::HandlePacket(Eio::Packet& packet) {
    // Any packet proves that the server is there, not just a ping.
    m_lastReceive = Clock::now();
    switch (packet.type) {
        case Eio::EPacketType::PING:
            // The pong returns the ping's data. During an upgrade Flush holds it back, and it goes
            // out over the WebSocket after the switch.
            m_queue.push_back(Eio::Packet{Eio::EPacketType::PONG, packet.data, false});
            Flush();
            return;
        case Eio::EPacketType::MESSAGE:
            if (m_callbacks.onMessage)
                m_callbacks.onMessage(packet.data, packet.binary);
            return;
        case Eio::EPacketType::CLOSE:
            return Fail("transport close", "the server closed the session");
        case Eio::EPacketType::OPEN:
            // Only a WebSocket-only session gets its open packet here; OnPollingHandshake takes
            // the one for polling itself. A second open packet is an error in either case.
            if (m_state == EState::OPENING && m_transport == ETransport::WEBSOCKET) {
                OnOpened(packet.data);
                if (Alive())
                    Flush();
                return;
            }
            return Fail("parse error", "unexpected open packet");
        case Eio::EPacketType::PONG:
        case Eio::EPacketType::UPGRADE:
        // Nothing to do beyond the time noted above. A NOOP still matters to an upgrade: as the
        // answer to a held poll it clears m_polling, so the switch can go ahead.
        case Eio::EPacketType::NOOP:
            return;
    }
}

// True means the packet was queued, not that it reached the server.
bool EngineIoClient::Impl::Send(std::string data, bool binary) {
    if (!Alive())
        return false;
    Eio::Packet packet{Eio::EPacketType::MESSAGE, std::move(data), binary};
    // The polling size counts even when a WebSocket will carry the packet. With a limit of
    // 1000000, a binary message of 750000 bytes measures 1000001 and is refused.
    if (m_handshake.maxPayload > 0 && PollingSize(packet) > m_handshake.maxPayload) {
        Log::Error(K_TAG, "refused to send a packet of " + std::to_string(PollingSize(packet)) +
                              " bytes; the server accepts " +
                              std::to_string(m_handshake.maxPayload));
        return false;
    }
    m_queue.push_back(std::move(packet));
    if (m_state == EState::OPEN)
        Flush();
    return true;
}

void EngineIoClient::Impl::Flush() {
    if (m_queue.empty())
        return;
    // CLOSING is let through so that the close packet and those queued before it still go out.
    if (m_state != EState::OPEN && m_state != EState::CLOSING)
        return;
    if (m_transport == ETransport::WEBSOCKET) {
        while (!m_queue.empty()) {
            Eio::Packet& packet = m_queue.front();
            // A binary message goes out as a bare binary frame, whereas text needs its packet type
            // in front.
            if (packet.binary) {
                m_ws->Send(std::move(packet.data), true);
            } else {
                m_ws->Send(EncodeOutgoing(packet));
            }
            m_queue.pop_front();
        }
        return;
    }
    // Packets wait for the POST in flight to end, which keeps them in order. During an upgrade
    // they wait for the WebSocket instead.
    if (m_posting || m_upgrading)
        return;
    // One POST carries as many packets as fit in the server's limit, always at least one.
    std::vector<Eio::Packet> batch;
    std::size_t size = 0;
    while (!m_queue.empty()) {
        // The extra 1 is the separator between packets. With a limit of 100 and packets of 60, 39
        // and 10, the first two make 60 + 40 = 100 and go together, and the third waits for the
        // next POST.
        const std::size_t next = PollingSize(m_queue.front()) + (batch.empty() ? 0 : 1);
        if (!batch.empty() && m_handshake.maxPayload > 0 && size + next > m_handshake.maxPayload)
            break;
        size += next;
        batch.push_back(std::move(m_queue.front()));
        m_queue.pop_front();
    }
    m_posting = true;
    // Weak: a graceful close is kept alive by its deadline timer instead, so
    // no cycle outlives the session.
    std::weak_ptr<Impl> weak = weak_from_this();
    // The answer may be small, since OnPost uses only its status and, for an error message, the
    // start of its body.
    m_postChannel->Send(
        MakeRequest(true, Eio::EncodePayload(batch)), m_options.stepTimeout, 4096,
        [weak](const HttpChannel::Outcome& outcome, HttpChannel::Response& response) {
            if (auto self = weak.lock())
                self->OnPost(outcome, response);
        });
}

void EngineIoClient::Impl::OnPost(const HttpChannel::Outcome& outcome,
                                  HttpChannel::Response& response) {
    m_posting = false;
    // While closing, the outcome of the POST is not looked at: the rest of the queue is sent, and
    // once it is empty the session ends without waiting for the deadline.
    if (m_state == EState::CLOSING) {
        if (m_queue.empty())
            return FinishClose();
        return Flush();
    }
    if (m_state != EState::OPEN)
        return;
    if (outcome.error != HttpChannel::EError::NONE || response.result_int() != 200)
        return Fail("transport error", HttpFailure("sending failed", outcome, response));
    // This POST was the last thing, or one of two, that the switch was waiting for. The queue
    // stays put until then.
    if (m_upgrading)
        return MaybeFinishUpgrade();
    Flush();
}

void EngineIoClient::Impl::OnWebSocketMessage(std::string_view data, bool binary) {
    if (!Alive())
        return;
    Eio::Packet packet;
    if (binary) {
        packet = Eio::DecodeBinaryFrame(data);
    } else if (!Eio::Decode(data, packet)) {
        return Fail("parse error", "malformed WebSocket packet");
    }
    HandlePacket(packet);
}

void EngineIoClient::Impl::OnWebSocketClosed(WebSocketChannel::EError error,
                                             const std::string& message) {
    // After Close or Abort the end of the connection is expected and not reported.
    if (!Alive())
        return;
    if (error == WebSocketChannel::EError::CLOSED)
        return Fail("transport close", message);
    Fail("transport error", message);
}

// Opens a WebSocket beside the running polling session, which goes on carrying all packets until
// the probe is answered. A failure here ends only the probe, not the session.
void EngineIoClient::Impl::StartProbe() {
    m_probe = std::make_shared<WebSocketChannel>(WebSocketUrl(), m_tls, m_options.maxIncomingBytes);
    std::weak_ptr<Impl> weak = weak_from_this();
    // Cancelled only by the switch or by giving up, so this limit covers connecting, the answer
    // and the wait for open requests to finish.
    m_probeTimer.expires_after(m_options.stepTimeout);
    m_probeTimer.async_wait([weak](const error_code& ec) {
        auto self = weak.lock();
        // A timer that expired just before it was cancelled can still arrive without an error, so
        // m_probe is tested as well.
        if (!ec && self && self->m_probe)
            self->AbandonProbe("no answer to the probe in time");
    });
    m_probe->SetHandlers(
        [weak](std::string_view data, bool binary) {
            if (auto self = weak.lock())
                self->OnProbeMessage(data, binary);
        },
        [weak](WebSocketChannel::EError, const std::string& message) {
            if (auto self = weak.lock())
                self->AbandonProbe(message);
        });
    // The session id ties this connection to the session that polling opened.
    m_probe->Connect(Target(ETransport::WEBSOCKET, true), m_options.stepTimeout,
                     [weak](WebSocketChannel::EError error, const std::string& message) {
                         auto self = weak.lock();
                         if (!self || !self->m_probe || self->m_state != EState::OPEN)
                             return;
                         if (error != WebSocketChannel::EError::NONE)
                             return self->AbandonProbe(message);
                         self->m_probe->StartReading();
                         // A ping packet carrying the text "probe"; the server must answer with
                         // the matching pong, "3probe".
                         self->m_probe->Send("2probe");
                     });
}

void EngineIoClient::Impl::OnProbeMessage(std::string_view data, bool binary) {
    if (!m_probe || m_state != EState::OPEN)
        return;
    // Until the switch only that single answer is valid here, so a second one also ends the
    // attempt.
    if (binary || data != "3probe" || m_upgrading)
        return AbandonProbe("unexpected answer to the probe");
    // Stops new GETs and POSTs. If one is still in flight, the call below does nothing, and OnPoll
    // or OnPost calls again when it ends.
    m_upgrading = true;
    MaybeFinishUpgrade();
}

void EngineIoClient::Impl::MaybeFinishUpgrade() {
    if (!m_upgrading || m_polling || m_posting || !m_probe)
        return;
    m_probeTimer.cancel();
    m_upgrading = false;
    // Moving the pointer empties m_probe, so a late probe timer or connect handler finds nothing
    // to act on.
    m_ws = std::move(m_probe);
    m_probe.reset();
    // The upgrade packet must be the first thing the server gets after the probe, hence before the
    // Flush below.
    m_ws->Send("5");
    m_transport = ETransport::WEBSOCKET;
    m_pollChannel->Close();
    m_postChannel->Close();
    std::weak_ptr<Impl> weak = weak_from_this();
    // Replaces the probe's handlers: from now on a lost connection fails the whole session instead
    // of falling back to polling.
    m_ws->SetHandlers(
        [weak](std::string_view data, bool binary) {
            if (auto self = weak.lock())
                self->OnWebSocketMessage(data, binary);
        },
        [weak](WebSocketChannel::EError error, const std::string& message) {
            if (auto self = weak.lock())
                self->OnWebSocketClosed(error, message);
        });
    // Sends the packets held back since the probe was answered, ahead of those that onUpgrade may
    // add.
    Flush();
    if (m_callbacks.onUpgrade)
        m_callbacks.onUpgrade("websocket");
}

void EngineIoClient::Impl::AbandonProbe(const std::string& why) {
    // Timeout, connection error and bad answer can each lead here; the first one does the work.
    if (!m_probe)
        return;
    Log::Warning(K_TAG, "WebSocket upgrade failed, staying on polling: " + why);
    m_probeTimer.cancel();
    m_probe->Abort();
    m_probe.reset();
    // With the upgrade pending, no GET or POST was started, so polling has to be set going again.
    // Either call returns at once if its request is still out.
    if (m_upgrading) {
        m_upgrading = false;
        Poll();
        Flush();
    }
}

// Packets only note the time of arrival; the timer is not moved for each one. When it fires, it
// measures the silence and sleeps for the rest: with a limit of 45 s and a last packet at 30 s, it
// wakes at 45 s, finds 15 s of silence and waits another 30 s.
void EngineIoClient::Impl::ArmHeartbeat(milliseconds wait) {
    std::weak_ptr<Impl> weak = weak_from_this();
    m_heartbeat.expires_after(wait);
    m_heartbeat.async_wait([weak](const error_code& ec) {
        auto self = weak.lock();
        if (ec || !self || !self->Alive())
            return;
        const auto silent =
            std::chrono::duration_cast<milliseconds>(Clock::now() - self->m_lastReceive);
        if (silent >= self->m_silenceLimit) {
            if (self->m_state == EState::OPENING)
                return self->Fail("transport error", "no open packet in time");
            return self->Fail("ping timeout", "no packet from the server for " +
                                                  std::to_string(silent.count()) + " ms");
        }
        self->ArmHeartbeat(self->m_silenceLimit - silent);
    });
}

// Ends the session and reports it at most once, since a CLOSED session returns at once and a
// closing one stays silent.
void EngineIoClient::Impl::Fail(std::string_view reason, const std::string& description) {
    if (m_state == EState::CLOSED)
        return;
    const bool closing = m_state == EState::CLOSING;
    // Taken out first because Close and Abort both clear the callbacks. It is called last, when
    // the session has already left OPEN.
    auto callback = std::move(m_callbacks.onClose);
    // After bad input the transport still works: tell the server we leave,
    // as the reference does, so it does not keep the session until it times out.
    if (m_state == EState::OPEN && reason == "parse error") {
        Close();
    } else {
        Abort();
    }
    if (closing || !callback)
        return;
    callback(reason, description);
}

void EngineIoClient::Impl::Close() {
    if (m_state == EState::CLOSED || m_state == EState::CLOSING)
        return;
    // A close asked for by the owner is not reported, so no callback comes after this.
    m_callbacks = Callbacks{};
    // There is no session to take leave of yet; packets queued so far are dropped.
    if (m_state == EState::OPENING)
        return Abort();
    m_state = EState::CLOSING;
    m_heartbeat.cancel();
    m_probeTimer.cancel();
    if (m_probe)
        m_probe->Abort();
    m_probe.reset();
    m_upgrading = false;
    if (m_transport == ETransport::WEBSOCKET) {
        Flush();
        m_ws->Close(K_CLOSE_DEADLINE);
        // Let go before FinishClose, whose Abort would otherwise cut off the closing handshake
        // just started.
        m_ws.reset();
        return FinishClose();
    }
    // A strong reference, unlike those in the other timers: it keeps the session alive until the
    // last POST is answered or the deadline passes, even if the EngineIoClient is destroyed.
    auto self = shared_from_this();
    m_closeTimer.expires_after(K_CLOSE_DEADLINE);
    m_closeTimer.async_wait([self](const error_code& ec) {
        if (!ec)
            self->FinishClose();
    });
    // Queued last, so messages sent before Close go first. If a POST is in flight, OnPost
    // continues from here.
    m_queue.push_back(Eio::Packet{Eio::EPacketType::CLOSE, "", false});
    Flush();
}

void EngineIoClient::Impl::FinishClose() {
    Abort();
}

// Can be called in any state and more than once: channels that were never made are skipped and a
// second call finds nothing left to stop. Cancelling the close timer also releases the reference
// it holds.
void EngineIoClient::Impl::Abort() {
    // Set before the channels are closed, so handlers that still run find the session over and
    // return.
    m_state = EState::CLOSED;
    m_callbacks = Callbacks{};
    m_heartbeat.cancel();
    m_probeTimer.cancel();
    m_closeTimer.cancel();
    if (m_pollChannel)
        m_pollChannel->Close();
    if (m_postChannel)
        m_postChannel->Close();
    if (m_ws)
        m_ws->Abort();
    if (m_probe)
        m_probe->Abort();
    m_ws.reset();
    m_probe.reset();
    m_queue.clear();
    m_polling = m_posting = m_upgrading = false;
}

EngineIoClient::EngineIoClient(EngineIoOptions options, Callbacks callbacks)
    : m_impl(std::make_shared<Impl>(std::move(options), std::move(callbacks))) {}

EngineIoClient::~EngineIoClient() {
    // A graceful close finishes on its own; anything else stops here.
    if (m_impl->m_state != EState::CLOSING)
        m_impl->Abort();
}

void EngineIoClient::Open() {
    m_impl->Open();
}
bool EngineIoClient::Send(std::string data, bool binary) {
    return m_impl->Send(std::move(data), binary);
}
void EngineIoClient::Close() {
    m_impl->Close();
}
EngineIoClient::EState EngineIoClient::State() const {
    return m_impl->m_state;
}
// Names the last transport even after the session has closed, and is empty before Open has chosen
// one.
std::string_view EngineIoClient::TransportName() const {
    return m_impl->TransportName();
}
// The reference points into the session, so it is valid only as long as this client. The contents
// are filled in by the handshake.
const EngineIoHandshake& EngineIoClient::Handshake() const {
    return m_impl->m_handshake;
}

}  // namespace Platform::Net
