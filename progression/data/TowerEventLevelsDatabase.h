#pragma once
// The tower event's floors by level number (1 is the bottom floor, the count
// the top). The tower screens fill it; the fight stage asks whether the
// floor fought is the top one. Until a catalogue arrives it is empty.

#include <map>

namespace Korvane {

struct TowerEventLevelData {
    int level = 0;
    int energyCost = 0;
    int points = 0;
};

class TowerEventLevelsDatabase {
public:
    static TowerEventLevelsDatabase& Instance() {
        static TowerEventLevelsDatabase instance;
        return instance;
    }

    std::map<int, TowerEventLevelData> levelData;

    // The level is the top floor (its number equals the count of floors).
    bool IsLastLevel(int level) const {
        return !levelData.empty() && level == static_cast<int>(levelData.size());
    }
};

}  // namespace Korvane
