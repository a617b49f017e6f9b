/*
 * Runs a fighter through five state objects, with changes of state passing through a queue of
 * timed requests. ChangeState only adds to m_pending; the routine started in Awake calls
 * CompleteDue on the frame loop, which switches currentState. Update steps the current state.
 * Listeners on both controllers bring in events: the fighter's own attacks and dodges go to its
 * attack states, while the opponent's attacks may lead to a request for DEFENSE or STOP.
 */
#include "combat/FightCharacterInputAI.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <string>

#include "combat/AIValuesScriptableObject.h"
#include "combat/FightCharacter.h"
#include "combat/FightCharacterController.h"
#include "combat/data/CombatData.h"
#include "foundation/data/GlobalInfo.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

namespace Korvane {

void FightCharacterInputAI::Awake() {
    IFightCharacterInputAI::Awake();
    if (!aiValues)
        aiValues = AIValuesScriptableObject::Load(AIValuesScriptableObject::K_DEFAULT_KEY);
    // The states must exist before the first ChangeState, since a request stores a raw pointer to
    // its target.
    nearMovementState = std::make_unique<FightCharacterNearMovementAIState>(*this);
    attackState = std::make_unique<FightCharacterAttackAIState>(*this);
    defenseState = std::make_unique<FightCharacterDefenseAIState>(*this);
    stopState = std::make_unique<FightCharacterStopAIState>(*this);
    priorityAttackState = std::make_unique<FightCharacterPriorityAttackAIState>(*this);
    BindFighters();
    m_requests = StartRoutine(CompleteRequests());
    // currentState is null here and stays so until the routine's first pass on a later frame;
    // CurrentStateName answers NEAR_MOVEMENT meanwhile.
    ChangeState(FightCharacterAIStateName::NEAR_MOVEMENT, false, 0);
}

void FightCharacterInputAI::Start() {
    // The opponent may have been set after this input woke.
    BindFighters();
}

void FightCharacterInputAI::OnDestroy() {
    UnbindFighters();
}

void FightCharacterInputAI::BindFighters() {
    FightCharacterController* own = fightCharacterController.Get();
    // This runs from Awake, Start and every Update, so each half guards itself: m_ownBound and
    // m_boundEnemyController keep listeners from being added twice.
    if (own && !m_ownBound) {
        own->OnAttackDone.Add(*this, [this](EAttackType) {
            for (FightCharacterAIState* s :
                 {static_cast<FightCharacterAIState*>(attackState.get()),
                  static_cast<FightCharacterAIState*>(priorityAttackState.get())})
                if (s)
                    s->OwnAttackStarted();
        });
        own->OnDodgeDone.Add(*this, [this](bool) {
            if (attackState)
                attackState->OwnDodgeStarted();
        });
        m_ownBound = true;
    }
    EnemyInput();
    FightCharacter* fighter = fightCharacter.Get();
    FightCharacter* enemy = fighter ? fighter->m_enemy.Get() : nullptr;
    if (!enemy || m_boundEnemyController)
        return;
    auto enemyController = enemy->GetComponent<FightCharacterController>();
    if (!enemyController)
        return;
    // Kept so that UnbindFighters removes the listener from the controller it was added to, even
    // if m_enemy has changed by then.
    m_boundEnemyController = enemyController;
    m_enemyAttackListener = enemyController->OnAttackDone.Add(
        *this, [this](EAttackType type) { EnemyAttackHasStarted(type); });
}

void FightCharacterInputAI::UnbindFighters() {
    if (FightCharacterController* enemy = m_boundEnemyController.Get())
        enemy->OnAttackDone.Remove(m_enemyAttackListener);
    m_boundEnemyController = {};
}

FightCharacter* FightCharacterInputAI::GetFightCharacter() const {
    return fightCharacter.Get();
}

FightCharacterController* FightCharacterInputAI::GetFightCharacterController() const {
    return fightCharacterController.Get();
}

const AIValuesScriptableObject& FightCharacterInputAI::Values() const {
    static const auto builtIn = AIValuesScriptableObject::BuiltIn();
    return aiValues ? *aiValues : *builtIn;
}

float FightCharacterInputAI::DistanceToOpponent() const {
    const FightCharacter* fighter = fightCharacter.Get();
    // With no opponent, infinity fails any test for being closer than some range, so callers need
    // no special case for it.
    return fighter && fighter->m_enemy ? fighter->DistanceToEnemy()
                                       : std::numeric_limits<float>::infinity();
}

FightCharacterAIState* FightCharacterInputAI::GetState(FightCharacterAIStateName state) const {
    switch (state) {
        case FightCharacterAIStateName::ATTACK:
            return attackState.get();
        case FightCharacterAIStateName::DEFENSE:
            return defenseState.get();
        case FightCharacterAIStateName::STOP:
            return stopState.get();
        case FightCharacterAIStateName::PRIORITY_ATTACK:
            return priorityAttackState.get();
        default:
            return nearMovementState.get();
    }
}

FightCharacterAIStateName FightCharacterInputAI::CurrentStateName() const {
    return currentState ? currentState->Name() : FightCharacterAIStateName::NEAR_MOVEMENT;
}

void FightCharacterInputAI::ChangeState(FightCharacterAIStateName state, bool isForced,
                                        float seconds) {
    const FightCharacter* fighter = fightCharacter.Get();
    const FightCharacterController* controller = fightCharacterController.Get();
    if (fighter && fighter->IsAnySkillAvailable() &&
        !(controller && controller->m_persistentInputInjured)) {
        state = FightCharacterAIStateName::ATTACK;
        // Without this, a request made during ATTACK would be dropped below and the special attack
        // would not be planned anew.
        isForced = true;
    }
    FightCharacterAIState* target = GetState(state);
    // Judged now, not when the request completes.
    if (target == currentState && !isForced)
        return;
    // Written as a negation so that NaN becomes 0 along with negative delays; a NaN due time would
    // break the ordering in CompleteDue.
    if (!(seconds > 0))
        seconds = 0;
    // A request made at 10.0 s with a 0.3 s delay is due at 10.3; one made at 10.1 with no delay
    // completes first, and the older one then replaces its state.
    m_pending.push_back({Platform::Time::TimeSinceStart() + seconds, m_nextOrder++, target});
}

Platform::Routine FightCharacterInputAI::CompleteRequests() {
    while (true) {
        co_await Platform::NextFrame{};
        CompleteDue();
    }
}

void FightCharacterInputAI::CompleteDue() {
    while (!m_pending.empty()) {
        const double now = Platform::Time::TimeSinceStart();
        auto next = std::min_element(m_pending.begin(), m_pending.end(),
                                     [](const Request& a, const Request& b) {
                                         // Equal due times complete in the order they were
                                         // requested, so the later request decides the state.
                                         return a.due != b.due ? a.due < b.due : a.order < b.order;
                                     });
        if (next->due > now)
            return;
        // Copied and erased before the calls below, since OnExit or OnEnter may call ChangeState,
        // whose push_back can invalidate next. The loop then searches afresh, so a zero-delay
        // request made there completes in this same pass.
        FightCharacterAIState* target = next->target;
        m_pending.erase(next);
        // The request is already erased, so a failed change is not retried. A throw from OnExit
        // leaves the old state current, one from OnEnter the new one. An exception leaving this
        // function would end the CompleteRequests coroutine, and later requests would stay
        // pending.
        try {
            if (currentState)
                currentState->OnExit();
            currentState = target;
            if (currentState)
                currentState->OnEnter();
        } catch (const std::exception& e) {
            Platform::Log::Error("FightCharacterInputAI",
                                 std::string("a state change was abandoned: ") + e.what());
        }
    }
}

void FightCharacterInputAI::Update() {
    BindFighters();
    if (isAIEnabled && currentState)
        currentState->Step();
}

void FightCharacterInputAI::SetAICombatValues(const CombatData& combatData) {
    aggressivity = combatData.GetDataFromDictionary(EValueType::AI_AGGRESSIVITY);
    intelligence = combatData.GetDataFromDictionary(EValueType::AI_INTELLIGENCE);
    parry = combatData.GetDataFromDictionary(EValueType::AI_PARRY);
}

void FightCharacterInputAI::ForceCounterAttack() {
    if (isAIEnabled)
        ChangeState(FightCharacterAIStateName::PRIORITY_ATTACK, false, 0);
}

float FightCharacterInputAI::GetRandomDodgeDelay() const {
    // Relies on Range leaving out its upper bound: four delays need indices 0 to 3.
    return dodgeDelays[static_cast<size_t>(
        Platform::Random::Range(0, static_cast<int>(dodgeDelays.size())))];
}

void FightCharacterInputAI::EnemyAttackHasStarted(EAttackType attackType) {
    if (!isAIEnabled)
        return;
    const GlobalInfo& constants = GlobalInfo::GetInstance();
    if (currentState == priorityAttackState.get() && !constants.CanAiDodgeInPriorityState)
        return;
    if (!Values().ShouldReactToDefendAttack(*this))
        return;
    const FightCharacter* fighter = fightCharacter.Get();
    const FightCharacter* enemy = fighter ? fighter->m_enemy.Get() : nullptr;
    if (!enemy)
        return;
    // The DEFENSE range is tested first, so STOP is requested only outside it. The dodge waits for
    // its random delay: with 0.2 drawn at 12.0 s it is due at 12.2, and the current state keeps
    // stepping until then.
    if (enemy->IsAttackTypeInRange(attackType, constants.AiDodgeDistanceOffset))
        ChangeState(FightCharacterAIStateName::DEFENSE, false, GetRandomDodgeDelay());
    else if (enemy->IsAttackTypeInRange(attackType, constants.AiStopDistanceOffset))
        ChangeState(FightCharacterAIStateName::STOP, false, 0);
}

}  // namespace Korvane
