#pragma once
// One item definition of the server's catalogue: the art asset, class,
// rarity, material and raw type of an equipment item, shared by every owned
// item of that definition. A forged item carries its own copy with its own
// rarity and name.
//
// The type questions (worn or held, which weapon kind) go through the item
// type table; a definition whose raw type is not in that table answers
// EItemType::NONE and false to every weapon test.

#include <string>

#include "foundation/data/EClass.h"
#include "foundation/data/ItemEnums.h"

namespace Korvane {

struct ItemType;

class ItemDef {
public:
    std::string id;
    int excelId = 0;
    std::string resourceName;
    // The name as received: the fighter empties resourceName to hide a model
    // and restores it from here.
    std::string originalResourceName;
    bool skinned = false;
    EItemRarityType rarity{};
    EItemMaterialType materialType = EItemMaterialType::NONE;
    EClass itemClass = EClass::KNIGHT;
    bool removeHair = false;
    bool removeBeard = false;
    int setID = 0;
    // Localization key of the name ("#item_name_<id>"), or a forged item's own name.
    std::string nameLiteral;
    ERawItemType rawItemType = ERawItemType::HELMET;

    EItemType ItemType() const;
    // Meaningful only when ItemType() is PICKABLE / WEARABLE; the zero value otherwise.
    EPickableObjectType PickableObjectType() const;
    EWearableObjectType ArmorSlotType() const;
    // False when the raw type has no entry in the type table.
    bool HasKnownType() const;

    bool IsOneHandedWeapon() const;
    bool IsTwoHandedWeapon() const;
    bool IsShortWeapon() const;
    bool IsShield() const;

private:
    const struct ItemType* TypeEntry() const;
};

}  // namespace Korvane
