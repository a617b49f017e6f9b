/*
 * Hands ad requests on to an AdsCAS component and keeps one registered manager alive across
 * scenes. Create builds an object with both components, Awake registers the first manager, and
 * Start then starts the service. Queries and shows go through the adsCas reference, so without a
 * wrapper the queries answer false and the shows only log a warning.
 */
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
    auto cas = object->AddComponent<AdsCAS>();
    auto manager = object->AddComponent<AdsManager>();
    // Start reaches the service only through this link, so it has to be set before the first
    // frame.
    if (manager)
        manager->adsCas = cas;
    return manager;
}

void AdsManager::Awake() {
    // A duplicate leaves with m_registered still false, so its Start starts no service and its
    // OnDestroy leaves the first manager's registration alone.
    if (Registered() && Registered().Get() != this) {
        Platform::Destroy(GetGameObject());
        return;
    }
    Registered() = Platform::Ref<AdsManager>(*this);
    m_registered = true;
    Platform::DontDestroyOnLoad(GetGameObject());
}

void AdsManager::Start() {
    if (m_registered)
        Initialize();
}

void AdsManager::OnDestroy() {
    if (m_registered && Registered().Get() == this)
        Registered().Reset();
}

void AdsManager::Initialize() {
    if (AdsCAS* cas = adsCas.Get())
        cas->Initialize();
}

bool AdsManager::RewardedAdLoaded() const {
    const AdsCAS* cas = adsCas.Get();
    return cas && cas->RewardedAdLoaded();
}

bool AdsManager::InterstitialAdLoaded() const {
    const AdsCAS* cas = adsCas.Get();
    return cas && cas->InterstitialAdLoaded();
}

void AdsManager::ShowRewardedAd(std::string_view placement, std::function<void()> callBackSuccess,
                                std::function<void()> callBackFail) {
    AdsCAS* cas = adsCas.Get();
    // Neither action runs on this path, so a caller must not wait for one.
    if (!cas) {
        Platform::Log::Warning(kTag, "no ads service wrapper; the ad is not shown");
        return;
    }
    // Counts the requests passed to the wrapper; a later failure to show does not lower it.
    ++m_shown;
    Platform::Log::Info(kTag, "rewarded ad shown for \"" + std::string(placement) + "\"");
    Platform::Trace::Emit("rewarded_ad", {{"placement", placement}, {"step", "shown"}});
    cas->ShowRewardedAd(std::move(callBackSuccess), std::move(callBackFail));
}

void AdsManager::ShowInterstitialAd(std::string_view placement, std::function<void()> callBack) {
    AdsCAS* cas = adsCas.Get();
    if (!cas) {
        Platform::Log::Warning(kTag, "no ads service wrapper; the ad is not shown");
        return;
    }
    Platform::Log::Info(kTag, "interstitial shown for \"" + std::string(placement) + "\"");
    cas->ShowInterstitialAd(std::move(callBack));
}

}  // namespace Korvane
