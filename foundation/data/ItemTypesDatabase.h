#pragma once
// The item types of the server's catalogue: what kind of object a raw item
// type is (worn or held, which hand-held kind, which armour slot). An item
// definition answers its type questions through this table.
//
// A static table for the whole run, filled by "s_update_items_types"; a later
// list overwrites the entries it names and keeps the rest.

#include <map>

#include <nlohmann/json_fwd.hpp>

#include "foundation/data/ItemEnums.h"

namespace Korvane {

struct ItemType {
    int typeId = 0;
    EPickableObjectType pickableObjectType = EPickableObjectType::SHIELD;
    EItemType itemType = EItemType::WEARABLE;
    EWearableObjectType armorSlotType = EWearableObjectType::HEAD;
};

class ItemTypesDatabase {
public:
    // "items_types" elements: "excel_id", "pickable_object_type", "item_type",
    // "armor_slot_type". A malformed element stops the list there (logged);
    // the elements before it stay. Returns false when stopped.
    static bool AddTypes(const nlohmann::ordered_json& list);

    // The entry of typeId, or null.
    static const ItemType* Find(int typeId);

    static std::map<int, ItemType> itemTypes;

    // Empties the table; for tests.
    static void ResetForTesting();
};

}  // namespace Korvane
