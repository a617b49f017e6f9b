/*
 * Runs a Socket.IO session as a state machine in Impl, which the public class forwards to. An
 * attempt goes from OpenAttempt through OnEngineOpen, which asks for the namespace, to
 * OnNamespaceConnected, which raises the connect events and sends what was buffered. Incoming data
 * passes from OnEngineMessage through OnPacket to DeliverEvent, while failures go to
 * LoseConnection or AttemptFailed, which may call ScheduleReconnect and so start the next attempt.
 * Timers and engine callbacks carry the value of m_generation from when they were set up and do
 * nothing once it has moved on. State must therefore be settled and the counter bumped before a
 * user handler runs.
 */
#include "platform/net/SocketIoClient.h"

#include <deque>
#include <optional>
#include <unordered_map>

#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <nlohmann/json.hpp>

#include "platform/core/JsonReader.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/net/IoContext.h"
#include "platform/net/SocketIoPacket.h"

namespace Platform::Net {

namespace asio = boost::asio;
namespace SIO = SocketIo;
using Json = nlohmann::ordered_json;
using std::chrono::milliseconds;

namespace {

constexpr const char* K_TAG = "SocketIo";

// Together with std::equal_to<>, is_transparent lets m_handlers be searched by string_view without
// building a std::string. Stored keys convert to string_view before hashing, so both kinds of key
// give the same hash.
struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
        return std::hash<std::string_view>{}(text);
    }
};

// Handlers are held through shared pointers so that Raise can keep one alive while it runs, even
// if the handler removes or replaces itself.
template <class F>
using Shared = std::shared_ptr<F>;

}  // namespace

const char* StateName(SocketIoClient::EState state) {
    switch (state) {
        case SocketIoClient::EState::CLOSED:
            return "closed";
        case SocketIoClient::EState::CONNECTING:
            return "connecting";
        case SocketIoClient::EState::CONNECTED:
            return "connected";
        case SocketIoClient::EState::RECONNECT_WAIT:
            return "reconnect wait";
    }
    // Reached only for a value that is none of the enumerators.
    return "unknown";
}

// Must be owned by a shared_ptr, since the asynchronous callbacks take weak_from_this. A callback
// that has locked its weak pointer keeps Impl alive until it returns, even if a handler destroys
// the SocketIoClient meanwhile.
class SocketIoClient::Impl : public std::enable_shared_from_this<Impl> {
public:
    // Members are initialised in declaration order, so m_urlText must stay declared before m_url,
    // and m_options before m_backoff, which read them here.
    Impl(std::string url, SocketIoOptions options)
        : m_urlText(std::move(url)),
          m_url(Net::Url::Parse(m_urlText)),
          m_options(std::move(options)),
          m_backoff(m_options.reconnectionDelay, m_options.reconnectionDelayMax,
                    m_options.randomizationFactor),
          m_reconnectTimer(IoContext()),
          m_connectTimer(IoContext()) {
        // Incoming packets are compared with this string exactly, so it is normalised once: "game"
        // becomes "/game" and an empty name becomes "/".
        if (m_options.nsp.empty() || m_options.nsp.front() != '/')
            m_options.nsp.insert(0, "/");
    }

    void Connect();
    void Close(bool raise);
    bool SendEvent(std::string packet);
    void Shutdown();

    std::string m_urlText;
    // Empty when the URL text did not parse. Connect checks this, so OpenAttempt may dereference
    // it.
    std::optional<Net::Url> m_url;
    SocketIoOptions m_options;
    EState m_state = EState::CLOSED;
    std::string m_sid;
    Backoff m_backoff;
    // Survives Close and a successful connection; zero until the first reconnection is scheduled.
    milliseconds m_lastDelay{0};
    // Created by OpenAttempt and released by DropEngine, so it is null while closed or waiting to
    // reconnect.
    std::unique_ptr<EngineIoClient> m_engine;

