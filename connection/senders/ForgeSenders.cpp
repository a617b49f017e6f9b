// Senders of the forge and the treasure crypt.

#include <string>

#include <nlohmann/json.hpp>

#include "connection/CoreManager.h"
#include "foundation/data/ItemDef.h"

namespace Korvane {

// Forge and treasure crypt share one pattern: fill the payload from BeginCommand, then send it
// under a fixed command name. Costs and outcomes are not worked out here; the forge request
// carries just the player's choices, and the crypt commands carry no fields.
void CoreManager::C_GetForgeData() {
    SendCommandToServer("c_get_forge_data", BeginCommand(), true);
}

void CoreManager::C_GetForgeItemStats(int type) {
    Json& data = BeginCommand();
    data["type"] = type;
    SendCommandToServer("c_get_forge_item_stats", data, true);
}

// From the definition only excelId is sent, as "item_def_id"; it is separate from "item_data_id",
// and swapping the two would still compile, both being numbers in the payload. The other values go
// out as given, with no range check.
void CoreManager::C_ForgeItem(int itemDataId, const ItemDef& itemDef, int rarity,
                              std::string_view name, int effectId, int criticalChance) {
    Json& data = BeginCommand();
    data["item_data_id"] = itemDataId;
    data["item_def_id"] = itemDef.excelId;
    data["rarity"] = rarity;
    data["name"] = std::string(name);
    data["effect_id"] = effectId;
    data["critical_chance"] = criticalChance;
    SendCommandToServer("c_forge_item", data, true);
}

void CoreManager::C_BuySingleTreasureCryptCard() {
    SendCommandToServer("c_buy_single_treasure_crypt_card", BeginCommand(), true);
}

void CoreManager::C_BuyAllTreasureCryptCards() {
    SendCommandToServer("c_buy_all_treasure_crypt_cards", BeginCommand(), true);
}

void CoreManager::C_CloseTreasureCryptScreen() {
    SendCommandToServer("c_close_treasure_crypt_screen", BeginCommand(), true);
}

}  // namespace Korvane
