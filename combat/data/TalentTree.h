#pragma once
// The talents in effect for one character: which special attacks it owns in
// the current fight, the damage factor of a special attack's blow while it
// lands, the equipment unlocks, cheat death and the dodge roll's last use.
// One per CharacterData, created with the record and reset whenever a
// character map is parsed.
//
// This holds the per-character state only; the fight binds a fighter and its
// fight data to it and fills the special attacks at fight set-up.

#include <limits>

namespace Korvane {

class TalentTree {
public:
    // The talents are in effect; nothing in the client turns this off.
    bool m_areTalentsActive = true;

    // Damage factor of each special attack while its blow is in progress, else 0.
    float m_devastatingAttack = 0;
    float m_intercept = 0;
    float m_bleedingStrike = 0;
    float m_hemorrhage = 0;

    // The character has that special attack in this fight.
    bool m_isTremorActive = false;
    bool m_isDevastatingAttackActive = false;
    bool m_isInterceptActive = false;
    bool m_isDemoralizingHowlActive = false;
    bool m_isBleedingStrikeActive = false;
    bool m_isBlindRageActive = false;
    bool m_isHemorrhageActive = false;

    bool m_canEquipDaggers = false;
    bool m_canEquipTwoHandedWeapons = false;
    bool m_canEquipShield = false;

    bool m_hasCheatDeathBeenUsed = false;

    // Game time of the last roll that dodged a blow; the lowest float means never.
    float LastRollConsumedTime = std::numeric_limits<float>::lowest();

    // Cheat death available again, unlocks and owned special attacks cleared,
    // the roll forgotten, the special attacks reset.
    void ResetTree();
    // The four damage factors back to 0.
    void ResetSkills();
    void ResetCheatDeath() { m_hasCheatDeathBeenUsed = false; }
};

}  // namespace Korvane