    std::unordered_map<std::string, Shared<EventHandler>, StringHash, std::equal_to<>> m_handlers;
    Shared<AnyHandler> m_onAny;
    Shared<std::function<void()>> m_onConnect;
    Shared<std::function<void(std::string_view)>> m_onDisconnect;
    Shared<std::function<void(std::string_view)>> m_onConnectError;
    Shared<std::function<void(int)>> m_onReconnectAttempt;
    Shared<std::function<void(int)>> m_onReconnect;
    Shared<std::function<void()>> m_onReconnectFailed;

private:
    void OpenAttempt();
    void OnEngineOpen();
    void OnEngineMessage(std::string_view data, bool binary);
    void OnEngineClose(std::string_view reason, std::string_view description);
    void OnNamespaceConnected(const Json& payload);
    void OnPacket(const SIO::Packet& packet, Json& payload);
    void DeliverEvent(Json& payload);
    void LoseConnection(std::string_view reason, const std::string& description, bool mayReconnect);
    void AttemptFailed(const std::string& message);
    void ScheduleReconnect();
    void DropEngine(bool leaveNamespace);
    void FlushBuffer();

    // Calls a user handler; false when the client was closed, reconnected or
    // destroyed meanwhile, so the caller must stop.
    template <class H, class... A>
    bool Raise(const Shared<H>& handler, A&&... args) {
        // An unset handler counts as success, so the caller carries on as if it had run.
        if (!handler || !*handler)
            return true;
        // Close, a lost session and a new attempt all change the counter, so comparing it
        // afterwards reveals what the handler did. Callers make their own bump before Raise,
        // otherwise it would be missed or mistaken for the handler's.
        const uint64_t generation = m_generation;
        // The argument may refer to a map entry or member that the handler erases, so a copy of
        // the pointer holds the function until the call ends.
        auto keep = handler;
        (*keep)(std::forward<A>(args)...);
        return generation == m_generation && !m_shutdown;
    }

    asio::steady_timer m_reconnectTimer;
    asio::steady_timer m_connectTimer;
    // Encoded packets in emit order, waiting for the namespace to accept us. A lost connection
    // leaves them in place, while Close discards them.
    std::deque<std::string> m_buffer;
    // Stays true across failed retries until one succeeds, the server refuses, the attempts run
    // out or Close is called. It decides whether a success also raises reconnect.
    bool m_reconnecting = false;
    bool m_shutdown = false;
    // Bumped whenever the session a callback belongs to ends.
    uint64_t m_generation = 0;
    // A binary event waiting for its attachments.
    std::optional<Json> m_binaryPayload;
    // Header of the latest binary packet; its type and attachment count are needed when the binary
    // frames arrive.
    SIO::Packet m_binaryPacket;
    std::vector<std::string> m_attachments;
};

// Does nothing during a reconnection wait, so it cannot cut the back-off delay short.
void SocketIoClient::Impl::Connect() {
    if (m_shutdown || m_state != EState::CLOSED)
        return;
    m_reconnecting = false;
    m_backoff.Reset();
    if (!m_url) {
        Log::Error(K_TAG, "cannot connect: bad server URL \"" + m_urlText + "\"");
        std::weak_ptr<Impl> weak = weak_from_this();
        const uint64_t generation = m_generation;
        // Posted so that the error handler runs from the io_context and not inside Connect. A
        // Close before then changes the generation and drops the report.
        asio::post(IoContext(), [weak, generation] {
            auto self = weak.lock();
            if (self && generation == self->m_generation)
                self->Raise(self->m_onConnectError, "bad server URL");
        });
        return;
    }
    OpenAttempt();
}

