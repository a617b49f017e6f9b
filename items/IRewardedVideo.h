#pragma once
// The rewarded-video service as the consumable tile uses it. The ads
// manager implements it and registers itself while it lives; without one no
// video is ever loaded.

#include <functional>
#include <string>

namespace Korvane {

class IRewardedVideo {
public:
    static IRewardedVideo* GetInstance() { return s_instance; }
    static void SetInstance(IRewardedVideo* instance) { s_instance = instance; }

    virtual bool RewardedAdLoaded() const = 0;
    // Only the first of the two actions runs.
    virtual void ShowRewardedAd(const std::string& placement, std::function<void()> onSuccess,
                                std::function<void()> onFail) = 0;

protected:
    ~IRewardedVideo() = default;

private:
    static inline IRewardedVideo* s_instance = nullptr;
};

}  // namespace Korvane
