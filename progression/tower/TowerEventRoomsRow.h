#pragma once
// A room: a floor held open for several players, with its owner, time
// limit, participants and the player fighting in it now (busy). The floors
// page has one for the player's own room (isMyGameRoom), which publishes it.

#include <string>

#include "progression/tower/TowerEventRow.h"

namespace Platform {
class Button;
}

namespace Korvane {

class Countdown;

class TowerEventRoomsRow : public TowerEventRow {
public:
    bool isMyGameRoom = false;
    std::string id;
    bool isRoomFinished = false;
    bool isPublic = false;
    std::string winnerCharacterName;
    bool showCryptKeeperPopUp = false;

    Platform::Ref<Platform::Button> publishButton;
    Platform::Ref<Platform::GameObject> participantsButton;
    Platform::Ref<Platform::GameObject> completedGO;
    Platform::Ref<Platform::GameObject> fightButton;
    Platform::Ref<Platform::GameObject> busyButton;
    Platform::Ref<Platform::GameObject> timeLeft;
    Platform::Ref<Platform::Text> participantsText;
    Platform::Ref<Platform::Text> currentCharacterText;
    Platform::Ref<Platform::Text> energyCostText;
    Platform::Ref<Countdown> timeLeftCountdown;
    Platform::Ref<Countdown> currentCharacterTimeLeftCountdown;

    void SetValues(const Json& info, TowerEventUI* towerEvent);
    void OnFightRoomPressed();
    void OnPublishRoomPressed();
    void ConfirmPublishRoom();
    void OnParticipantsPressed();
    void SetRoomTimeFinished();
    void ShowCryptKeeperPopUp();
};

}  // namespace Korvane