// Used for first attempts and retries alike. It leaves the back-off and m_reconnecting alone,
// because both must last over a series of attempts.
void SocketIoClient::Impl::OpenAttempt() {
    // Silences callbacks and timers left from the previous attempt before any state is reused.
    ++m_generation;
    m_state = EState::CONNECTING;
    m_sid.clear();
    // A connection can be lost between a binary packet and its attachments; the leftovers must not
    // be joined to frames of the new session.
    m_binaryPayload.reset();
    m_attachments.clear();

    EngineIoOptions options;
    options.server = *m_url;
    options.path = m_options.path;
    options.query = m_options.query;
    options.transports = m_options.transports;
    options.caFile = m_options.caFile;
    options.verifyPeer = m_options.verifyPeer;
    options.maxIncomingBytes = m_options.maxIncomingBytes;
    options.stepTimeout = m_options.timeout;

    // Impl owns the engine and the engine owns these callbacks, so a shared pointer here would
    // form a cycle and neither would be freed.
    std::weak_ptr<Impl> weak = weak_from_this();
    const uint64_t generation = m_generation;
    EngineIoClient::Callbacks callbacks;
    callbacks.onOpen = [weak, generation](const EngineIoHandshake&) {
        auto self = weak.lock();
        if (self && generation == self->m_generation)
            self->OnEngineOpen();
    };
    callbacks.onMessage = [weak, generation](std::string_view data, bool binary) {
        auto self = weak.lock();
        if (self && generation == self->m_generation)
            self->OnEngineMessage(data, binary);
    };
    callbacks.onClose = [weak, generation](std::string_view reason, std::string_view description) {
        auto self = weak.lock();
        if (self && generation == self->m_generation)
            self->OnEngineClose(reason, description);
    };
    callbacks.onUpgrade = [](std::string_view transport) {
        Log::Info(K_TAG, std::string("transport upgraded to ") + std::string(transport));
    };
    m_engine = std::make_unique<EngineIoClient>(std::move(options), std::move(callbacks));

    // One deadline covers both the engine's handshake and the namespace reply, so a server that
    // opens the transport but never answers CONNECT still fails the attempt.
    m_connectTimer.expires_after(m_options.timeout);
    m_connectTimer.async_wait([weak, generation](const boost::system::error_code& ec) {
        auto self = weak.lock();
        // Cancelling a timer cannot recall a handler already queued with success, hence the
        // generation and state checks besides ec.
        if (ec || !self || generation != self->m_generation || self->m_state != EState::CONNECTING)
            return;
        self->AttemptFailed("timeout");
    });
    // Opened last, when m_engine is set and the deadline is armed, because OnEngineOpen sends
    // through m_engine.
    m_engine->Open();
}

// An open transport is not yet a connected socket: the state stays CONNECTING until the server
// answers this packet.
void SocketIoClient::Impl::OnEngineOpen() {
    SIO::Packet connect;
    connect.type = SIO::EPacketType::CONNECT;
    connect.nsp = m_options.nsp;
    m_engine->Send(SIO::Encode(connect));
}

// Text frames hold whole packets; binary frames are attachments of the last binary packet. With
// two attachments announced, the first frame makes the count 1 and returns, and the second makes
// it 2 and completes the payload.
void SocketIoClient::Impl::OnEngineMessage(std::string_view data, bool binary) {
    if (binary) {
        if (!m_binaryPayload) {
            Log::Warning(K_TAG, "binary data without a binary packet, ignored");
            return;
        }
        m_attachments.emplace_back(data);
        if (static_cast<int>(m_attachments.size()) < m_binaryPacket.attachments)
            return;
        Json payload = std::move(*m_binaryPayload);
        m_binaryPayload.reset();
        if (!SIO::FillPlaceholders(payload, m_attachments)) {
            m_attachments.clear();
            return LoseConnection("parse error", "binary placeholder without its attachment", true);
        }
        m_attachments.clear();
        // A binary acknowledgement has its attachments collected too, so that they are not taken
        // for stray data, and is then dropped.
        if (m_binaryPacket.type == SIO::EPacketType::BINARY_EVENT)
            DeliverEvent(payload);
        return;
    }
    SIO::Packet packet;
    Json payload;
    std::string error;
    if (!SIO::Decode(data, packet, &error, &payload)) {
        Log::Error(K_TAG, "malformed packet from the server (" + error + "), closing");
        return LoseConnection("parse error", error, true);
    }
    // Attachments must follow their packet directly, so a text packet in between means that the
    // stream is out of step and cannot be matched up again.
    if (m_binaryPayload) {
        Log::Error(K_TAG, "packet arrived before the attachments of a binary packet, closing");
        return LoseConnection("parse error", "missing binary attachments", true);
    }
    if (packet.nsp != m_options.nsp)
        return;
    OnPacket(packet, payload);
}

