// Village: the building catalogue, the player's building levels and the
// mine's Tharnite stock with its timer.

#include <optional>

#include <nlohmann/json.hpp>

#include "connection/CoreManager.h"
#include "connection/handlers/HandlerServices.h"
#include "connection/handlers/SubcommandReader.h"
#include "connection/notifications/LocalNotifications.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/data/GlobalInfo.h"
#include "foundation/data/RealTimeClock.h"
#include "progression/data/VillageBuildingsDatabase.h"

namespace Korvane {

void CoreManager::r_UpdateVillageBuildings(const Json& inputDic) {
    // A value that is not a list is logged and dropped before it reaches the database; an empty
    // list is passed on.
    if (const Json* list = SubcommandReader(inputDic).List("village_buildings"))
        VillageBuildingsDatabase::AddVillageBuildings(*list);
}

void CoreManager::r_UpdateVillageInfo(const Json& inputDic) {
    // The 0 is never stored: when the key is missing or unreadable the handler returns first and
    // the earlier minimum stays in force.
    int minimum = 0;
    if (!SubcommandReader(inputDic).Int("min_tharnite_to_collect", minimum))
        return;
    GlobalInfo::GetInstance().MinVillageTharniteToCollect = minimum;
}

// The mine's level decides its capacity, so the stock is redrawn too.
void CoreManager::r_UpdateCharacterVillageBuildings(const Json& inputDic) {
    // Loaded before the two events, so listeners that look at the player find the new levels.
    CharacterManager::LoadCharacterVillageBuildings(CharacterManager::Player, inputDic);
    OnVillageBuildingsDataUpdated.Invoke();
    OnVillageTharniteUpdated.Invoke();
}

// The village stock is -1 and the collected Tharnite 0 when the server
// leaves them out.
void CoreManager::r_UpdateVillageTharniteCharacterData(const Json& inputDic) {
    const SubcommandReader in(inputDic);
    float secondsToFull = 0;
    // The only required value, read before anything is written. If it fails, both stocks, the full
    // time and the notice stay as they were.
    if (!in.Float("seconds_to_full_village_tharnite", secondsToFull))
        return;
    const std::optional<float> village = in.OptionalFloat("village_tharnite");
    const std::optional<float> tharnite = in.OptionalFloat("tharnite");
    CharacterData& player = CharacterManager::Player;
    // Rounded down so that a partly produced unit does not count yet: 12.9 becomes 12.
    player.SetVillageTharnite(village ? HandlerMath::FloorToInt(*village) : -1);
    player.SetTharnite(tharnite ? HandlerMath::FloorToInt(*tharnite) : 0);
    // Turns a remaining time into a moment on the RealTimeClock scale: 90 seconds received at 1000
    // gives 1090. Later readers must compare it with that same clock.
    player.TimeWhenVillageTharniteIsFull = secondsToFull + RealTimeClock::Now();
    // Raised after all three player fields are set, so listeners never see a new stock next to an
    // old full time.
    OnVillageTharniteUpdated.Invoke();
    // The condition is false for zero or negative seconds, when the stock is already full and
    // there is no moment left to announce.
    HandlerServices::ScheduleFullStockNotice(
        secondsToFull > 0, "#full_village_tharnite", secondsToFull,
        &LocalNotifications::fullVillageTharniteId, "village_channel");
}

// Announces the type only; the player's stored building levels are not touched here.
void CoreManager::r_VillageBuildingUpgraded(const Json& inputDic) {
    int buildingType = 0;
    if (!SubcommandReader(inputDic).Int("building_type", buildingType))
        return;
    OnVillageBuildingUpgraded.Invoke(buildingType);
}

void CoreManager::r_VillageTharniteCollected(const Json&) {
    OnVillageTharniteCollected.Invoke();
}

}  // namespace Korvane
