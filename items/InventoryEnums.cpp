/*
 * Turns each value of the inventory's kind, class, handedness and filter enums into the text of
 * its enumerator. The filters carry the same words as what they select but often other numbers, so
 * matching has to go through these names: KNIGHT is 1 as a class and 0 as a filter. The results
 * are string literals, which the caller never frees; compare their contents, since equal literals
 * need not share an address.
 */
#include "items/InventoryEnums.h"

namespace Korvane {

const char* NameOf(EInventoryArmor value) {
    // There is no default case, so a compiler can warn when a new enumerator has no name here.
    switch (value) {
        case EInventoryArmor::TORSO:
            return "TORSO";
        case EInventoryArmor::HANDS:
            return "HANDS";
        case EInventoryArmor::LEGS:
            return "LEGS";
        case EInventoryArmor::HEAD:
            return "HEAD";
    }
    // Reached only by a number outside the enum, such as one cast from an integer.
    return "";
}

const char* NameOf(EInventoryItemClass value) {
    switch (value) {
        case EInventoryItemClass::NONE:
            return "NONE";
        case EInventoryItemClass::KNIGHT:
            return "KNIGHT";
        case EInventoryItemClass::WARRIOR:
            return "WARRIOR";
        case EInventoryItemClass::ASSASSIN:
            return "ASSASSIN";
    }
    return "";
}

const char* NameOf(EInventoryWeapon value) {
    switch (value) {
        case EInventoryWeapon::SWORDS:
            return "SWORDS";
        case EInventoryWeapon::AXES:
            return "AXES";
        case EInventoryWeapon::MACES:
            return "MACES";
        case EInventoryWeapon::DAGGERS:
            return "DAGGERS";
        case EInventoryWeapon::SHIELDS:
            return "SHIELDS";
        case EInventoryWeapon::HAMMERS:
            return "HAMMERS";
    }
    return "";
}

const char* NameOf(EInventoryWeaponClass value) {
    switch (value) {
        case EInventoryWeaponClass::NONE:
            return "NONE";
        case EInventoryWeaponClass::ONE_HANDED:
            return "ONE_HANDED";
        case EInventoryWeaponClass::TWO_HANDED:
            return "TWO_HANDED";
    }
    return "";
}

const char* NameOf(EInventoryArmorFilter value) {
    // Piece and class share this one filter list, so HEAD, 3 as a piece, is 4 here and HANDS, 1 as
    // a piece, is 6.
    switch (value) {
        case EInventoryArmorFilter::KNIGHT:
            return "KNIGHT";
        case EInventoryArmorFilter::WARRIOR:
            return "WARRIOR";
        case EInventoryArmorFilter::ASSASSIN:
            return "ASSASSIN";
        case EInventoryArmorFilter::TORSO:
            return "TORSO";
        case EInventoryArmorFilter::HEAD:
            return "HEAD";
        case EInventoryArmorFilter::LEGS:
            return "LEGS";
        case EInventoryArmorFilter::HANDS:
            return "HANDS";
        case EInventoryArmorFilter::NONE:
            return "NONE";
    }
    return "";
}

const char* NameOf(EInventoryWeaponFilter value) {
    // Kind and handedness share this list: SHIELDS keeps its 4, while HAMMERS is 5 as a kind and 7
    // here, after the two handedness values.
    switch (value) {
        case EInventoryWeaponFilter::SWORDS:
            return "SWORDS";
        case EInventoryWeaponFilter::AXES:
            return "AXES";
        case EInventoryWeaponFilter::MACES:
            return "MACES";
        case EInventoryWeaponFilter::DAGGERS:
            return "DAGGERS";
        case EInventoryWeaponFilter::SHIELDS:
            return "SHIELDS";
        case EInventoryWeaponFilter::ONE_HANDED:
            return "ONE_HANDED";
        case EInventoryWeaponFilter::TWO_HANDED:
            return "TWO_HANDED";
        case EInventoryWeaponFilter::HAMMERS:
            return "HAMMERS";
        case EInventoryWeaponFilter::NONE:
            return "NONE";
    }
    return "";
}

}  // namespace Korvane
