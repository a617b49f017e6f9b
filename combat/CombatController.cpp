#include "combat/CombatController.h"

#include "combat/data/CombatStatus.h"
#include "platform/core/Log.h"

namespace Korvane {

void CombatController::Awake() {
    if (m_instance && m_instance != this) {
        Platform::Log::Warning("CombatController", "a second fight controller destroys itself");
        Platform::Destroy(GetGameObject());
        return;
    }
    m_instance = this;
}

void CombatController::OnDestroy() {
    if (m_instance != this)
        return;
    m_instance = nullptr;
    CombatStatus::SetCombatActive(false);
}

void CombatController::SetCombatActive(bool active) {
    m_isCombatActive = active;
    CombatStatus::SetCombatActive(active);
}

void CombatController::EndCombat() {
    m_recordedCalls.push_back("EndCombat");
}

}  // namespace Korvane
