#pragma once
// The item card's fuse page and its three views: not ready (the two items'
// enhancement, the partner or an empty frame), ready (both items, the
// result's levels and stats, the price and the fuse button) and maximum
// reached. Every showing asks the server again (c_get_fusion_info) unless
// the item is at its maximum fusion level.

#include "items/ItemCardPage.h"
#include "platform/ui/Text.h"

namespace Korvane {

class FusionLevelCounter;
class InventoryItemButton;
class ItemIndexCardFuse;
class ProgressBar;

class ItemIndexCardFuseMaxFusionLevelAchieved : public TabSection {
public:
    Platform::Ref<ItemIndexCardFuse> itemIndexCardFuse;
    Platform::Ref<InventoryItemButton> thisItemInfo;

protected:
    void OnEnable() override;
};

class ItemIndexCardFuseNotReady : public TabSection {
public:
    Platform::Ref<ItemIndexCardFuse> itemIndexCardFuse;
    Platform::Ref<InventoryItemButton> thisItemInfo;
    Platform::Ref<InventoryItemButton> otherItemInfo;
    Platform::Ref<ProgressBar> thisItemBar;
    Platform::Ref<ProgressBar> otherItemBar;
    Platform::Ref<Platform::GameObject> otherEmptyFrame;
    Platform::Ref<Platform::GameObject> thisImproveButton;
    Platform::Ref<Platform::GameObject> otherImproveButton;
    Platform::Ref<Platform::GameObject> thisFullyUpgraded;
    Platform::Ref<Platform::GameObject> otherFullyUpgraded;

    void GoToImproveThisObject();
    void GoToImproveOtherObject();

protected:
    void OnEnable() override;
};

class ItemIndexCardFuseReady : public TabSection {
public:
    Platform::Ref<ItemIndexCardFuse> itemIndexCardFuse;
    Platform::Ref<InventoryItemButton> thisItemInfo;
    Platform::Ref<InventoryItemButton> otherItemInfo;
    Platform::Ref<InventoryItemButton> resultItemInfo;
    Platform::Ref<FusionLevelCounter> resultItemFusionLevelCounter;
    Platform::Ref<Platform::Text> firstLevelText;
    Platform::Ref<Platform::Text> firstLevelAttack;
    Platform::Ref<Platform::Text> firstLevelDefense;
    Platform::Ref<Platform::Text> firstLevelCriticalChance;
    Platform::Ref<Platform::Text> maxLevelText;
    Platform::Ref<Platform::Text> maxLevelAttack;
    Platform::Ref<Platform::Text> maxLevelDefense;
    Platform::Ref<Platform::Text> maxLevelCriticalChance;
    Platform::Ref<Platform::Text> price;

    void Fuse();
    void FuseConfirmed();

protected:
    void OnEnable() override;
};

class ItemIndexCardFuse : public ItemCardPage {
public:
    Platform::Ref<Platform::GameObject> loading;
    Platform::Ref<Platform::GameObject> notReady;
    Platform::Ref<Platform::GameObject> ready;
    Platform::Ref<Platform::GameObject> maxFusionLevelAchieved;

    void Show(bool show) override;
    InventoryItem* Item() const { return CardItem(); }
    const std::string& ItemId() const { return CardItemId(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Fill() override;

private:
    int m_listener = 0;
};

}  // namespace Korvane
