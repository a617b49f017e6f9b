/*
 * Declares the states of a fight AI as one abstract base and five classes built on it. The base
 * keeps a reference to its owner AI and gives the states shared helpers for finding the fighter
 * and its controller, testing reach and sending a Move. A state is prepared in OnEnter, driven by
 * Step and wound up in OnExit, while two notifications tell it that its own controller has started
 * an attack or a dodge. The input a state is about to send is kept in its own fields, so it lasts
 * from one step to the next.
 */
#pragma once
// The five states of the fighter AI (FightCharacterInputAI). Each sends the
// fighter's Move once a step and asks its owner for the next state.

#include <array>
#include <vector>

#include <glm/vec2.hpp>

#include "combat/EAttackType.h"
#include "foundation/util/ObjectPool.h"

namespace Korvane {

class FightCharacter;
class FightCharacterController;
class FightCharacterInputAI;

enum class FightCharacterAIStateName : int {
    NEAR_MOVEMENT = 0,
    ATTACK = 1,
    DEFENSE = 2,
    STOP = 3,
    PRIORITY_ATTACK = 4,
};

// Only Name and Step must be written by a state; the other hooks do nothing by default, so a state
// overrides just the ones it reacts to.
class FightCharacterAIState {
public:
    explicit FightCharacterAIState(FightCharacterInputAI& owner) : ai(owner) {}
    virtual ~FightCharacterAIState() = default;
    virtual FightCharacterAIStateName Name() const = 0;
    virtual void OnEnter() {}
    virtual void OnExit() {}
    virtual void Step() = 0;
    // The own controller started an attack state or a dodge.
    virtual void OwnAttackStarted() {}
    virtual void OwnDodgeStarted() {}

    // A reference, not ownership: the AI has to outlive its states, and a state can't be moved to
    // another AI later.
    FightCharacterInputAI& ai;

protected:
    FightCharacter* Fighter() const;
    FightCharacterController* Controller() const;
    // The furthest reach of the fighter's own fight data.
    float FurthestReach() const;
    void Move(glm::vec2 movement, bool load, bool release, glm::vec2 attackMovement, bool dodge,
              float dodgeYaw, bool cover) const;
    void MoveNothing() const;
    bool InRange(EAttackType type) const;
};

class FightCharacterNearMovementAIState : public FightCharacterAIState {
public:
    using FightCharacterAIState::FightCharacterAIState;
    FightCharacterAIStateName Name() const override {
        return FightCharacterAIStateName::NEAR_MOVEMENT;
    }
    void OnEnter() override;
    void Step() override;

    float zeroVerticalSpeedProbabilityIfNear = 0.3f;
    float minNormalizedVerticalSpeed = 0.21f;
    float maxNormalizedVerticalSpeed = 1;
    float minNormalizedHorizontalSpeed = 0.21f;
    float maxNormalizedHorizontalSpeed = 1;
    float extraDistanceToEnemyForMaxSpeed = 3;
    float thresholdDistanceOffset = 0.5f;
    bool isGoingNear = true;
    float horizontalMovementSign = 1;
    float maxTimeToExitState = 0;
    bool zeroVerticalSpeedIfNear = false;
    bool shouldBeCoveredByParryProbability = false;
};

// Overrides both notifications as well as OnExit, because its plan is a sequence of events whose
// progress depends on what the controller really started.
class FightCharacterAttackAIState : public FightCharacterAIState {
public:
    enum class ActionType : int {
        ATTACK_CENTER = 0,
        ATTACK_LOADED = 1,
        ATTACK_UP_RIGHT = 2,
        ATTACK_UP_LEFT = 3,
        ATTACK_DOWN_RIGHT = 4,
        ATTACK_DOWN_LEFT = 5,
        DODGE_FORWARD = 6,
        DODGE_BACKWARD = 7,
        DODGE_LEFT = 8,
        DODGE_RIGHT = 9,
        INTERCEPT = 10,
        TREMOR = 11,
        DEVASTATING = 12,
        HEMORRHAGE = 13,
        BLIND_RAGE = 14,
        DEMORALIZING_HOWL = 15,
        BLEEDING_STRIKE = 16,
    };