// Sees only packets of our own namespace. Payload is taken by mutable reference because delivery
// takes it apart and a binary packet moves it into m_binaryPayload.
void SocketIoClient::Impl::OnPacket(const SIO::Packet& packet, Json& payload) {
    switch (packet.type) {
        case SIO::EPacketType::CONNECT: {
            if (m_state != EState::CONNECTING) {
                Log::Warning(K_TAG, "unexpected CONNECT packet ignored");
                return;
            }
            return OnNamespaceConnected(payload);
        }
        case SIO::EPacketType::CONNECT_ERROR: {
            // The reason may be a plain string or an object with a "message" string; any other
            // shape keeps this default text.
            std::string message = "namespace refused";
            if (payload.is_string()) {
                message = payload.get<std::string>();
            } else if (payload.is_object() && payload.contains("message") &&
                       payload["message"].is_string()) {
                message = payload["message"].get<std::string>();
            }
            Log::Error(K_TAG, "the server refused the connection: " + message);
            // As the reference: a refusal is final until Connect is called again.
            m_connectTimer.cancel();
            DropEngine(false);
            m_state = EState::CLOSED;
            m_reconnecting = false;
            // Bumped before Raise, so that a handler calling Connect is seen as a new session. The
            // state is already CLOSED, which Connect requires.
            ++m_generation;
            Raise(m_onConnectError, message);
            return;
        }
        case SIO::EPacketType::DISCONNECT:
            Log::Info(K_TAG, "the server disconnected us");
            return LoseConnection("io server disconnect", "",
                                  m_options.reconnectAfterServerDisconnect);
        case SIO::EPacketType::EVENT:
            if (m_state != EState::CONNECTED) {
                Log::Warning(K_TAG, "event before the namespace connected, ignored");
                return;
            }
            return DeliverEvent(payload);
        case SIO::EPacketType::BINARY_EVENT:
        case SIO::EPacketType::BINARY_ACK:
            m_binaryPacket = packet;
            // No binary frame will follow to trigger delivery, so the event goes out at once.
            if (packet.attachments == 0) {
                if (packet.type == SIO::EPacketType::BINARY_EVENT && m_state == EState::CONNECTED)
                    DeliverEvent(payload);
                return;
            }
            // Parked until OnEngineMessage has counted in the last attachment; having a value here
            // is what marks a binary packet as pending.
            m_binaryPayload = std::move(payload);
            m_attachments.clear();
            return;
        case SIO::EPacketType::ACK:
            // We never ask for acknowledgements.
            return;
    }
}

void SocketIoClient::Impl::OnNamespaceConnected(const Json& payload) {
    if (!payload.is_object() || !payload.contains("sid") || !payload["sid"].is_string()) {
        // The state is still CONNECTING here, so this ends as connect_error and not as disconnect.
        return LoseConnection("parse error", "CONNECT without a session id", true);
    }
    m_connectTimer.cancel();
    m_sid = payload["sid"].get<std::string>();
    m_state = EState::CONNECTED;
    const bool wasReconnecting = m_reconnecting;
    // Read before Reset clears the count, because the reconnect handler is given the number of the
    // attempt that succeeded.
    const int attempts = m_backoff.Attempts();
    m_reconnecting = false;
    m_backoff.Reset();
    Log::Info(K_TAG,
              "connected to " + m_urlText + " over " + std::string(m_engine->TransportName()));
    // A first attempt that failed also sets m_reconnecting, so a later success raises reconnect
    // even if no connection existed before.
    if (wasReconnecting && !Raise(m_onReconnect, attempts))
        return;
    if (!Raise(m_onConnect))
        return;
    // Runs after the connect handler, whose own emits go straight to the engine and so precede the
    // buffered ones. A login sent from that handler, for example, leaves before older events.
    FlushBuffer();
}

// Splits the payload into name and arguments, then raises the catch-all handler and the named one.
// If the first closes or restarts the client, the second is skipped.
void SocketIoClient::Impl::DeliverEvent(Json& payload) {
    std::string name;
    Json args;
    if (!SIO::TakeEvent(payload, name, args)) {
        return LoseConnection("parse error", "event without a name", true);
    }
    if (!Raise(m_onAny, std::string_view(name), args))
        return;
    // Looked up only after the catch-all handler has run, so handlers it adds or removes already
    // count for this event.
    const auto it = m_handlers.find(std::string_view(name));
    if (it == m_handlers.end())
        return;
    Raise(it->second, args);
    // A start-up catalogue is a tree of a hundred thousand values.
    JsonReader::Release(args);
}

