/*
 * Shows one floor in the state that follows from comparing its level with the floor to play, and
 * starts a fight without a room from it.
 */
#include "progression/tower/TowerEventMyGameRow.h"

#include <nlohmann/json.hpp>

#include "foundation/data/CharacterManager.h"
#include "foundation/settings/GameState.h"
#include "foundation/ui/SetShown.h"
#include "platform/ui/Text.h"
#include "progression/tower/TowerEventFields.h"
#include "progression/tower/TowerEventUI.h"

namespace Korvane {

namespace F = TowerEventFields;

void TowerEventMyGameRow::SetValues(const Json& info, TowerEventUI* towerEvent, int levelToPlay) {
    SetBaseValues(info, towerEvent);
    // A missing cost becomes 0 for the fight but leaves the label's text unchanged.
    energyCost = F::Int(info, "energy_cost").value_or(0);
    if (const auto sent = F::Text(info, "energy_cost"))
        F::SetText(energyCostText, *sent);
    // With levelToPlay 5, floor 4 is completed with an empty bar, floor 5 is selected with its
    // fight button, and floor 6 is locked with a full bar.
    SetShown(lockGO, levelToPlay < level);
    SetShown(completedGO, level < levelToPlay);
    SetShown(selectedRow, level == levelToPlay);
    SetShown(fightButton, level == levelToPlay);
    SetBars(level < levelToPlay ? 0.0f : 1.0f);
}

void TowerEventMyGameRow::OnFightNoRoomPressed() {
    // Owner, floor and points are stored before the conditions are checked, and stay stored
    // whatever the check decides.
    GameState::SetLastTowerEventRoomOwner(CharacterManager::Player.NameVisible);
    GameState::SetLastTowerEventFloor(level);
    GameState::SetLastTowerEventPoints(points);
    if (TowerEventUI* screen = towerEventUI.Get())
        screen->CheckConditionsBeforeFight(level, energyCost, ETowerEventFightType::NO_ROOM, "");
}

}  // namespace Korvane
