/*
 * Binds clip event names to handlers that look up their target when the event fires, so an event
 * that arrives without a combat controller, fighter or fighter controller does nothing.
 */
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
        FightCharacter* fighter = Character.Get();
        // The number is checked before the cast, so a clip's value below 0 or above HEMORRHAGE is
        // ignored.
        if (fighter && skill >= 0 && skill <= static_cast<int>(ESkillName::HEMORRHAGE))
            combat->ToggleActionCamera(static_cast<ESkillName>(skill), *fighter, false, 0);
    });
    On("EnableCanMove", [] {});
    On("DisableCanMove", [] {});
    On("DropPickableObjectsEvent", [this] {
        if (FightCharacterController* controller = OwnController())
            controller->DropPickableObjects();
    });
}

}  // namespace Korvane
