#pragma once
// The game's side of push messaging: the device token that the sign-in sends
// to the server with the device info, and its deletion at logout.
//
//   std::string token = co_await PushMessagingManager::GetPushKeyToken();   // may fault
//   PushMessagingManager::DeletePushKeyToken();                            // nobody waits
//
// When the component starts it asks the push service whether its
// dependencies on the device are usable; until the answer is "available" the
// token waits (frame by frame, for as long as it takes: without push there
// is no device info to send). Once available, incoming messages are taken
// (and ignored: the game has none to act on) and the crash reporter reports
// uncaught exceptions as fatal. The token is a secret: it is never logged.

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Task.h"
#include "platform/services/PushService.h"

namespace Korvane {

class PushMessagingManager : public Platform::Component {
public:
    static constexpr std::string_view K_OBJECT_NAME = "PushMessagingManager";

    // Nothing until the push service has answered; then its status.
    static std::optional<Platform::EPushDependencyStatus> DependencyStatus() { return s_status; }
    static bool IsAvailable() { return s_status == Platform::EPushDependencyStatus::AVAILABLE; }
    // Makes the persistent object; a later copy destroys itself.
    static Platform::Ref<PushMessagingManager> Create();
    static PushMessagingManager* Instance();

    // The push token; faults when the service cannot give one.
    static Platform::Task<std::string> GetPushKeyToken();
    // Asks the service to delete the token and does not wait.
    static void DeletePushKeyToken();

    // Forgets the status (a new run, a test).
    static void ResetForTesting();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnDependencies(Platform::EPushDependencyStatus status);

    static inline std::optional<Platform::EPushDependencyStatus> s_status;
    bool m_registered = false;
    int m_messageHandler = 0;
};

}  // namespace Korvane
