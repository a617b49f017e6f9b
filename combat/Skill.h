#pragma once
// One special attack of a fighter, owned by its TalentTree's SkillsDictionary
// (built by CombatSkillsController from the fighter's side of the fight
// data): its numbers, its charge, the use step with its effects, the effects
// that wait for its blow to land, and its timed effect's end.
//
// The charge fills from the damage its owner takes and is emptied when the
// special attack is spent; a timed effect runs as a routine of the fighter
// (FightCharacter::StartSkillDuration) and ends with EndEffect.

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
    enum class ESkillEffect : int {
        STUN = 0,
        DAMAGE = 1,
        PLAYER_STAT_INCREASE = 2,
        ENEMY_STAT_DECREASE = 3,
        BLEEDING = 4,
    };
    enum class EStat : int { NONE = 0, DAMAGE_DONE = 1 };
    struct TStatModification {
        EStat stat = EStat::NONE;
        float value = 0;
    };

    // The defaults of a settings map that holds nothing; the effects of the name.
    explicit Skill(ESkillName name, float damageToCharge = 1);

    int m_id = -1;
    ESkillName m_name;
    std::vector<ESkillEffect> m_effect;
    // Kept; no rule reads it.
    float m_castTime = 0;
    // Squared reach of the special attack (reach 5 by default).
    float m_minSqrDistanceNeeded = 25;
    // The effects other than the damage factor wait for the blow to land.
    bool m_requiresHit = true;
    float m_totalDamageOnEnemyFactor = 1;
    // Seconds the effect lasts once used.
    int m_duration = 0;
    std::vector<TStatModification> m_statModifications;
    float m_bleedingDamageMultiplier = 1;
    // The damage the owner must take to fill the charge.
    float m_damageToCharge = 1;
    // Share of a full charge the special attack starts the fight with.
    float m_talentInitialCharge = 0;
    bool m_effectHasBeenApplied = false;
    float m_durationLeft = 0;
    float m_lastTimeUsed = std::numeric_limits<float>::lowest();
    float m_skillDamageMultiplier = 1;

    float CurrentCharge() const { return m_currentCharge; }
    // Kept within [0, a full charge]; a non-finite value empties it.
    void SetCurrentCharge(float value);
    // Charge over a full charge; 0 without a full charge.
    float ChargeLeftFactor() const;
    float DurationLeft() const { return m_durationLeft; }
    // Time left over the duration; 0 without a duration.
    float DurationLeftFactor() const;
    float SkillDamageMultiplier() const { return m_skillDamageMultiplier; }

    void ResetCharge() { m_currentCharge = 0; }
    // Effect flag, time left and last use forgotten; charge emptied.
    void ResetTime();

    // An effect is a stun or a cut of the opponent's damage.
    bool HasEffectOnEnemy() const;
    // Neither fighter in a special attack, the user not stunned, the charge
    // full, and the special attack's own condition (reach, blind rage not running).
    bool IsSkillUsable(const FightCharacter& user) const;
    // The use step; true when the effects were applied now (not "requires_hit").
    bool Use(FightCharacter& user);
    // The last Use applied an effect that lasts (the blind rage's raise
    // applies at use whatever "requires_hit" says), so its duration must run.
    bool AppliedAtUse() const { return m_appliedAtUse; }
    // Applies the effects that waited for the special attack's blow to land.
    void StartEffect(FightCharacter& user);
    // Ends the timed effects.
    void EndEffect(FightCharacter& user);
    // Runs the timed effect on the user, then ends it. Holds the special
    // attack, so a tree reset meanwhile cannot leave it dangling.
    static Platform::Routine Duration(std::shared_ptr<Skill> skill, FightCharacter& user);

    void SetStatToModifyValue(EStat stat, float value);
    void SetDuration(int duration) { m_duration = duration; }
    void SetCastTime(float castTime) { m_castTime = castTime; }

    // The fixed effects of each special attack.
    static std::vector<ESkillEffect> EffectsOf(ESkillName name);

private:
    void ApplyDamageFactor(FightCharacter& user) const;
    void ApplyBleeding(FightCharacter& user) const;
    void ApplyStatChange(FightCharacter& user, ESkillEffect effect, bool withIndicators);

    float m_currentCharge = 0;
    bool m_appliedAtUse = false;
};

}  // namespace Korvane
