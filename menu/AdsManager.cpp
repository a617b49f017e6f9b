#include "menu/AdsManager.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Routine.h"
#include "platform/core/Trace.h"

namespace Korvane {
namespace {

constexpr const char* kTag = "Ads";

Platform::Ref<AdsManager>& Registered() {
    static Platform::Ref<AdsManager> instance;
    return instance;
}

}  // namespace

AdsManager* AdsManager::Instance() {
    return Registered().Get();
}

Platform::Ref<AdsManager> AdsManager::Create() {
    if (Registered())
        return Registered();
    auto object = Platform::GameObject::Create(std::string(K_OBJECT_NAME));
    if (!object)
        return {};
    return object->AddComponent<AdsManager>();
}

void AdsManager::Awake() {
    if (Registered() && Registered().Get() != this) {
        Platform::Destroy(GetGameObject());
        return;
    }
    Registered() = Platform::Ref<AdsManager>(*this);
    m_registered = true;
    Platform::DontDestroyOnLoad(GetGameObject());
}

void AdsManager::OnDestroy() {
    if (m_registered && Registered().Get() == this)
        Registered().Reset();
}

void AdsManager::ShowRewardedAd(std::string_view placement, std::function<void()> callBackSuccess,
                                std::function<void()> callBackFail) {
    m_success = std::move(callBackSuccess);
    m_fail = std::move(callBackFail);
    ++m_shown;
    Platform::Log::Info(kTag, "rewarded ad shown for \"" + std::string(placement) + "\"");
    Platform::Trace::Emit("rewarded_ad", {{"placement", placement}, {"step", "shown"}});
    StartRoutine(Report(++m_ticket));
}

Platform::Routine AdsManager::Report(int ticket) {
    co_await Platform::NextFrame{};
    if (ticket != m_ticket)
        co_return;
    // Each action runs at most once: taken out before it runs.
    auto success = std::exchange(m_success, nullptr);
    auto fail = std::exchange(m_fail, nullptr);
    const bool succeeded = rewardedAdSucceeds;
    Platform::Log::Info(kTag, succeeded ? "rewarded ad watched" : "rewarded ad failed");
    Platform::Trace::Emit("rewarded_ad", {{"step", succeeded ? "watched" : "failed"}});
    if (succeeded && success)
        success();
    else if (!succeeded && fail)
        fail();
}

}  // namespace Korvane
