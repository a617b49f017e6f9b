#pragma once
// One fight of the arena log, seen from the player: the other fighter
// (level, coloured name, rank, class), whether the player attacked or
// defended, won or lost, the medals and how long ago. A press opens the
// other fighter's player pop-up.

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "foundation/data/EClass.h"
#include "platform/core/Component.h"

namespace Platform {
class GameObject;
class Text;
}  // namespace Platform

namespace Korvane {

class CharacterClassIcon;
class RankIcon;

class ArenaLogRow : public Platform::Component {
public:
    using Json = nlohmann::ordered_json;

    // The fight's age in seconds, as text.
    std::string timeAttackedId;
    Platform::Ref<RankIcon> rankIcon;
    // Not driven by the row.
    Platform::Ref<Platform::GameObject> rageIcon;
    Platform::Ref<Platform::GameObject> attackIcon;
    Platform::Ref<Platform::GameObject> defenseIcon;
    Platform::Ref<Platform::GameObject> medalsIcon;
    Platform::Ref<Platform::Text> levelText;
    Platform::Ref<Platform::Text> characterName;
    Platform::Ref<Platform::Text> timeAttackedText;
    Platform::Ref<Platform::Text> medalsTextWin;
    Platform::Ref<Platform::Text> medalsTextLose;
    Platform::Ref<Platform::Text> resultTextWin;
    Platform::Ref<Platform::Text> resultTextLose;
    Platform::Ref<CharacterClassIcon> classIcon;
    std::string attackerId;
    std::string defenderId;
    std::string winnerId;
    std::string attackerName;
    std::string attackerLevel;
    std::string defenderName;
    std::string defenderLevel;
    int attackerRank = 0;
    int defenderRank = 0;
    int attackerMedals = 0;
    int defenderMedals = 0;
    EClass attackerClass = EClass::NONE;
    EClass defenderClass = EClass::NONE;

    // A key missing from info leaves the pooled row's old value.
    void SetValues(const Json& info, int currentTimeInt);
    // Minutes below an hour, hours below a day, days up to a year, then nothing.
    static std::string GetTextLastAttackedTime(int seconds);
    void SetWinOrLoseText();
    void OnArenaLogRowPress();
};

}  // namespace Korvane
