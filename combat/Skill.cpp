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

bool Skill::IsSkillUsable(const FightCharacter& user) const {
    if (m_currentCharge < m_damageToCharge || user.IsStunned() || user.doingSpecialAttack)
        return false;
    const FightCharacter* opponent = user.m_enemy.Get();
    return !(opponent && opponent->doingSpecialAttack);
}

bool Skill::Use(FightCharacter& user) {
    m_recordedCalls.push_back("Use(" + std::to_string(user.m_characterIndex) + ")");
    return m_useSucceeds;
}

void Skill::EndEffect(FightCharacter& user) {
    m_recordedCalls.push_back("EndEffect(" + std::to_string(user.m_characterIndex) + ")");
}

Platform::Routine Skill::Duration(std::shared_ptr<Skill> skill, FightCharacter& user) {
    // Run on the user, so it stops when the user goes.
    skill->m_recordedCalls.push_back("Duration(" + std::to_string(user.m_characterIndex) + ")");
    co_await Platform::WaitForSeconds(skill->m_duration);
    skill->EndEffect(user);
}

}  // namespace Korvane
