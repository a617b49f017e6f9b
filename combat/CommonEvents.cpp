#include "combat/CommonEvents.h"

#include <string>

#include "combat/CombatController.h"
#include "combat/FightCharacter.h"
#include "combat/FightCharacterController.h"

namespace Korvane {

void CommonEvents::RegisterEvents() {
    // The parameter is the special attack's skill number.
    OnInt("DisableActionCamera", [this](int skill) {
        CombatController* combat = CombatController::GetInstance();
        if (!combat)
            return;
        const FightCharacter* fighter = Character.Get();
        combat->m_recordedCalls.push_back("ToggleActionCamera(" + std::to_string(skill) + ", " +
                                          std::to_string(fighter ? fighter->m_characterIndex : 0) +
                                          ", off, 0)");
    });
    On("EnableCanMove", [] {});
    On("DisableCanMove", [] {});
    On("DropPickableObjectsEvent", [this] {
        if (FightCharacterController* controller = OwnController())
            controller->DropPickableObjects();
    });
}

}  // namespace Korvane
