#pragma once
// The village building catalogue: one row per building type and level, with
// what the level looks like, produces, holds and costs. The server sends the
// whole catalogue ("s_update_village_buildings"); the character record reads
// the Tharnite mine's row for the village stock, the village screens the rest.
//
// A message replaces the table only when every row of it parsed, so a broken
// message leaves the previous catalogue in place. Rows are handed out by
// shared pointer and stay valid for a holder after the table is replaced.

#include <map>
#include <memory>
#include <utility>

#include <nlohmann/json_fwd.hpp>

#include "foundation/data/Currency.h"

namespace Korvane {

enum class EVillageBuildingType : int {
    THARNITE_MINE = 0,
    ENERGY_BLOOD_SEAL = 1,
    MANA_FOUNTAIN = 2,
    MEDALS_WALL = 3,
};

struct VillageBuildingData {
    int excelId = 0;
    int buildingType = 0;
    int level = 0;
    int buildingApparence = 0;  // which of the building's looks (0 to 4)
    Currency earnedCurrencyId = Currency::None;
    int secondsToEarnUnit = -1;  // -1: produces nothing
    int secondsProtected = 0;
    int capacity = -1;  // -1: holds nothing
    float medalsSafe = 0;
    Currency priceCurrencyId = Currency::None;
    int priceValue = 0;  // raising this level to the next
};

class VillageBuildingsDatabase {
public:
    using Key = std::pair<int, int>;  // (building type, level)
    using Table = std::map<Key, std::shared_ptr<const VillageBuildingData>>;

    // "village_buildings" rows. "earned_currency_id" and "price_currency_id"
    // are optional (-1 when absent, 0 when not an integer); every other key is
    // required. A later row of the same type and level replaces the earlier.
    // A list that is no list, or any malformed row, keeps the previous table
    // (logged) and returns false.
    static bool AddVillageBuildings(const nlohmann::ordered_json& villageBuildingsList);

    // The row of (type, level), or null.
    static std::shared_ptr<const VillageBuildingData> GetVillageBuildingData(int buildingType,
                                                                             int buildingLevel);

    static const Table& villageBuildings();

    // Empties the table; for tests.
    static void ResetForTesting();
};

}  // namespace Korvane
