/*
 * Provides the single shared set of game constants and turns some of them, plus the player's
 * visible name, into display text at the moment of the call.
 */
#include "foundation/data/GlobalInfo.h"

#include <cstdint>
#include <cstdlib>

#include "foundation/data/CharacterManager.h"

namespace Korvane {

GlobalInfo& GlobalInfo::GetInstance() {
    static GlobalInfo instance;
    return instance;
}

// The switch has no default, so a number cast from outside the enumeration falls through to the
// empty text. A rating loss of -15 comes out as "15".
std::string GlobalInfo::GetStringFromConstant(EServerConstants constant) const {
    switch (constant) {
        case EServerConstants::ARENA_CHARACTER_NAME:
            return CharacterManager::Player.NameVisible;
        case EServerConstants::ARENA_MEDALS_PER_COMBAT:
            return std::to_string(ArenaMedalsPerCombat);
        case EServerConstants::ARENA_MEDALS_PERCETANGE_TO_STEAL:
            return std::to_string(ArenaMedalsPercentageToSteal);
        case EServerConstants::ARENA_PROTECTION_MINUTES:
            return std::to_string(ArenaProtectionMinutes);
        case EServerConstants::ARENA_GLOBAL_RATING_LOSE_VALUE:
            // In 64 bits: the absolute value of the lowest int does not fit an int.
            return std::to_string(std::llabs(int64_t{ArenaGlobalRatingLoseValue}));
        case EServerConstants::ARENA_RANKING_QUANTITY:
            return "100";
    }
    return {};
}

// Assigns over the existing instance, so references already taken from GetInstance stay valid.
void GlobalInfo::ResetForTesting() {
    GetInstance() = GlobalInfo{};
}

}  // namespace Korvane
