#pragma once
// The arena's protection tab: the player's own loot chips and one tile per
// protection item the player holds, then a tile to the shop page that sells
// more. Rebuilt whenever it is shown and whenever one of its currencies
// changes while it is shown.

#include <string>
#include <vector>

#include "foundation/data/Currency.h"
#include "foundation/ui/TabSection.h"

namespace Platform {
class Transform;
}

namespace Korvane {

class LootIndicator;
class ProtectorWindowShopButton;
class StackableItemButton;

class ArenaProtector : public TabSection {
public:
    static constexpr const char* K_SHOP_TILE = "Arena/ProtectorShopTile";

    std::vector<Currency> currenciesToShow{Currency::ProtectionHour, Currency::ProtectionTime1,
                                           Currency::ProtectionTime2, Currency::ProtectionTime3};
    // Prefab keys of the tile templates.
    std::string tileTemplate;
    std::string shopTileTemplate = K_SHOP_TILE;
    Platform::Ref<Platform::Transform> consumablesGrid;
    std::vector<Platform::Ref<StackableItemButton>> consumables;
    Platform::Ref<LootIndicator> lootIndicator;
    std::vector<Platform::Ref<ProtectorWindowShopButton>> shopButtonList;

    void Show(bool value) override;
    void ShowConsumables();
    void RefreshConsumableItemsIfNeeded(Currency currency);
    void UpdateLootIndicator();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int m_listener = 0;
};

}  // namespace Korvane
