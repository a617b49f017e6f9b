/*
 * Carries a fighter's skill through charge, use, effect and end. IsSkillUsable tests the
 * situation; Use applies what need not wait for a hit, and StartEffect applies the effects for a
 * skill whose blow has landed. Damage skills write a factor into the user's talent tree, while
 * stat skills set a multiplier on the user or the opponent that EndEffect puts back to 1. Duration
 * counts the time down and calls EndEffect. The applied flag links these steps: while it is false,
 * EndEffect undoes nothing.
 */
#include "combat/Skill.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "combat/AnimationEventsReceiver.h"
#include "combat/CombatController.h"
#include "combat/FightCharacter.h"
#include "combat/FightCharacterController.h"
#include "combat/FightCharacterParticlesController.h"
#include "combat/ICombatBuffManagerUI.h"
#include "combat/data/CombatActionsLogger.h"
#include "combat/data/CombatData.h"
#include "foundation/util/MathUtils.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace Korvane {
namespace {

const std::string& NameOf(const FightCharacter& fighter) {
    return fighter.GetGameObject().GetName();
}

// Stays squared to save the root, so the limits it is compared with must be squared as well.
float SquaredDistance(const FightCharacter& a, const FightCharacter& b) {
    return MathUtils::SquaredDistance(a.GetTransform().GetPosition(),
                                      b.GetTransform().GetPosition());
}

// Each skill has its own flag in the talent tree; a name outside the list counts as not owned.
bool Owns(const TalentTree& talents, ESkillName name) {
    switch (name) {
        case ESkillName::TREMOR:
            return talents.m_isTremorActive;
        case ESkillName::DEVASTATING_ATTACK:
            return talents.m_isDevastatingAttackActive;
        case ESkillName::INTERCEPT:
            return talents.m_isInterceptActive;
        case ESkillName::DEMORALIZING_HOWL:
            return talents.m_isDemoralizingHowlActive;
        case ESkillName::BLEEDING_STRIKE:
            return talents.m_isBleedingStrikeActive;
        case ESkillName::BLIND_RAGE:
            return talents.m_isBlindRageActive;
        case ESkillName::HEMORRHAGE:
            return talents.m_isHemorrhageActive;
    }
    return false;
}

FightCharacterParticlesController* ParticlesOf(FightCharacter& fighter) {
    return fighter.GetComponent<FightCharacterParticlesController>().Get();
}

void ShowIndicator(ICombatBuffManagerUI::EType type, int index,
                   ICombatBuffManagerUI::ECondition condition, float duration) {
    if (auto* buffs = ICombatBuffManagerUI::GetInstance())
        buffs->ShowBuff(type, index, condition, duration);
}

}  // namespace

Skill::Skill(ESkillName name, float damageToCharge)
    : m_name(name), m_effect(EffectsOf(name)), m_damageToCharge(damageToCharge) {}

// Use and StartEffect walk the effects in the order given here, so for HEMORRHAGE the damage
// factor is written before the bleeding is worked out.
std::vector<Skill::ESkillEffect> Skill::EffectsOf(ESkillName name) {
    switch (name) {
        case ESkillName::TREMOR:
            return {ESkillEffect::STUN};
        case ESkillName::DEVASTATING_ATTACK:
        case ESkillName::INTERCEPT:
        case ESkillName::BLEEDING_STRIKE:
            return {ESkillEffect::DAMAGE};
        case ESkillName::DEMORALIZING_HOWL:
            return {ESkillEffect::ENEMY_STAT_DECREASE};
        case ESkillName::BLIND_RAGE:
            return {ESkillEffect::PLAYER_STAT_INCREASE};
        case ESkillName::HEMORRHAGE:
            return {ESkillEffect::DAMAGE, ESkillEffect::BLEEDING};
    }
    return {};
}