    // One step of the plan, taken from a pool instead of being allocated for each plan.
    class ActionEvent final : public IObjectPoolable {
    public:
        ActionType actionType = ActionType::ATTACK_CENTER;
        bool isDone = false;
        float timeToWaitAfter = 0;

        // Clears only isDone. The type and the waiting time survive from the previous use, so a
        // reused event needs its values set before it is read.
        void Reset() override { isDone = false; }
        ActionEvent* SetValues(ActionType type);
        static float WaitAfter(ActionType type);
    };

    static constexpr int K_POOLED_AHEAD = 4;

    // Written out instead of inherited like the other states' constructors, because the pool needs
    // its size argument.
    explicit FightCharacterAttackAIState(FightCharacterInputAI& owner)
        : FightCharacterAIState(owner), actionEventsPool(K_POOLED_AHEAD) {}
    FightCharacterAIStateName Name() const override { return FightCharacterAIStateName::ATTACK; }
    void OnEnter() override;
    void OnExit() override;
    void Step() override;
    void OwnAttackStarted() override;
    void OwnDodgeStarted() override;

    // Raw pointers, so clearing the vector destroys no event. The pool is declared after it and is
    // therefore destroyed first; a destructor must not look through these pointers.
    std::vector<ActionEvent*> sequence;
    ObjectPool<ActionEvent> actionEventsPool;
    float timeSinceLastActionDone = 0;
    bool loadAttackA = false;
    bool releaseAttackA = false;
    bool dodge = false;
    glm::vec2 movement{0.0f};
    glm::vec2 attackMovement{0.0f};
    float dodgeYaw = 0;
    bool shouldBeCoveredByParryProbability = false;
    float maxNormalizedSpeedToGetCloser = 1;
    float currentNormalizedSpeedToGetCloser = 0;

    // The plan's types, first first.
    std::vector<ActionType> PlannedTypes() const;

private:
    void Plan();
    bool PlanSpecialAttack();
    void PlanCombo(int blows, bool withDodge);
    void Add(ActionType type);
    ActionType ChooseBlow() const;
    bool DistanceConditionHolds() const;
    bool ConditionOf(const ActionEvent& event) const;
    void Perform(ActionEvent& event);
    void ReleaseAll();
};

class FightCharacterDefenseAIState : public FightCharacterAIState {
public:
    using FightCharacterAIState::FightCharacterAIState;
    FightCharacterAIStateName Name() const override { return FightCharacterAIStateName::DEFENSE; }
    void OnEnter() override;
    void Step() override;

    // Backwards, left, right.
    std::array<float, 3> dodgeYaws{3.1416f, 1.57f, -1.57f};
    // In radians, like the choices above: 3.1416 is a half turn and 1.57 a quarter turn, with the
    // sign giving the side.
    float dodgeYaw = 0;
};

class FightCharacterStopAIState : public FightCharacterAIState {
public:
    using FightCharacterAIState::FightCharacterAIState;
    FightCharacterAIStateName Name() const override { return FightCharacterAIStateName::STOP; }
    // Refills the timer on each entry, so a state object that is entered again waits the full 0.4
    // seconds.
    void OnEnter() override { timeToExit = K_STOP_SECONDS; }
    void Step() override;

    static constexpr float K_STOP_SECONDS = 0.4f;
    float timeToExit = 0;
};

// Overrides the attack notification but not the dodge one, so a dodge reported during this state
// changes nothing here.
class FightCharacterPriorityAttackAIState : public FightCharacterAIState {
public:
    using FightCharacterAIState::FightCharacterAIState;
    FightCharacterAIStateName Name() const override {
        return FightCharacterAIStateName::PRIORITY_ATTACK;
    }
    void OnEnter() override;
    void Step() override;
    void OwnAttackStarted() override;

    static constexpr float K_SILENT_SECONDS = 0.3f;
    EAttackType attackType = EAttackType::CENTER;
    glm::vec2 movement{0.0f};
    glm::vec2 attackMovement{0.0f};
    bool loadAttackA = false;
    bool releaseAttackA = false;
    float timeToStart = 0;
};

}  // namespace Korvane
