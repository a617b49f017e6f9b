#include "combat/CombatController.h"

#include "combat/FightCharacter.h"
#include "combat/data/CombatStatus.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace Korvane {

void CombatController::Awake() {
    if (m_instance && m_instance != this) {
        Platform::Log::Warning("CombatController", "a second fight controller destroys itself");
        Platform::Destroy(GetGameObject());
        return;
    }
    m_instance = this;
    CombatActionsLogger::GetInstance()->SetFightReadings(this);
}

void CombatController::OnDestroy() {
    if (m_instance != this)
        return;
    m_instance = nullptr;
    CombatStatus::SetCombatActive(false);
    CombatActionsLogger::GetInstance()->ClearFightReadings(this);
}

void CombatController::SetCombatActive(bool active) {
    m_isCombatActive = active;
    CombatStatus::SetCombatActive(active);
}

float CombatController::PlayerHitPoints() const {
    const FightCharacter* fighter = m_player.Get();
    return fighter ? fighter->HealthPoints : 0.0f;
}

float CombatController::EnemyHitPoints() const {
    const FightCharacter* fighter = m_enemy.Get();
    return fighter ? fighter->HealthPoints : 0.0f;
}

double CombatController::TimeSinceCombatStart() const {
    return Platform::Time::TimeSinceLevelLoad();
}

void CombatController::EndCombat() {
    m_recordedCalls.push_back("EndCombat");
}

}  // namespace Korvane
