#pragma once
// The state behaviours of the fighter's animator controllers: attached to
// states in the controller assets by type name, they report back to the
// fighter's motion driver and the fighter (an attack or dodge started, a
// latched input may be cleared, the capsule's radius, the facing).
//
// Each has onlyForLayer: a value >= 0 restricts it to that layer, a negative
// one lets it act on every layer. The component it talks to is found on its
// first entry; before that, updates and exits do nothing.

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "combat/EAttackType.h"
#include "platform/anim/StateMachineBehaviour.h"
#include "platform/core/Object.h"

namespace Korvane {

class CombatController;
class FightCharacter;
class FightCharacterController;

// Registers every type below with the animator's behaviour registry; again
// is harmless.
void RegisterFightStateBehaviours();

// One entry firing once per pass over its percentage of the state's time.
struct TimePercentageEntry {
    float percentage = 0;
    bool eachLoop = false;
    float lastPercentageSeen = 0;

    // strict: a repeated time counts as the same pass (sound triggers).
    bool Fires(float normalizedTime, bool strict);
};

class FightStateBehaviour : public Platform::Anim::StateMachineBehaviour {
public:
    int onlyForLayer = 0;

protected:
    bool ActsOn(int layerIndex) const { return onlyForLayer < 0 || onlyForLayer == layerIndex; }
    // Found on the first entry and kept.
    FightCharacterController* Controller(Platform::Anim::Animator& animator);
    FightCharacter* Character(Platform::Anim::Animator& animator);
    FightCharacterController* KnownController() const { return m_controller.Get(); }
    FightCharacter* KnownCharacter() const { return m_character.Get(); }

private:
    Platform::Ref<FightCharacterController> m_controller;
    Platform::Ref<FightCharacter> m_character;
    bool m_controllerLooked = false;
    bool m_characterLooked = false;
};

class StateAttackType : public FightStateBehaviour {
public:
    explicit StateAttackType(const nlohmann::json& fields);
    void OnStateEnter(Platform::Anim::Animator& animator,
                      const Platform::Anim::AnimatorStateInfo& state, int layerIndex) override;

    EAttackType m_side = EAttackType::CENTER;
    bool m_breakCover = false;
};

class StateDodge : public FightStateBehaviour {
public:
    explicit StateDodge(const nlohmann::json& fields);
    void OnStateEnter(Platform::Anim::Animator& animator,
                      const Platform::Anim::AnimatorStateInfo& state, int layerIndex) override;

    bool isRoll = false;
};

// Which latched inputs and flags a state clears, applied in declaration order.
struct VarsToDeactivate {
    bool specialAttackTriggered = false;
    bool specialAttackIncoming = false;
    bool pressAttackA = false;
    bool releaseAttackA = false;
    bool dodge = false;
    bool roll = false;
    bool injured = false;
    bool maintainCoverState = false;
    bool attackRejected = false;
    bool stun = false;
    bool tremor = false;
    bool devasting = false;
    bool intercept = false;
    bool hemorrhage = false;
    bool hemorrhageReceived = false;
    bool bleedingStrike = false;
    bool bleedingStrikeReceived = false;
    bool demoralizingHowl = false;
    bool demoralizingHowlReceived = false;
    bool sprint = false;
    bool blindFury = false;

    static VarsToDeactivate FromJson(const nlohmann::json& fields);
    void ApplyTo(FightCharacterController& controller) const;
};

struct VarsToDeactivateOnTimePercentage : TimePercentageEntry {
    VarsToDeactivate varsToDeactivate;
};

class StateDeactivatePersistentInput : public FightStateBehaviour {
public:
    explicit StateDeactivatePersistentInput(const nlohmann::json& fields);
    void OnStateEnter(Platform::Anim::Animator& animator,
                      const Platform::Anim::AnimatorStateInfo& state, int layerIndex) override;
    void OnStateUpdate(Platform::Anim::Animator& animator,
                       const Platform::Anim::AnimatorStateInfo& state, int layerIndex) override;
    void OnStateExit(Platform::Anim::Animator& animator,
                     const Platform::Anim::AnimatorStateInfo& state, int layerIndex) override;

    VarsToDeactivate deactivateOnEnter;
    VarsToDeactivate deactivateOnExit;
    VarsToDeactivate deactivateOnEachFrame;
    std::vector<VarsToDeactivateOnTimePercentage> deactivateOnPercentage;
};

class StateSetInfoVars : public FightStateBehaviour {
public:
    struct Vars {
        float radius = 0;
    };
    struct VarsForLayerOnPercentage : TimePercentageEntry {
        std::vector<Vars> varsForLayer;
    };

