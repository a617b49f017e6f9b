/*
 * Turns a room map from the server into what a room row shows, and passes the player's presses on
 * it onwards. SetValues runs the base row's part first, because its later steps read the enemyHp
 * set there. The values it stores, such as id, level, energyCost and ownerName, are what the press
 * handlers use afterwards, so a press acts on the last map received. Publishing asks the player
 * first and then goes to the server, while fighting goes through the tower screen's own check.
 * SetRoomTimeFinished changes the row's look without a new map.
 */
#include "progression/tower/TowerEventRoomsRow.h"

#include <algorithm>
#include <chrono>

#include <nlohmann/json.hpp>

#include "connection/ConnectionManager.h"
#include "connection/CoreManager.h"
#include "connection/ExistingCoreManager.h"
#include "foundation/settings/GameState.h"
#include "foundation/ui/Countdown.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/SceneReferences.h"
#include "foundation/ui/SetShown.h"
#include "foundation/ui/YesNoBoxUI.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progression/tower/RoomParticipantsPopUp.h"
#include "progression/tower/TowerEventFields.h"
#include "progression/tower/TowerEventMyGame.h"
#include "progression/tower/TowerEventUI.h"

namespace Korvane {

namespace F = TowerEventFields;

namespace {

constexpr const char* K_TAG = "TowerEventRoomsRow";
// Countdowns further out than this are a server fault; they are held here.
constexpr int K_MAX_SECONDS = 366 * 24 * 3600;

// The end is the current wall clock plus the seconds. Only the far side is held: 40,000,000
// seconds becomes 31,622,400 (366 days), while a negative count gives an end already past.
void CountTo(const Platform::Ref<Countdown>& countdown, int seconds) {
    if (Countdown* c = countdown.Get())
        c->SetEndDateTime(Platform::Time::WallClock() +
                          std::chrono::seconds(std::min(seconds, K_MAX_SECONDS)));
}

}  // namespace

void TowerEventRoomsRow::SetValues(const Json& info, TowerEventUI* towerEvent) {
    SetBaseValues(info, towerEvent);
    // A map without an id leaves the earlier one in place, so the row goes on meaning the same
    // room.
    if (const auto sent = F::Text(info, "_id"))
        id = *sent;
    energyCost = F::Int(info, "energy_cost").value_or(0);
    if (const auto sent = F::Text(info, "energy_cost"))
        F::SetText(energyCostText, *sent);
    // Despite its name, expire_date is used as seconds from now, not as a date: 3600 ends the
    // countdown in an hour.
    if (const auto seconds = F::Int(info, "expire_date"))
        CountTo(timeLeftCountdown, *seconds);
    winnerCharacterName = F::Text(info, "winner_character_name").value_or("");
    isPublic = F::Bool(info, "is_public").value_or(false);
    // ConfirmPublishRoom makes the button unpressable, and the next map makes it pressable again.
    // It shows only on the player's own room while that is not yet public.
    if (Platform::Button* button = publishButton.Get()) {
        button->SetInteractable(true);
        button->GetGameObject().SetActive(isMyGameRoom && !isPublic);
    }
    // The exact opposite of the publish button's condition, so the two never show together.
    SetShown(participantsButton, !isMyGameRoom || isPublic);
    if (const auto sent = F::Text(info, "num_participants"))
        F::SetText(participantsText,
                   F::Participants(*sent, F::Int(info, "num_participants").value_or(0)));
    if (const auto seconds = F::Int(info, "current_room_character_time_left"))
        CountTo(currentCharacterTimeLeftCountdown, *seconds);
    // The name of the player now in the room doubles as the busy flag; a map without it means a
    // free room.
    const auto current = F::Text(info, "current_room_character");
    if (current)
        F::SetText(currentCharacterText, *current);
    SetShown(currentCharacterText, current.has_value());
    const bool busy = current.has_value();
    // Finished wins over busy: with enemyHp 0 the completed mark shows and both buttons hide, even
    // if a player is named. With enemyHp 25 and a player named, busy replaces fight.
    isRoomFinished = enemyHp <= 0.0f;
    SetShown(completedGO, isRoomFinished);
    SetShown(fightButton, !isRoomFinished && !busy);
    SetShown(busyButton, busy && !isRoomFinished);
    SetShown(timeLeft, !isRoomFinished);
    showCryptKeeperPopUp = F::Bool(info, "show_crypt_keeper_pop_up").value_or(false);
    if (showCryptKeeperPopUp)
        ShowCryptKeeperPopUp();
}

// The report to the server carries id, so SetValues must have stored it before this runs. Without
// a core the message still shows and no report is sent.
void TowerEventRoomsRow::ShowCryptKeeperPopUp() {
    MessageBox::ShowMessageBox(F::Localized("#notice"), F::Localized("#crypt_keeper_appeared"),
                               F::Localized("#OK"), EColor::BLUE);
    if (CoreManager* core = ExistingCoreManager())
        core->C_TowerEventCryptKeeperPopUpShown(id);
}

void TowerEventRoomsRow::OnPublishRoomPressed() {
    SceneReferences* refs = SceneReferences::Instance();
    YesNoBoxUI* box = refs ? refs->yesNoBox.Get() : nullptr;
    if (!box) {
        Platform::Log::Warning(K_TAG, "no yes/no box to confirm the publishing");
        return;
    }
    // The answer comes later, when this row may be gone, so the callback holds a Ref and tests it
    // instead of capturing this.
    const Platform::Ref<TowerEventRoomsRow> self(*this);
    box->Show(
        F::Localized("#notice"), F::Localized("#confirm_publish_room"),
        [self] {
            if (TowerEventRoomsRow* row = self.Get())
                row->ConfirmPublishRoom();
        },
        [] {});
}

// The button goes off before the send, so a second press can't publish the same room again while
// the answer is on its way.
void TowerEventRoomsRow::ConfirmPublishRoom() {
    if (Platform::Button* button = publishButton.Get())
        button->SetInteractable(false);
    if (CoreManager* core = ExistingCoreManager())
        core->C_TowerEventPublishRoom(id);
}

void TowerEventRoomsRow::OnParticipantsPressed() {
    TowerEventUI* screen = towerEventUI.Get();
    if (RoomParticipantsPopUp* popUp = screen ? screen->roomParticipantsPopUp.Get() : nullptr)
        popUp->SetText(ownerName, participantsList, winnerCharacterName);
}

// Sets the look SetValues gives a finished room. For the player's own room the floors page is
// reset as well, reached through the tower screen.
void TowerEventRoomsRow::SetRoomTimeFinished() {
    SetShown(completedGO, true);
    SetShown(fightButton, false);
    SetShown(busyButton, false);
    SetShown(timeLeft, false);
    if (!isMyGameRoom)
        return;
    TowerEventUI* screen = towerEventUI.Get();
    if (TowerEventMyGame* page = screen ? screen->towerEventMyGame.Get() : nullptr)
        page->ResetAndShow();
}

// The room's facts go into GameState before the check starts, so they are in place if the check
// leads on to the fight.
void TowerEventRoomsRow::OnFightRoomPressed() {
    GameState::SetLastTowerEventRoomOwner(ownerName);
    GameState::SetLastTowerEventFloor(level);
    GameState::SetLastTowerEventPoints(points);
    GameState::SetLastTowerEventIsCryptKeeper(isCryptKeeper);
    if (TowerEventUI* screen = towerEventUI.Get())
        screen->CheckConditionsBeforeFight(level, energyCost, ETowerEventFightType::ROOM, id);
}

}  // namespace Korvane