void Skill::SetCurrentCharge(float value) {
    // NaN would pass through the clamp unchanged and then defeat the charge comparison in
    // IsSkillUsable.
    if (!std::isfinite(value)) {
        m_currentCharge = 0;
        return;
    }
    // With 100 needed, 130 is stored as 100 and -5 as 0. The inner max keeps the upper bound from
    // falling below the lower one, which clamp does not allow.
    m_currentCharge = std::clamp(value, 0.0f, std::max(m_damageToCharge, 0.0f));
}

float Skill::ChargeLeftFactor() const {
    // A charge of 30 out of 120 gives 0.25; a skill that needs no charge gives 0 instead of
    // dividing by zero.
    return m_damageToCharge > 0 ? m_currentCharge / m_damageToCharge : 0.0f;
}

float Skill::DurationLeftFactor() const {
    // With 4 seconds left of 10 this gives 0.4, and a skill without duration gives 0.
    return m_duration > 0 ? m_durationLeft / static_cast<float>(m_duration) : 0.0f;
}

void Skill::ResetTime() {
    // Only the skill's own record is cleared, not the multipliers on the fighters. With this flag
    // down EndEffect returns early, so an effect still running has to be ended before the reset.
    m_effectHasBeenApplied = false;
    m_durationLeft = 0;
    // The most negative float puts the last use far in the past for any time comparison; min()
    // would be a tiny positive number instead.
    m_lastTimeUsed = std::numeric_limits<float>::lowest();
    m_currentCharge = 0;
}

void Skill::SetStatToModifyValue(EStat stat, float value) {
    // Changes every entry for that stat and adds none, so a stat the skill does not list is
    // ignored.
    for (TStatModification& modification : m_statModifications) {
        if (modification.stat == stat)
            modification.value = value;
    }
}

bool Skill::HasEffectOnEnemy() const {
    return std::any_of(m_effect.begin(), m_effect.end(), [](ESkillEffect effect) {
        // Damage and bleeding do not count here, although they strike the opponent. Duration
        // relies on this when it decides whether to reset the charge.
        return effect == ESkillEffect::STUN || effect == ESkillEffect::ENEMY_STAT_DECREASE;
    });
}

// Tests the situation only. Whether the user has the talent is left to Use, which returns false
// without it.
bool Skill::IsSkillUsable(const FightCharacter& user) const {
    const FightCharacter* opponent = user.m_enemy.Get();
    if (const CombatController* combat = CombatController::GetInstance();
        combat && combat->CombatSpecialAttackInUse())
        return false;
    if (user.doingSpecialAttack || (opponent && opponent->doingSpecialAttack))
        return false;
    // The stored charge is capped at the needed amount, so passing this test means exactly full. A
    // skill that needs 0 passes at once.
    if (user.IsStunned() || m_currentCharge < m_damageToCharge)
        return false;
    switch (m_name) {
        case ESkillName::TREMOR:
        case ESkillName::DEVASTATING_ATTACK:
        case ESkillName::BLEEDING_STRIKE:
        case ESkillName::HEMORRHAGE:
            // The limit is a squared distance: with 9, an opponent exactly 3 units away is still
            // in reach. Without an opponent these skills cannot be used.
            return opponent && SquaredDistance(user, *opponent) <= m_minSqrDistanceNeeded;
        case ESkillName::BLIND_RAGE:
            // A rage still running blocks another use until its time has run out.
            return !(m_durationLeft > 0);
        default:
            // INTERCEPT and DEMORALIZING_HOWL have no distance limit at this point.
            return true;
    }
}

// Hands the factor over through the talent tree field of the matching skill. It assigns rather
// than multiplies, so calling it in both Use and StartEffect does not compound the factor.
void Skill::ApplyDamageFactor(FightCharacter& user) const {
    TalentTree& talents = user.Talents();
    switch (m_name) {
        case ESkillName::DEVASTATING_ATTACK:
            talents.m_devastatingAttack = m_totalDamageOnEnemyFactor;
            break;
        case ESkillName::INTERCEPT:
            talents.m_intercept = m_totalDamageOnEnemyFactor;
            break;
        case ESkillName::BLEEDING_STRIKE:
            talents.m_bleedingStrike = m_totalDamageOnEnemyFactor;
            break;
        case ESkillName::HEMORRHAGE:
            talents.m_hemorrhage = m_totalDamageOnEnemyFactor;
            break;
        default:
            break;
    }
}

