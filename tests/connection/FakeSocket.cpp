/*
 * Plays the server's side of a socket without any network. FakeNetwork installs a factory in
 * SocketManager, and each FakeSocket made by it enters itself in the network's list and writes its
 * emits to the network's shared record. Tests push events in through the Raise and Deliver
 * methods, which call the handlers directly before returning, and read the record back by event
 * name. A socket uses its network even in its destructor, so the network must outlive its sockets.
 */
#include "tests/connection/FakeSocket.h"

#include <algorithm>

#include "connection/SocketManager.h"

namespace ConnectionTest {

// The list holds plain pointers and owns nothing. The socket belongs to whoever took it from the
// factory.
FakeSocket::FakeSocket(FakeNetwork& network, std::string socketUrl, int socketNumber)
    : url(std::move(socketUrl)), number(socketNumber), m_network(network) {
    m_network.m_live.push_back(this);
}

// After this, Current falls back to the newest socket still alive.
FakeSocket::~FakeSocket() {
    auto& live = m_network.m_live;
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

// Each call is counted, but only the first one on a connected socket raises disconnect. The flag
// is cleared before the handler runs, so the handler already sees a closed socket.
void FakeSocket::Close() {
    ++closeCalls;
    const bool was = m_connected;
    m_connected = false;
    // As the real client: leaving raises disconnect unless the handlers are gone.
    if (was && m_onDisconnect) {
        // Runs a copy, because the handler may call OffAll or set a new handler, which would
        // destroy the function while it is running. The other events do the same.
        auto handler = m_onDisconnect;
        handler("io client disconnect");
    }
}

// An emit on a closed socket is refused and leaves no trace in the record.
bool FakeSocket::Emit(std::string_view event, const Json& map) {
    if (!m_connected)
        return false;
    m_network.m_emits.push_back({number, std::string(event), map});
    return true;
}

void FakeSocket::OffAll() {
    m_onEvent = nullptr;
    m_onConnect = nullptr;
    m_onDisconnect = nullptr;
    m_onReconnect = nullptr;
    m_onConnectError = nullptr;
}

void FakeSocket::RaiseConnect() {
    m_connected = true;
    if (m_onConnect) {
        auto handler = m_onConnect;
        handler();
    }
}

// Raises the event even when the socket was not connected, and closeCalls stays as it is, so a
// test can tell a drop by the server from a close by the client.
void FakeSocket::RaiseDisconnect(std::string_view reason) {
    m_connected = false;
    if (m_onDisconnect) {
        auto handler = m_onDisconnect;
        handler(reason);
    }
}

// Only the reconnect handler runs here, not the connect handler.
void FakeSocket::RaiseReconnect(int attempt) {
    m_connected = true;
    if (m_onReconnect) {
        auto handler = m_onReconnect;
        handler(attempt);
    }
}

// The argument is wrapped as the single element of a list, so an array passed here arrives as one
// argument.
void FakeSocket::Deliver(std::string_view event, const Json& arg) {
    DeliverArgs(event, Json::array({arg}));
}

// Does not check the connection: an event is delivered as long as a handler is set, and is dropped
// without one.
void FakeSocket::DeliverArgs(std::string_view event, const Json& args) {
    if (!m_onEvent)
        return;
    auto handler = m_onEvent;
    handler(event, args);
}

FakeNetwork::FakeNetwork() {
    Korvane::SocketManager::SetSocketClientFactory([this](const std::string& url) {
        // Raised before use, so the first socket gets number 1.
        ++m_made;
        return std::make_unique<FakeSocket>(*this, url, m_made);
    });
}

FakeNetwork::~FakeNetwork() {
    // The factory holds a pointer to this object and must not outlive it.
    Korvane::SocketManager::SetSocketClientFactory(nullptr);
}

FakeSocket* FakeNetwork::Current() const {
    return m_live.empty() ? nullptr : m_live.back();
}

std::vector<Json> FakeNetwork::Sent(std::string_view event) const {
    std::vector<Json> out;
    for (const auto& e : m_emits) {
        if (e.event == event)
            out.push_back(e.data);
    }
    return out;
}

std::vector<int> FakeNetwork::CommandSeqs() const {
    std::vector<int> out;
    for (const auto& c : Commands()) out.push_back(c.contains("seq") ? c["seq"].get<int>() : -1);
    return out;
}

std::vector<std::string> FakeNetwork::CommandNames() const {
    std::vector<std::string> out;
    for (const auto& c : Commands()) out.push_back(c.value("command", ""));
    return out;
}

std::vector<int> FakeNetwork::AcksSent() const {
    std::vector<int> out;
    // An acknowledgement without last_ack shows as -1000, which stands out in a failed comparison.
    for (const auto& a : Sent("ack_sent_from_client")) out.push_back(a.value("last_ack", -1000));
    return out;
}

}  // namespace ConnectionTest
