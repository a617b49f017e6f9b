/*
 * Switches the start banner's canvas and, for a tower-event fight, fills in its details from
 * GameState.
 */
#include "fight/ui/CombatStartUI.h"

#include <string>

#include "foundation/localization/LocalizationManager.h"
#include "foundation/settings/GameState.h"
#include "foundation/ui/SetShown.h"
#include "foundation/util/RichText.h"
#include "foundation/util/TextCase.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

namespace Korvane {

void CombatStartUI::Show(bool show) {
    using Localization::LocalizationManager;
    if (Platform::Canvas* canvas = ownCanvas.Get())
        canvas->SetEnabled(show);
    if (!show)
        return;
    // The tower block is hidden first and shown again only for a tower event, so other combat
    // modes leave through the return below with it hidden.
    SetShown(towerEvent, false);
    if (GameState::GetLastCombatMode() != ECombatMode::TOWER_EVENT)
        return;
    SetShown(towerEvent, true);
    // The owner's name is neutralised before it joins the label, so markup typed into a name is
    // not applied. Each label may be missing without affecting the others.
    if (Platform::Text* owner = towerEventRoomOwner.Get())
        owner->SetText(LocalizationManager::GetLocalizedValue("#room_owner") + " " +
                       RichText::Neutralise(GameState::GetLastTowerEventRoomOwner()));
    if (Platform::Text* floor = towerEventFloor.Get())
        floor->SetText(
            TextCase::ToUpperInvariant(LocalizationManager::GetLocalizedValue("#floor")) + " " +
            std::to_string(GameState::GetLastTowerEventFloor()));
    if (Platform::Text* points = towerEventPoints.Get())
        points->SetText(std::to_string(GameState::GetLastTowerEventPoints()));
}

}  // namespace Korvane
