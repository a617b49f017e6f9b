/*
 * Joins the push service to the game through one registered component and one static status. Awake
 * settles which component is registered, Start asks for the dependency check, and the answer
 * reaches OnDependencies, which stores the status and attaches the message handler. A token
 * request shares only that status with the component, so it can begin before the check has been
 * answered and goes on once the status reads available.
 */
#include "connection/notifications/PushMessagingManager.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/services/CrashReporter.h"

namespace Korvane {
namespace {

constexpr const char* K_TAG = "PushMessaging";

// A function-local static is built on first use, so the registration does not depend on the order
// in which other static objects are set up.
Platform::Ref<PushMessagingManager>& Registered() {
    static Platform::Ref<PushMessagingManager> instance;
    return instance;
}

}  // namespace

Platform::Ref<PushMessagingManager> PushMessagingManager::Create() {
    auto object = Platform::GameObject::Create(std::string(K_OBJECT_NAME));
    if (!object)
        return {};
    return object->AddComponent<PushMessagingManager>();
}

PushMessagingManager* PushMessagingManager::Instance() {
    return Registered().Get();
}

void PushMessagingManager::ResetForTesting() {
    // An empty optional compares unequal to AVAILABLE, so token requests wait again after this.
    // The registered component and its message handler stay as they are.
    s_status.reset();
}

void PushMessagingManager::Awake() {
    // A second copy returns before m_registered is set. Start and OnDestroy test that flag, so the
    // copy neither asks the service again nor clears the first one's registration.
    if (Registered() && Registered().Get() != this) {
        Platform::Destroy(GetGameObject());
        return;
    }
    Registered() = Platform::Ref<PushMessagingManager>(*this);
    m_registered = true;
    Platform::DontDestroyOnLoad(GetGameObject());
}

void PushMessagingManager::Start() {
    if (!m_registered)
        return;
    const Platform::Ref<PushMessagingManager> self(*this);
    Platform::PushMessaging::Instance().CheckDependencies().ContinueWith(
        [self](const Platform::Task<Platform::EPushDependencyStatus>& task) {
            // A failed check leaves s_status untouched, so it does not count as an answer.
            if (!task.IsCompleted()) {
                Platform::Log::Error(K_TAG,
                                     "the push service did not answer: " + task.ErrorMessage());
                return;
            }
            // The component may be gone when the answer comes. The status is stored even then,
            // because waiting token requests read it without a component.
            if (PushMessagingManager* manager = self.Get())
                manager->OnDependencies(task.Result());
            else
                s_status = task.Result();
        });
}

void PushMessagingManager::OnDependencies(Platform::EPushDependencyStatus status) {
    // Stored before the test, so DependencyStatus also reports why push is unavailable.
    s_status = status;
    if (status != Platform::EPushDependencyStatus::AVAILABLE) {
        Platform::Log::Error(K_TAG, std::string("push messaging is not available: ") +
                                        Platform::PushDependencyStatusName(status));
        return;
    }
    m_messageHandler = Platform::PushMessaging::Instance().MessageReceived().Add(
        [](const Platform::PushMessage&) {});
    Platform::CrashReporting::Instance().SetReportUncaughtExceptionsAsFatal(true);
    Platform::Log::Info(K_TAG, "push messaging ready");
}

void PushMessagingManager::OnDestroy() {
    if (!m_registered)
        return;
    // Zero means that OnDependencies never attached a handler.
    if (m_messageHandler != 0)
        Platform::PushMessaging::Instance().MessageReceived().Remove(m_messageHandler);
    if (Registered().Get() == this)
        Registered().Reset();
}

// Tests the status once per frame and gives up the thread in between; any status other than
// AVAILABLE keeps the loop going. Only the token's size is logged.
Platform::Task<std::string> PushMessagingManager::GetPushKeyToken() {
    while (!IsAvailable()) co_await Platform::Tasks::NextFrame();
    std::string token = co_await Platform::PushMessaging::Instance().RequestToken();
    Platform::Log::Info(K_TAG, "push token received (" + std::to_string(token.size()) + " bytes)");
    co_return token;
}

void PushMessagingManager::DeletePushKeyToken() {
    // The callback captures nothing, so it works without a component, and a failure ends as a
    // warning.
    Platform::PushMessaging::Instance().DeleteToken().ContinueWith(
        [](const Platform::Task<void>& task) {
            if (!task.IsCompleted())
                Platform::Log::Warning(
                    K_TAG, "the push token could not be deleted: " + task.ErrorMessage());
        });
}

}  // namespace Korvane
