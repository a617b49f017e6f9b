#pragma once
// The ads facade as its callers use it: whether a rewarded ad is ready, and
// showing one with a success and a failure action, each run at most once.
// The placement stays inside the client (it names the caller in the log).
//
//   if (AdsManager* ads = AdsManager::Instance(); ads && ads->RewardedAdLoaded())
//       ads->ShowRewardedAd("Quests", [] { ... }, [] { ... });
//
// Least version until the ads service exists: the persistent component
// decides by its two fields (tests and --control choose), and reports the
// outcome on the next frame, as the service reports later. A second show
// before the outcome replaces the pending pair.

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Component.h"

namespace Korvane {

class AdsManager : public Platform::Component {
public:
    static constexpr std::string_view K_OBJECT_NAME = "AdsManager";

    // The registered instance, or null.
    static AdsManager* Instance();
    // The registered instance, or a new persistent one.
    static Platform::Ref<AdsManager> Create();

    // The least service's outcome.
    bool rewardedAdReady = true;
    bool rewardedAdSucceeds = true;

    bool RewardedAdLoaded() const { return rewardedAdReady; }
    void ShowRewardedAd(std::string_view placement, std::function<void()> callBackSuccess,
                        std::function<void()> callBackFail);
    int RewardedAdsShown() const { return m_shown; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Platform::Routine Report(int ticket);

    std::function<void()> m_success;
    std::function<void()> m_fail;
    int m_ticket = 0;
    int m_shown = 0;
    bool m_registered = false;
};

}  // namespace Korvane