// Sorts a transport failure by state: an established session is lost with a reason, while an
// unfinished attempt fails with the description, or the reason if there is none.
void SocketIoClient::Impl::OnEngineClose(std::string_view reason, std::string_view description) {
    if (m_state == EState::CONNECTED) {
        Log::Warning(K_TAG, "connection lost: " + std::string(reason) +
                                (description.empty() ? "" : " (" + std::string(description) + ")"));
        return LoseConnection(reason, std::string(description), true);
    }
    if (m_state == EState::CONNECTING)
        AttemptFailed(std::string(description.empty() ? reason : description));
}

// Common end of a session that the client did not close itself. Buffered emits are kept for the
// next connection.
void SocketIoClient::Impl::LoseConnection(std::string_view reason, const std::string& description,
                                          bool mayReconnect) {
    // Remembered because the state is overwritten below, and only a session that was connected may
    // raise disconnect.
    const EState previous = m_state;
    m_connectTimer.cancel();
    DropEngine(false);
    // Set before the handler runs, so that it sees a closed client with an empty id and may call
    // Connect itself.
    m_state = EState::CLOSED;
    m_sid.clear();
    ++m_generation;
    if (previous == EState::CONNECTING) {
        AttemptFailed(description.empty() ? std::string(reason) : description);
        return;
    }
    // False means the handler closed, restarted or destroyed the client; scheduling a retry then
    // would act against that.
    if (!Raise(m_onDisconnect, reason))
        return;
    if (m_state != EState::CLOSED)
        return;
    if (mayReconnect && m_options.reconnection)
        ScheduleReconnect();
}

// Raises connect_error for one failed attempt and queues the next. It may follow LoseConnection,
// which has already cleaned up; repeating those steps is harmless, as DropEngine accepts a missing
// engine.
void SocketIoClient::Impl::AttemptFailed(const std::string& message) {
    Log::Warning(K_TAG, "connection attempt to " + m_urlText + " failed: " + message);
    m_connectTimer.cancel();
    DropEngine(false);
    m_state = EState::CLOSED;
    ++m_generation;
    if (!Raise(m_onConnectError, std::string_view(message)))
        return;
    if (m_state != EState::CLOSED)
        return;
    if (m_options.reconnection)
        ScheduleReconnect();
}

// Expects the state to be CLOSED, and leaves it so when the limit is reached. The limit counts
// retries, not the first attempt: with 0, the first failure raises reconnect_failed at once.
void SocketIoClient::Impl::ScheduleReconnect() {
    if (m_backoff.Attempts() >= m_options.reconnectionAttempts) {
        Log::Error(K_TAG, "giving up after " + std::to_string(m_backoff.Attempts()) +
                              " reconnection attempts");
        Trace::Emit("socket_reconnect_failed",
                    {{"url", m_urlText}, {"attempts", m_backoff.Attempts()}});
        m_reconnecting = false;
        m_backoff.Reset();
        Raise(m_onReconnectFailed);
        return;
    }
    m_reconnecting = true;
    // Taken before the count is read below, so that the log and trace show the number of the
    // attempt being scheduled.
    m_lastDelay = m_backoff.Duration();
    Log::Info(K_TAG, "reconnection attempt " + std::to_string(m_backoff.Attempts()) + " in " +
                         std::to_string(m_lastDelay.count()) + " ms");
    Trace::Emit(
        "socket_reconnect",
        {{"url", m_urlText}, {"attempt", m_backoff.Attempts()}, {"delay_ms", m_lastDelay.count()}});
    m_state = EState::RECONNECT_WAIT;
    ++m_generation;
    const uint64_t generation = m_generation;
    std::weak_ptr<Impl> weak = weak_from_this();
    m_reconnectTimer.expires_after(m_lastDelay);
    m_reconnectTimer.async_wait([weak, generation](const boost::system::error_code& ec) {
        auto self = weak.lock();
        if (ec || !self || generation != self->m_generation ||
            self->m_state != EState::RECONNECT_WAIT)
            return;
        // The state is still RECONNECT_WAIT here, so Connect from this handler does nothing, while
        // Close changes the generation and stops the attempt.
        if (!self->Raise(self->m_onReconnectAttempt, self->m_backoff.Attempts()))
            return;
        self->OpenAttempt();
    });
}

