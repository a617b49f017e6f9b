#pragma once
// What the results screen and the auto-battle chain ask of a rewards
// showcase, so that neither depends on its layout.

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "foundation/data/Currency.h"

namespace Korvane {

class ICombatRewardsShowcase {
public:
    using Json = nlohmann::ordered_json;

    virtual void SetRewardsData(const Json& rewardsMessage) = 0;
    virtual void ShowRewards() = 0;
    virtual void DestroyRewards() = 0;
    virtual void CreateStackableItem(Currency currency, int quantity, bool showSmallIcon,
                                     bool showVideoReward,
                                     const std::vector<std::string>& rewardIdList) = 0;
    virtual void CreateEquippableItem(const std::string& mongoId) = 0;

protected:
    ~ICombatRewardsShowcase() = default;
};

}  // namespace Korvane
