/*
 * Answers what kind of object a definition is by looking its raw type up in the type table.
 * Nothing is cached: each question repeats the lookup, so a type list that arrives later also
 * changes the answers of definitions already made.
 */
#include "foundation/data/ItemDef.h"

#include "foundation/data/ItemTypesDatabase.h"

namespace Korvane {

// The number of the raw type is the table key: HEAVY_SWORD is 9, so its entry is the one with
// typeId 9.
const struct ItemType* ItemDef::TypeEntry() const {
    return ItemTypesDatabase::Find(static_cast<int>(rawItemType));
}

bool ItemDef::HasKnownType() const {
    return TypeEntry() != nullptr;
}

EItemType ItemDef::ItemType() const {
    const auto* entry = TypeEntry();
    return entry ? entry->itemType : EItemType::NONE;
}

EPickableObjectType ItemDef::PickableObjectType() const {
    const auto* entry = TypeEntry();
    return entry ? entry->pickableObjectType : EPickableObjectType{};
}

EWearableObjectType ItemDef::ArmorSlotType() const {
    const auto* entry = TypeEntry();
    return entry ? entry->armorSlotType : EWearableObjectType{};
}

bool ItemDef::IsOneHandedWeapon() const {
    // The item type is tested first because the pickable kind means nothing for a worn item.
    if (ItemType() != EItemType::PICKABLE)
        return false;
    switch (PickableObjectType()) {
        case EPickableObjectType::LONG_WEAPON_1H_SWORD:
        case EPickableObjectType::LONG_WEAPON_1H_MACE:
        case EPickableObjectType::LONG_WEAPON_1H_AXE:
        case EPickableObjectType::LONG_WEAPON_1H_HAMMER:
            return true;
        default:
            return false;
    }
}

bool ItemDef::IsTwoHandedWeapon() const {
    if (ItemType() != EItemType::PICKABLE)
        return false;
    switch (PickableObjectType()) {
        case EPickableObjectType::LONG_WEAPON_2H_SWORD:
        case EPickableObjectType::LONG_WEAPON_2H_MACE:
        case EPickableObjectType::LONG_WEAPON_2H_AXE:
        case EPickableObjectType::LONG_WEAPON_2H_HAMMER:
            return true;
        default:
            return false;
    }
}

bool ItemDef::IsShortWeapon() const {
    return ItemType() == EItemType::PICKABLE &&
           PickableObjectType() == EPickableObjectType::SHORT_WEAPON;
}

// Without the PICKABLE test an unknown raw type would pass as a shield, because the zero value
// returned for it is SHIELD.
bool ItemDef::IsShield() const {
    return ItemType() == EItemType::PICKABLE && PickableObjectType() == EPickableObjectType::SHIELD;
}

}  // namespace Korvane