// Leaves state, timers and generation to the caller. The namespace is left with a packet only when
// Close ends a connected session; on other paths there is no accepted namespace or the session has
// already failed.
void SocketIoClient::Impl::DropEngine(bool leaveNamespace) {
    if (!m_engine)
        return;
    if (leaveNamespace) {
        SIO::Packet disconnect;
        disconnect.type = SIO::EPacketType::DISCONNECT;
        disconnect.nsp = m_options.nsp;
        m_engine->Send(SIO::Encode(disconnect));
    }
    m_engine->Close();
    m_engine.reset();
}

// Returns the engine's answer when connected; otherwise true means only that the packet was
// queued, not that it was sent.
bool SocketIoClient::Impl::SendEvent(std::string packet) {
    if (m_shutdown)
        return false;
    if (m_state == EState::CONNECTED && m_engine)
        return m_engine->Send(std::move(packet));
    // With a limit of 1000, the packet that finds 999 queued is accepted and the one that finds
    // 1000 is refused. A limit of 0 refuses every packet while not connected.
    if (m_buffer.size() >= m_options.maxBufferedEmits) {
        Log::Error(K_TAG, "not connected and the send buffer is full; event dropped");
        return false;
    }
    m_buffer.push_back(std::move(packet));
    return true;
}

void SocketIoClient::Impl::FlushBuffer() {
    // State and engine are checked on each round, so packets stay queued if the session ends
    // during the flush.
    while (!m_buffer.empty() && m_state == EState::CONNECTED && m_engine) {
        std::string packet = std::move(m_buffer.front());
        m_buffer.pop_front();
        m_engine->Send(std::move(packet));
    }
}

// Works in every state. From CONNECTING or RECONNECT_WAIT it ends the attempt silently, since
// disconnect is raised only for a session that was connected.
void SocketIoClient::Impl::Close(bool raise) {
    const EState previous = m_state;
    m_reconnectTimer.cancel();
    m_connectTimer.cancel();
    // Uses the state from before the call, as the server needs a DISCONNECT packet only if it had
    // accepted us.
    DropEngine(previous == EState::CONNECTED);
    m_state = EState::CLOSED;
    m_sid.clear();
    m_reconnecting = false;
    m_backoff.Reset();
    // Unlike a lost connection, a deliberate close gives up the unsent events, so a later Connect
    // starts with an empty queue.
    m_buffer.clear();
    ++m_generation;
    if (raise && previous == EState::CONNECTED)
        Raise(m_onDisconnect, std::string_view("io client disconnect"));
}

// Makes Impl inert for good: afterwards Connect and SendEvent refuse, and Raise tells its caller
// to stop. Dropping the handlers also frees what they captured, except for one still running,
// which Raise holds.
void SocketIoClient::Impl::Shutdown() {
    m_handlers.clear();
    m_onAny.reset();
    m_onConnect.reset();
    m_onDisconnect.reset();
    m_onConnectError.reset();
    m_onReconnectAttempt.reset();
    m_onReconnect.reset();
    m_onReconnectFailed.reset();
    Close(false);
    m_shutdown = true;
}

// ---------------------------------------------------------------------------

SocketIoClient::SocketIoClient(std::string url, SocketIoOptions options)
    : m_impl(std::make_shared<Impl>(std::move(url), std::move(options))) {}

// Impl can outlive this object when the client is destroyed from one of its callbacks, so it is
// shut down explicitly and not left to its destructor.
SocketIoClient::~SocketIoClient() {
    m_impl->Shutdown();
}

void SocketIoClient::Connect() {
    m_impl->Connect();
}
void SocketIoClient::Close() {
    m_impl->Close(true);
}