void Skill::ApplyBleeding(FightCharacter& user) const {
    FightCharacter* opponent = user.m_enemy.Get();
    if (!opponent)
        return;
    const CombatData& data = user.GetCombatData();
    TAttackDamage& blow = user.m_currentAttackDamage;
    // Damage goes in the first component and duration in the second: a blow of 40 with a
    // multiplier of 0.25 bleeds for 10. The current blow must therefore already hold its damage
    // when this runs.
    blow.bleed =
        glm::vec2(blow.damage * data.GetDataFromDictionary(EValueType::BLEEDING_DAMAGE_MULTIPLIER),
                  data.GetDataFromDictionary(EValueType::BLEEDING_DURATION));
    // The opponent's bleeding takes the skill's own multiplier, separate from the one read from
    // the combat data above.
    opponent->StartBleeding(m_bleedingDamageMultiplier, -1);
}

// Both branches need the matching skill name as well as the effect, so a stat effect on another
// skill changes nothing. Use asks for indicators; StartEffect does not, which leaves the buff
// display and particles alone when a hit applies the change.
void Skill::ApplyStatChange(FightCharacter& user, ESkillEffect effect, bool withIndicators) {
    CombatActionsLogger* log = CombatActionsLogger::GetInstance();
    const float duration = static_cast<float>(m_duration);
    if (effect == ESkillEffect::PLAYER_STAT_INCREASE && m_name == ESkillName::BLIND_RAGE) {
        for (const TStatModification& modification : m_statModifications) {
            if (modification.stat != EStat::DAMAGE_DONE)
                continue;
            // Assigned, not multiplied: applying 1.3 twice leaves 1.3. If several entries name
            // this stat, the last one wins.
            user.m_blindRageActiveDamageMultiplier = modification.value;
            log->SetSkillEffectLog(effect, "damage_done_blind_rage", NameOf(user), true,
                                   CombatActionsLogger::DecimalText(modification.value), duration);
            if (withIndicators)
                ShowIndicator(ICombatBuffManagerUI::EType::BUFF, user.m_characterIndex,
                              ICombatBuffManagerUI::ECondition::INCREASE_DAMAGE_BLIND_RAGE,
                              duration);
        }
        if (withIndicators) {
            if (auto* particles = ParticlesOf(user))
                particles->PlayParticles(EParticleFX::BUFF, true, true);
        }
    }
    FightCharacter* opponent = user.m_enemy.Get();
    if (effect == ESkillEffect::ENEMY_STAT_DECREASE && m_name == ESkillName::DEMORALIZING_HOWL &&
        opponent) {
        for (const TStatModification& modification : m_statModifications) {
            if (modification.stat != EStat::DAMAGE_DONE)
                continue;
            // The howl weakens the opponent by a field on the opponent itself, so without one
            // there is nothing to set and the whole branch is skipped.
            opponent->m_demoralizingHowlActiveDamageMultiplier = modification.value;
            log->SetSkillEffectLog(effect, "damage_done_demoralizing_howl", NameOf(*opponent), true,
                                   CombatActionsLogger::DecimalText(modification.value), duration);
            if (withIndicators)
                ShowIndicator(ICombatBuffManagerUI::EType::DEBUFF, opponent->m_characterIndex,
                              ICombatBuffManagerUI::ECondition::DECREASE_DAMAGE_DEMORALIZING_HOWL,
                              duration);
        }
        if (withIndicators) {
            if (auto* particles = ParticlesOf(*opponent))
                particles->PlayParticles(EParticleFX::DEBUFF, true, false);
        }
    }
}

