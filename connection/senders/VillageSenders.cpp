// Senders of the village: building upgrades and the Tharnite mine.

#include <nlohmann/json.hpp>

#include "connection/CoreManager.h"

namespace Korvane {

void CoreManager::C_ImproveBuildingToNextLevel(int buildingType, int buildingLevel) {
    Json& data = BeginCommand();
    data["building_type"] = buildingType;
    data["building_level"] = buildingLevel;
    SendCommandToServer("c_improve_building_to_next_level", data, true);
}

void CoreManager::C_CollectVillageTharnite() {
    SendCommandToServer("c_collect_village_tharnite", BeginCommand(), true);
}

}  // namespace Korvane
