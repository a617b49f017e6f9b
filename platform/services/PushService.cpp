/*
 * Plays the push service inside the process: a request makes a task source, normally posts its
 * answer to m_callbacks and returns the task at once, so the result arrives in a later frame.
 * Requests and deletions share m_token, which changes only inside deliveries, so the order of
 * delivery decides which token a request sees. An answer that is dropped cancels its task instead.
 * The PushMessaging functions reach the installed service through ServiceSlot.
 */
#include "platform/services/PushService.h"

#include <random>
#include <utility>

#include "platform/core/Log.h"
#include "platform/services/ServiceSlot.h"

namespace Platform {
namespace {

constexpr const char* kTag = "Push";
// Counts the colon too: 22 characters, the colon at index 22, then 129 more make 152.
constexpr std::size_t kTokenLength = 152;

// A fresh token in the shape the real service uses: an instance part, a
// colon, and a long URL-safe body.
std::string NewToken() {
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::random_device device;
    // Both ends are included, so each of the 64 characters can be drawn, but not the array's
    // closing null at index 64.
    std::uniform_int_distribution<int> pick(0, 63);
    std::string token;
    token.reserve(kTokenLength);
    for (std::size_t i = 0; i < kTokenLength; ++i) {
        token += i == 22 ? ':' : kAlphabet[pick(device)];
    }
    return token;
}

}  // namespace

const char* PushDependencyStatusName(EPushDependencyStatus status) {
    switch (status) {
        case EPushDependencyStatus::AVAILABLE:
            return "Available";
        case EPushDependencyStatus::UNAVAILABLE_DISABLED:
            return "UnavailableDisabled";
        case EPushDependencyStatus::UNAVAILABLE_MISSING:
            return "UnavailableMissing";
        case EPushDependencyStatus::UNAVAILABLE_UPDATE_REQUIRED:
            return "UnavailableUpdateRequired";
        case EPushDependencyStatus::UNAVAILABLE_OTHER:
            return "UnavailableOther";
    }
    return "UnavailableOther";
}

LocalPushService::LocalPushService() : LocalPushService(Options{}) {}

LocalPushService::LocalPushService(Options options) : m_options(options) {}

Task<EPushDependencyStatus> LocalPushService::CheckDependencies() {
    TaskSource<EPushDependencyStatus> source;
    // Copied now, so a later change through GetOptions() does not alter an answer already on its
    // way.
    const auto status = m_options.dependencies;
    m_callbacks.Post(
        0.0,
        [source, status]() mutable {
            Log::Info(kTag, std::string("dependencies ") + PushDependencyStatusName(status));
            source.TrySetResult(status);
        },
        [source]() mutable { source.TrySetCanceled(); });
    return source.GetTask();
}

Task<std::string> LocalPushService::RequestToken() {
    TaskSource<std::string> source;
    auto cancel = [source]() mutable { source.TrySetCanceled(); };
    // Checked before the token outcome, so an unavailable service faults in the next frame even
    // when the options say NEVER or a token already exists.
    if (m_options.dependencies != EPushDependencyStatus::AVAILABLE) {
        const std::string why = std::string("push service unavailable: ") +
                                PushDependencyStatusName(m_options.dependencies);
        m_callbacks.Post(
            0.0,
            [source, why]() mutable {
                Log::Warning(kTag, "token request failed: " + why);
                source.TrySetError(why);
            },
            cancel);
        return source.GetTask();
    }
    // Decided at the call: two requests made before the first token exists both wait the full
    // delay, 0.5 s by default.
    const double delay = m_token.empty() ? m_options.tokenDelaySeconds : 0.0;
    switch (m_options.token) {
        // Nothing is posted, so Pending() does not count this request.
        case ETokenOutcome::NEVER:
            // Like a device without a network: the request just never ends.
            Log::Info(kTag, "token requested (no answer will come)");
            return source.GetTask();
        case ETokenOutcome::FAILED:
            Log::Info(kTag, "token requested");
            m_callbacks.Post(
                delay,
                [source]() mutable {
                    Log::Warning(kTag, "token request failed");
                    source.TrySetError("push token request failed");
                },
                cancel);
            return source.GetTask();
        case ETokenOutcome::DELIVERED:
            break;
    }
    Log::Info(kTag, "token requested");
    m_callbacks.Post(
        delay,
        [this, source]() mutable {
            // Looked at again on delivery: of two requests waiting together the first makes the
            // token and the second returns the same one, while a deletion delivered in between
            // leads to a new one.
            if (m_token.empty())
                m_token = NewToken();
            Log::Info(kTag, "token ready (" + std::to_string(m_token.size()) + " characters)");
            source.TrySetResult(m_token);
        },
        cancel);
    return source.GetTask();
}

Task<void> LocalPushService::DeleteToken() {
    TaskSource<void> source;
    Log::Info(kTag, "token deletion requested");
    m_callbacks.Post(
        0.0,
        [this, source]() mutable {
            // Unlike the token outcome, this option is read on delivery, so it can still be
            // changed after the call. A failed deletion leaves m_token as it was.
            if (m_options.deleteFails) {
                Log::Warning(kTag, "token deletion failed");
                source.TrySetError("push token deletion failed");
                return;
            }
            m_token.clear();
            Log::Info(kTag, "token deleted");
            source.TrySetResult();
        },
        [source]() mutable { source.TrySetCanceled(); });
    return source.GetTask();
}

// No dropped hook is given: a message still waiting when the service is replaced is not delivered.
void LocalPushService::SimulateMessage(PushMessage message) {
    m_callbacks.Post(0.0, [this, message = std::move(message)] {
        // Message data may carry anything; the log gets its size only.
        Log::Info(kTag, "message from " + message.from + " (" +
                            std::to_string(message.data.size()) + " data entries)");
        m_messageReceived.Invoke(message);
    });
}

namespace PushMessaging {
PushService& Instance() {
    return ServiceSlot<PushService, LocalPushService>::Instance();
}

void SetService(std::unique_ptr<PushService> service) {
    ServiceSlot<PushService, LocalPushService>::Set(std::move(service));
}

LocalPushService* Local() {
    return ServiceSlot<PushService, LocalPushService>::Local();
}

}  // namespace PushMessaging
}  // namespace Platform
