/*
 * Holds one name table for each item enumeration the server sends by name, and uses it in both
 * directions: the parsers search it by text, the ToName overloads by value. Sharing the table
 * keeps the two directions in step. A new enumerator needs a row here as well as its declaration.
 * FusionState and EObjectSlot have no table, so they can be neither parsed nor named here.
 */
#include "foundation/data/ItemEnums.h"

#include "foundation/data/EnumNames.h"

namespace Korvane {
namespace {

// NONE is a name the server may send, so parsing it gives a value, unlike an unknown name, which
// gives nothing.
constexpr EnumName<EItemType> kItemTypes[] = {
    {"WEARABLE", EItemType::WEARABLE},
    {"PICKABLE", EItemType::PICKABLE},
    {"NONE", EItemType::NONE},
};

// The hammers are numbered after the other long weapons, so neither hand group is one range:
// one-handed kinds are 2 to 4 and 8, two-handed kinds 5 to 7 and 9. Test for them by name, as
// ItemDef does.
constexpr EnumName<EPickableObjectType> kPickableTypes[] = {
    {"SHIELD", EPickableObjectType::SHIELD},
    {"SHORT_WEAPON", EPickableObjectType::SHORT_WEAPON},
    {"LONG_WEAPON_1H_SWORD", EPickableObjectType::LONG_WEAPON_1H_SWORD},
    {"LONG_WEAPON_1H_MACE", EPickableObjectType::LONG_WEAPON_1H_MACE},
    {"LONG_WEAPON_1H_AXE", EPickableObjectType::LONG_WEAPON_1H_AXE},
    {"LONG_WEAPON_2H_SWORD", EPickableObjectType::LONG_WEAPON_2H_SWORD},
    {"LONG_WEAPON_2H_MACE", EPickableObjectType::LONG_WEAPON_2H_MACE},
    {"LONG_WEAPON_2H_AXE", EPickableObjectType::LONG_WEAPON_2H_AXE},
    {"LONG_WEAPON_1H_HAMMER", EPickableObjectType::LONG_WEAPON_1H_HAMMER},
    {"LONG_WEAPON_2H_HAMMER", EPickableObjectType::LONG_WEAPON_2H_HAMMER},
};

constexpr EnumName<EWearableObjectType> kWearableTypes[] = {
    {"HEAD", EWearableObjectType::HEAD},
    {"CHEST", EWearableObjectType::CHEST},
    {"HANDS", EWearableObjectType::HANDS},
    {"FEET", EWearableObjectType::FEET},
};

// These numbers are also keys into the item type table: "LIGHT_HAMMER" becomes 12, and its kind is
// then read from the entry with typeId 12. Renumbering a value would point definitions at the
// wrong entry. CHEST and SHIELD are names in other tables too, so a text can be read only with its
// own enumeration in mind.
constexpr EnumName<ERawItemType> kRawTypes[] = {
    {"HELMET", ERawItemType::HELMET},
    {"CHEST", ERawItemType::CHEST},
    {"GLOVES", ERawItemType::GLOVES},
    {"LEGS", ERawItemType::LEGS},
    {"SHIELD", ERawItemType::SHIELD},
    {"DAGGER", ERawItemType::DAGGER},
    {"LIGHT_SWORD", ERawItemType::LIGHT_SWORD},
    {"LIGHT_MACE", ERawItemType::LIGHT_MACE},
    {"LIGHT_AXE", ERawItemType::LIGHT_AXE},
    {"HEAVY_SWORD", ERawItemType::HEAVY_SWORD},
    {"HEAVY_MACE", ERawItemType::HEAVY_MACE},
    {"HEAVY_AXE", ERawItemType::HEAVY_AXE},
    {"LIGHT_HAMMER", ERawItemType::LIGHT_HAMMER},
    {"HEAVY_HAMMER", ERawItemType::HEAVY_HAMMER},
    {"BEARD", ERawItemType::BEARD},
    {"HAIR", ERawItemType::HAIR},
    {"EMPTY", ERawItemType::EMPTY},
    {"EMPTY_HELMET", ERawItemType::EMPTY_HELMET},
    {"EMPTY_CHEST", ERawItemType::EMPTY_CHEST},
    {"EMPTY_LEGS", ERawItemType::EMPTY_LEGS},
    {"EMPTY_GLOVES", ERawItemType::EMPTY_GLOVES},
};

// Numbering starts at 1, so a value-initialized rarity matches no row.
constexpr EnumName<EItemRarityType> kRarities[] = {
    {"COMMON", EItemRarityType::COMMON},       {"UNCOMMON", EItemRarityType::UNCOMMON},
    {"RARE", EItemRarityType::RARE},           {"EPIC", EItemRarityType::EPIC},
    {"LEGENDARY", EItemRarityType::LEGENDARY}, {"RUNIC", EItemRarityType::RUNIC},
};

constexpr EnumName<EItemMaterialType> kMaterials[] = {
    {"NONE", EItemMaterialType::NONE},   {"METAL", EItemMaterialType::METAL},
    {"WOOD", EItemMaterialType::WOOD},   {"LEATHER", EItemMaterialType::LEATHER},
    {"CLOTH", EItemMaterialType::CLOTH},
};

}  // namespace

// The parsers share the signature that MapReader::Enum takes as its function pointer. An empty
// result there becomes a logged failure, and the catalogue parser then stops at that element.
std::optional<EItemType> ParseEItemType(std::string_view text) {
    return ParseEnumName<EItemType>(text, kItemTypes);
}
std::optional<EPickableObjectType> ParseEPickableObjectType(std::string_view text) {
    return ParseEnumName<EPickableObjectType>(text, kPickableTypes);
}
std::optional<EWearableObjectType> ParseEWearableObjectType(std::string_view text) {
    return ParseEnumName<EWearableObjectType>(text, kWearableTypes);
}
std::optional<ERawItemType> ParseERawItemType(std::string_view text) {
    return ParseEnumName<ERawItemType>(text, kRawTypes);
}
std::optional<EItemRarityType> ParseEItemRarityType(std::string_view text) {
    return ParseEnumName<EItemRarityType>(text, kRarities);
}
std::optional<EItemMaterialType> ParseEItemMaterialType(std::string_view text) {
    return ParseEnumName<EItemMaterialType>(text, kMaterials);
}

// The overload is chosen by the argument's type, so a plain int must be cast to its enumeration
// first.
std::string_view ToName(EItemType value) {
    return EnumNameOf<EItemType>(value, kItemTypes);
}
std::string_view ToName(EPickableObjectType value) {
    return EnumNameOf<EPickableObjectType>(value, kPickableTypes);
}
std::string_view ToName(EWearableObjectType value) {
    return EnumNameOf<EWearableObjectType>(value, kWearableTypes);
}
std::string_view ToName(ERawItemType value) {
    return EnumNameOf<ERawItemType>(value, kRawTypes);
}
std::string_view ToName(EItemRarityType value) {
    return EnumNameOf<EItemRarityType>(value, kRarities);
}
std::string_view ToName(EItemMaterialType value) {
    return EnumNameOf<EItemMaterialType>(value, kMaterials);
}

}  // namespace Korvane
