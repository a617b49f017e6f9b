#pragma once
// One special attack of a fighter, owned by its TalentTree's SkillsDictionary.
//
// For now the charge, the reset of its times and a recorded StartEffect:
// what the fighter's damage rules use. The use step, the timed effects and
// the reading of the server's settings map come with the special attacks.

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "combat/data/TalentTree.h"
#include "platform/core/Routine.h"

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

    // What the fighter's blows and the start of a special attack read; the
    // settings come from the server's map of the special attack, and the
    // effects themselves (recorded here) come with the special attacks.
    // Squared reach of the special attack's blow.
    float m_minSqrDistanceNeeded = 0;
    // Seconds the effect lasts once used.
    float m_duration = 0;
    bool m_requiresHit = false;
    bool m_hasEffectOnEnemy = false;
    // Share of a full charge the special attack starts the fight with.
    float m_talentInitialCharge = 0;
    // What Use answers until the special attacks decide it.
    bool m_useSucceeds = true;

    bool HasEffectOnEnemy() const { return m_hasEffectOnEnemy; }
    // Charge full, the user not stunned and neither fighter in a special attack.
    bool IsSkillUsable(const FightCharacter& user) const;
    bool Use(FightCharacter& user);
    void EndEffect(FightCharacter& user);
    // Runs for the duration on the user, then ends the effect. Holds the
    // special attack, so a tree reset meanwhile cannot leave it dangling.
    static Platform::Routine Duration(std::shared_ptr<Skill> skill, FightCharacter& user);

    // Calls made on the parts still to come, in order.
    std::vector<std::string> m_recordedCalls;

private:
    float m_currentCharge = 0;
};

}  // namespace Korvane
