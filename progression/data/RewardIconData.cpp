/*
 * Parses the item type, rarity and class of a reward icon from text. Each parser hands its own
 * table to the shared lookup, so a new enum value also needs a row in the matching table.
 * Conversion runs one way here: nothing turns a value back into its name.
 */
#include "progression/data/RewardIconData.h"

#include "foundation/data/EnumNames.h"

namespace Korvane {
namespace {

using EType = RewardIconData::EType;
using ERarity = RewardIconData::ERarity;
using EIconClass = RewardIconData::EClass;

constexpr EnumName<EType> kTypeNames[] = {
    {"ONE_HANDED_WEAPON", EType::ONE_HANDED_WEAPON},
    {"SHIELD", EType::SHIELD},
    {"TWO_HANDED_WEAPON", EType::TWO_HANDED_WEAPON},
    {"DAGGER", EType::DAGGER},
    {"HELMET", EType::HELMET},
    {"CHEST", EType::CHEST},
    {"GLOVES", EType::GLOVES},
    {"BOOTS", EType::BOOTS},
};

constexpr EnumName<ERarity> kRarityNames[] = {
    {"JUNK", ERarity::JUNK}, {"COMMON", ERarity::COMMON},       {"RARE", ERarity::RARE},
    {"EPIC", ERarity::EPIC}, {"LEGENDARY", ERarity::LEGENDARY}, {"RUNIC", ERarity::RUNIC},
};

// NONE is a listed name like the others, so an icon without a class parses to a value; an empty
// optional is left to mean that parsing failed.
constexpr EnumName<EIconClass> kClassNames[] = {
    {"KNIGHT", EIconClass::KNIGHT},
    {"WARRIOR", EIconClass::WARRIOR},
    {"ROGUE", EIconClass::ROGUE},
    {"NONE", EIconClass::NONE},
};

}  // namespace

std::optional<EType> RewardIconData::ParseType(std::string_view text) {
    return ParseEnumName<EType>(text, kTypeNames);
}

std::optional<ERarity> RewardIconData::ParseRarity(std::string_view text) {
    return ParseEnumName<ERarity>(text, kRarityNames);
}

std::optional<EIconClass> RewardIconData::ParseClass(std::string_view text) {
    return ParseEnumName<EIconClass>(text, kClassNames);
}

}  // namespace Korvane
