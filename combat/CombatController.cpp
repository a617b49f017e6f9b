/*
 * Resolves blows between the player and the enemy. Each fighter's attack event leads to
 * OnCharacterHasAttacked, which finds the other fighter, checks angle and range, and then treats
 * the blow as dodged by a roll or passes it to HandleAttack. There the defender takes the damage
 * first, and the follow-ups depend on the result: hit counters, log, reflected damage and forced
 * counterattacks. An empty skill name means a plain attack throughout.
 */
#include "combat/CombatController.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <glm/geometric.hpp>

#include "combat/FightCharacter.h"
#include "combat/FightCharacterController.h"
#include "combat/FightCharacterNumbers.h"
#include "combat/IFightCharacterInputAI.h"
#include "combat/SkillNames.h"
#include "combat/data/CombatData.h"
#include "combat/data/CombatDataManager.h"
#include "combat/data/CombatStatus.h"
#include "foundation/settings/GameState.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

// ---- Blow resolution

namespace Korvane {
namespace {

constexpr const char* K_TAG = "CombatController";
// The value the combat data gives for a missing entry; compared exactly, as -404 has an exact
// float form.
constexpr float K_VALUE_NOT_FOUND = -404;
constexpr float K_TUTORIAL_GOD_MODE_SHARE = 0.25f;

}  // namespace

void CombatController::SubscribeFighterEvents() {
    // Dropping old handlers first keeps a second call from resolving each blow twice.
    UnsubscribeFighterEvents();
    const bool tutorialDone = GameState::GetIsTutorialDone();
    for (FightCharacter* fighter : {m_player.Get(), m_enemy.Get()}) {
        if (!fighter)
            continue;
        Subscription subscription;
        // The fighter is kept with its handles, so they are removed from the right one even if
        // m_player or m_enemy has changed since.
        subscription.fighter = Platform::Ref<FightCharacter>(fighter);
        subscription.attacked = fighter->OnCharacterHasAttacked.Add(
            *this, [this](FightCharacter& attacker, const std::string& skillUsed) {
                OnCharacterHasAttacked(attacker, skillUsed);
            });
        // Only the player is watched, and only if the tutorial was unfinished at the time of
        // subscribing.
        if (!tutorialDone && fighter == m_player.Get())
            subscription.tutorialDamage = fighter->DamageReceivedTutorial.Add(
                *this, [this] { TutorialPlayerReceivedDamage(); });
        m_subscriptions.push_back(subscription);
    }
}

void CombatController::UnsubscribeFighterEvents() {
    for (Subscription& subscription : m_subscriptions) {
        FightCharacter* fighter = subscription.fighter.Get();
        // A fighter that no longer exists has no events to leave; its entry just goes with the
        // clear below.
        if (!fighter)
            continue;
        fighter->OnCharacterHasAttacked.Remove(subscription.attacked);
        if (subscription.tutorialDamage)
            fighter->DamageReceivedTutorial.Remove(subscription.tutorialDamage);
    }
    m_subscriptions.clear();
}

FightCharacter* CombatController::DefenderOf(const FightCharacter& attacker) const {
    FightCharacter* player = m_player.Get();
    FightCharacter* enemy = m_enemy.Get();
    if (&attacker == player)
        return enemy;
    if (&attacker == enemy)
        return player;
    // An attacker that is neither of the two has no defender, and the callers then drop the blow.
    return nullptr;
}

void CombatController::OnCharacterHasAttacked(FightCharacter& attacker,
                                              const std::string& skillUsed) {
    FightCharacter* defender = DefenderOf(attacker);
    if (!defender)
        return;
    if (!CheckIfAttackIsInAngleToHit(attacker) || !CheckIfAttackerIsOnHitRange(attacker, skillUsed))
        return;
    // Only plain attacks can be rolled away from; a special attack that passes the checks hits a
    // rolling defender as usual.
    if (skillUsed.empty() && defender->IsRolling && defender->Talents().IsRollAvailableToUse()) {
        HandleAttackInRoll(attacker);
        return;
    }
    HandleAttack(attacker, skillUsed);
}

bool CombatController::CheckIfAttackIsInAngleToHit(const FightCharacter& attacker) const {
    const FightCharacter* defender = DefenderOf(attacker);
    if (!defender)
        return false;
    const float maxAngle = CombatDataManager::GetInstance()
                               ->GetCombatData(CombatDataManager::ECombatDataType::COMMON)
                               .GetDataFromDictionary(EValueType::MAX_FOV_ANGLE);
    // Without a configured angle no blow lands.
    if (maxAngle == K_VALUE_NOT_FOUND)
        return false;
    const Platform::Transform& from = attacker.GetTransform();
    const glm::vec3 forward = from.Forward();
    const glm::vec3 toDefender = defender->GetTransform().GetPosition() - from.GetPosition();
    const float lengths = glm::length(forward) * glm::length(toDefender);
    // Standing on one spot reads as straight ahead.
    float degrees = 0;
    // Guards the division when the two share a position. The clamp matters as well: rounding can
    // push the cosine just past 1, acos would return NaN, and the comparison below would then turn
    // a straight hit into a miss.
    if (lengths > 1e-15f) {
        const float cosine = std::clamp(glm::dot(forward, toDefender) / lengths, -1.0f, 1.0f);
        degrees = glm::degrees(std::acos(cosine));
    }
    // Measured to either side of forward and in all three dimensions, so height counts. With a
    // limit of 60, a defender at 45 degrees is hit and one at exactly 60 is not.
    return degrees < maxAngle;
}

bool CombatController::CheckIfAttackerIsOnHitRange(const FightCharacter& attacker,
                                                   const std::string& skillUsed) const {
    // Plain attacks are ranged by their last direction, special attacks by their skill.
    if (skillUsed.empty())
        return attacker.IsAttackTypeOnHitRange(attacker.GetLastAttackDirection());
    const std::optional<ESkillName> skill = SkillNames::FromText(skillUsed);
    if (!skill) {
        Platform::Log::Warning(
            K_TAG, "a blow of an unknown special attack \"" + skillUsed + "\" is ignored");
        return false;
    }
    return attacker.IsSkillOnHitRange(*skill);
}

void CombatController::HandleAttackInRoll(FightCharacter& attacker) {
    FightCharacter* defender = DefenderOf(attacker);
    if (!defender)
        return;
    // A dodge uses up the roll, deals no damage and never reaches HandleAttack.
    defender->Talents().ConsumeRoll();
    if (!defender->IsStunned())
        defender->AttacksReceived += GetAttackMultiplierValue(attacker);
    defender->StartRoutine(defender->ShowDamageText(0, false, "dodge", false));
}

void CombatController::HandleAttack(FightCharacter& attacker, const std::string& skillUsed) {
    FightCharacter* defender = DefenderOf(attacker);
    if (!defender)
        return;
    // Decided before the blow is applied, because HasBeenAttacked takes the answer as an argument.
    const bool hurtReaction = MustReproduceDefaultInjuredAnimation(attacker, skillUsed);
    const float damage = defender->HasBeenAttacked(true, nullptr, skillUsed.empty(), hurtReaction);
    attacker.HasAttacked(nullptr);
    // This and the blocked test read the defender's m_lastDamageReceivedType, so they stay after
    // HasBeenAttacked.
    const float hitValue = GetAttackMultiplierValue(attacker);
    const bool blocked = GetIsBlockedAttack(attacker);
    CombatActionsLogger* log = CombatActionsLogger::GetInstance();

    // Written as a negation so that NaN counts as no damage too. A defender without health left
    // gets neither the "miss" text nor a log entry.
    if (!(damage > 0)) {
        if (defender->HealthPoints > 0) {
            defender->StartRoutine(defender->ShowDamageText(0, false, "miss", false));
            log->SetAttackLog(attacker.GetGameObject().GetName(), attacker.m_currentAttackDamage,
                              hitValue, blocked, skillUsed, "miss");
        }
        return;
    }

    // Blows on a stunned defender still hurt but do not bring a counterattack closer.
    if (!defender->IsStunned()) {
        defender->AttacksReceived += hitValue;
        defender->AttacksReceivedToForceAttack += hitValue;
    }
    log->SetAttackLog(attacker.GetGameObject().GetName(), attacker.m_currentAttackDamage, hitValue,
                      blocked, skillUsed, defender->doingSpecialAttack ? "invulnerability" : "");

    if (blocked) {
        // Rounds to whole points with halves to the even number: 10 damage at a share of 0.25
        // gives 2.5 and reflects 2, while a share of 0.04 gives 0.4 and reflects nothing.
        const int reflected =
            FightNumbers::RoundHalfEvenToInt(damage * defender->Talents().GetReflectDamage());
        if (reflected >= 1) {
            attacker.Hurt(static_cast<float>(reflected), false);
            log->SetReflectedDamageLog(defender->GetGameObject().GetName(), damage,
                                       static_cast<float>(reflected));
        }
    }

    // A forced attack is spent once it lands on a defender with a count above zero, and a new
    // threshold is drawn for the next one.
    if (attacker.ForceAttack && defender->AttacksReceivedToForceAttack > 0) {
        attacker.ForceAttack = false;
        attacker.AttacksReceivedToForceAttack = 0;
        aiMaxAttacksReceivedToForceAttack = Platform::Random::Range(3, 5);
    }

    // Only the player's blows can provoke this. Hit values may be fractions: with 1 for a clean
    // hit, 0.5 for a blocked one and a threshold of 3, two of each are enough.
    if (attacker.IsPlayer() && defender->AttacksReceivedToForceAttack >=
                                   static_cast<float>(aiMaxAttacksReceivedToForceAttack)) {
        attacker.AttacksReceivedToForceAttack = 0;
        // While this is set, MustReproduceDefaultInjuredAnimation returns false, so further blows
        // do not ask for the default hurt reaction.
        defender->ForceAttack = true;
        // The flag above is set even for a defender without an AI input; only the direct order
        // needs one.
        if (auto ai = defender->GetComponent<IFightCharacterInputAI>())
            ai->ForceCounterAttack();
    }
}

float CombatController::GetAttackMultiplierValue(const FightCharacter& attacker) const {
    const FightCharacter* defender = DefenderOf(attacker);
    if (!defender)
        return 0;
    float value = 0;
    // The kind of hit comes from the defender, its worth from the attacker's own combat data.
    switch (defender->m_lastDamageReceivedType) {
        case FightCharacter::EDamageReceivedType::COVER:
            value = attacker.GetCombatData().GetDataFromDictionary(EValueType::BLOCKED_HIT_VALUE);
            break;
        case FightCharacter::EDamageReceivedType::NORMAL:
            value = attacker.GetCombatData().GetDataFromDictionary(EValueType::NORMAL_HIT_VALUE);
            break;
    }
    // An absent value reads -404: it would count blows backwards.
    return value == K_VALUE_NOT_FOUND ? 0.0f : value;
}

bool CombatController::GetIsBlockedAttack(const FightCharacter& attacker) const {
    const FightCharacter* defender = DefenderOf(attacker);
    return defender &&
           defender->m_lastDamageReceivedType == FightCharacter::EDamageReceivedType::COVER;
}

bool CombatController::MustReproduceDefaultInjuredAnimation(const FightCharacter& attacker,
                                                            const std::string& skillUsed) const {
    const FightCharacter* defender = DefenderOf(attacker);
    // Comes before the skill checks, so a defender about to force an attack skips the default
    // reaction whatever hits it.
    if (defender && defender->ForceAttack)
        return false;
    if (skillUsed.empty())
        return true;
    const std::optional<ESkillName> skill = SkillNames::FromText(skillUsed);
    if (!skill)
        return false;
    switch (*skill) {
        case ESkillName::DEVASTATING_ATTACK:
        case ESkillName::INTERCEPT:
            return true;
        // Their own reactions play unless the attacker's range check failed.
        case ESkillName::BLEEDING_STRIKE: {
            const auto controller = attacker.GetComponent<FightCharacterController>();
            // Without a controller the strike counts as not failed, and the default reaction stays
            // off.
            return controller && controller->m_bleedingStrikeFailed;
        }
        case ESkillName::HEMORRHAGE: {
            const auto controller = attacker.GetComponent<FightCharacterController>();
            return controller && controller->m_hemorrhageFailed;
        }
        default:
            return false;
    }
}

void CombatController::TutorialPlayerReceivedDamage() {
    FightCharacter* player = m_player.Get();
    // Strictly below a quarter: 24 of 100 health turns it on, 25 does not. Nothing here turns it
    // off again.
    if (player && player->GetHealthPointsShare() < K_TUTORIAL_GOD_MODE_SHARE)
        player->godMode = true;
}

}  // namespace Korvane
