/*
 * Connects the platform's ad service to callbacks that are used once. A show call stores its
 * callbacks and starts the ad; the service's events then take them out and run the fitting one.
 * Reward and failure exclude each other, while an interstitial has one callback for however it
 * ends.
 */
#include "menu/AdsCAS.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Trace.h"

namespace Korvane {
namespace {
constexpr const char* kTag = "AdsCAS";
}

// Detaches only after a registration, so that the service keeps no pointer to a destroyed object.
AdsCAS::~AdsCAS() {
    if (m_initialized)
        Platform::Ads::Instance().Detach(this);
}

// May be called repeatedly; the show methods rely on that.
void AdsCAS::Initialize() {
    if (m_initialized)
        return;
    Platform::Ads::Instance().Initialize(this);
    m_initialized = true;
}

bool AdsCAS::RewardedAdLoaded() const {
    return Platform::Ads::Instance().IsReady(Platform::EAdKind::REWARDED);
}

bool AdsCAS::InterstitialAdLoaded() const {
    return Platform::Ads::Instance().IsReady(Platform::EAdKind::INTERSTITIAL);
}

void AdsCAS::ShowRewardedAd(std::function<void()> success, std::function<void()> fail) {
    Initialize();
    // Kept before the show: a service may answer from inside it.
    rewardCallBackSuccess = std::move(success);
    rewardCallBackFail = std::move(fail);
    Platform::Ads::Instance().Show(Platform::EAdKind::REWARDED);
}

void AdsCAS::ShowInterstitialAd(std::function<void()> callBack) {
    Initialize();
    interstitialCallBack = std::move(callBack);
    Platform::Ads::Instance().Show(Platform::EAdKind::INTERSTITIAL);
}

void AdsCAS::ReceivedAdRewardEvent() {
    Platform::Log::Info(kTag, "rewarded ad: reward earned");
    Platform::Trace::Emit("rewarded_ad", {{"step", "watched"}});
    // Emptied before the call, so the callback can start another ad without its new callbacks
    // being wiped. Dropping the failure callback makes the close event that follows a reward
    // harmless.
    auto success = std::exchange(rewardCallBackSuccess, nullptr);
    rewardCallBackFail = nullptr;
    if (success)
        success();
}

// Shared end for a close, a failed show and a failed load. After a reward nothing is pending, so
// neither the trace nor the callback runs.
void AdsCAS::RewardedFailed() {
    auto fail = std::exchange(rewardCallBackFail, nullptr);
    const bool pending = static_cast<bool>(fail);
    rewardCallBackSuccess = nullptr;
    if (pending)
        Platform::Trace::Emit("rewarded_ad", {{"step", "failed"}});
    if (fail)
        fail();
}

void AdsCAS::RewardedAdClosedEvent() {
    Platform::Log::Info(kTag, "rewarded ad: closed");
    RewardedFailed();
}

void AdsCAS::RewardedAdFailedToShow(const std::string& error) {
    Platform::Log::Info(kTag, "rewarded ad: failed to show: " + error);
    RewardedFailed();
}

void AdsCAS::RewardedAdFailedToLoad(int errorCode) {
    Platform::Log::Info(kTag, "rewarded ad: failed to load: " + std::to_string(errorCode));
    RewardedFailed();
}

// Closing and failing both continue the game; a second event finds the callback gone.
void AdsCAS::InterstitialEnded() {
    auto callBack = std::exchange(interstitialCallBack, nullptr);
    if (callBack)
        callBack();
}

void AdsCAS::InterstitialAdClosedEvent() {
    Platform::Log::Info(kTag, "interstitial: closed");
    InterstitialEnded();
}

void AdsCAS::InterstitialAdFailedToShow(const std::string& error) {
    Platform::Log::Info(kTag, "interstitial: failed to show: " + error);
    InterstitialEnded();
}

void AdsCAS::InterstitialAdFailedToLoad(int errorCode) {
    Platform::Log::Info(kTag, "interstitial: failed to load: " + std::to_string(errorCode));
    InterstitialEnded();
}

// A click doesn't end the ad, so the callback stays stored.
void AdsCAS::InterstitialAdClicked() {
    Platform::Log::Info(kTag, "interstitial: clicked");
}

}  // namespace Korvane
