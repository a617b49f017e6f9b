#pragma once
// One special attack of a fighter, owned by its TalentTree's SkillsDictionary.
//
// For now the charge, the reset of its times and a recorded StartEffect:
// what the fighter's damage rules use. The use step, the timed effects and
// the reading of the server's settings map come with the special attacks.

#include <limits>
#include <string>
#include <vector>

#include "combat/data/TalentTree.h"

namespace Korvane {

class FightCharacter;

class Skill {
public:
    using ESkillName = Korvane::ESkillName;

    explicit Skill(ESkillName name, float damageToCharge = 1)
        : m_name(name), m_damageToCharge(damageToCharge) {}

    ESkillName m_name;
    // The damage the owner must take to fill the charge.
    float m_damageToCharge = 1;
    bool m_effectHasBeenApplied = false;
    float m_durationLeft = 0;
    float m_lastTimeUsed = std::numeric_limits<float>::lowest();

    float CurrentCharge() const { return m_currentCharge; }
    // Bounded above by a full charge.
    void SetCurrentCharge(float value);

    void ResetCharge() { m_currentCharge = 0; }
    // Effect flag, time left and last use forgotten; charge emptied.
    void ResetTime();
    // Applies the effects that waited for the special attack's blow to land.
    void StartEffect(FightCharacter& user);

    // Calls made on the parts still to come, in order.
    std::vector<std::string> m_recordedCalls;

private:
    float m_currentCharge = 0;
};

}  // namespace Korvane
