#pragma once
// The results screen's rewards: a tile per reward in a horizontal
// scroller, in the order gold, video gold, gems, energy packs 1 to 3, item,
// medals. Gold, gems and medals are credited to the player's record at
// once (the currency bar refreshed when the tiles show); energy packs are
// shown only. During an auto-battle chain every reward is also added to the
// chain's running summary in the local settings.

#include <string>
#include <vector>

#include "fight/ui/ICombatRewardsShowcase.h"
#include "platform/core/Component.h"

namespace Platform {
class ScrollRect;
}

namespace Korvane {

class AdjustWidthOfHorizontalLayout;

class ScrollerCombatRewardsShowcase : public Platform::Component, public ICombatRewardsShowcase {
public:
    // Prefab keys: a root carrying a StackableItemButton / an InventoryItemButton.
    std::string m_stackableTileTemplate;
    std::string m_itemTileTemplate;
    Platform::Ref<Platform::GameObject> m_container;
    Platform::Ref<Platform::ScrollRect> m_scrollRect;
    Platform::Ref<AdjustWidthOfHorizontalLayout> adjustWidthOfHorizontalLayout;
    std::vector<Platform::Ref<Platform::GameObject>> m_rewards;
    // By tile: the item id the server gave ("" for a consumable); a tile
    // keeps none when the player does not own the item.
    std::vector<std::string> m_rewardItemIds;
    bool obtainedGold = false;
    bool obtainedGems = false;
    bool obtainedMedals = false;

    void SetRewardsData(const Json& rewardsMessage) override;
    void ShowRewards() override;
    void DestroyRewards() override;
    void CreateStackableItem(Currency currency, int quantity, bool showSmallIcon,
                             bool showVideoReward,
                             const std::vector<std::string>& rewardIdList) override;
    void CreateEquippableItem(const std::string& mongoId) override;

    // A consumable tile's name in traces: "Gold", "Gems", "Medals",
    // "EnergyPack1" ... or "Currency<n>".
    static std::string TileName(Currency currency);
};

}  // namespace Korvane