// Returns true when the skill needs no hit. False means either that the talent is missing or that
// a hit is still required, and m_appliedAtUse shows whether something was applied already.
bool Skill::Use(FightCharacter& user) {
    // Cleared before the talent check, so a refused use does not report the result of an earlier
    // one.
    m_appliedAtUse = false;
    if (!Owns(user.Talents(), m_name))
        return false;
    if (m_name == ESkillName::INTERCEPT) {
        // The stored intercept input is switched off as soon as the skill is used, whether or not
        // a hit follows.
        if (auto controller = user.GetComponent<FightCharacterController>())
            controller->ActivatePersistentInputIntercept(false);
        if (CombatController* combat = CombatController::GetInstance())
            combat->SetCameraInertiaEffect(user, false);
    }
    m_lastTimeUsed = static_cast<float>(Platform::Time::TimeSinceStart());

    FightCharacter* opponent = user.m_enemy.Get();
    CombatActionsLogger* log = CombatActionsLogger::GetInstance();
    bool raisedAtUse = false;
    for (ESkillEffect effect : m_effect) {
        switch (effect) {
            case ESkillEffect::STUN: {
                // A stun that requires a hit is not applied here, and StartEffect has no stun step
                // either.
                if (m_requiresHit || !opponent)
                    break;
                // Reach for use is inclusive; the stun lands only strictly closer.
                if (m_minSqrDistanceNeeded > 0 &&
                    !(SquaredDistance(user, *opponent) < m_minSqrDistanceNeeded))
                    break;
                const float duration = static_cast<float>(m_duration);
                // A second stun lengthens the first instead of replacing it: a StunTime of 1.5
                // with a duration of 2 becomes 3.5.
                if (opponent->IsStunned())
                    opponent->StunTime += duration;
                else
                    opponent->CallStun(duration);
                ShowIndicator(ICombatBuffManagerUI::EType::DEBUFF, opponent->m_characterIndex,
                              ICombatBuffManagerUI::ECondition::STUN_TREMOR, duration);
                log->SetSkillEffectLog(effect, "stun", NameOf(*opponent), true, "", duration);
                break;
            }
            case ESkillEffect::DAMAGE:
                // The reset comes before the factor is written, so this skill's value is the last
                // one set. Both happen even when a hit is required, since the blow needs the
                // factor before it lands.
                user.ResetSpecialAttackDamages();
                ApplyDamageFactor(user);
                break;
            case ESkillEffect::PLAYER_STAT_INCREASE:
                // Applied at use whatever "requires_hit" says, so it must also end.
                ApplyStatChange(user, effect, true);
                raisedAtUse = true;
                break;
            case ESkillEffect::ENEMY_STAT_DECREASE:
                // When a hit is required the howl waits for StartEffect, unlike the increase
                // above.
                if (!m_requiresHit)
                    ApplyStatChange(user, effect, true);
                break;
            case ESkillEffect::BLEEDING:
                if (!m_requiresHit)
                    ApplyBleeding(user);
                break;
        }
    }
    log->SetSkillUseLog(*this, NameOf(user));
    // For BLIND_RAGE with a required hit this is true although the method returns false; otherwise
    // EndEffect would return early and leave the raised damage in place. HEMORRHAGE with a
    // required hit stays false until StartEffect.
    m_effectHasBeenApplied = !m_requiresHit || raisedAtUse;
    m_appliedAtUse = m_effectHasBeenApplied;
    return !m_requiresHit;
}

// Applies the effects for a landed hit. Stat changes go through without indicators, and the
// special attack damages are not reset here as they are in Use.
void Skill::StartEffect(FightCharacter& user) {
    for (ESkillEffect effect : m_effect) {
        switch (effect) {
            case ESkillEffect::DAMAGE:
                ApplyDamageFactor(user);
                break;
            case ESkillEffect::PLAYER_STAT_INCREASE:
            case ESkillEffect::ENEMY_STAT_DECREASE:
                ApplyStatChange(user, effect, false);
                break;
            case ESkillEffect::BLEEDING:
                ApplyBleeding(user);
                break;
            case ESkillEffect::STUN:
                break;
        }
    }
    // Set before the duration starts, because EndEffect undoes nothing without it.
    m_effectHasBeenApplied = true;
    // A skill without duration gets no countdown, so its changes last until something else calls
    // EndEffect.
    if (m_duration > 0)
        user.StartSkillDuration(*this);
}

