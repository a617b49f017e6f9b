#include "combat/Skill.h"

#include <algorithm>

#include "combat/FightCharacter.h"

namespace Korvane {

void Skill::SetCurrentCharge(float value) {
    m_currentCharge = std::min(value, m_damageToCharge);
}

void Skill::ResetTime() {
    m_effectHasBeenApplied = false;
    m_durationLeft = 0;
    m_lastTimeUsed = std::numeric_limits<float>::lowest();
    m_currentCharge = 0;
}

void Skill::StartEffect(FightCharacter& user) {
    m_recordedCalls.push_back("StartEffect(" + std::to_string(user.m_characterIndex) + ")");
}

}  // namespace Korvane
