#pragma once
// The ads facade's wrapper of the mediation service (platform/services
// AdsService): it starts the service and turns its events into the callers'
// actions. Each action runs at most once: a rewarded ad's success on the
// reward, its failure on a close without reward, a failure to show or to
// load; an interstitial's callback on the first of close, failure to show or
// to load. A second show before the outcome replaces the pending actions.

#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/services/AdsService.h"

namespace Korvane {

class AdsCAS : public Platform::Component, public Platform::IAdsListener {
public:
    ~AdsCAS() override;

    void Initialize();
    bool RewardedAdLoaded() const;
    void ShowRewardedAd(std::function<void()> success, std::function<void()> fail);
    bool InterstitialAdLoaded() const;
    void ShowInterstitialAd(std::function<void()> callBack);

    // Platform::IAdsListener
    void OnRewardEarned() override { ReceivedAdRewardEvent(); }
    void OnRewardedClosed() override { RewardedAdClosedEvent(); }
    void OnRewardedFailedToShow(const std::string& error) override {
        RewardedAdFailedToShow(error);
    }
    void OnRewardedFailedToLoad(int errorCode) override { RewardedAdFailedToLoad(errorCode); }
    void OnInterstitialClosed() override { InterstitialAdClosedEvent(); }
    void OnInterstitialFailedToShow(const std::string& error) override {
        InterstitialAdFailedToShow(error);
    }
    void OnInterstitialFailedToLoad(int errorCode) override {
        InterstitialAdFailedToLoad(errorCode);
    }
    void OnInterstitialClicked() override { InterstitialAdClicked(); }

    void ReceivedAdRewardEvent();
    void RewardedAdClosedEvent();
    void RewardedAdFailedToShow(const std::string& error);
    void RewardedAdFailedToLoad(int errorCode);
    void InterstitialAdClosedEvent();
    void InterstitialAdFailedToShow(const std::string& error);
    void InterstitialAdFailedToLoad(int errorCode);
    void InterstitialAdClicked();

    bool IsInitialized() const { return m_initialized; }

private:
    void RewardedFailed();
    void InterstitialEnded();

    std::function<void()> rewardCallBackSuccess;
    std::function<void()> rewardCallBackFail;
    std::function<void()> interstitialCallBack;
    bool m_initialized = false;
};

}  // namespace Korvane
