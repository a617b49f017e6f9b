/*
 * Fills the pop-up from plain strings and shows it, then has the layout refreshed to fit the new
 * texts.
 */
#include "progression/tower/RoomParticipantsPopUp.h"

#include "foundation/ui/ContentFitterRefresh.h"
#include "foundation/ui/SetShown.h"
#include "platform/ui/Text.h"
#include "progression/tower/TowerEventFields.h"

namespace Korvane {

namespace F = TowerEventFields;

void RoomParticipantsPopUp::SetText(const std::string& roomOwner,
                                    const std::vector<std::string>& roomParticipants,
                                    const std::string& deathBlowBy) {
    GetGameObject().SetActive(true);
    F::SetText(roomOwnerText, roomOwner);
    // An empty name means nobody has dealt the final blow yet, so title and name are hidden
    // together.
    const bool won = !deathBlowBy.empty();
    SetShown(deathBlowByTitle, won);
    SetShown(deathBlowByText, won);
    if (won)
        F::SetText(deathBlowByText, deathBlowBy);
    // The dash stays when there are no participants; otherwise names are joined by line breaks,
    // with none before the first.
    std::string names = "-";
    if (!roomParticipants.empty()) {
        names.clear();
        for (size_t i = 0; i < roomParticipants.size(); ++i)
            names += (i ? "\n" : "") + roomParticipants[i];
    }
    F::SetText(roomParticipantsText, names);
    // Comes last, since the fitters have to measure the final texts.
    if (ContentFitterRefresh* refresh = contentFitterRefresh.Get())
        refresh->RefreshContentFitters();
}

}  // namespace Korvane
