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

}  // namespace Korvane