void Skill::EndEffect(FightCharacter& user) {
    // Cleared ahead of the early return, so the remaining time reads 0 even for a skill that was
    // used but never took effect.
    m_durationLeft = 0;
    if (!m_effectHasBeenApplied)
        return;
    CombatActionsLogger* log = CombatActionsLogger::GetInstance();
    FightCharacter* opponent = user.m_enemy.Get();
    // Only the two timed stat changes are undone. Damage factors, bleeding and stun have no branch
    // here and are not rolled back.
    for (ESkillEffect effect : m_effect) {
        if (effect == ESkillEffect::PLAYER_STAT_INCREASE && m_name == ESkillName::BLIND_RAGE) {
            if (auto events = user.GetComponent<BlindRageEvents>())
                events->ToggleBlindRageParticles("false");
            // The rage animation blend and the stored rage input sit on the controller, so they
            // are cleared apart from the damage multiplier.
            if (auto controller = user.GetComponent<FightCharacterController>()) {
                controller->SetBlindRageAnimBlend(0);
                controller->ActivatePersistentInputBlindRage(false);
            }
            for (const TStatModification& modification : m_statModifications) {
                if (modification.stat != EStat::DAMAGE_DONE)
                    continue;
                // 1 is the neutral multiplier. Assigning it restores normal damage exactly,
                // without dividing the old value out.
                user.m_blindRageActiveDamageMultiplier = 1;
                log->SetSkillEffectLog(effect, "damage_done_blind_rage", NameOf(user), false, "",
                                       0);
            }
            if (auto* particles = ParticlesOf(user))
                particles->PlayParticles(EParticleFX::BUFF, true, true);
        }
        if (effect == ESkillEffect::ENEMY_STAT_DECREASE &&
            m_name == ESkillName::DEMORALIZING_HOWL && opponent) {
            for (const TStatModification& modification : m_statModifications) {
                if (modification.stat != EStat::DAMAGE_DONE)
                    continue;
                opponent->m_demoralizingHowlActiveDamageMultiplier = 1;
                log->SetSkillEffectLog(effect, "damage_done_demoralizing_howl", NameOf(*opponent),
                                       false, "", 0);
            }
            if (auto* particles = ParticlesOf(*opponent)) {
                // The particles stop first and their object is disabled after a wait, not in the
                // same moment.
                particles->StopParticles(EParticleFX::DEBUFF, true);
                particles->DisableParticleSystemObjectWithWaitTime(EParticleFX::DEBUFF, 1);
            }
        }
    }
}

// Takes the shared pointer by value, so the suspended routine keeps the skill alive between frames
// even if its other owners let go of it.
Platform::Routine Skill::Duration(std::shared_ptr<Skill> skill, FightCharacter& user) {
    // Run on the user, so it stops when the user goes.
    float t = static_cast<float>(skill->m_duration);
    skill->m_durationLeft = t;
    // A duration of 0 skips the loop and ends the effect at once. With 2 seconds and frames of
    // 0.5, the fourth frame brings the time to 0 and leaves the loop.
    while (t > 0) {
        co_await Platform::NextFrame{};
        t -= Platform::Time::DeltaTime();
        skill->m_durationLeft = t;
    }
    skill->EndEffect(user);
    // Runs after the effect has ended. BLIND_RAGE loses its charge here, while a skill that stuns
    // or weakens the opponent is left out of this reset.
    if (!skill->HasEffectOnEnemy())
        skill->ResetCharge();
}

}  // namespace Korvane
