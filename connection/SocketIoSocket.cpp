// SocketClient over the platform's Socket.IO client.

#include <chrono>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "connection/SocketClient.h"
#include "platform/core/Log.h"
#include "platform/net/SocketIoClient.h"
#include "platform/net/Url.h"

namespace Korvane {
namespace {

constexpr const char* K_TAG = "SocketManager";

// "/core" and "/core/" both name the path "/core/"; no path means the
// library's default.
std::string SocketIoPath(const std::string& url) {
    auto parsed = Platform::Net::Url::Parse(url);
    if (!parsed || parsed->path.empty() || parsed->path == "/")
        return "/socket.io/";
    std::string path = parsed->path;
    if (path.back() != '/')
        path += '/';
    return path;
}

class SocketIoSocket final : public SocketClient {
public:
    // Options is static because it runs while m_client is still being built, before this object is
    // complete. The client gets the whole URL, and the path taken from it through the options.
    explicit SocketIoSocket(const std::string& url) : m_client(url, Options(url)) {}

    void Connect() override { m_client.Connect(); }
    void Close() override { m_client.Close(); }

    bool Emit(std::string_view event, const Json& map) override {
        // Never queued inside the library: a command that cannot go now waits
        // in the resend buffer, and the sign-in sends the rest again.
        if (!m_client.IsConnected()) {
            Platform::Log::Warning(K_TAG, "not connected; \"" + std::string(event) + "\" not sent");
            return false;
        }
        return m_client.Emit(event, map);
    }
    bool IsConnected() const override { return m_client.IsConnected(); }

    void OnEvent(EventHandler handler) override { m_client.OnAny(std::move(handler)); }
    void OnConnect(std::function<void()> handler) override {
        m_client.OnConnect(std::move(handler));
    }
    void OnDisconnect(std::function<void(std::string_view)> handler) override {
        m_client.OnDisconnect(std::move(handler));
    }
    void OnReconnect(std::function<void(int)> handler) override {
        m_client.OnReconnect(std::move(handler));
    }
    void OnConnectError(std::function<void(std::string_view)> handler) override {
        m_client.OnConnectError(std::move(handler));
    }
    void OffAll() override { m_client.OffAll(); }

private:
    static Platform::Net::SocketIoOptions Options(const std::string& url) {
        Platform::Net::SocketIoOptions options;
        options.path = SocketIoPath(url);
        options.transports = Platform::Net::ETransportMode::POLLING_THEN_WEBSOCKET;
        options.reconnection = true;
        // The largest 32-bit int: in practice the client never gives up by itself.
        options.reconnectionAttempts = 2147483647;
        options.reconnectionDelay = std::chrono::milliseconds(1000);
        // Under Socket.IO's usual doubling the waits run 1, 2, 4, then 5 s. The factor 0.5 spreads
        // each by up to half, so the first falls between 0.5 and 1.5 s and many clients do not
        // return at the same moment.
        options.reconnectionDelayMax = std::chrono::milliseconds(5000);
        options.randomizationFactor = 0.5;
        options.timeout = std::chrono::milliseconds(20000);
        // Goes with the check in Emit: with no buffer in the library, a command is not held there
        // for a later connection while the resend buffer also keeps it.
        options.maxBufferedEmits = 0;
        return options;
    }

    Platform::Net::SocketIoClient m_client;
};

}  // namespace

// The caller owns the client, which stays idle until Connect is called.
std::unique_ptr<SocketClient> MakeSocketIoSocket(const std::string& url) {
    return std::make_unique<SocketIoSocket>(url);
}

}  // namespace Korvane
