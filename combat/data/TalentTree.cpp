#include "combat/data/TalentTree.h"

namespace Korvane {

void TalentTree::ResetTree() {
    ResetCheatDeath();
    m_canEquipDaggers = false;
    m_canEquipTwoHandedWeapons = false;
    m_canEquipShield = false;
    m_isTremorActive = false;
    m_isDevastatingAttackActive = false;
    m_isInterceptActive = false;
    m_isDemoralizingHowlActive = false;
    m_isBleedingStrikeActive = false;
    m_isBlindRageActive = false;
    m_isHemorrhageActive = false;
    LastRollConsumedTime = std::numeric_limits<float>::lowest();
    ResetSkills();
}

void TalentTree::ResetSkills() {
    m_devastatingAttack = 0;
    m_intercept = 0;
    m_bleedingStrike = 0;
    m_hemorrhage = 0;
}

}  // namespace Korvane
