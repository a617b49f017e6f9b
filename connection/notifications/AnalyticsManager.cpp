/*
 * Keeps one persistent component registered and passes named design events to the platform's
 * analytics service. GetInstance creates an object on demand, and the component's own Awake then
 * puts it in the registry that Instance reads. The sending functions are static and go straight to
 * the service, so they work whether or not a component is registered.
 */
#include "connection/notifications/AnalyticsManager.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/services/Analytics.h"

namespace Korvane {
namespace {

constexpr const char* K_TAG = "Analytics";

// A static inside a function is built on first use, so other static objects can call this during
// start-up without depending on initialization order.
Platform::Ref<AnalyticsManager>& Registered() {
    static Platform::Ref<AnalyticsManager> instance;
    return instance;
}

}  // namespace

AnalyticsManager* AnalyticsManager::Instance() {
    return Registered().Get();
}

AnalyticsManager* AnalyticsManager::GetInstance() {
    if (AnalyticsManager* live = Registered().Get())
        return live;
    if (!Platform::Engine::IsRunning())
        return nullptr;
    auto object = Platform::GameObject::Create(std::string(K_OBJECT_NAME));
    if (!object)
        return nullptr;
    // The result is not used because registration happens in Awake. The line below relies on Awake
    // having run by the time the component is added.
    object->AddComponent<AnalyticsManager>();
    return Registered().Get();
}

void AnalyticsManager::Awake() {
    // A duplicate gives up its whole object and returns before it can replace the registered one
    // or mark itself as persistent.
    if (Registered() && Registered().Get() != this) {
        Platform::Destroy(GetGameObject());
        return;
    }
    Registered() = Platform::Ref<AnalyticsManager>(*this);
    Platform::DontDestroyOnLoad(GetGameObject());
    // Touching the service makes the installed one (the local one by default) ready.
    Platform::Analytics::Instance();
    Platform::Log::Info(K_TAG, "analytics ready");
}

void AnalyticsManager::OnDestroy() {
    // Only the registered component clears the slot. Without the test, a duplicate being destroyed
    // would unregister the live one.
    if (Registered().Get() == this)
        Registered().Reset();
}

void AnalyticsManager::ShowNewDesignEvent(std::string_view eventName) {
    Platform::Analytics::Instance().NewDesignEvent(eventName);
    Platform::Log::Debug(K_TAG, "sent design event " + std::string(eventName));
}

void AnalyticsManager::GAStartRatVideo() {
    ShowNewDesignEvent(K_START_RAT_VIDEO);
}

void AnalyticsManager::GAFinishRatVideo() {
    ShowNewDesignEvent(K_FINISH_RAT_VIDEO);
}

void AnalyticsManager::ListenForImpressions(
    const std::function<void(const std::string&)>& /*callback*/) {}

}  // namespace Korvane
