/*
 * Connects a fighter's input to its opponent's and holds the checks that inputs share. Enabling an
 * input makes the opponent's input listen to it, so that ActionDone here ends in
 * EnemyHasDoneAction over there; disabling undoes the link. The listening side keeps the handle in
 * its own m_subscriptions, keyed by the input it listens to.
 */
#include "combat/FightCharacterInput.h"

#include "combat/CombatController.h"
#include "combat/FightCharacter.h"
#include "combat/FightCharacterController.h"
#include "combat/FightCharacterInputAI.h"
#include "combat/FightCharacterInputUser.h"
#include "platform/core/GameObject.h"

namespace Korvane {

void FightCharacterInput::Awake() {
    fightCharacterController = GetComponent<FightCharacterController>();
    fightCharacter = GetComponent<FightCharacter>();
    EnemyInput();
}

FightCharacterInput* FightCharacterInput::EnemyInput() {
    // Looked up once and then kept; while fightCharacter or its m_enemy is unset this returns null
    // and the next call tries again.
    if (!enemyInput && fightCharacter && fightCharacter->m_enemy)
        enemyInput = fightCharacter->m_enemy->GetComponent<FightCharacterInput>();
    return enemyInput.Get();
}

void FightCharacterInput::OnEnable() {
    if (FightCharacterInput* enemy = EnemyInput())
        enemy->SubscribeToInputEvents(*this);
}

void FightCharacterInput::OnDisable() {
    if (FightCharacterInput* enemy = enemyInput.Get())
        enemy->UnsubscribeFromInputEvents(*this);
}

void FightCharacterInput::ActionDone(CharacterInputAction action, glm::vec2 attackDirection) {
    // Both fields are written before the event goes out, because it carries no arguments and
    // listeners read them from here. LastAttackDirection keeps the previous blow's direction
    // through other actions.
    LastActionDone = action;
    if (action == CharacterInputAction::ATTACK)
        LastAttackDirection = attackDirection;
    OnActionDone.Invoke();
}

void FightCharacterInput::SubscribeToInputEvents(FightCharacterInput& other) {
    // A second hook would call EnemyHasDoneAction twice per report and overwrite the handle needed
    // to remove the first.
    if (m_subscriptions.contains(&other))
        return;
    m_subscriptions[&other] = other.OnActionDone.Add(*this, [this] { EnemyHasDoneAction(); });
}

void FightCharacterInput::UnsubscribeFromInputEvents(FightCharacterInput& other) {
    auto it = m_subscriptions.find(&other);
    if (it == m_subscriptions.end())
        return;
    other.OnActionDone.Remove(it->second);
    m_subscriptions.erase(it);
}

bool FightCharacterInput::CanMove(const FightCharacter& fighter) {
    return fighter.CanMove();
}

bool FightCharacterInput::CanBeCovered(const FightCharacter& fighter) {
    return fighter.IsCarrying2hWeapon || fighter.HasShield;
}

bool FightCharacterInput::IsFightActive() {
    const CombatController* combat = CombatController::GetInstance();
    return combat && combat->IsCombatActive();
}

}  // namespace Korvane

namespace Korvane {

void FightCharacterInput::AddFighterInputs(FightCharacter& fighter) {
    Platform::GameObject& object = fighter.GetGameObject();
    // Existing components are reused, so a repeated call only sets again which of the two is
    // enabled.
    auto user = object.GetComponent<FightCharacterInputUser>();
    if (!user)
        user = object.AddComponent<FightCharacterInputUser>();
    user->SetEnabled(fighter.IsPlayer());
    auto ai = object.GetComponent<FightCharacterInputAI>();
    if (!ai)
        ai = object.AddComponent<FightCharacterInputAI>();
    ai->SetEnabled(!fighter.IsPlayer());
}

}  // namespace Korvane
