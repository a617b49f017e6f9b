// The fighter's blows: the hand objects' hit windows, the reach tests of the
// fight controller and the AI, and the start of a special attack.

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "combat/CombatController.h"
#include "combat/FightCharacter.h"
#include "combat/FightCharacterController.h"
#include "combat/FightCharacterParticlesController.h"
#include "combat/ICharacterComposer.h"
#include "combat/IFightCameraController.h"
#include "combat/Skill.h"
#include "combat/SkillNames.h"
#include "combat/data/CombatData.h"
#include "foundation/settings/GameState.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/util/MathUtils.h"
#include "platform/anim/AnimationEvents.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"

namespace Korvane {
namespace {

constexpr const char* K_TAG = "FightCharacter";
// The intercept's sprint cycle: its first stride lands 4.12 from the
// opponent, then one more every 2.84.
constexpr float K_INTERCEPT_BASE_DISTANCE = 4.12f;
constexpr float K_INTERCEPT_STRIDE = 2.84f;
constexpr float K_INTERCEPT_PARTICLES_EXTRA_SECONDS = 3.0f;

// Returns a borrowed pointer that may be null; the callers below test it before use, so a fighter
// without some component just skips that effect.
template <class T>
T* Find(const Platform::Component& owner) {
    return owner.GetComponent<T>().Get();
}

// The reach of each attack type in the fighter's own side data.
bool ReachOf(EAttackType attackType, EValueType* type) {
    // There is no default case. A value outside the six types falls through to false and leaves
    // *type unwritten, so the result must be checked before the type is read.
    switch (attackType) {
        case EAttackType::CENTER:
            *type = EValueType::CENTER_ATTACK_DISTANCE;
            return true;
        case EAttackType::UP_LEFT:
            *type = EValueType::UP_LEFT_ATTACK_DISTANCE;
            return true;
        case EAttackType::UP_RIGHT:
            *type = EValueType::UP_RIGHT_ATTACK_DISTANCE;
            return true;
        case EAttackType::DOWN_LEFT:
            *type = EValueType::DOWN_LEFT_ATTACK_DISTANCE;
            return true;
        case EAttackType::DOWN_RIGHT:
            *type = EValueType::DOWN_RIGHT_ATTACK_DISTANCE;
            return true;
        case EAttackType::LOADED:
            *type = EValueType::LOADED_ATTACK_DISTANCE;
            return true;
    }
    return false;
}

// The order here is also the order of the list that AttacksInRange returns.
constexpr EAttackType K_ATTACK_TYPES[] = {EAttackType::CENTER,     EAttackType::UP_LEFT,
                                          EAttackType::UP_RIGHT,   EAttackType::DOWN_LEFT,
                                          EAttackType::DOWN_RIGHT, EAttackType::LOADED};

}  // namespace

// ---- Hand objects

void FightCharacter::RegisterBlowEvents() {
    namespace Events = Platform::Anim::AnimationEvents;
    using Platform::Anim::AnimationEvent;
    // The names are matched as text against the events in the animation clips, so renaming one
    // here without the clips would silence it. Only the two right hand receivers with a string
    // parameter forward it; the others ignore the event's data.
    Events::AddReceiver(*this, "SetRightHandObjectInUseAttackOn", [this](const AnimationEvent& e) {
        SetRightHandObjectInUseAttackOn(std::string(e.stringParameter));
    });
    Events::AddReceiver(*this, "SetRightHandObjectInUseOff", [this](const AnimationEvent& e) {
        SetRightHandObjectInUseOff(std::string(e.stringParameter));
    });
    Events::AddReceiver(*this, "SetLeftHandObjectInUseAttackOn",
                        [this] { SetLeftHandObjectInUseAttackOn(); });
    Events::AddReceiver(*this, "SetLeftHandObjectInUseOff",
                        [this] { SetLeftHandObjectInUseOff(); });
    Events::AddReceiver(*this, "SetRightHandObjectInUseDefenseOn",
                        [this] { SetRightHandObjectInUseDefenseOn(); });
    Events::AddReceiver(*this, "SetLeftHandObjectInUseDefenseOn",
                        [this] { SetLeftHandObjectInUseDefenseOn(); });
    Events::AddReceiver(*this, "PlayBodyFallSound", [this] { PlayBodyFallSound(); });
    // The dodge and roll clips: the evade's sound, and the roll's end before its timer.
    Events::AddReceiver(*this, "PlayEvadeSound", [this] { PlayEvadeSound(); });
    Events::AddReceiver(*this, "ResetIsRollingFromAnimation",
                        [this] { ResetIsRollingFromAnimation(); });
}

namespace {

// Inside a layer-0 "attack" state and out of any transition there.
bool InAttackState(const Platform::Component& fighter) {
    // A missing animator counts as not attacking, so a blow then needs ForceAttack or skill
    // parameters to get through.
    const auto* animator = Find<Platform::Anim::Animator>(fighter);
    return animator && !animator->IsInTransition(0) &&
           animator->GetCurrentAnimatorStateInfo(0).IsTag("attack");
}

}  // namespace

// A blow is dropped only when all three conditions hold: no attack state, no skill parameters and
// no ForceAttack. With parameters it therefore lands even during a transition, while a plain blow
// from a clip that is being blended out is ignored.
void FightCharacter::SetRightHandObjectInUseAttackOn(const std::string& skillParams) {
    if (!InAttackState(*this) && skillParams.empty() && !ForceAttack)
        return;
    // Resolved before the object goes into use; the blow may end the fight
    // but objects go only at the end of the frame.
    OnCharacterHasAttacked.Invoke(*this, skillParams);
    // Counts only right hand blows that passed the test above; the left hand doesn't touch it.
    ++m_rightHandObjectActivations;
    if (auto* composer = Find<ICharacterComposer>(*this))
        composer->SetPickableObjectInUse(true, true, true, false);
}

// The left hand's event brings no skill parameters, so ForceAttack is the only way past the state
// test, and listeners receive an empty string.
void FightCharacter::SetLeftHandObjectInUseAttackOn() {
    if (!InAttackState(*this) && !ForceAttack)
        return;
    OnCharacterHasAttacked.Invoke(*this, std::string());
    if (auto* composer = Find<ICharacterComposer>(*this))
        composer->SetPickableObjectInUse(false, true, true, false);
}

// Differs from the attack version in the third flag, which is false here. It has no state test and
// invokes no event, so a defense is put into use whatever the animator is playing.
void FightCharacter::SetRightHandObjectInUseDefenseOn() {
    if (auto* composer = Find<ICharacterComposer>(*this))
        composer->SetPickableObjectInUse(true, true, false, false);
}

void FightCharacter::SetLeftHandObjectInUseDefenseOn() {
    if (auto* composer = Find<ICharacterComposer>(*this))
        composer->SetPickableObjectInUse(false, true, false, false);
}

// One metal piece, on the torso or on the legs, is enough for the plate sound. The returned text
// is a literal, so callers have nothing to free.
const char* FightCharacter::BodyFallSoundLabel() const {
    const bool metal = CurrentTorsoWeight == EItemMaterialType::METAL ||
                       CurrentLegsWeight == EItemMaterialType::METAL;
    return metal ? "BODY_FALL_PLATE" : "BODY_FALL_MAIL_CLOTH";
}

void FightCharacter::PlayBodyFallSound() {
    if (auto* sound = SoundManager::GetInstance())
        sound->Play3DFX(BodyFallSoundLabel(), GetTransform().GetPosition(), false, 1.0f,
                        EVolumeType::CombatFX);
}

// ---- Reach

float FightCharacter::DistanceToEnemy() const {
    // Without an opponent the distance is infinite, which makes every "distance below reach" test
    // fail without a special case. Code that does arithmetic on the result has to expect infinity,
    // as InterceptAndUseSkill does.
    const FightCharacter* opponent = m_enemy.Get();
    if (!opponent)
        return std::numeric_limits<float>::infinity();
    return std::sqrt(MathUtils::SquaredDistance(GetTransform().GetPosition(),
                                                opponent->GetTransform().GetPosition()));
}

// The comparison is strict: an opponent standing exactly at the reach is not hit.
bool FightCharacter::IsAttackTypeOnHitRange(EAttackType attackType) const {
    EValueType reach;
    if (!ReachOf(attackType, &reach) || !m_enemy.Get())
        return false;
    return DistanceToEnemy() < GetCombatData().GetDataFromDictionary(reach);
}

// A looser test than IsAttackTypeOnHitRange when the offset is positive, as the offset is taken
// off the distance; a negative one makes it stricter.
bool FightCharacter::IsAttackTypeInRange(EAttackType attackType, float offset) const {
    EValueType reach;
    if (!ReachOf(attackType, &reach) || !m_enemy.Get())
        return false;
    // The distance never goes below 1. At distance 3 with offset 0.5 the value tested is 2.5, but
    // at 1.2 it would be 0.7 and is raised to 1. A reach of 1 or less can thus never pass.
    const float distance = std::max(1.0f, DistanceToEnemy() - offset);
    return distance < GetCombatData().GetDataFromDictionary(reach);
}

// Compares squared distances to save the root, so m_minSqrDistanceNeeded must hold a square: 9 for
// a reach of 3. Despite its name it is the largest distance allowed, and unlike the attack tests
// it includes the limit itself.
bool FightCharacter::IsSkillOnHitRange(ESkillName skillName) const {
    const Skill* skill = Talents().GetSkill(skillName);
    const FightCharacter* opponent = m_enemy.Get();
    if (!skill || !opponent)
        return false;
    return MathUtils::SquaredDistance(GetTransform().GetPosition(),
                                      opponent->GetTransform().GetPosition()) <=
           skill->m_minSqrDistanceNeeded;
}

// Applies the same strict test as IsAttackTypeOnHitRange to each type but measures the distance
// once. The list is empty both without an opponent and when nothing reaches.
std::vector<EAttackType> FightCharacter::AttacksInRange() const {
    std::vector<EAttackType> inRange;
    if (!m_enemy.Get())
        return inRange;
    const float distance = DistanceToEnemy();
    for (EAttackType attackType : K_ATTACK_TYPES) {
        EValueType reach;
        if (ReachOf(attackType, &reach) && GetCombatData().GetDataFromDictionary(reach) > distance)
            inRange.push_back(attackType);
    }
    return inRange;
}

EAttackType FightCharacter::GetRandomAttackFromPossibleList(
    const std::vector<EAttackType>& attacks) {
    // Handled first because an empty list has no valid index to draw.
    if (attacks.empty())
        return EAttackType::CENTER;
    // The index must stay below the size, so this relies on Range leaving out its upper bound:
    // with three attacks it may give 0, 1 or 2.
    return attacks[static_cast<size_t>(
        Platform::Random::Range(0, static_cast<int>(attacks.size())))];
}

// Turns a side into the stick direction for it: x is negative for left and y is positive for up.
glm::vec2 FightCharacter::GenerateVectorBasedOnESideInput(EAttackType attackType) {
    switch (attackType) {
        case EAttackType::UP_LEFT:
            return {-0.5f, 0.5f};
        case EAttackType::UP_RIGHT:
            return {0.5f, 0.5f};
        case EAttackType::DOWN_LEFT:
            return {-0.5f, -0.5f};
        case EAttackType::DOWN_RIGHT:
            return {0.5f, -0.5f};
        // The center and loaded attacks have no side, so both give the zero vector.
        default:
            return {0.0f, 0.0f};
    }
}

// A zero result can mean a center attack, a loaded one or an empty list; a caller that must tell
// them apart has to draw the type itself.
glm::vec2 FightCharacter::GetRandomAttackAndDirectionFromList(
    const std::vector<EAttackType>& attacks) {
    return GenerateVectorBasedOnESideInput(GetRandomAttackFromPossibleList(attacks));
}

// ---- Special attacks

bool FightCharacter::TryUseSkill(ESkillName skillName) {
    Skill* skill = Talents().GetSkill(skillName);
    return skill && UseSkill(*skill);
}

bool FightCharacter::IsAnySkillAvailable() const {
    // Tested before the talents are read; a fighter without character data has no special attack
    // available.
    if (!m_characterData)
        return false;
    for (const auto& [name, skill] : Talents().SkillsDictionary) {
        if (skill && skill->IsSkillUsable(*this))
            return true;
    }
    return false;
}

void FightCharacter::SetSkillsInitialCharge() {
    for (auto& [name, skill] : Talents().SkillsDictionary) {
        // The initial charge is scaled by the charge the attack needs in damage: 0.5 with
        // m_damageToCharge at 200 starts it at 100.
        if (skill)
            skill->SetCurrentCharge(skill->m_talentInitialCharge * skill->m_damageToCharge);
    }
}

// Restarts the timed effect of a special attack. At most one routine for each name is kept in
// m_skillDurations; if the old one ran on, it could end the effect while the new duration was
// still counting.
void FightCharacter::StartSkillDuration(Skill& skill) {
    if (auto running = m_skillDurations.find(skill.m_name); running != m_skillDurations.end()) {
        StopRoutine(running->second);
        m_skillDurations.erase(running);
    }
    // The routine holds the special attack; one not in this fighter's tree has no owner to hold.
    auto owned = Talents().SkillsDictionary.find(skill.m_name);
    // Comparing the pointers, not just the name, refuses another Skill object that happens to
    // share a name with one in the tree.
    if (owned == Talents().SkillsDictionary.end() || owned->second.get() != &skill) {
        Platform::Log::Error(K_TAG, ObjectName() + ": a duration for a special attack it lacks");
        return;
    }
    m_skillDurations[skill.m_name] = StartRoutine(Skill::Duration(owned->second, *this));
}

// Runs in two stages: the switch starts the animation input, camera and particles for this attack,
// then the block after it applies the effect and settles the charge. An unusable attack returns
// false before anything has changed.
bool FightCharacter::UseSkill(Skill& skill) {
    if (!skill.IsSkillUsable(*this))
        return false;
    // Still set when a successful call returns; only the unknown name case below takes it back.
    doingSpecialAttack = true;
    CombatController* combat = CombatController::GetInstance();
    auto* particles = Find<FightCharacterParticlesController>(*this);

    FightCharacterController* controller = Find<FightCharacterController>(*this);
    FightCharacter* opponent = m_enemy.Get();
    // Stays null when there is no opponent, so each case can test this one pointer before telling
    // the other side.
    FightCharacterController* opponentController =
        opponent ? Find<FightCharacterController>(*opponent) : nullptr;

    switch (skill.m_name) {
        case ESkillName::TREMOR:
            if (controller)
                controller->ActivatePersistentInputTremor(true);
            if (auto* sound = SoundManager::GetInstance()) {
                // The undead voice needs both conditions: the tower event mode and a fighter on
                // the enemy side. The player's own fighter keeps the normal effort sound there.
                const bool undead =
                    GameState::GetLastCombatMode() == ECombatMode::TOWER_EVENT && IsEnemy();
                sound->Play3DFX(undead ? "UNDEAD_EFFORT" : "TREMOR_EFFORT",
                                GetTransform().GetPosition(), false, 1.0f, EVolumeType::CombatFX);
            }
            break;
        case ESkillName::DEVASTATING_ATTACK:
            if (opponentController)
                opponentController->ActivateSpecialAttackIncomingNoLook(true);
            if (controller)
                controller->ActivatePersistentInputDevastating(true);
            if (particles)
                particles->PlayParticles(EParticleFX::DEVASTATING_ATTACK, true, true);
            if (combat)
                combat->ToggleActionCamera(ESkillName::DEVASTATING_ATTACK, *this, true, 0);
            break;
        case ESkillName::INTERCEPT:
            if (particles) {
                particles->PlayParticles(EParticleFX::INTERCEPT_SPRINT, true, false);
                particles->DisableParticleSystemObjectWithWaitTime(
                    EParticleFX::INTERCEPT_SPRINT, K_INTERCEPT_PARTICLES_EXTRA_SECONDS);
            }
            if (combat)
                combat->ToggleActionCamera(ESkillName::INTERCEPT, *this, true, 0);
            InterceptAndUseSkill();
            break;
        case ESkillName::DEMORALIZING_HOWL:
            if (opponentController)
                opponentController->ActivateSpecialAttackIncomingSmoothLook(true);
            if (controller)
                controller->ActivatePersistentInputDemoralizingHowl(true);
            // A stunned opponent still gets the look change above but not the input for receiving
            // the howl, so its stun isn't overridden by that reaction.
            if (opponentController && opponent && !opponent->IsStunned())
                opponentController->ActivatePersistentInputDemoralizingHowlReceived(true);
            if (combat)
                combat->ToggleActionCamera(ESkillName::DEMORALIZING_HOWL, *this, true, 0);
            break;
        case ESkillName::BLEEDING_STRIKE:
            if (controller) {
                controller->ActivatePersistentInputBleedingStrike(true);
                controller->CheckBleedingStrikeRange();
            }
            break;
        case ESkillName::BLIND_RAGE:
            if (controller) {
                controller->m_blindRageAnimBlend = 1;
                controller->ActivatePersistentInputBlindRage(true);
            }
            if (combat)
                combat->ToggleActionCamera(ESkillName::BLIND_RAGE, *this, true, 0);
            break;
        case ESkillName::HEMORRHAGE:
            if (controller) {
                controller->ActivatePersistentInputHemorrhage(true);
                controller->CheckHemorrhageRange();
            }
            break;
        default:
            Platform::Log::Error(K_TAG, ObjectName() + ": no such special attack " +
                                            std::to_string(static_cast<int>(skill.m_name)));
            // Undoes the flag set at the start. Returning here also skips the effect, the charge
            // and SkillUsedEvent.
            doingSpecialAttack = false;
            return false;
    }

    // The tremor is used when its animation strikes the ground.
    if (skill.m_name != ESkillName::TREMOR) {
        const bool used = skill.Use(*this);
        // A duration below 1 counts as instant: the effect is ended and the charge reset at once,
        // whatever Use returned. With a duration of 5, a failed Use on an attack not applied at
        // use only costs the charge, while a successful one, or one applied at use, starts the
        // timed routine.
        if (skill.m_duration < 1) {
            skill.EndEffect(*this);
            skill.ResetCharge();
        } else if (!used && !skill.AppliedAtUse()) {
            skill.ResetCharge();
        } else {
            StartSkillDuration(skill);
            // A self-only effect keeps its charge until its duration ends.
            if (skill.HasEffectOnEnemy())
                skill.ResetCharge();
        }
    }
    // Reached for the tremor too, before its effect has been applied, and also when Use returned
    // false. Listeners learn that the attack was started, not that it hit.
    SkillUsedEvent.Invoke(skill);
    return true;
}

// Starts the sprint at a point in its cycle chosen from the distance, so that a stride ends at the
// base distance from the opponent instead of partway through.
void FightCharacter::InterceptAndUseSkill() {
    if (FightCharacter* opponent = m_enemy.Get()) {
        if (auto* opponentController = Find<FightCharacterController>(*opponent))
            opponentController->ActivateSpecialAttackIncomingNoLook(true);
    }
    if (auto* controller = Find<FightCharacterController>(*this))
        controller->ActivatePersistentInputIntercept(true);
    if (CombatController* combat = CombatController::GetInstance())
        combat->SetCameraInertiaEffect(*this, true);
    // Counts the strides left before the base distance. At 8.38 this is (8.38 - 4.12) / 2.84 =
    // 1.5, so the fraction is 0.5 and the clip starts at 1 - 0.5, halfway through: half a stride,
    // then a whole one.
    const float stride = (DistanceToEnemy() - K_INTERCEPT_BASE_DISTANCE) / K_INTERCEPT_STRIDE;
    // floor, not a cast to int, keeps the fraction from 0 up to 1 even when the fighter is already
    // too close. At 2.70 the stride is -0.5, its floor is -1 and the fraction is 0.5.
    float fraction = stride - std::floor(stride);
    // No opponent (or a broken position) starts the sprint at its beginning.
    if (!std::isfinite(fraction))
        fraction = 0;
    if (auto* animator = Find<Platform::Anim::Animator>(*this))
        animator->CrossFade("Intercept", 0, 0, 1 - fraction);
}

void FightCharacter::UseIntercept() {
    if (Skill* intercept = Talents().GetSkill(ESkillName::INTERCEPT)) {
        intercept->Use(*this);
        intercept->ResetCharge();
    }
}

// Finishes what UseSkill leaves open for the tremor: the effect, its duration and the charge.
void FightCharacter::TremorDone() {
    auto owned = Talents().SkillsDictionary.find(ESkillName::TREMOR);
    if (owned == Talents().SkillsDictionary.end() || !owned->second)
        return;
    // A shared copy, not a reference into the dictionary, so the attack stays alive through this
    // call and can be handed to the routine.
    const std::shared_ptr<Skill> tremor = owned->second;
    // The duration runs only if the effect took hold, but the charge is reset either way. The
    // particles, shake and sound below also play on a miss, since the ground is struck regardless.
    if (tremor->Use(*this))
        StartRoutine(Skill::Duration(tremor, *this));
    tremor->ResetCharge();
    if (auto* particles = Find<FightCharacterParticlesController>(*this))
        particles->PlayParticles(EParticleFX::TREMOR, true, true);
    if (CombatController* combat = CombatController::GetInstance()) {
        // The camera and its controller are each tested, so a fight without them only loses the
        // shake.
        if (Platform::GameObject* camera = combat->m_combatCamera.Get()) {
            if (auto shaker = camera->GetComponent<IFightCameraController>())
                StartRoutine(shaker->Shake());
        }
    }
    if (auto* sound = SoundManager::GetInstance())
        sound->Play3DFX("TREMOR_GROUND_HIT", GetTransform().GetPosition(), false, 1.0f,
                        EVolumeType::CombatFX);
}

}  // namespace Korvane
