/*
 * Parses the building rows into a new table and swaps it in once the last row has passed, so
 * readers see either the old catalogue or the complete new one. The table is a single static
 * shared by the class's static methods, and look-ups go by the pair of type and level.
 */
#include "progression/data/VillageBuildingsDatabase.h"

#include <string>

#include <nlohmann/json.hpp>

#include "foundation/data/MapReader.h"
#include "platform/core/Log.h"
#include "platform/core/Loose.h"

namespace Korvane {

namespace {

constexpr const char* kTag = "VillageBuildingsDatabase";

VillageBuildingsDatabase::Table& TheTable() {
    static VillageBuildingsDatabase::Table table;
    return table;
}

// An absent key gives None, while a value that is present but does not parse as an integer gives
// the currency numbered 0. The number is cast without checking that the enum names it.
Currency OptionalCurrency(const nlohmann::ordered_json& row, std::string_view key) {
    const auto* value = Platform::Loose::Find(row, key);
    if (!value)
        return Currency::None;
    return static_cast<Currency>(
        Platform::Loose::ParseInt(Platform::Loose::ToText(*value)).value_or(0));
}

// Stops at the first required key that fails and may leave data half filled, so the caller must
// discard it on false.
bool ReadRow(const nlohmann::ordered_json& row, VillageBuildingData& data) {
    MapReader r(row, kTag, "village_buildings row");
    if (!r.IsMap())
        return r.Fail("", "is not a map");
    if (!r.Int("excel_id", data.excelId) || !r.Int("building_type", data.buildingType) ||
        !r.Int("level", data.level) || !r.Int("building_apparence", data.buildingApparence) ||
        !r.Int("seconds_to_earn_unit", data.secondsToEarnUnit) ||
        !r.Int("seconds_protected", data.secondsProtected) || !r.Int("capacity", data.capacity) ||
        !r.Float("medals_safe", data.medalsSafe) || !r.Int("price_value", data.priceValue))
        return false;
    data.earnedCurrencyId = OptionalCurrency(row, "earned_currency_id");
    data.priceCurrencyId = OptionalCurrency(row, "price_currency_id");
    return true;
}

}  // namespace

bool VillageBuildingsDatabase::AddVillageBuildings(
    const nlohmann::ordered_json& villageBuildingsList) {
    if (!villageBuildingsList.is_array()) {
        Platform::Log::Error(kTag, "village_buildings is not a list; catalogue kept");
        return false;
    }
    Table fresh;
    size_t index = 0;
    for (const auto& row : villageBuildingsList) {
        auto data = std::make_shared<VillageBuildingData>();
        if (!ReadRow(row, *data)) {
            Platform::Log::Error(kTag, "village_buildings rejected at row " +
                                           std::to_string(index) + "; catalogue kept");
            return false;
        }
        // Counts the rows already accepted, so a failure in the third row is logged as row 2.
        ++index;
        // The key is copied out first because the next line moves data away, and reading it
        // afterwards would dereference null.
        Key key{data->buildingType, data->level};
        fresh[key] = std::move(data);
    }
    // After the swap the old rows sit in the local table and are released on return, except those
    // a caller still holds.
    TheTable().swap(fresh);
    return true;
}

std::shared_ptr<const VillageBuildingData> VillageBuildingsDatabase::GetVillageBuildingData(
    int buildingType, int buildingLevel) {
    const Table& table = TheTable();
    auto it = table.find({buildingType, buildingLevel});
    return it == table.end() ? nullptr : it->second;
}

const VillageBuildingsDatabase::Table& VillageBuildingsDatabase::villageBuildings() {
    return TheTable();
}

void VillageBuildingsDatabase::ResetForTesting() {
    TheTable().clear();
}

}  // namespace Korvane
