/*
 * One name table serves both directions: "WARRIOR" or "1" parses to WARRIOR, unknown text gives no
 * value, and a number outside the table gives an empty name.
 */
#include "foundation/data/EClass.h"

#include "foundation/data/EnumNames.h"

namespace Korvane {
namespace {

constexpr EnumName<EClass> kNames[] = {
    {"KNIGHT", EClass::KNIGHT},
    {"WARRIOR", EClass::WARRIOR},
    {"ASSASSIN", EClass::ASSASSIN},
    {"NONE", EClass::NONE},
};

}  // namespace

std::optional<EClass> ParseEClass(std::string_view text) {
    return ParseEnumName<EClass>(text, kNames);
}

std::string_view ToName(EClass value) {
    return EnumNameOf<EClass>(value, kNames);
}

}  // namespace Korvane
