#pragma once
// The tower event's floors by level number (1 is the bottom floor): the
// floors page fills it from every floor row it shows, and the fight flow
// reads it after a tower fight (the next floor's energy cost and points, and
// whether the floor fought is the top one). It holds one event's floors: a
// fill for another event empties it first, so a shorter tower never inherits
// the floors of a taller one.
//
//   auto& floors = TowerEventLevelsDatabase::GetInstance();
//   floors.ForEvent(eventId);
//   floors.SetLevel({level, energyCost, points});
//   floors.IsLastLevel(level);

#include <map>

namespace Korvane {

struct TowerEventLevelData {
    int level = 0;
    int energyCost = 0;
    int points = 0;
};

class TowerEventLevelsDatabase {
public:
    // Floors beyond this are refused (a server row cannot grow the table at will).
    static constexpr int K_MAX_FLOORS = 1000;

    static TowerEventLevelsDatabase& Instance();
    static TowerEventLevelsDatabase& GetInstance() { return Instance(); }

    std::map<int, TowerEventLevelData> levelData;
    const std::map<int, TowerEventLevelData>& LevelData() const { return levelData; }

    // The event whose floors are held (-1: none yet).
    int EventExcelId() const { return m_eventExcelId; }
    // Empties the table when it holds another event's floors.
    void ForEvent(int eventExcelId);
    // Replaces the floor's entry; a floor outside 1..K_MAX_FLOORS is refused (logged).
    bool SetLevel(const TowerEventLevelData& data);

    // The top floor stored; on an empty table only 0.
    bool IsLastLevel(int level) const;

private:
    int m_eventExcelId = -1;
};

}  // namespace Korvane
