/*
 * Answers sign-in requests locally, with a result chosen by options and delivered later through
 * ServiceCallbacks. Authenticate returns a task at once, and the posted callback fills in the
 * result and updates m_playerId, which is also the only record of being signed in. The GameSignIn
 * functions all reach the service through the same ServiceSlot.
 */
#include "platform/services/GameSignInService.h"

#include <cstdint>
#include <utility>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/services/ServiceSlot.h"

namespace Platform {
namespace {

constexpr const char* kTag = "GameSignIn";

}  // namespace

const char* SignInStatusName(ESignInStatus status) {
    switch (status) {
        case ESignInStatus::SUCCESS:
            return "Success";
        case ESignInStatus::CANCELED:
            return "Canceled";
        case ESignInStatus::NETWORK_ERROR:
            return "NetworkError";
        case ESignInStatus::INTERNAL_ERROR:
            return "InternalError";
    }
    // Reached only for a value outside the enum, for instance one made by a cast.
    return "InternalError";
}

LocalGameSignInService::LocalGameSignInService() : LocalGameSignInService(Options{}) {}

LocalGameSignInService::LocalGameSignInService(Options options) : m_options(std::move(options)) {}

std::string LocalGameSignInService::PlayerIdForDevice(const std::string& deviceId) {
    // FNV-1a: fixed across builds and runs, unlike std::hash.
    uint64_t hash = 14695981039346656037ull;
    for (char c : deviceId) {
        // The cast keeps the hash the same where char is signed, as bytes above 127 would
        // otherwise be sign-extended.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    std::string digits = std::to_string(hash);
    // The largest 64-bit value has 20 digits, so the subtraction cannot go below zero. An empty
    // device id gives "g14695981039346656037", and a 19-digit hash gets one leading zero.
    return "g" + std::string(20 - digits.size(), '0') + digits;
}

void LocalGameSignInService::Activate() {
    if (m_activated)
        return;
    m_activated = true;
    Log::Info(kTag, "games service activated");
}

Task<SignInResult> LocalGameSignInService::Authenticate() {
    TaskSource<SignInResult> source;
    Log::Info(kTag, "sign-in started");
    // Decided when the call is made, while the outcome and player id are read from m_options when
    // the callback runs, so options changed in between still count.
    const double delay = IsAuthenticated() ? 0.0 : m_options.delaySeconds;
    m_callbacks.Post(
        delay,
        [this, source]() mutable {
            SignInResult result;
            result.status = m_options.outcome;
            if (result.Ok()) {
                m_playerId = m_options.playerId.empty()
                                 ? PlayerIdForDevice(Application::DeviceUniqueIdentifier())
                                 : m_options.playerId;
                result.playerId = m_playerId;
                Log::Info(kTag, "signed in as " + m_playerId);
            } else {
                // A failed attempt signs the player out, as on the device.
                m_playerId.clear();
                Log::Warning(kTag,
                             std::string("sign-in failed: ") + SignInStatusName(result.status));
            }
            // The lambdas hold copies of source that complete the task returned below. The member
            // state is already updated here, so a continuation sees the new PlayerId().
            source.TrySetResult(std::move(result));
        },
        [source]() mutable { source.TrySetCanceled(); });
    return source.GetTask();
}

namespace GameSignIn {
GameSignInService& Instance() {
    return ServiceSlot<GameSignInService, LocalGameSignInService>::Instance();
}

void SetService(std::unique_ptr<GameSignInService> service) {
    ServiceSlot<GameSignInService, LocalGameSignInService>::Set(std::move(service));
}

LocalGameSignInService* Local() {
    return ServiceSlot<GameSignInService, LocalGameSignInService>::Local();
}

}  // namespace GameSignIn
}  // namespace Platform