// The argument is encoded right away, so changing it after the call does not affect a buffered
// event.
bool SocketIoClient::Emit(std::string_view event, const Json& arg) {
    return m_impl->SendEvent(SIO::EncodeEventWithArgument(m_impl->m_options.nsp, event, arg));
}

bool SocketIoClient::Emit(std::string_view event) {
    return m_impl->SendEvent(SIO::EncodeEvent(m_impl->m_options.nsp, event, Json::array()));
}

bool SocketIoClient::EmitList(std::string_view event, const Json& args) {
    // Checked before encoding, because each array element becomes one argument; a single map
    // belongs in Emit.
    if (!args.is_array()) {
        Log::Error(K_TAG, "EmitList needs an array of arguments");
        return false;
    }
    return m_impl->SendEvent(SIO::EncodeEvent(m_impl->m_options.nsp, event, args));
}

// Stores a new function object and does not assign into the old one, so a handler can replace
// itself while it is running.
void SocketIoClient::On(std::string event, EventHandler handler) {
    m_impl->m_handlers[std::move(event)] = std::make_shared<EventHandler>(std::move(handler));
}

void SocketIoClient::Off(std::string_view event) {
    const auto it = m_impl->m_handlers.find(event);
    if (it != m_impl->m_handlers.end())
        m_impl->m_handlers.erase(it);
}

void SocketIoClient::OnAny(AnyHandler handler) {
    m_impl->m_onAny = std::make_shared<AnyHandler>(std::move(handler));
}

// Leaves the connection, the buffer and any pending retry untouched; events that arrive later are
// decoded and dropped.
void SocketIoClient::OffAll() {
    m_impl->m_handlers.clear();
    m_impl->m_onAny.reset();
    m_impl->m_onConnect.reset();
    m_impl->m_onDisconnect.reset();
    m_impl->m_onConnectError.reset();
    m_impl->m_onReconnectAttempt.reset();
    m_impl->m_onReconnect.reset();
    m_impl->m_onReconnectFailed.reset();
}

void SocketIoClient::OnConnect(std::function<void()> handler) {
    m_impl->m_onConnect = std::make_shared<std::function<void()>>(std::move(handler));
}
void SocketIoClient::OnDisconnect(std::function<void(std::string_view)> handler) {
    m_impl->m_onDisconnect =
        std::make_shared<std::function<void(std::string_view)>>(std::move(handler));
}
void SocketIoClient::OnConnectError(std::function<void(std::string_view)> handler) {
    m_impl->m_onConnectError =
        std::make_shared<std::function<void(std::string_view)>>(std::move(handler));
}
void SocketIoClient::OnReconnectAttempt(std::function<void(int)> handler) {
    m_impl->m_onReconnectAttempt = std::make_shared<std::function<void(int)>>(std::move(handler));
}
void SocketIoClient::OnReconnect(std::function<void(int)> handler) {
    m_impl->m_onReconnect = std::make_shared<std::function<void(int)>>(std::move(handler));
}
void SocketIoClient::OnReconnectFailed(std::function<void()> handler) {
    m_impl->m_onReconnectFailed = std::make_shared<std::function<void()>>(std::move(handler));
}

SocketIoClient::EState SocketIoClient::State() const {
    return m_impl->m_state;
}
// Refers to the live member, which is emptied when the session ends, so copy it if it must outlast
// the connection.
const std::string& SocketIoClient::Id() const {
    return m_impl->m_sid;
}
// The engine exists from the start of an attempt, so this may be asked before the namespace has
// accepted us.
std::string_view SocketIoClient::TransportName() const {
    return m_impl->m_engine ? m_impl->m_engine->TransportName() : std::string_view{};
}
const std::string& SocketIoClient::Url() const {
    return m_impl->m_urlText;
}
int SocketIoClient::ReconnectAttempts() const {
    return m_impl->m_backoff.Attempts();
}
std::chrono::milliseconds SocketIoClient::LastReconnectDelay() const {
    return m_impl->m_lastDelay;
}
// This is the live object, which Connect, Close and a successful connection reset.
Backoff& SocketIoClient::GetBackoff() {
    return m_impl->m_backoff;
}

}  // namespace Platform::Net