    explicit StateSetInfoVars(const nlohmann::json& fields);
    void OnStateEnter(Platform::Anim::Animator& animator,
                      const Platform::Anim::AnimatorStateInfo& state, int layerIndex) override;
    void OnStateUpdate(Platform::Anim::Animator& animator,
                       const Platform::Anim::AnimatorStateInfo& state, int layerIndex) override;

    std::vector<Vars> varsForLayer;
    std::vector<VarsForLayerOnPercentage> varsForLayerOnPercentage;
    bool useFirstLayerValuesForAllLayers = true;

private:
    void Apply(FightCharacterController& controller, const std::vector<Vars>& vars,
               int layerIndex) const;
};

class StateLookAtEnemy : public FightStateBehaviour {
public:
    explicit StateLookAtEnemy(const nlohmann::json& fields);
    void OnStateEnter(Platform::Anim::Animator& animator,
                      const Platform::Anim::AnimatorStateInfo& state, int layerIndex) override;
    void OnStateUpdate(Platform::Anim::Animator& animator,
                       const Platform::Anim::AnimatorStateInfo& state, int layerIndex) override;
    void OnStateExit(Platform::Anim::Animator& animator,
                     const Platform::Anim::AnimatorStateInfo& state, int layerIndex) override;

    bool instantlyOnEnter = false;
    bool instantlyEveryUpdate = false;
    bool smoothOnEnter = false;
    bool smoothOnEnterAndThenInstantly = false;
    bool maintainInitEnemyPosInSmooths = false;
    bool freezeEnemyPosWhenEnemyDodges = false;
    bool computeYawOnExit = false;
};

class StatePickableObjectInUse : public FightStateBehaviour {
public:
    struct DeactivateOnExit {
        bool m_leftHandInUseOff = false;
        bool m_rightHandInUseOff = false;
    };

    explicit StatePickableObjectInUse(const nlohmann::json& fields);
    void OnStateEnter(Platform::Anim::Animator& animator,
                      const Platform::Anim::AnimatorStateInfo& state, int layerIndex) override;
    void OnStateExit(Platform::Anim::Animator& animator,
                     const Platform::Anim::AnimatorStateInfo& state, int layerIndex) override;

    DeactivateOnExit m_deactivateOnExit;
};

class StateTremorDeactivated : public FightStateBehaviour {
public:
    explicit StateTremorDeactivated(const nlohmann::json& fields);
    void OnStateEnter(Platform::Anim::Animator& animator,
                      const Platform::Anim::AnimatorStateInfo& state, int layerIndex) override;
};

class StateTriggerEvent : public FightStateBehaviour {
public:
    enum class ETriggerEventType : int { STEP_SOUND = 0, SCREAM = 1 };
    struct TriggerEventOnTimePercentage : TimePercentageEntry {
        float probability = 1;
        ETriggerEventType eventType = ETriggerEventType::STEP_SOUND;
    };

    explicit StateTriggerEvent(const nlohmann::json& fields);
    void OnStateEnter(Platform::Anim::Animator& animator,
                      const Platform::Anim::AnimatorStateInfo& state, int layerIndex) override;
    void OnStateUpdate(Platform::Anim::Animator& animator,
                       const Platform::Anim::AnimatorStateInfo& state, int layerIndex) override;

    std::vector<TriggerEventOnTimePercentage> m_playOnPercentage;
};

class StateTryItem : public FightStateBehaviour {
public:
    explicit StateTryItem(const nlohmann::json& fields);
    void OnStateExit(Platform::Anim::Animator& animator,
                     const Platform::Anim::AnimatorStateInfo& state, int layerIndex) override;
};

// On the states that follow a special attack: once the layer has settled in
// the state, the fighter's special-attack damage factors go back to 0.
class ResetSpecialAttacksBehaviour : public Platform::Anim::StateMachineBehaviour {
public:
    explicit ResetSpecialAttacksBehaviour(const nlohmann::json& fields);
    void OnStateEnter(Platform::Anim::Animator& animator,
                      const Platform::Anim::AnimatorStateInfo& state, int layerIndex) override;
    void OnStateUpdate(Platform::Anim::Animator& animator,
                       const Platform::Anim::AnimatorStateInfo& state, int layerIndex) override;

    Platform::Ref<FightCharacter> thisFightCharacter;
    Platform::Ref<FightCharacter> enemyCharacter;
    Platform::Ref<CombatController> combatController;
};

}  // namespace Korvane
