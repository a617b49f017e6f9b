// The village building catalogue: rows by (type, level), optional currency
// columns, and a broken message never leaving half a table.

#include "DataTestSupport.h"

namespace Korvane::Testing {
namespace {

// Loads village building rows from a JSON fixture and looks them up again by building type and
// level. Each test hands AddVillageBuildings the list from Rows(), whole or with one entry
// damaged, then reads the result through GetVillageBuildingData and villageBuildings(). The table
// is static state of VillageBuildingsDatabase, so each test first loads the rows it relies on.
class VillageBuildingsTest : public DataTest {
protected:
    static Json Rows() {
        return Fixture("village.json")["s_update_village_buildings"]["village_buildings"];
    }
};

TEST_F(VillageBuildingsTest, RowsByTypeAndLevel) {
    ASSERT_TRUE(VillageBuildingsDatabase::AddVillageBuildings(Rows()));
    // The pair (3, 1) appears twice in the fixture and takes one place, so the size counts
    // distinct type and level pairs, not rows.
    EXPECT_EQ(VillageBuildingsDatabase::villageBuildings().size(), 4u);

    const auto mine = VillageBuildingsDatabase::GetVillageBuildingData(0, 2);
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->excelId, 2);
    EXPECT_EQ(mine->buildingType, 0);
    EXPECT_EQ(mine->level, 2);
    EXPECT_EQ(mine->buildingApparence, 1);
    EXPECT_EQ(mine->earnedCurrencyId, Currency::VillageTharnite);
    EXPECT_EQ(mine->secondsToEarnUnit, 20);
    EXPECT_EQ(mine->capacity, 250);
    EXPECT_EQ(mine->priceCurrencyId, Currency::Gold);
    EXPECT_EQ(mine->priceValue, 1500);

    // Two rows of the same type and level: the later one, with currency names
    // instead of numbers (0); the earlier one had no currency columns (-1).
    const auto wall = VillageBuildingsDatabase::GetVillageBuildingData(3, 1);
    ASSERT_TRUE(wall);
    EXPECT_EQ(wall->excelId, 11);
    EXPECT_EQ(wall->buildingApparence, 4);
    EXPECT_EQ(wall->secondsProtected, 7200);
    EXPECT_FLOAT_EQ(wall->medalsSafe, 0.5f);
    EXPECT_EQ(wall->earnedCurrencyId, static_cast<Currency>(0));
    EXPECT_EQ(wall->priceCurrencyId, static_cast<Currency>(0));

    // Row 3 is the earlier of the two (3, 1) rows. Loaded alone, it shows that absent currency
    // columns give None, which the later row hid in the full list.
    Json first = Rows()[3];
    ASSERT_TRUE(VillageBuildingsDatabase::AddVillageBuildings(Json::array({first})));
    EXPECT_EQ(VillageBuildingsDatabase::GetVillageBuildingData(3, 1)->earnedCurrencyId,
              Currency::None);
    EXPECT_EQ(VillageBuildingsDatabase::GetVillageBuildingData(3, 1)->priceCurrencyId,
              Currency::None);

    EXPECT_FALSE(VillageBuildingsDatabase::GetVillageBuildingData(0, 2))
        << "the table was replaced";
    EXPECT_FALSE(VillageBuildingsDatabase::GetVillageBuildingData(1, 1));
    EXPECT_FALSE(VillageBuildingsDatabase::GetVillageBuildingData(-1, -1));
}

TEST_F(VillageBuildingsTest, BrokenMessageKeepsThePreviousTable) {
    ASSERT_TRUE(VillageBuildingsDatabase::AddVillageBuildings(Rows()));
    const auto held = VillageBuildingsDatabase::GetVillageBuildingData(0, 1);

    // A null value means "erase the key", so passing nullptr tests a missing column, not a null
    // one. The damage goes into row 4, after four intact rows, so a loader that stored rows while
    // reading them would be caught.
    auto breakRow = [](const char* key, Json value) {
        Json rows = Rows();
        if (value.is_null())
            rows[4].erase(key);
        else
            rows[4][key] = value;
        return rows;
    };
    struct Case {
        const char* name;
        Json list;
    };
    const Case cases[] = {
        {"missing level", breakRow("level", nullptr)},
        {"capacity not a number", breakRow("capacity", "lots")},
        {"medals safe NaN", breakRow("medals_safe", "NaN")},
        {"seconds too big", breakRow("seconds_to_earn_unit", "9999999999")},
        {"a row that is not a map",
         [] {
             Json rows = Rows();
             rows.push_back("x");
             return rows;
         }()},
        {"not a list", Json::object()},
        {"null", Json()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, so an error logged by one case cannot satisfy the next.
        Platform::LogCapture log;
        EXPECT_FALSE(VillageBuildingsDatabase::AddVillageBuildings(c.list));
        EXPECT_GE(log.Count(Platform::LogLevel::Error), 1u);
        EXPECT_EQ(VillageBuildingsDatabase::villageBuildings().size(), 4u);
        // The lookup must give back the very row held since before the loop; a reloaded equal copy
        // would fail too.
        EXPECT_EQ(VillageBuildingsDatabase::GetVillageBuildingData(0, 1), held);
    }

    // An empty list is a valid, empty catalogue; a row held by a reader stays valid.
    ASSERT_TRUE(VillageBuildingsDatabase::AddVillageBuildings(Json::array()));
    EXPECT_TRUE(VillageBuildingsDatabase::villageBuildings().empty());
    EXPECT_EQ(held->capacity, 100);
}

}  // namespace
}  // namespace Korvane::Testing
