#pragma once
// Owner of the two character records and the parsers that turn the server's
// character, inventory, shared-inventory, capacity, single-item and village
// maps into them.
//
// Player and Enemy are made once and never replaced (screens and fighters hold
// references to them); every parse overwrites fields in place. The parsers
// keep no state of their own.
//
// Failure rule: a required key that is missing or does not parse stops the
// parse at that key (logged) and the function returns false; fields written
// before it keep their new values, the rest keep their old ones. The caller's
// handler is abandoned with it. Item entries without a server id, and items
// whose definition the catalogue does not know, are skipped and the parse
// goes on.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "foundation/data/CharacterData.h"

namespace Korvane {

class CharacterManager {
public:
    using Json = nlohmann::ordered_json;

    static CharacterManager& GetInstance();

    static CharacterData Player;
    static CharacterData Enemy;
    // Server id of the item the player's fighter last took out of its left hand.
    static std::string m_lastLeftHandPlayerItem;

    // A character map {"character": {...}, "inventory": [...]}.
    static bool ParsePlayerData(const Json& data);
    static bool ParseEnemyData(const Json& data);

    // Empties the character's inventory (even without "inventory"), then adds
    // every entry of "inventory" in order.
    static bool LoadCharacterInventoryData(CharacterData& character, const Json& inputDic);
    // Adds the items of "shared_inventory" (nothing changes without it) and
    // orders SharedItemsList by definition id, stably.
    static bool LoadCharacterSharedInventoryData(CharacterData& character, const Json& inputDic);

    // "_id", "excel_id", "item_definition_excel_id", "is_forged", each only
    // when present; nothing when a present value does not parse.
    static std::optional<ItemInfo> LoadItemInfoData(const Json& dataDic);
    // The six statistics texts, "-1" for each absent key.
    static StatsInfo LoadItemStatsInfoData(const Json& dataDic);

    // Adds one owned item; valuesToOverwrite is the entry of a forged item,
    // whose "effect_id", "rarity" and "name" give the item its own copy of the
    // definition. An item whose server id is already held replaces the older
    // one, so no list ever holds a server id twice. False only when a forged
    // entry lacks one of its keys.
    static bool AddItemToInventory(CharacterData& character, const ItemInfo& itemInfo,
                                   const StatsInfo& statsInfo, const Json* valuesToOverwrite);

    static SortingItemHelper LoadSortingItemData(const InventoryItem& item, const ItemDef& def);

    // The player's two capacities from "inventory"; each only when it parses.
    // False when "inventory" is missing.
    static bool UpdateInventoryMaxCapacity(const Json& dataDic);

    // The levels of "character_village_buildings"; the first entry of a
    // building type wins. Nothing changes without the key.
    static void LoadCharacterVillageBuildings(CharacterData& character, const Json& inputDic);

    // Both records back to new; for tests.
    static void ResetForTesting();

private:
    CharacterManager() = default;
};

}  // namespace Korvane
