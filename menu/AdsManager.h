#pragma once
// The ads facade as its callers use it: whether a rewarded or interstitial
// ad is ready, and showing one with its actions (each run at most once, see
// AdsCAS). The placement stays inside the client: it names the caller in
// the log and the trace.
//
//   if (AdsManager* ads = AdsManager::Instance(); ads && ads->RewardedAdLoaded())
//       ads->ShowRewardedAd("Quests", [] { ... }, [] { ... });
//
// One persistent instance (a later copy destroys itself); its first frame
// starts the ads service.

#include <functional>
#include <string>
#include <string_view>

#include "menu/AdsCAS.h"
#include "platform/core/Component.h"

namespace Korvane {

class AdsManager : public Platform::Component {
public:
    static constexpr std::string_view K_OBJECT_NAME = "AdsManager";

    // The registered instance, or null.
    static AdsManager* Instance();
    static AdsManager* GetInstance() { return Instance(); }
    // The registered instance, or a new persistent one (with its AdsCAS).
    static Platform::Ref<AdsManager> Create();

    Platform::Ref<AdsCAS> adsCas;

    void Initialize();
    bool RewardedAdLoaded() const;
    void ShowRewardedAd(std::string_view placement, std::function<void()> callBackSuccess,
                        std::function<void()> callBackFail);
    bool InterstitialAdLoaded() const;
    void ShowInterstitialAd(std::string_view placement, std::function<void()> callBack);
    int RewardedAdsShown() const { return m_shown; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    int m_shown = 0;
    bool m_registered = false;
};

}  // namespace Korvane
