#pragma once
// Game-service sign-in: the platform's games account of the player, whose
// player id lets the game server find an account again after a reinstall.
//
//   GameSignIn::Instance().Activate();
//   GameSignIn::Instance().Authenticate().ContinueWith([](const Task<SignInResult>& t) {
//       const SignInResult& r = t.Result();   // never faults
//       if (r.Ok()) ... r.playerId ... else Log("Failed to authenticate with " + name of r.status)
//   });
//
// The answer comes on the main thread in a later frame (ServiceCallbacks).
// The local service signs in after a short delay of real time with a player
// id derived from this device (so it is the same at every start, as the
// player's account would be), or answers with the status chosen in its
// options. A replaced service cancels what it owed.

#include <memory>
#include <string>

#include "platform/core/Task.h"
#include "platform/services/ServiceCallbacks.h"

namespace Platform {

enum class ESignInStatus { SUCCESS, CANCELED, NETWORK_ERROR, INTERNAL_ERROR };
// "Success", "Canceled", "NetworkError", "InternalError".
const char* SignInStatusName(ESignInStatus status);

struct SignInResult {
    ESignInStatus status = ESignInStatus::INTERNAL_ERROR;
    // Empty unless status is SUCCESS.
    std::string playerId;
    bool Ok() const { return status == ESignInStatus::SUCCESS; }
};

class GameSignInService {
public:
    virtual ~GameSignInService() = default;
    // Makes the platform's games service the one the game uses.
    virtual void Activate() = 0;
    // Signs the player in; completes with the result and never faults (it is
    // canceled only when the service is replaced or the engine stops).
    virtual Task<SignInResult> Authenticate() = 0;
    virtual bool IsAuthenticated() const = 0;
    // "" while not signed in.
    virtual std::string PlayerId() const = 0;
};

class LocalGameSignInService : public GameSignInService {
public:
    struct Options {
        ESignInStatus outcome = ESignInStatus::SUCCESS;
        // Empty: derived from the device's unique id.
        std::string playerId;
        // Real seconds until the first answer; once signed in, next frame.
        double delaySeconds = 0.3;
    };

    LocalGameSignInService();
    explicit LocalGameSignInService(Options options);

    void Activate() override;
    Task<SignInResult> Authenticate() override;
    bool IsAuthenticated() const override { return !m_playerId.empty(); }
    std::string PlayerId() const override { return m_playerId; }

    Options& GetOptions() { return m_options; }
    bool IsActivated() const { return m_activated; }
    std::size_t Pending() const { return m_callbacks.Pending(); }

    // "g" and 20 digits, stable for a device id.
    static std::string PlayerIdForDevice(const std::string& deviceId);

private:
    Options m_options;
    bool m_activated = false;
    std::string m_playerId;
    ServiceCallbacks m_callbacks{"GameSignIn"};
};

namespace GameSignIn {

// The installed service; a LocalGameSignInService until SetService is called.
GameSignInService& Instance();
// Installs a service; nullptr puts a fresh local service back.
void SetService(std::unique_ptr<GameSignInService> service);
// The installed service when it is the local one, else nullptr.
LocalGameSignInService* Local();

}  // namespace GameSignIn
}  // namespace Platform
