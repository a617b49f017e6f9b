#pragma once
// The input that fights on its own: the opponent in every fight and the
// player's fighter in auto combat. A five-state machine (approach and circle,
// planned attack, a defensive dodge, stop, priority attack) that plans blows
// and special attacks, reacts to the start of each attack of its opponent
// and can be ordered into an immediate counter-attack. Its tuning comes from
// the side's three server values and the tuning asset, never from the player.
//
// State changes are requests that complete after a delay of scaled game time
// (0 too), on the frame loop, in the order they expire; several can be
// pending, and the last to complete decides the state. A request made while
// a special attack is usable (and the fighter not hurt) becomes a forced
// ATTACK, so the special attack is planned at the next change. Requests
// complete even while the component is disabled; the machine only steps and
// reacts while isAIEnabled.

#include <array>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "combat/EAttackType.h"
#include "combat/FightCharacterAIStates.h"
#include "combat/IFightCharacterInputAI.h"
#include "platform/core/Routine.h"

namespace Korvane {

class AIValuesScriptableObject;
class CombatData;

class FightCharacterInputAI : public IFightCharacterInputAI {
public:
    FightCharacterAIState* currentState = nullptr;
    std::unique_ptr<FightCharacterNearMovementAIState> nearMovementState;
    std::unique_ptr<FightCharacterAttackAIState> attackState;
    std::unique_ptr<FightCharacterDefenseAIState> defenseState;
    std::unique_ptr<FightCharacterStopAIState> stopState;
    std::unique_ptr<FightCharacterPriorityAttackAIState> priorityAttackState;
    // The tuning asset; the shipped one when none is set before the input wakes.
    std::shared_ptr<const AIValuesScriptableObject> aiValues;
    std::array<float, 4> dodgeDelays{0.0f, 0.1f, 0.2f, 0.3f};
    float aggressivity = 0;
    float intelligence = 0;
    float parry = 0;

    void ChangeState(FightCharacterAIStateName state, bool isForced, float seconds);
    FightCharacterAIState* GetState(FightCharacterAIStateName state) const;
    FightCharacterAIStateName CurrentStateName() const;
    float DistanceToOpponent() const;
    FightCharacter* GetFightCharacter() const;
    FightCharacterController* GetFightCharacterController() const;
    const AIValuesScriptableObject& Values() const;

    void SetAICombatValues(const CombatData& combatData) override;
    void ForceCounterAttack() override;
    void EnemyAttackHasStarted(EAttackType attackType);
    float GetRandomDodgeDelay() const;

    // Requests not yet completed.
    size_t PendingRequestCount() const { return m_pending.size(); }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Request {
        double due = 0;
        long order = 0;
        FightCharacterAIState* target = nullptr;
    };
    Platform::Routine CompleteRequests();
    void CompleteDue();
    void BindFighters();
    void UnbindFighters();

    std::vector<Request> m_pending;
    long m_nextOrder = 0;
    Platform::RoutineHandle m_requests;
    Platform::Ref<FightCharacterController> m_boundEnemyController;
    int m_enemyAttackListener = 0;
    bool m_ownBound = false;
};

}  // namespace Korvane
