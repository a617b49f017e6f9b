/*
 * Fills one fight row from a JSON map, on top of what SetBaseValues takes from it, and opens the
 * participants pop-up with the names the row holds.
 */
#include "progression/tower/TowerEventLogRow.h"

#include <nlohmann/json.hpp>

#include "foundation/ui/SetShown.h"
#include "platform/ui/Text.h"
#include "progression/tower/RoomParticipantsPopUp.h"
#include "progression/tower/TowerEventFields.h"
#include "progression/tower/TowerEventUI.h"

namespace Korvane {

namespace F = TowerEventFields;

void TowerEventLogRow::SetValues(const Json& info, TowerEventUI* towerEvent) {
    SetBaseValues(info, towerEvent);
    if (const auto sent = F::Text(info, "_id"))
        id = *sent;
    // A missing flag counts as a defeat, so one of the two objects is shown and the other hidden.
    const bool victory = F::Bool(info, "is_victory").value_or(false);
    SetShown(victoryGO, victory);
    SetShown(defeatGO, !victory);
    winnerCharacterName = F::Text(info, "winner_character_name").value_or("");
    const auto count = F::Int(info, "num_participants");
    if (!count)
        return;
    F::SetText(participantsText, F::Participants(*F::Text(info, "num_participants"), *count));
    // The test for a count above zero keeps the division below from dividing by zero. 100 points
    // and 4 participants give 25 each; on a defeat the text is still filled but stays hidden.
    SetShown(ownPointsText, *count > 0 && victory);
    if (*count > 0)
        F::SetText(ownPointsText,
                   F::Localized("#your_points") + ": " + std::to_string(points / *count));
}

void TowerEventLogRow::OnParticipantsPressed() {
    TowerEventUI* screen = towerEventUI.Get();
    if (RoomParticipantsPopUp* popUp = screen ? screen->roomParticipantsPopUp.Get() : nullptr)
        popUp->SetText(ownerName, participantsList, winnerCharacterName);
}

}  // namespace Korvane
