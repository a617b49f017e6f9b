/*
 * Holds one event's floors in a map ordered by level, so the highest key is the top floor.
 * ForEvent has to run before SetLevel, which files a row without checking its event.
 */
#include "progression/data/TowerEventLevelsDatabase.h"

#include <string>

#include "platform/core/Log.h"

namespace Korvane {

TowerEventLevelsDatabase& TowerEventLevelsDatabase::Instance() {
    static TowerEventLevelsDatabase instance;
    return instance;
}

void TowerEventLevelsDatabase::ForEvent(int eventExcelId) {
    if (eventExcelId == m_eventExcelId)
        return;
    levelData.clear();
    m_eventExcelId = eventExcelId;
}

bool TowerEventLevelsDatabase::SetLevel(const TowerEventLevelData& data) {
    if (data.level < 1 || data.level > K_MAX_FLOORS) {
        Platform::Log::Warning("TowerEventLevelsDatabase",
                               "floor " + std::to_string(data.level) + " refused");
        return false;
    }
    levelData[data.level] = data;
    return true;
}

bool TowerEventLevelsDatabase::IsLastLevel(int level) const {
    if (levelData.empty())
        return level == 0;
    // Gaps do not matter: with floors 1, 2 and 5 stored, only 5 is last.
    return level == levelData.rbegin()->first;
}

}  // namespace Korvane
