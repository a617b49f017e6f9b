#pragma once
// The statistics of a player's learned fighting style, the keys of
// CharacterData::LearnedAI (sent as "aggressivity", "brutality", "dexterity",
// "parry", "intelligence").

namespace Korvane {

enum class EAIStat : int {
    AGGRESSIVITY = 0,
    BRUTALITY = 1,
    DEXTERITY = 2,
    PARRY = 3,
    INTELLIGENCE = 4
};

}  // namespace Korvane
