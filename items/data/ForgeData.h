#pragma once
// The forge's server data: the options the player can choose (rarities,
// critical-chance bonuses, visual effects, each with a price and its
// currency) and the stats records that link a forge base and a rarity to the
// numbers a forged item gets.
//
// Static lists for the whole run. The options describe the last forge data
// accepted; the stats records only accumulate (a type's records are asked for
// once) and lookups take the first match.
//
//   if (ForgeData::UpdateValues(response)) ...   // false: refused, old options kept
//   ForgeData::ForgeItemData stats = ForgeData::GetItemDataValues(look, EItemRarityType::RARE);

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "foundation/data/Currency.h"
#include "foundation/data/ItemEnums.h"
#include "platform/ui/UITypes.h"

namespace Korvane {

class ItemDef;

class ForgeData {
public:
    using Json = nlohmann::ordered_json;

    struct ForgeItemData {
        // Sent back as "item_data_id"; 0 means no record.
        int ExcelId = 0;
        int ForgeItemDefExcelId = 0;
        EItemRarityType Rarity = EItemRarityType::COMMON;
        int Attack = 0;
        int Defense = 0;
        int MaxAttack = 0;
        int MaxDefense = 0;
    };
    struct ForgeRarityData {
        EItemRarityType Value = EItemRarityType::COMMON;
        int Price = 0;
        ::Korvane::Currency Currency = ::Korvane::Currency::None;
    };
    struct ForgeGenericData {
        int Value = 0;
        int Price = 0;
        ::Korvane::Currency Currency = ::Korvane::Currency::None;
    };
    struct ForgeEffectData {
        int Value = 0;
        int Price = 0;
        ::Korvane::Currency Currency = ::Korvane::Currency::None;
        Platform::Color Color{0.0f, 0.0f, 0.0f, 1.0f};
        std::string NameKey;
    };

    static inline std::vector<ForgeItemData> forgeItemDataList;
    static inline std::vector<ForgeRarityData> rarities;
    static inline std::vector<ForgeGenericData> critChances;
    static inline std::vector<ForgeEffectData> effects;

    // Replaces the three option lists from the "response" map of
    // "s_update_forge_data". The map is only read (other listeners share it).
    // A group whose lists are missing, of unequal length or hold a value that
    // is no integer refuses the whole message: logged, false, the previous
    // options kept. An effect colour that does not parse is black.
    static bool UpdateValues(const Json& response);

    // One ForgeGenericData per index of values; the three lists have equal
    // length (UpdateValues checks it), extra prices or currencies are unused.
    static void AddValuesToForgeGenericDataList(std::vector<ForgeGenericData>& target,
                                                const std::vector<int>& values,
                                                const std::vector<int>& prices,
                                                const std::vector<int>& currencies);

    // The stats of a look at a rarity: the forge bases of the look's raw type
    // and that rarity, in catalogue order; the first that has a record gives
    // it. None: a record of zeros (ExcelId 0).
    static ForgeItemData GetItemDataValues(const ItemDef& itemDef, EItemRarityType rarity);

    // Every record whose forge base has that raw type, in list order.
    static std::vector<ForgeItemData> GetAllDataForType(ERawItemType type);

    static void AddForgeItemStat(const ForgeItemData& data);

    // One element of "s_send_forge_item_stats" "response"; nullopt (logged)
    // when a key is missing or no integer.
    static std::optional<ForgeItemData> ParseItemStat(const Json& element);

    // Empties the four lists; for tests.
    static void ResetForTesting();
};

}  // namespace Korvane
