#pragma once
// A fighter's motion and animator driver, on the fighter's object next to its
// animator (the two fighters of a fight and the menu models alike).
//
// Whatever drives the fighter calls Move once a frame: the stick becomes
// smoothed walking blend values, the facing turns towards the opponent, cover
// is decided, and one-frame requests (press, release, dodge, special attacks,
// hits) are latched until the state that consumes them clears them through
// its StateDeactivatePersistentInput. Move then writes every parameter of the
// animator; the controller asset decides what the fighter does, and its
// state behaviours and clip events report back here.

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "combat/EAttackType.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"

namespace Platform {
class CapsuleCollider;
class Collider;
namespace Anim {
class Animator;
struct AnimatorStateInfo;
}  // namespace Anim
}  // namespace Platform

namespace Korvane {

class FightCharacter;

class FightCharacterController : public Platform::Component {
public:
    static constexpr float MOVEMENT_INPUT_THRESHOLD_PERCENTAGE = 0.2001f;
    static constexpr float MOVEMENT_INPUT_MIN_MAGNITUDE_VALUE = 0.1f;
    static constexpr int BASE_LAYER = 0;
    static constexpr int COVER_LAYER = 1;

    // Tuning.
    bool debug = false;
    float coverSpeedValue = 20;
    float uncoverSpeedValue = 5;

    bool m_firstTime = true;
    Platform::Ref<FightCharacter> m_fightCharacter;
    Platform::Ref<Platform::Anim::Animator> m_Animator;
    Platform::Ref<Platform::Transform> m_CurrentTransform;
    Platform::Ref<Platform::Transform> enemyTarget;

    // Facing; yaw 0 faces +Z.
    float m_currentYaw = 0;
    bool m_hasToLookAtEnemyInstantly = false;
    bool m_hasToLookAtEnemySmoothly = false;
    float m_lookingAtEnemyPercentage = 0;
    float m_lookingAtEnemyPercentagePerSecond = 2;
    bool m_maintainInitEnemyPosInLookAtSmooth = false;
    glm::vec3 m_initEnemyPosToLookAtSmooth{0.0f};
    bool m_freezeEnemyPosWhenEnemyDodges = false;
    bool m_isEnemyFreezedPosToLookAtActive = false;
    glm::vec3 m_enemyFreezedPosToLookAt{0.0f};
    bool m_computeCurrentYaw = false;

    // Movement smoothing.
    glm::vec2 m_inputMovementForward{0.0f};
    glm::vec2 m_inputMovementBackward{0.0f};
    float m_inputMovementLastForwardYaw = 0;
    float m_inputMovementLastBackwardYaw = 3.1415927f;
    float m_inputMovementLastMagnitude = 0.1f;
    bool m_shouldMove = false;
    bool m_wasMoving = false;
    bool m_isForwardMovement = true;
    float m_yawSpeed = 5;
    float m_changeMagnitudeSpeed = 2;
    float m_tempExtraSpeedFactor = 1;

    // Dodge and attack inputs.
    float m_inputDodgeYaw = 0;
    glm::vec2 m_attackMovement{0.0f};
    bool m_inputIsAttackAPressed = false;

    // Cover.
    bool m_cover = false;
    bool m_maintainCoverState = false;
    bool m_coverBroken = false;
    bool m_lastCoverSent = false;
    bool m_canBeOnCoverAgain = true;
    float m_coverLayerWeight = 0;

    // Hits.
    float m_damageAngle = 0;
    int m_rejectedAttackSide = 0;
    Platform::Collider* m_lastInjuredCollider = nullptr;
    glm::vec3 m_lastInjuredDirection{0.0f};

    bool m_specialAttackTriggered = false;
    bool m_specialAttackIncomingSmoothLook = false;
    bool m_specialAttackIncomingNoLook = false;

    // Latched until the consuming state clears them.
    bool m_persistentInputPressAttackA = false;
    bool m_persistentInputReleaseAttackA = false;
    bool m_persistentInputDodge = false;
    bool m_persistentInputRoll = false;
    bool m_persistentInputInjured = false;
    bool m_persistentInputAttackRejected = false;
    bool m_persistentInputTremor = false;
    bool m_persistentInputDevasting = false;
    bool m_persistentInputIntercept = false;
    bool m_persistentInputHemorrhage = false;
    bool m_persistentInputHemorrhageReceived = false;
    bool m_persistentInputBleedingStrike = false;
    bool m_persistentInputBleedingStrikeReceived = false;
    bool m_persistentInputDemoralizingHowl = false;
    bool m_persistentInputDemoralizingHowlReceived = false;
    bool m_persistentInputSprint = false;
    bool m_persistentInputBlindRage = false;

    float m_blindRageAnimBlend = 0;
    // The special attack was launched out of range.
    bool m_hemorrhageFailed = false;
    bool m_bleedingStrikeFailed = false;

    // The attack state most recently entered.
    EAttackType m_lastAttackDirection = EAttackType::CENTER;
    bool m_lastAttackBreakCover = false;

    float m_attackSpeedFactor = 1;

    // One radius per animator layer; the capsule's radius blends layers 0 and 1.
    std::vector<float> m_radiusByLayer;
    // The fighter's capsule collider; may be absent.
    Platform::Ref<Platform::CapsuleCollider> m_capsuleCollider;

    // Main-menu idle variations; -1 stands for a weapon trick.
    glm::vec2 m_normalIdleTimeRange{25.0f, 35.0f};
    std::vector<int> m_allPossibleIdles{2, 3, 4};
    float m_normalIdleTime = 0;
    std::vector<int> m_availableIdlesLeft;
    bool m_canActivateOtherIdles = false;
    int m_lastIdlePlayed = 0;

