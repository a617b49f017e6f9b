#pragma once
// The currency-bar layout a screen asks for: which currencies the bar's three
// slots show (see CurrenciesUI::SetLayout).

namespace Korvane {

enum class EInfoButtonLayout : int {
    NONE = 0,
    MAIN_MENU = 1,
    AFTER_CAMPAIGN_COMBAT = 2,
    INVENTORY = 3,
    INVENTORY_CONSUMABLES = 4,
    ARENA_MODE = 5,
    VILLAGE = 6,
    SHOP_CHESTS = 7,
    SHOP_CONSUMABLES = 8,
    FORGE = 9,
    TREASURE_CRYPT = 10,
};

}  // namespace Korvane
