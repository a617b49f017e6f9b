/*
 * Converts opponent ranks to and from their text names. Both directions search the single table
 * kNames, so a rank added to the enum also needs a row here.
 */
#include "progression/data/EEnemyTitle.h"

#include "foundation/data/EnumNames.h"

namespace Korvane {
namespace {

constexpr EnumName<EEnemyTitle> kNames[] = {
    {"HENCHMAN", EEnemyTitle::HENCHMAN},
    {"SQUAD_LEADER", EEnemyTitle::SQUAD_LEADER},
    {"CHAPTER_BOSS", EEnemyTitle::CHAPTER_BOSS},
    {"CRYPT_KEEPER", EEnemyTitle::CRYPT_KEEPER},
};

}  // namespace

std::optional<EEnemyTitle> ParseEEnemyTitle(std::string_view text) {
    return ParseEnumName<EEnemyTitle>(text, kNames);
}

std::string_view ToName(EEnemyTitle value) {
    return EnumNameOf<EEnemyTitle>(value, kNames);
}

}  // namespace Korvane