    // Listeners run in the order they were added.
    Platform::Event<EAttackType> OnAttackDone;
    Platform::Event<bool> OnDodgeDone;  // isRoll

    // The per-frame entry; ends with the animator update.
    void Move(glm::vec2 movement, bool loadAttackA, bool releaseAttackA, glm::vec2 attackMovement,
              bool dodge, float dodgeYaw, bool cover);

    void SetEnemy(Platform::Transform* enemyTransform);
    void LookAtEnemyInstantly();
    void LookAtEnemySmoothly(bool maintainInitEnemyPos);
    bool HasSmoothLookAtEnemyEnded() const { return m_lookingAtEnemyPercentage >= 1; }
    void ComputeCurrentYaw() { m_computeCurrentYaw = true; }
    void SetFreezeEnemyPosWhenEnemyDodges(bool value);
    // The opponent started a dodge.
    void EnemyDodgeDone();
    // The base layer is blending into a "DODGE" state.
    bool IsInDodge() const;

    bool IsInCover() const { return m_cover; }
    EAttackType GetLastAttackDirection() const { return m_lastAttackDirection; }
    bool GetLastAttackBreakCover() const { return m_lastAttackBreakCover; }
    FightCharacter* GetFightCharacter() const { return m_fightCharacter.Get(); }
    bool IsCharacterAble() const;

    // A blow broke the cover: it cannot be raised again until pressed anew.
    virtual void BreakCover();
    void ForceCover();
    void SetMaintainCoverState(bool value) { m_maintainCoverState = value; }

    // A layer index at or beyond the layer count is ignored.
    void SetRadius(float radius, int layerIndex);
    void SetLastAttackType(EAttackType attackType, bool breakCover);
    virtual void SetAttackRejected(bool value, int rejectedAttackSide);
    // The injured input only.
    virtual void SetInjured(bool value);
    // The injured reaction from a direction; the collider may be null.
    virtual void SetInjured(bool value, glm::vec3 damageDirection,
                            Platform::Collider* injuredCollider);
    // The side look given to the animator: an opponent far behind on the
    // negative side counts as the far end (1), just behind as 0.
    static float LimitSideLook(float sideLookNoLimits);
    // An angle rounded to the nearest quarter turn, halves to the even one.
    static float QuantizeDamageAngle(float angle);
    void AddForceToLastInjuredRigidBody();

    void ActivatePersistentInputTremor(bool value) { m_persistentInputTremor = value; }
    void ActivatePersistentInputDevastating(bool value) { m_persistentInputDevasting = value; }
    void ActivatePersistentInputHemorrhage(bool value) { m_persistentInputHemorrhage = value; }
    void ActivatePersistentInputHemorrhageReceived(bool value) {
        m_persistentInputHemorrhageReceived = value;
    }
    void ActivatePersistentInputBleedingStrike(bool value) {
        m_persistentInputBleedingStrike = value;
    }
    void ActivatePersistentInputBleedingStrikeReceived(bool value) {
        m_persistentInputBleedingStrikeReceived = value;
    }
    void ActivatePersistentInputDemoralizingHowl(bool value) {
        m_persistentInputDemoralizingHowl = value;
    }
    void ActivatePersistentInputDemoralizingHowlReceived(bool value) {
        m_persistentInputDemoralizingHowlReceived = value;
    }
    void ActivatePersistentInputIntercept(bool value) { m_persistentInputIntercept = value; }
    void ActivatePersistentInputSprint(bool value) { m_persistentInputSprint = value; }
    void ActivatePersistentInputBlindRage(bool value) { m_persistentInputBlindRage = value; }
    void ActivatePersistentInputStun(bool value);
    void DeactivatePersistentInputPressAttackA() { m_persistentInputPressAttackA = false; }
    void DeactivatePersistentInputReleaseAttackA() { m_persistentInputReleaseAttackA = false; }
    void DeactivatePersistentInputDodge() { m_persistentInputDodge = false; }
    void DeactivatePersistentInputRoll() { m_persistentInputRoll = false; }

    void ActivateSpecialAttackTriggered(bool value) { m_specialAttackTriggered = value; }
    void ActivateSpecialAttackIncomingSmoothLook(bool value) {
        m_specialAttackIncomingSmoothLook = value;
    }
    void ActivateSpecialAttackIncomingNoLook(bool value) { m_specialAttackIncomingNoLook = value; }

    void SetBlindRageAnimBlend(float value);
    void CheckHemorrhageRange();
    void CheckBleedingStrikeRange();

    void TriggerHasWon();
    void ResetTriggerHasWon();
    // Inverted: true switches the animator off (the ragdoll takes over).
    void SetAnimatorActive(bool value);
    void DropPickableObjects();
    void AttackCenter() {}
    bool ContainsParam(std::string_view paramName) const;

protected:
    void Awake() override;
    void Start() override;

private:
    void UpdateAnimator(const Platform::Anim::AnimatorStateInfo& current,
                        const Platform::Anim::AnimatorStateInfo& next);
    void UpdateIdleVariations();
    void DrawIdleCountdown();
    void FacingStep(glm::vec3 toEnemy, float dt);
    FightCharacterController* EnemyController() const;
    float DistanceToEnemy() const;
    void ApplyCapsuleRadius(float radius);
    Platform::Routine BlindRageBlend(float value);

    // The collider of m_lastInjuredCollider while it lives.
    Platform::Ref<Platform::Collider> m_lastInjuredColliderRef;
    // The last known direction to the opponent, for opponents at no distance.
    glm::vec3 m_lastEnemyDirection{0.0f, 0.0f, 1.0f};
    bool m_fewLayersLogged = false;
    bool m_idlePlayed = false;
};

}  // namespace Korvane
