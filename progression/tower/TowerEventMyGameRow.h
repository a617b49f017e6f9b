#pragma once
// A floor of the player's own tower: beaten (completed, empty bar), the one
// to fight (selected, fight button, full bar) or locked above it.

#include "progression/tower/TowerEventRow.h"

namespace Platform {
class RectTransform;
}

namespace Korvane {

class TowerEventMyGameRow : public TowerEventRow {
public:
    Platform::Ref<Platform::GameObject> completedGO;
    Platform::Ref<Platform::GameObject> lockGO;
    Platform::Ref<Platform::GameObject> fightButton;
    Platform::Ref<Platform::Text> energyCostText;
    Platform::Ref<Platform::RectTransform> rectTransform;

    void SetValues(const Json& info, TowerEventUI* towerEvent, int levelToPlay);
    void OnFightNoRoomPressed();
};

}  // namespace Korvane
