/*
 * Turns a fighter's input and combat state into animator parameters, body rotation and capsule
 * radius. Move is the per-frame entry: it smooths the movement input, latches button presses and
 * settles cover, then hands the sampled animator states to UpdateAnimator, which calls FacingStep
 * before it publishes the parameters. Many of the other methods only change flags, so their effect
 * shows at the next Move. Two opposing controllers also act on each other through enemyTarget: a
 * dodge, a failed special attack or an incoming one changes what the opponent may do. While a main
 * menu presence exists, UpdateAnimator publishes nothing and at most plays idle variations.
 * Smoothing steps scale with the frame's delta time, so Move must run once per frame.
 */
#include "combat/FightCharacterController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "combat/CombatController.h"
#include "combat/FightCharacter.h"
#include "combat/FightCharacterSoundsPlayer.h"
#include "combat/ICharacterComposer.h"
#include "combat/ICombatBuffManagerUI.h"
#include "combat/IMainMenuPresence.h"
#include "combat/behaviours/FightStateBehaviours.h"
#include "foundation/util/MathUtils.h"
#include "platform/anim/AnimationEvents.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"

namespace Korvane {
namespace {

constexpr const char* K_TAG = "FightCharacterController";
constexpr float K_PI = MathUtils::PI;
constexpr float K_DOUBLE_PI = MathUtils::DOUBLE_PI;
// Limits in radians of the arc counted as forward. The wide pair is 120 and 240 degrees, the
// narrow pair about 90 and 270. Move uses the wide pair while already moving forward, so input
// near the border does not flip the direction back and forth.
constexpr float K_FORWARD_WIDE_LOW = 2.094395f;
constexpr float K_FORWARD_WIDE_HIGH = 4.18879f;
constexpr float K_FORWARD_NARROW_LOW = 1.571f;
constexpr float K_FORWARD_NARROW_HIGH = 4.712f;
// Middle of the span that LimitSideLook has to fold away: -1/6 on the normalised scale is an angle
// of -135 degrees.
constexpr float K_SIDE_LOOK_FAR_END = -0.166665f;
// The value an opponent straight ahead would give, (0 + 90) / 270 in degrees, so a fighter without
// an opponent looks forward.
constexpr float K_SIDE_LOOK_NO_ENEMY = 0.33333f;
constexpr float K_RANGE_OF_CLOSE_SPECIAL_ATTACKS = 2.0f;
// Multiplies the stored damage direction, whose length is kept, so a longer direction vector
// pushes harder.
constexpr float K_LAST_INJURY_IMPULSE = 30.0f;

// The fighter's controller assets name these behaviours; registered before
// any animator can bind one.
[[maybe_unused]] const bool s_behavioursRegistered = (RegisterFightStateBehaviours(), true);

// Steps towards the target without overshooting. It knows nothing of angles wrapping round, so
// callers must first bring both values into one continuous range.
float MoveTowards(float current, float target, float maxStep) {
    const float delta = target - current;
    if (std::fabs(delta) <= maxStep)
        return target;
    return current + (delta > 0 ? maxStep : -maxStep);
}

// Yaw about the vertical axis of a ground direction; 0 faces +Z.
float YawOf(glm::vec3 direction) {
    return std::atan2(direction.x, direction.z);
}

// Inverse of YawOf for ground directions: rotating +Z by the result faces the direction the yaw
// came from.
glm::quat YawRotation(float yaw) {
    return glm::angleAxis(yaw, glm::vec3(0.0f, 1.0f, 0.0f));
}

}  // namespace

// Caches the components and seeds the state that later frames build on. Without an animator the
// radius table stays empty, and UpdateAnimator sizes it once an animator is there.
void FightCharacterController::Awake() {
    m_Animator = GetComponent<Platform::Anim::Animator>();
    m_CurrentTransform = Platform::Ref<Platform::Transform>(GetTransform());
    m_fightCharacter = GetComponent<FightCharacter>();
    m_capsuleCollider = GetComponent<Platform::CapsuleCollider>();
    if (auto* animator = m_Animator.Get())
        m_radiusByLayer.assign(static_cast<size_t>(std::max(0, animator->GetLayerCount())), 0.0f);
    m_availableIdlesLeft = m_allPossibleIdles;
    // Starts from the placed rotation, so the first smooth turn begins where the body really
    // faces.
    m_currentYaw = YawOf(GetTransform().Forward());

    // Animation events find these receivers by string, so each name has to match the event name
    // exactly.
    Platform::Anim::AnimationEvents::AddReceiver(*this, "AttackCenter", [this] { AttackCenter(); });
    Platform::Anim::AnimationEvents::AddReceiver(*this, "AddForceToLastInjuredRigidBody",
                                                 [this] { AddForceToLastInjuredRigidBody(); });
}

void FightCharacterController::Start() {
    if (IMainMenuPresence::GetInstance())
        DrawIdleCountdown();
}

// Order matters here: input is smoothed first, attack and dodge then break cover, cover is decided
// from the result, and the animator is updated last so that it sees this frame's values.
void FightCharacterController::Move(glm::vec2 movement, bool loadAttackA, bool releaseAttackA,
                                    glm::vec2 attackMovement, bool dodge, float dodgeYaw,
                                    bool cover) {
    constexpr float T = MOVEMENT_INPUT_THRESHOLD_PERCENTAGE;
    const float dt = Platform::Time::DeltaTime();
    FightCharacter* fighter = m_fightCharacter.Get();

    // An animator added after this component wakes is taken when it appears.
    if (!m_Animator)
        m_Animator = GetComponent<Platform::Anim::Animator>();
    // Both stay default-constructed without an animator. A next state whose fullPathHash is 0 is
    // taken below to mean that no transition is running.
    Platform::Anim::AnimatorStateInfo current;
    Platform::Anim::AnimatorStateInfo next;
    if (auto* animator = m_Animator.Get()) {
        current = animator->GetCurrentAnimatorStateInfo(BASE_LAYER);
        next = animator->GetNextAnimatorStateInfo(BASE_LAYER);
    }

    const float rawMagnitude = glm::length(movement);
    float magnitude = 0;
    float yaw = 0;
    if (rawMagnitude >= T) {
        const float factor =
            (fighter ? fighter->MovementSpeedFactor : 1.0f) * m_tempExtraSpeedFactor;
        // Scales only the part above the threshold T, so a slowed fighter still counts as moving.
        // With T = 0.2, input 1.0 and factor 0.5 the result is 0.8 * 0.5 + 0.2 = 0.6.
        magnitude = (rawMagnitude - T) * factor + T;
        // A zero factor would leave the magnitude exactly at T and fail the next test. The tiny
        // excess keeps the yaw following the input although the fighter gains no speed.
        if (factor == 0)
            magnitude += 0.0001f;
        if (magnitude > T)
            yaw = MathUtils::GetYawFromVector(movement);
    }
    // Tests the raw input, not the scaled magnitude, so speed factors cannot change whether the
    // fighter wants to move.
    m_shouldMove = rawMagnitude > T;

    // Counts a blend into a movement state as moving already, so the snap below happens as the
    // blend starts.
    const bool moving = current.IsTag("MOVEMENT") || next.IsTag("MOVEMENT");
    const bool noNext = next.fullPathHash == 0;

    // The old value is needed twice after the field is overwritten: to choose the arc and to
    // detect a flip. A yaw of 1.8, about 103 degrees, stays forward if the fighter was moving
    // forward and stays backward otherwise. Without input the yaw is 0, which counts as forward.
    const bool previous = m_isForwardMovement;
    const bool forward = (m_shouldMove && previous)
                             ? (yaw <= K_FORWARD_WIDE_LOW || yaw >= K_FORWARD_WIDE_HIGH)
                             : (yaw <= K_FORWARD_NARROW_LOW || yaw >= K_FORWARD_NARROW_HIGH);
    m_isForwardMovement = forward;

    // On entering movement, or on a flip outside a transition, the yaw jumps to the input instead
    // of sweeping from an old direction. During a transition a flip is smoothed, so the pose being
    // blended does not jump.
    const bool snap = moving && (!m_wasMoving || (forward != previous && noNext));
    m_wasMoving = moving;

    // The magnitude changes by at most this much per frame in either direction, and the result
    // never drops below the minimum constant.
    const float magnitudeStep = m_changeMagnitudeSpeed * dt;
    m_inputMovementLastMagnitude =
        std::max(MOVEMENT_INPUT_MIN_MAGNITUDE_VALUE,
                 m_inputMovementLastMagnitude + std::clamp(magnitude - m_inputMovementLastMagnitude,
                                                           -magnitudeStep, magnitudeStep));
    const float smoothed = m_inputMovementLastMagnitude;
    const float yawStep = m_yawSpeed * dt;

    float forwardTarget;
    if (snap && forward) {
        m_inputMovementLastForwardYaw = yaw;
        forwardTarget = yaw;
    } else {
        // Without usable forward input the target is the remembered yaw itself, so the direction
        // holds while the magnitude fades out.
        forwardTarget = (magnitude > T && forward) ? yaw : m_inputMovementLastForwardYaw;
    }
    if (smoothed > T) {
        // The shorter way round: both into one turn centred on straight ahead.
        if (forwardTarget >= K_PI)
            forwardTarget -= K_DOUBLE_PI;
        // The forward arc straddles the seam at 0, so values from PI up become negative before
        // stepping. From 6.0 towards 0.5 the start becomes -0.283 and the yaw rises through 0.
        // Without this it would sweep down through the backward arc.
        if (m_inputMovementLastForwardYaw >= K_PI)
            m_inputMovementLastForwardYaw -= K_DOUBLE_PI;
        m_inputMovementLastForwardYaw =
            MoveTowards(m_inputMovementLastForwardYaw, forwardTarget, yawStep);
        // Returns to the 0 to 2 PI range that the arc tests and the next frame's wrap expect.
        if (m_inputMovementLastForwardYaw < 0)
            m_inputMovementLastForwardYaw += K_DOUBLE_PI;
    }
    m_inputMovementForward =
        MathUtils::GetVector2DFromYaw(m_inputMovementLastForwardYaw) * smoothed;

    // Same scheme as the forward yaw, but without wrapping: the backward arc is centred on PI and
    // does not cross the seam at 0, so plain stepping already takes the short way.
    float backwardTarget;
    if (snap && !forward) {
        m_inputMovementLastBackwardYaw = yaw;
        backwardTarget = yaw;
    } else {
        backwardTarget = (magnitude > T && !forward) ? yaw : m_inputMovementLastBackwardYaw;
    }
    if (smoothed > T)
        m_inputMovementLastBackwardYaw =
            MoveTowards(m_inputMovementLastBackwardYaw, backwardTarget, yawStep);
    // Forward and backward vectors are both rebuilt each frame from their own remembered yaw, so
    // the side not in use keeps its last direction while sharing the smoothed magnitude.
    m_inputMovementBackward =
        MathUtils::GetVector2DFromYaw(m_inputMovementLastBackwardYaw) * smoothed;

    // Move only sets these three latches and never clears them, so a press lasting one frame is
    // still visible to the animator later. The roll flag below differs: it mirrors the fighter's
    // current value.
    m_persistentInputPressAttackA = m_persistentInputPressAttackA || loadAttackA;
    m_persistentInputReleaseAttackA = m_persistentInputReleaseAttackA || releaseAttackA;
    m_persistentInputDodge = m_persistentInputDodge || dodge;
    if (fighter)
        m_persistentInputRoll = fighter->SetRollAnimation;

    if (loadAttackA)
        m_inputIsAttackAPressed = true;
    // Releasing an attack ends cover. It also clears m_canBeOnCoverAgain, so a cover input that is
    // still held cannot bring cover back until it has been let go.
    if (releaseAttackA) {
        m_inputIsAttackAPressed = false;
        m_coverBroken = true;
        m_attackMovement = attackMovement;
        m_canBeOnCoverAgain = false;
    }
    if (dodge) {
        m_canBeOnCoverAgain = false;
        m_coverBroken = true;
        m_inputDodgeYaw = dodgeYaw;
        // Tells the opponent at the moment of the dodge, so that it can fix its aim on the line
        // the dodger is about to leave.
        if (FightCharacterController* enemy = EnemyController())
            enemy->EnemyDodgeDone();
    }

    // Leaving cover by attack or dodge needs a full release and a new press: the release restores
    // m_canBeOnCoverAgain, the press clears m_coverBroken. If the press falls in the same frame as
    // the attack, m_canBeOnCoverAgain is still false and cover stays off until the next release.
    if (!cover)
        m_canBeOnCoverAgain = true;
    else if (!m_lastCoverSent)
        m_coverBroken = false;  // a new press mends a broken cover

    // While m_maintainCoverState is set, m_cover keeps its last value whatever the input, unless
    // cover was broken, in which case the test below yields false.
    if (!m_maintainCoverState || m_coverBroken) {
        const FightCharacterController* enemy = EnemyController();
        // An opponent whose close special attack fell short is open to punishment: its failure
        // flags stop this fighter from covering.
        const bool enemyFailed =
            enemy && (enemy->m_bleedingStrikeFailed || enemy->m_hemorrhageFailed);
        const auto coverable = [](const Platform::Anim::AnimatorStateInfo& state) {
            return state.IsTag("IDLE") || state.IsTag("MOVEMENT") || state.IsTag("INJURED");
        };
        // Either side of a transition may qualify, so cover can start while blending out of or
        // into an idle, movement or injured state.
        m_cover = cover && !enemyFailed && !m_coverBroken && m_canBeOnCoverAgain &&
                  (coverable(current) || coverable(next));
    }

    // Stored only after the press test above. Set any earlier, it would equal the current input
    // and no new press would be detected.
    m_lastCoverSent = cover;
    UpdateAnimator(current, next);
}

namespace {
// The animator parameters set every frame, hashed once.
namespace Params {
using Platform::Anim::ParamName;
// The quoted string is what has to match the animator controller's parameter; the C++ constant's
// name is free.
constexpr ParamName movementForwardX{"movementForwardX"};
constexpr ParamName movementForwardY{"movementForwardY"};
constexpr ParamName movementBackwardX{"movementBackwardX"};
constexpr ParamName movementBackwardY{"movementBackwardY"};
constexpr ParamName movementMagnitude{"movementMagnitude"};
constexpr ParamName shouldMove{"shouldMove"};
constexpr ParamName isForwardMovement{"isForwardMovement"};
constexpr ParamName sideLookPercentage{"sideLookPercentage"};
constexpr ParamName sideLookPercentageNoLimits{"sideLookPercentageNoLimits"};
constexpr ParamName pIPressAttackA{"pIPressAttackA"};
constexpr ParamName pIReleaseAttackA{"pIReleaseAttackA"};
constexpr ParamName isAttackAPressed{"isAttackAPressed"};
constexpr ParamName injured{"injured"};
constexpr ParamName attackRejected{"attackRejected"};
constexpr ParamName percentageOfTimeInState{"percentageOfTimeInState"};
constexpr ParamName percentageOfTimeInStateThisLoop{"percentageOfTimeInStateThisLoop"};
constexpr ParamName pIDodge{"pIDodge"};
constexpr ParamName setRollAnimation{"setRollAnimation"};
constexpr ParamName dodgeYaw{"dodgeYaw"};
constexpr ParamName cover{"cover"};
constexpr ParamName attackMovementX{"attackMovementX"};
constexpr ParamName attackMovementY{"attackMovementY"};
constexpr ParamName attackMovementMagnitude{"attackMovementMagnitude"};
constexpr ParamName damageAngle{"damageAngle"};
constexpr ParamName rejectedAttackSide{"rejectedAttackSide"};
constexpr ParamName has2HWeaponEquipped{"has2HWeaponEquipped"};
constexpr ParamName attackSpeedFactor{"attackSpeedFactor"};
constexpr ParamName distanceToEnemy{"distanceToEnemy"};
constexpr ParamName hasLost{"hasLost"};
constexpr ParamName hasSurrendered{"hasSurrendered"};
constexpr ParamName specialAttackIncomingSmoothLook{"specialAttackIncomingSmoothLook"};
constexpr ParamName specialAttackIncomingNoLook{"specialAttackIncomingNoLook"};
constexpr ParamName tremor{"tremor"};
constexpr ParamName devasting{"devasting"};
constexpr ParamName intercept{"intercept"};
constexpr ParamName stun{"stun"};
constexpr ParamName hemorrhage{"hemorrhage"};
constexpr ParamName hemorrhageFailed{"hemorrhageFailed"};
constexpr ParamName hemorrhageReceived{"hemorrhageReceived"};
constexpr ParamName bleedingStrike{"bleedingStrike"};
constexpr ParamName bleedingStrikeFailed{"bleedingStrikeFailed"};
constexpr ParamName bleedingStrikeReceived{"bleedingStrikeReceived"};
constexpr ParamName demoralizingHowl{"demoralizingHowl"};
constexpr ParamName demoralizingHowlReceived{"demoralizingHowlReceived"};
constexpr ParamName sprint{"sprint"};
constexpr ParamName blindRage{"blindRage"};
constexpr ParamName blindRageAnimBlend{"blindRageAnimBlend"};
constexpr ParamName entrySkipped{"entrySkipped"};
}  // namespace Params

}  // namespace

// Publishes the frame's state to the animator and moves what depends on it: cover weight, capsule
// radius and facing. It takes the states Move has already sampled, so both methods judge the same
// moment.
void FightCharacterController::UpdateAnimator(const Platform::Anim::AnimatorStateInfo& current,
                                              const Platform::Anim::AnimatorStateInfo& next) {
    FightCharacter* fighter = m_fightCharacter.Get();
    if (const IMainMenuPresence* menu = IMainMenuPresence::GetInstance()) {
        // A missing fighter counts as index 0, so it still plays menu idles.
        const int index = fighter ? fighter->m_characterIndex : 0;
        if (!menu->IsInVersusOrInventory() && index == 0)
            UpdateIdleVariations();
        return;
    }

    Platform::Anim::Animator* animator = m_Animator.Get();
    if (!animator || !animator->IsActiveAndEnabled() ||
        Platform::SceneManager::ActiveSceneName() == "FittingRoom")
        return;

    const float dt = Platform::Time::DeltaTime();
    // The first published frame is undamped, so the side look starts at its real value instead of
    // easing in from the animator's default. The flag is cleared only after the early returns, so
    // frames without a usable animator do not use it up.
    const float damping = m_firstTime ? 0.0f : 0.1f;
    m_firstTime = false;

    // During a transition the incoming state's time counts, so the percentage restarts as soon as
    // the blend begins.
    const float stateTime = next.fullPathHash != 0 ? next.normalizedTime : current.normalizedTime;

    // Linear ramp with separate speeds for raising and dropping the guard. At a speed of 4 per
    // second, going from 0 to 1 takes a quarter of a second.
    m_coverLayerWeight = std::clamp(
        m_coverLayerWeight + (m_cover ? coverSpeedValue : -uncoverSpeedValue) * dt, 0.0f, 1.0f);
    const int layerCount = animator->GetLayerCount();
    // Only grows the table, so radii already set through SetRadius survive. It also guarantees the
    // two indexed reads below when the animator arrived after Awake.
    if (m_radiusByLayer.size() < static_cast<size_t>(std::max(0, layerCount)))
        m_radiusByLayer.resize(static_cast<size_t>(layerCount), 0.0f);
    if (layerCount > COVER_LAYER) {
        animator->SetLayerWeight(COVER_LAYER, m_coverLayerWeight);
        // Blends the capsule with the pose. A base radius of 0.4 and a cover radius of 0.6 at
        // weight 0.5 give 0.5. Table entries are 0 until SetRadius fills them.
        ApplyCapsuleRadius(m_radiusByLayer[BASE_LAYER] +
                           (m_radiusByLayer[COVER_LAYER] - m_radiusByLayer[BASE_LAYER]) *
                               m_coverLayerWeight);
    } else if (!m_fewLayersLogged) {
        // Set so that the error is logged once instead of on each frame.
        m_fewLayersLogged = true;
        Platform::Log::Error(K_TAG, GetGameObject().GetName() +
                                        ": the animator has no cover layer; cover weight and "
                                        "capsule radius are left alone");
    }

    float distance = std::numeric_limits<float>::infinity();
    float sideLook = K_SIDE_LOOK_NO_ENEMY;
    float sideLookNoLimits = K_SIDE_LOOK_NO_ENEMY;
    Platform::Transform& own = GetTransform();
    if (Platform::Transform* enemy = enemyTarget.Get()) {
        const glm::vec3 toEnemy = enemy->GetPosition() - own.GetPosition();
        distance = glm::length(toEnemy);
        // At no distance there is no direction: keep the last one.
        if (distance > 0 && std::isfinite(distance))
            m_lastEnemyDirection = toEnemy / distance;
        const glm::vec3 u = m_lastEnemyDirection;
        const float angle =
            MathUtils::AngleBetweenVectors(own.Forward(), u, MathUtils::E3DAxisDirection::Y);
        // Maps -90 degrees to 0, straight ahead to 1/3 and 180 degrees to 1. Angles below -90 come
        // out negative; the unlimited value keeps them, while LimitSideLook folds them to an end
        // of the range.
        sideLookNoLimits = (angle + MathUtils::HALF_PI) / MathUtils::THREE_HALF_PI;
        sideLook = LimitSideLook(sideLookNoLimits);

        // Runs only with an opponent, so a requested turn stays pending until there is one.
        FacingStep(u, dt);
        // One-shot resync that changes only the stored yaw, not the body. It comes after
        // FacingStep so that it overrides the yaw written there, and the next turn starts from the
        // opponent's direction.
        if (m_computeCurrentYaw) {
            m_currentYaw = YawOf(u);
            m_computeCurrentYaw = false;
        }
    }

    if (debug)
        Platform::Log::Info(K_TAG, "current Yaw = " + std::to_string(m_currentYaw));

    // Forward and backward y and the magnitude are capped at 1, because a speed factor above 1 can
    // push the smoothed magnitude past it.
    animator->SetFloat(Params::movementForwardX, m_inputMovementForward.x);
    animator->SetFloat(Params::movementForwardY, std::min(m_inputMovementForward.y, 1.0f));
    animator->SetFloat(Params::movementBackwardX, m_inputMovementBackward.x);
    animator->SetFloat(Params::movementBackwardY, std::min(m_inputMovementBackward.y, 1.0f));
    animator->SetFloat(Params::movementMagnitude, std::min(m_inputMovementLastMagnitude, 1.0f));
    animator->SetBool(Params::shouldMove, m_shouldMove);
    animator->SetBool(Params::isForwardMovement, m_isForwardMovement);
    animator->SetFloat(Params::sideLookPercentage, sideLook, damping, dt);
    animator->SetFloat(Params::sideLookPercentageNoLimits, sideLookNoLimits, damping, dt);
    animator->SetBool(Params::pIPressAttackA, m_persistentInputPressAttackA);
    animator->SetBool(Params::pIReleaseAttackA, m_persistentInputReleaseAttackA);
    animator->SetBool(Params::isAttackAPressed, m_inputIsAttackAPressed);
    animator->SetBool(Params::injured, m_persistentInputInjured);
    animator->SetBool(Params::attackRejected, m_persistentInputAttackRejected);
    animator->SetFloat(Params::percentageOfTimeInState, stateTime);
    // The whole part of the time counts finished loops, so dropping it leaves the progress in the
    // current loop: 2.25 becomes 0.25.
    animator->SetFloat(Params::percentageOfTimeInStateThisLoop, stateTime - std::floor(stateTime));
    animator->SetBool(Params::pIDodge, m_persistentInputDodge);
    animator->SetBool(Params::setRollAnimation, m_persistentInputRoll);
    animator->SetFloat(Params::dodgeYaw, m_inputDodgeYaw);
    animator->SetBool(Params::cover, m_cover);
    animator->SetFloat(Params::attackMovementX, m_attackMovement.x);
    animator->SetFloat(Params::attackMovementY, m_attackMovement.y);
    animator->SetFloat(Params::attackMovementMagnitude,
                       std::min(glm::length(m_attackMovement), 1.0f));
    animator->SetFloat(Params::damageAngle, m_damageAngle);
    animator->SetInteger(Params::rejectedAttackSide, m_rejectedAttackSide);
    animator->SetBool(Params::has2HWeaponEquipped, fighter && fighter->m_has2HWeaponEquipped);
    animator->SetFloat(Params::attackSpeedFactor, std::clamp(m_attackSpeedFactor, 0.5f, 1.5f));
    // The animator takes finite values only: no opponent is the farthest distance.
    animator->SetFloat(Params::distanceToEnemy,
                       std::isfinite(distance) ? distance : std::numeric_limits<float>::max());
    animator->SetBool(Params::hasLost, fighter && fighter->HasLost);
    animator->SetBool(Params::hasSurrendered, fighter && fighter->HasSurrendered);
    animator->SetBool(Params::specialAttackIncomingSmoothLook, m_specialAttackIncomingSmoothLook);
    animator->SetBool(Params::specialAttackIncomingNoLook, m_specialAttackIncomingNoLook);
    animator->SetBool(Params::tremor, m_persistentInputTremor);
    animator->SetBool(Params::devasting, m_persistentInputDevasting);
    animator->SetBool(Params::intercept, m_persistentInputIntercept);
    animator->SetBool(Params::stun, fighter && fighter->IsStunned());
    animator->SetBool(Params::hemorrhage, m_persistentInputHemorrhage);
    animator->SetBool(Params::hemorrhageFailed, m_hemorrhageFailed);
    animator->SetBool(Params::hemorrhageReceived, m_persistentInputHemorrhageReceived);
    animator->SetBool(Params::bleedingStrike, m_persistentInputBleedingStrike);
    animator->SetBool(Params::bleedingStrikeFailed, m_bleedingStrikeFailed);
    animator->SetBool(Params::bleedingStrikeReceived, m_persistentInputBleedingStrikeReceived);
    animator->SetBool(Params::demoralizingHowl, m_persistentInputDemoralizingHowl);
    animator->SetBool(Params::demoralizingHowlReceived, m_persistentInputDemoralizingHowlReceived);
    animator->SetBool(Params::sprint, m_persistentInputSprint);
    animator->SetBool(Params::blindRage, m_persistentInputBlindRage);
    animator->SetFloat(Params::blindRageAnimBlend, m_blindRageAnimBlend);
    if (const CombatController* combat = CombatController::GetInstance())
        animator->SetBool(Params::entrySkipped, combat->SkippedEntry());
}

// Performs one frame of a turn requested by LookAtEnemyInstantly or LookAtEnemySmoothly. Both
// share m_lookingAtEnemyPercentage, so the later request decides how the turn runs.
void FightCharacterController::FacingStep(glm::vec3 toEnemy, float dt) {
    if (!m_hasToLookAtEnemyInstantly && !m_hasToLookAtEnemySmoothly)
        return;
    Platform::Transform& own = GetTransform();
    const float progress = m_lookingAtEnemyPercentage;
    float yaw = m_currentYaw;
    // At zero progress, the first frame of a smooth turn, the stored yaw is simply reapplied and
    // only the percentage advances.
    if (progress > 0) {
        glm::vec3 aim = toEnemy;
        // The point frozen by a dodge takes precedence over the one saved at the start of the
        // turn; with neither, the live direction is followed. Saved points are measured from the
        // current position, so the aim still adapts as this fighter moves.
        if (m_isEnemyFreezedPosToLookAtActive)
            aim = m_enemyFreezedPosToLookAt - own.GetPosition();
        else if (m_maintainInitEnemyPosInLookAtSmooth)
            aim = m_initEnemyPosToLookAtSmooth - own.GetPosition();
        // An aim straight up, down or at the own position has no yaw, so the current one is kept.
        float target = (aim.x == 0 && aim.z == 0) ? m_currentYaw : YawOf(aim);
        // Chooses the shorter way round. From 3.0 to a target of -3.0 the difference is -6.0, so
        // the target becomes 3.283 and the body turns 0.283. One correction is enough because the
        // stored yaw stays within 2 PI of zero and YawOf within PI.
        if (target - m_currentYaw >= K_PI)
            target -= K_DOUBLE_PI;
        else if (target - m_currentYaw <= -K_PI)
            target += K_DOUBLE_PI;
        // Completion lands exactly on the target and clears both requests, so later frames leave
        // the rotation alone.
        if (progress >= 1) {
            m_hasToLookAtEnemyInstantly = false;
            m_hasToLookAtEnemySmoothly = false;
            yaw = target;
        } else {
            // The start yaw is itself updated each frame, so progress is a share of the remaining
            // gap and the turn speeds up. A gap of 1.0 shrinks to 0.75 at progress 0.25, then to
            // 0.375 at 0.5.
            yaw = m_currentYaw + (target - m_currentYaw) * progress;
        }
    }
    own.SetRotation(YawRotation(yaw));
    if (yaw >= K_DOUBLE_PI)
        yaw -= K_DOUBLE_PI;
    else if (yaw <= -K_DOUBLE_PI)
        yaw += K_DOUBLE_PI;
    m_currentYaw = yaw;
    if (m_hasToLookAtEnemySmoothly)
        m_lookingAtEnemyPercentage += m_lookingAtEnemyPercentagePerSecond * dt;
}

// Draws a new waiting time and rearms the idle choice. Called on start in the menu and again after
// each variation has ended.
void FightCharacterController::DrawIdleCountdown() {
    m_normalIdleTime = Platform::Random::Range(m_normalIdleTimeRange.x, m_normalIdleTimeRange.y);
    m_canActivateOtherIdles = true;
    m_idlePlayed = false;
}

// Cycles through three phases: count down in the normal idle, trigger one variation, then wait for
// the return to the idle state. Played entries leave the list, so each is used once before it is
// refilled.
void FightCharacterController::UpdateIdleVariations() {
    Platform::Anim::Animator* animator = m_Animator.Get();
    if (!animator || !animator->IsActiveAndEnabled())
        return;
    if (m_idlePlayed) {
        // Back in the idle once the variation has been left.
        const auto current = animator->GetCurrentAnimatorStateInfo(BASE_LAYER);
        // The transition test matters because the idle can still be the current state while the
        // blend to another has begun.
        if (current.IsName("Idle") && !animator->IsInTransition(BASE_LAYER))
            DrawIdleCountdown();
        return;
    }
    if (m_normalIdleTime > 0) {
        m_normalIdleTime -= Platform::Time::DeltaTime();
        return;
    }
    if (!m_canActivateOtherIdles)
        return;
    if (m_availableIdlesLeft.empty())
        m_availableIdlesLeft = m_allPossibleIdles;
    if (m_availableIdlesLeft.empty())
        return;

    // The draw avoids the last idle played; a list of nothing else takes any.
    std::vector<size_t> candidates;
    for (size_t i = 0; i < m_availableIdlesLeft.size(); ++i) {
        // Compares values but stores indices, since the erase below needs the position. With idles
        // 1, 2, 3 just refilled and 3 played last, only positions 0 and 1 can be drawn. A
        // single-entry list may repeat itself.
        if (m_allPossibleIdles.size() <= 1 || m_availableIdlesLeft[i] != m_lastIdlePlayed)
            candidates.push_back(i);
    }
    if (candidates.empty()) {
        for (size_t i = 0; i < m_availableIdlesLeft.size(); ++i) candidates.push_back(i);
    }
    const size_t drawn = candidates[static_cast<size_t>(
        Platform::Random::Range(0, static_cast<int>(candidates.size())))];
    const int idle = m_availableIdlesLeft[drawn];
    // -1 is the marker for weapon tricks, whose trigger depends on whether the left hand holds
    // something. Other values become part of the trigger name, so 2 fires "idleV2".
    if (idle == -1) {
        FightCharacter* fighter = m_fightCharacter.Get();
        animator->SetTrigger(fighter && fighter->m_hasLeftHandObject ? "weaponTricks"
                                                                     : "weaponTricksOneHand");
    } else {
        animator->SetTrigger("idleV" + std::to_string(idle));
    }
    m_lastIdlePlayed = idle;
    m_availableIdlesLeft.erase(m_availableIdlesLeft.begin() + static_cast<std::ptrdiff_t>(drawn));
    if (m_availableIdlesLeft.empty())
        m_availableIdlesLeft = m_allPossibleIdles;
    m_canActivateOtherIdles = false;
    m_idlePlayed = true;
}

// Turns to the new opponent at once rather than through FacingStep. Null clears the target and
// leaves the rotation unchanged, as does an opponent directly above, below or on the same spot.
void FightCharacterController::SetEnemy(Platform::Transform* enemyTransform) {
    enemyTarget = enemyTransform ? Platform::Ref<Platform::Transform>(*enemyTransform)
                                 : Platform::Ref<Platform::Transform>();
    if (!enemyTransform)
        return;
    Platform::Transform& own = GetTransform();
    const glm::vec3 toEnemy = enemyTransform->GetPosition() - own.GetPosition();
    if (toEnemy.x == 0 && toEnemy.z == 0)
        return;
    m_currentYaw = YawOf(toEnemy);
    own.SetRotation(YawRotation(m_currentYaw));
}

// Progress 1 makes the next FacingStep finish the turn in a single frame, also ending a smooth
// turn under way.
void FightCharacterController::LookAtEnemyInstantly() {
    m_hasToLookAtEnemyInstantly = true;
    m_lookingAtEnemyPercentage = 1;
}

// Restarts the turn from zero progress. With maintainInitEnemyPos the fighter turns to where the
// opponent stands now and ignores later movement; without an opponent to sample, it falls back to
// live tracking.
void FightCharacterController::LookAtEnemySmoothly(bool maintainInitEnemyPos) {
    m_lookingAtEnemyPercentage = 0;
    m_hasToLookAtEnemySmoothly = true;
    m_maintainInitEnemyPosInLookAtSmooth = maintainInitEnemyPos;
    if (maintainInitEnemyPos) {
        if (Platform::Transform* enemy = enemyTarget.Get())
            m_initEnemyPosToLookAtSmooth = enemy->GetPosition();
        else
            m_maintainInitEnemyPosInLookAtSmooth = false;
    }
}

void FightCharacterController::SetFreezeEnemyPosWhenEnemyDodges(bool value) {
    // Cleared for both values: switching off releases the frozen aim, and switching on makes sure
    // that only a later dodge can freeze a new one.
    m_isEnemyFreezedPosToLookAtActive = false;
    m_freezeEnemyPosWhenEnemyDodges = value;
}

// Called by the opponent's Move when it dodges. Until the freeze is lifted, FacingStep aims at the
// point fixed here, so a sideways dodge can leave this fighter facing the old line.
void FightCharacterController::EnemyDodgeDone() {
    Platform::Transform* enemy = enemyTarget.Get();
    if (!m_freezeEnemyPosWhenEnemyDodges || !enemy)
        return;
    const glm::vec3 toEnemy = enemy->GetPosition() - GetTransform().GetPosition();
    const float distance = glm::length(toEnemy);
    const glm::vec3 direction = distance > 0 ? toEnemy / distance : m_lastEnemyDirection;
    // Ten units past the opponent on the same line keeps the aim steady as this fighter advances.
    // From the origin with the opponent at z = 3, the point is z = 13.
    m_enemyFreezedPosToLookAt = enemy->GetPosition() + direction * 10.0f;
    m_isEnemyFreezedPosToLookAtActive = true;
}

// Looks only at the state being blended into, so it answers true during the transition into a
// dodge.
bool FightCharacterController::IsInDodge() const {
    const Platform::Anim::Animator* animator = m_Animator.Get();
    return animator && animator->GetNextAnimatorStateInfo(BASE_LAYER).IsTag("DODGE");
}

// False while a special attack is triggered or one is incoming. The opponent's range checks set
// the smooth-look flag, so its attack can make this fighter unable.
bool FightCharacterController::IsCharacterAble() const {
    return !m_specialAttackTriggered && !m_specialAttackIncomingSmoothLook &&
           !m_specialAttackIncomingNoLook;
}

// Has the same effect on cover as an attack or dodge in Move, and works even while
// m_maintainCoverState holds cover.
void FightCharacterController::BreakCover() {
    m_coverBroken = true;
    m_canBeOnCoverAgain = false;
}

// Lifts both blocks without demanding a new press. It does not raise cover by itself: Move still
// needs the cover input and a suitable state.
void FightCharacterController::ForceCover() {
    m_coverBroken = false;
    m_canBeOnCoverAgain = true;
}

void FightCharacterController::SetRadius(float radius, int layerIndex) {
    // Ignores layers outside the table, so a radius set before the table has been sized for that
    // layer is dropped.
    if (layerIndex < 0 || static_cast<size_t>(layerIndex) >= m_radiusByLayer.size())
        return;
    m_radiusByLayer[static_cast<size_t>(layerIndex)] = radius;
}

void FightCharacterController::SetLastAttackType(EAttackType attackType, bool breakCover) {
    if (auto sounds = GetComponent<FightCharacterSoundsPlayer>())
        sounds->PlayEffortFX(0.3f);
    m_lastAttackDirection = attackType;
    m_lastAttackBreakCover = breakCover;
    // Invoked last, so listeners that read the attack fields already see the new attack.
    OnAttackDone.Invoke(attackType);
}

void FightCharacterController::SetAttackRejected(bool value, int rejectedAttackSide) {
    m_persistentInputAttackRejected = value;
    m_rejectedAttackSide = rejectedAttackSide;
}

// Changes the flag alone; angle, direction and collider of the last hit stay as they were.
void FightCharacterController::SetInjured(bool value) {
    m_persistentInputInjured = value;
}

// Folds the part behind the left side to the nearer end: -0.1 becomes 0, while -0.3, past the
// middle of the gap, becomes 1.
float FightCharacterController::LimitSideLook(float sideLookNoLimits) {
    if (sideLookNoLimits >= 0)
        return sideLookNoLimits;
    return sideLookNoLimits >= K_SIDE_LOOK_FAR_END ? 0.0f : 1.0f;
}

// Snaps to the nearest quarter turn, so the animator receives one of a few hit directions. An
// angle of 1.0 is 0.64 quarters and becomes 90 degrees; 0.7 is 0.45 and becomes 0.
float FightCharacterController::QuantizeDamageAngle(float angle) {
    if (!std::isfinite(angle))
        return 0;
    // nearbyint rounds halves to even in the default rounding mode.
    return MathUtils::HALF_PI * std::nearbyint(angle / MathUtils::HALF_PI);
}

// Records a hit for the animator and for AddForceToLastInjuredRigidBody. With value false only the
// injured flag changes, so the last hit's data remains available.
void FightCharacterController::SetInjured(bool value, glm::vec3 damageDirection,
                                          Platform::Collider* injuredCollider) {
    m_persistentInputInjured = value;
    if (value) {
        // Freezes cover as it was when the hit landed, so the input cannot raise or lower it
        // during the reaction.
        m_maintainCoverState = true;
        const float length = glm::length(damageDirection);
        // A zero or non-finite direction cannot be normalised and is treated as angle 0.
        const float angle =
            length > 0 && std::isfinite(length)
                ? MathUtils::AngleBetweenVectors(GetTransform().Forward(), damageDirection / length,
                                                 MathUtils::E3DAxisDirection::Y)
                : 0.0f;
        m_damageAngle = QuantizeDamageAngle(angle);
        m_lastInjuredDirection = damageDirection;
        // The raw pointer is kept only to tell whether a collider was given; the reference beside
        // it is the one to dereference, since the collider may be destroyed before the force is
        // applied.
        m_lastInjuredCollider = injuredCollider;
        m_lastInjuredColliderRef = Platform::Ref<Platform::Collider>(injuredCollider);
    }
}

// Three cases: a living collider passes the push to its attached body, a hit without a collider
// uses the fighter's own body, and a collider that has since gone away gets no force instead of
// redirecting it to the fighter.
void FightCharacterController::AddForceToLastInjuredRigidBody() {
    Platform::Rigidbody* body = nullptr;
    if (Platform::Collider* collider = m_lastInjuredColliderRef.Get())
        body = collider->GetAttachedRigidbody();
    else if (!m_lastInjuredCollider)
        body = GetComponent<Platform::Rigidbody>().Get();
    if (body)
        body->AddForce(m_lastInjuredDirection * K_LAST_INJURY_IMPULSE,
                       Platform::EForceMode::IMPULSE);
}

// The stun state lives on the fighter, where UpdateAnimator reads it. The buff icon is hidden only
// when the stun ends; nothing is shown from here when it begins.
void FightCharacterController::ActivatePersistentInputStun(bool value) {
    FightCharacter* fighter = m_fightCharacter.Get();
    if (!value) {
        if (ICombatBuffManagerUI* buffs = ICombatBuffManagerUI::GetInstance())
            buffs->HideBuff(ICombatBuffManagerUI::ECondition::STUN_TREMOR,
                            fighter ? fighter->m_characterIndex : 0);
    }
    if (fighter)
        fighter->SetIsStunned(value);
}

void FightCharacterController::SetBlindRageAnimBlend(float value) {
    StartRoutine(BlindRageBlend(value));
}

// Moves the blend at 2 per second. Raising waits one second first, so 0 to 1 finishes after about
// 1.5 seconds; lowering starts at once and takes 0.5.
Platform::Routine FightCharacterController::BlindRageBlend(float value) {
    if (value > 0) {
        co_await Platform::WaitForSeconds(1.0f);
        while (m_blindRageAnimBlend < value) {
            m_blindRageAnimBlend += 2 * Platform::Time::DeltaTime();
            co_await Platform::NextFrame{};
        }
    } else {
        while (m_blindRageAnimBlend > value) {
            m_blindRageAnimBlend -= 2 * Platform::Time::DeltaTime();
            co_await Platform::NextFrame{};
        }
    }
    // Removes the overshoot of the last step, so the blend rests exactly on the requested value.
    m_blindRageAnimBlend = value;
}

float FightCharacterController::DistanceToEnemy() const {
    const Platform::Transform* enemy = enemyTarget.Get();
    // Infinity makes the range checks fail without a separate test for a missing opponent.
    if (!enemy)
        return std::numeric_limits<float>::infinity();
    return std::sqrt(
        MathUtils::SquaredDistance(GetTransform().GetPosition(), enemy->GetPosition()));
}

// Looked up anew on each call, so it follows a changed target. The result can be null, and callers
// test it.
FightCharacterController* FightCharacterController::EnemyController() const {
    const Platform::Transform* enemy = enemyTarget.Get();
    if (!enemy)
        return nullptr;
    return enemy->GetGameObject().GetComponent<FightCharacterController>().Get();
}

// Decides whether the attack connects; exactly 2.0 already misses. A hit starts the action camera
// and warns the opponent, which also makes its IsCharacterAble false. A miss sets the flag that
// bars the opponent from covering.
void FightCharacterController::CheckHemorrhageRange() {
    if (DistanceToEnemy() < K_RANGE_OF_CLOSE_SPECIAL_ATTACKS) {
        CombatController* combat = CombatController::GetInstance();
        if (FightCharacter* fighter = m_fightCharacter.Get(); combat && fighter)
            combat->ToggleActionCamera(ESkillName::HEMORRHAGE, *fighter, true, 0);
        m_hemorrhageFailed = false;
        if (FightCharacterController* enemy = EnemyController())
            enemy->m_specialAttackIncomingSmoothLook = true;
    } else {
        m_hemorrhageFailed = true;
    }
}

// Same decision as CheckHemorrhageRange with its own failure flag; only the skill and the camera
// delay differ.
void FightCharacterController::CheckBleedingStrikeRange() {
    if (DistanceToEnemy() < K_RANGE_OF_CLOSE_SPECIAL_ATTACKS) {
        // Its camera waits 1.6 s for the strike to reach the opponent.
        CombatController* combat = CombatController::GetInstance();
        if (FightCharacter* fighter = m_fightCharacter.Get(); combat && fighter)
            combat->ToggleActionCamera(ESkillName::BLEEDING_STRIKE, *fighter, true, 1.6f);
        m_bleedingStrikeFailed = false;
        if (FightCharacterController* enemy = EnemyController())
            enemy->m_specialAttackIncomingSmoothLook = true;
    } else {
        m_bleedingStrikeFailed = true;
    }
}

void FightCharacterController::TriggerHasWon() {
    if (auto* animator = m_Animator.Get())
        animator->SetTrigger("hasWon");
}

void FightCharacterController::ResetTriggerHasWon() {
    if (auto* animator = m_Animator.Get())
        animator->ResetTrigger("hasWon");
}

void FightCharacterController::SetAnimatorActive(bool value) {
    if (auto* animator = m_Animator.Get())
        animator->SetEnabled(!value);
}

void FightCharacterController::DropPickableObjects() {
    const Platform::Transform& own = GetTransform();
    if (auto composer = GetComponent<ICharacterComposer>()) {
        // Sends the two objects apart: the first to the fighter's right and down, the second to
        // the left with twice the sideways strength.
        composer->DropPickableObject(true, own.Right() * 10.0f - own.Up() * 5.5f);
        composer->DropPickableObject(false, own.Right() * -20.0f - own.Up() * 5.5f);
    }
    // Done even without a composer, so the next animator update no longer reports a surrender.
    if (FightCharacter* fighter = m_fightCharacter.Get())
        fighter->HasSurrendered = false;
}

void FightCharacterController::ApplyCapsuleRadius(float radius) {
    if (auto* capsule = m_capsuleCollider.Get())
        capsule->SetRadius(radius);
}

// Answers false without an animator, so callers need no check of their own.
bool FightCharacterController::ContainsParam(std::string_view paramName) const {
    const auto* animator = m_Animator.Get();
    return animator && animator->ContainsParam(paramName);
}

}  // namespace Korvane
