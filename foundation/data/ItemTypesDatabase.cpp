/*
 * Fills and searches the table that ItemDef consults for its type questions. A record is stored
 * only after its four keys have been read, and a repeated id replaces the earlier record.
 */
#include "foundation/data/ItemTypesDatabase.h"

#include <nlohmann/json.hpp>

#include "foundation/data/MapReader.h"
#include "platform/core/Log.h"

namespace Korvane {

std::map<int, ItemType> ItemTypesDatabase::itemTypes;

namespace {
constexpr const char* kTag = "ItemTypesDatabase";
}

bool ItemTypesDatabase::AddTypes(const nlohmann::ordered_json& list) {
    if (!list.is_array()) {
        Platform::Log::Error(kTag, "items_types is not a list");
        return false;
    }
    for (const auto& element : list) {
        MapReader r(element, kTag, "items_types element");
        ItemType type;
        if (!r.IsMap())
            return r.Fail("", "element is not a map");
        // Both kinds are required of every element, so a worn type also carries a pickable kind;
        // itemType decides which of the two counts.
        if (!r.Int("excel_id", type.typeId) ||
            !r.Enum("pickable_object_type", type.pickableObjectType, ParseEPickableObjectType) ||
            !r.Enum("item_type", type.itemType, ParseEItemType) ||
            !r.Enum("armor_slot_type", type.armorSlotType, ParseEWearableObjectType))
            return false;
        itemTypes[type.typeId] = type;
    }
    return true;
}

// Map entries do not move on insertion, so the pointer survives later lists, but not
// ResetForTesting.
const ItemType* ItemTypesDatabase::Find(int typeId) {
    auto it = itemTypes.find(typeId);
    return it == itemTypes.end() ? nullptr : &it->second;
}

void ItemTypesDatabase::ResetForTesting() {
    itemTypes.clear();
}

}  // namespace Korvane
