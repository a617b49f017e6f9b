#pragma once
// Push messaging: the device token the game server needs to send this device
// messages, and the messages themselves.
//
//   auto status = co_await PushMessaging::Instance().CheckDependencies();
//   std::string token = co_await PushMessaging::Instance().RequestToken();  // may fault
//   PushMessaging::Instance().DeleteToken();      // at logout; nobody waits for it
//
// Every answer comes on the main thread in a later frame (ServiceCallbacks).
// The token is a secret: only its length ever reaches the log.
//
// The local service hands out a random token after a short delay of real
// time (0.5 s unless set), keeps it for the run and makes a new one after a
// deletion. Tests choose what the service does through its options: the
// dependency status, the delay, a token that never comes or a failing
// request, a failing deletion. A replaced service cancels what it owed.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Event.h"
#include "platform/core/Task.h"
#include "platform/services/ServiceCallbacks.h"

namespace Platform {

// Whether the service's own dependencies on the device are usable.
enum class EPushDependencyStatus {
    AVAILABLE,
    UNAVAILABLE_DISABLED,
    UNAVAILABLE_MISSING,
    UNAVAILABLE_UPDATE_REQUIRED,
    UNAVAILABLE_OTHER,
};
// "Available", "UnavailableDisabled", ...
const char* PushDependencyStatusName(EPushDependencyStatus status);

struct PushMessage {
    std::string from;
    std::map<std::string, std::string> data;
};

class PushService {
public:
    virtual ~PushService() = default;

    virtual Task<EPushDependencyStatus> CheckDependencies() = 0;
    // The device token; faults when the service cannot give one.
    virtual Task<std::string> RequestToken() = 0;
    // Invalidates the token; a later request gets a new one.
    virtual Task<void> DeleteToken() = 0;
    // Incoming messages, on the main thread.
    virtual Event<const PushMessage&>& MessageReceived() = 0;
};

class LocalPushService : public PushService {
public:
    enum class ETokenOutcome { DELIVERED, NEVER, FAILED };
    struct Options {
        EPushDependencyStatus dependencies = EPushDependencyStatus::AVAILABLE;
        ETokenOutcome token = ETokenOutcome::DELIVERED;
        // Real seconds until the first token of a run; later requests answer next frame.
        double tokenDelaySeconds = 0.5;
        bool deleteFails = false;
    };

    LocalPushService();
    explicit LocalPushService(Options options);

    Task<EPushDependencyStatus> CheckDependencies() override;
    Task<std::string> RequestToken() override;
    Task<void> DeleteToken() override;
    Event<const PushMessage&>& MessageReceived() override { return m_messageReceived; }

    Options& GetOptions() { return m_options; }
    bool HasToken() const { return !m_token.empty(); }
    // Delivers a message as the service would, in a later frame.
    void SimulateMessage(PushMessage message);
    // Answers still owed.
    std::size_t Pending() const { return m_callbacks.Pending(); }

private:
    Options m_options;
    std::string m_token;
    Event<const PushMessage&> m_messageReceived;
    ServiceCallbacks m_callbacks{"Push"};
};

namespace PushMessaging {

// The installed service; a LocalPushService until SetService is called.
PushService& Instance();
// Installs a service; nullptr puts a fresh local service back.
void SetService(std::unique_ptr<PushService> service);
// The installed service when it is the local one, else nullptr.
LocalPushService* Local();

}  // namespace PushMessaging
}  // namespace Platform
