#pragma once
// One room fight of a log day: victory or defeat, participants and, on a
// victory, the player's share of the points.

#include <string>

#include "progression/tower/TowerEventRow.h"

namespace Korvane {

class TowerEventLogRow : public TowerEventRow {
public:
    std::string id;
    std::string winnerCharacterName;
    Platform::Ref<Platform::Text> participantsText;
    Platform::Ref<Platform::Text> ownPointsText;
    Platform::Ref<Platform::GameObject> victoryGO;
    Platform::Ref<Platform::GameObject> defeatGO;

    void SetValues(const Json& info, TowerEventUI* towerEvent);
    void OnParticipantsPressed();
};

}  // namespace Korvane
