#pragma once
// The enumerations of the item model. Their value names are what the server
// sends in the item catalogues; ParseX reads a name (or a defined number) and
// gives nothing for anything else.

#include <optional>
#include <string_view>

namespace Korvane {

enum class EItemType : int { WEARABLE = 0, PICKABLE = 1, NONE = 2 };

enum class EPickableObjectType : int {
    SHIELD = 0,
    SHORT_WEAPON = 1,
    LONG_WEAPON_1H_SWORD = 2,
    LONG_WEAPON_1H_MACE = 3,
    LONG_WEAPON_1H_AXE = 4,
    LONG_WEAPON_2H_SWORD = 5,
    LONG_WEAPON_2H_MACE = 6,
    LONG_WEAPON_2H_AXE = 7,
    LONG_WEAPON_1H_HAMMER = 8,
    LONG_WEAPON_2H_HAMMER = 9,
};

enum class EWearableObjectType : int { HEAD = 0, CHEST = 1, HANDS = 2, FEET = 3 };

enum class ERawItemType : int {
    HELMET = 0,
    CHEST = 1,
    GLOVES = 2,
    LEGS = 3,
    SHIELD = 4,
    DAGGER = 5,
    LIGHT_SWORD = 6,
    LIGHT_MACE = 7,
    LIGHT_AXE = 8,
    HEAVY_SWORD = 9,
    HEAVY_MACE = 10,
    HEAVY_AXE = 11,
    LIGHT_HAMMER = 12,
    HEAVY_HAMMER = 13,
    BEARD = 14,
    HAIR = 15,
    EMPTY = 16,
    EMPTY_HELMET = 17,
    EMPTY_CHEST = 18,
    EMPTY_LEGS = 19,
    EMPTY_GLOVES = 20,
};

// There is no rarity 0; a zeroed value means "not set".
enum class EItemRarityType : int {
    COMMON = 1,
    UNCOMMON = 2,
    RARE = 3,
    EPIC = 4,
    LEGENDARY = 5,
    RUNIC = 6,
};

enum class EItemMaterialType : int { NONE = 0, METAL = 1, WOOD = 2, LEATHER = 3, CLOTH = 4 };

enum class FusionState : int { NotReady = 0, Ready = 1, MaxFusionAchieved = 2 };

// Equipment and body slots of a fighter.
enum class EObjectSlot : int {
    HEAD = 0,
    TORSO = 1,
    HANDS = 2,
    LEGS = 3,
    HELMET = 4,
    BEARD = 5,
    LEFT_HAND = 6,
    RIGHT_HAND = 7,
    HAIR = 8,
    UNKNOWN = 9,
    LEGS_CLOTH = 10,
};

std::optional<EItemType> ParseEItemType(std::string_view text);
std::optional<EPickableObjectType> ParseEPickableObjectType(std::string_view text);
std::optional<EWearableObjectType> ParseEWearableObjectType(std::string_view text);
std::optional<ERawItemType> ParseERawItemType(std::string_view text);
std::optional<EItemRarityType> ParseEItemRarityType(std::string_view text);
std::optional<EItemMaterialType> ParseEItemMaterialType(std::string_view text);

std::string_view ToName(EItemType value);
std::string_view ToName(EPickableObjectType value);
std::string_view ToName(EWearableObjectType value);
std::string_view ToName(ERawItemType value);
std::string_view ToName(EItemRarityType value);
std::string_view ToName(EItemMaterialType value);

}  // namespace Korvane
