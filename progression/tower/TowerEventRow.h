#pragma once
// The base of every tower row (floor, room, log): the enemy's class, title
// and difficulty icons, owner, floor, points, the health bar (the crypt
// keeper has its own) and the room's participants, from a row map.
//
//   row.SetBaseValues(map, screen);   // every field given a default resets first

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Component.h"

namespace Platform {
class Text;
}

namespace Korvane {

class CharacterClassIcon;
class MultipleSelectionIcon;
class ProgressBar;
class TowerEventUI;

class TowerEventRow : public Platform::Component {
public:
    using Json = nlohmann::ordered_json;

    Platform::Ref<TowerEventUI> towerEventUI;
    Platform::Ref<Platform::GameObject> selectedRow;
    Platform::Ref<MultipleSelectionIcon> typeIcon;
    Platform::Ref<MultipleSelectionIcon> difficultyIcon;
    Platform::Ref<CharacterClassIcon> classIcon;
    Platform::Ref<Platform::Text> floorText;
    Platform::Ref<Platform::Text> pointsText;
    Platform::Ref<Platform::Text> ownerText;
    Platform::Ref<ProgressBar> enemyHpBar;
    Platform::Ref<ProgressBar> cryptKeeperHpBar;

    std::string ownerName;
    float enemyHp = 1.0f;
    float enemyFullHp = 1.0f;
    std::vector<std::string> participantsList;
    bool isCryptKeeper = false;
    int level = 0;
    int energyCost = 0;
    int points = 0;

    void SetBaseValues(const Json& info, TowerEventUI* towerEvent);
    // enemyHp over the full health, 0..1 (0 for a full health of 0 or below).
    float HealthShare() const;
    // Both bars to a share.
    void SetBars(float share);
};

}  // namespace Korvane
