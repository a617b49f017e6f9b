#pragma once
// The inventory's classifications: its tabs and the kinds, classes and
// handedness its armour and weapon filters sort tiles by.

namespace Korvane {

enum class EInventoryTab : int {
    ARMOR = 0,
    WEAPONS = 1,
    EQUIPPED = 2,
    CONSUMABLES = 3,
    SHOP = 4,
    NONE = 5
};
enum class EInventoryArmor : int { TORSO = 0, HANDS = 1, LEGS = 2, HEAD = 3 };
enum class EInventoryItemClass : int { NONE = 0, KNIGHT = 1, WARRIOR = 2, ASSASSIN = 3 };
enum class EInventoryWeapon : int {
    SWORDS = 0,
    AXES = 1,
    MACES = 2,
    DAGGERS = 3,
    SHIELDS = 4,
    HAMMERS = 5
};
enum class EInventoryWeaponClass : int { NONE = 0, ONE_HANDED = 1, TWO_HANDED = 2 };

// The filters: a tile matches one whose name equals the name of its kind,
// class or handedness.
enum class EInventoryArmorFilter : int {
    KNIGHT = 0,
    WARRIOR = 1,
    ASSASSIN = 2,
    TORSO = 3,
    HEAD = 4,
    LEGS = 5,
    HANDS = 6,
    NONE = 7
};
enum class EInventoryWeaponFilter : int {
    SWORDS = 0,
    AXES = 1,
    MACES = 2,
    DAGGERS = 3,
    SHIELDS = 4,
    ONE_HANDED = 5,
    TWO_HANDED = 6,
    HAMMERS = 7,
    NONE = 8
};

const char* NameOf(EInventoryArmor value);
const char* NameOf(EInventoryItemClass value);
const char* NameOf(EInventoryWeapon value);
const char* NameOf(EInventoryWeaponClass value);
const char* NameOf(EInventoryArmorFilter value);
const char* NameOf(EInventoryWeaponFilter value);

}  // namespace Korvane
