// The currency catalogue from "s_update_currencies".

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "foundation/data/CurrenciesDatabase.h"
#include "platform/core/Log.h"

namespace {

using namespace Korvane;
using Json = nlohmann::ordered_json;

// Checks how a JSON list becomes entries of the currency catalogue, and which currencies count as
// protections or scrolls. The catalogue is a static container shared by the whole process, so it
// is emptied before and after each test; otherwise entries of one test would satisfy or upset the
// lookups of another.
class CurrenciesDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override { CurrenciesDatabase::currencies.clear(); }
    void TearDown() override { CurrenciesDatabase::currencies.clear(); }
};

TEST_F(CurrenciesDatabaseTest, ReadsEntriesWithPackFallbacks) {
    // The ids come both as numbers and as a numeric string, and the pack fields are present,
    // missing or unreadable, to take each fallback once.
    const auto list = Json::parse(R"([
        {"excel_id": 8, "name": "Energy pack", "pack_other_currency": 5, "pack_quantity": 10},
        {"excel_id": "1", "name": "Gold"},
        {"excel_id": 9, "name": "Odd pack", "pack_other_currency": "x", "pack_quantity": "abc"},
        {"excel_id": 77, "name": "From a newer server", "pack_quantity": 2.5}
    ])");
    ASSERT_TRUE(CurrenciesDatabase::AddCurrencies(list));

    struct Case {
        Currency currency;
        const char* name;
        Currency packOther;
        int packQuantity;
    };
    // A missing pack currency reads as None, but an unreadable one as RealMoney. The quantity 2.5
    // is not cut to 2: it counts as no integer and gives 0. Id 77 has no name in the enum used
    // here, yet its entry is kept and found through the cast.
    const Case cases[] = {
        {Currency::EnergyPack1, "Energy pack", Currency::Energy, 10},
        {Currency::Gold, "Gold", Currency::None, -1},                 // absent: -1
        {Currency::EnergyPack2, "Odd pack", Currency::RealMoney, 0},  // present, no integer: 0
        {static_cast<Currency>(77), "From a newer server", Currency::None, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CurrencyData* data = CurrenciesDatabase::GetCurrencyData(c.currency);
        // Fatal, because the lines below read through the pointer.
        ASSERT_NE(data, nullptr);
        // The enum value is the catalogue id itself, so no mapping lies between them.
        EXPECT_EQ(data->excelId, static_cast<int>(c.currency));
        EXPECT_EQ(data->name, c.name);
        EXPECT_EQ(data->packOtherCurrency, c.packOther);
        EXPECT_EQ(data->packQuantity, c.packQuantity);
    }
    EXPECT_EQ(CurrenciesDatabase::GetCurrencyData(Currency::Gems), nullptr);
}

TEST_F(CurrenciesDatabaseTest, ABrokenEntryStopsTheListAndNewerDataOverwrites) {
    // Loads an entry first, so that the cases can show a later list replacing it.
    ASSERT_TRUE(
        CurrenciesDatabase::AddCurrencies(Json::parse(R"([{"excel_id": 2, "name": "Gems"}])")));
    struct Case {
        const char* name;
        const char* list;
    };
    // Each list has a good entry, a broken one and another good one. Entries are stored in order
    // and the first broken one ends the list: Gems is already updated and stays so, while Medals
    // is not reached.
    const Case cases[] = {
        {"no name",
         R"([{"excel_id": 2, "name": "Gems v2"}, {"excel_id": 3}, {"excel_id": 4, "name": "Medals"}])"},
        {"no id",
         R"([{"excel_id": 2, "name": "Gems v2"}, {"name": "Keys"}, {"excel_id": 4, "name": "Medals"}])"},
        {"fraction id",
         R"([{"excel_id": 2, "name": "Gems v2"}, {"excel_id": 3.5, "name": "Keys"}, {"excel_id": 4, "name": "Medals"}])"},
        {"not a map",
         R"([{"excel_id": 2, "name": "Gems v2"}, 12, {"excel_id": 4, "name": "Medals"}])"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Created anew for each case, so that the count of one error covers this list alone.
        Platform::LogCapture log;
        EXPECT_FALSE(CurrenciesDatabase::AddCurrencies(Json::parse(c.list)));
        EXPECT_EQ(CurrenciesDatabase::GetCurrencyData(Currency::Gems)->name, "Gems v2");
        EXPECT_EQ(CurrenciesDatabase::GetCurrencyData(Currency::Medals), nullptr);
        EXPECT_EQ(log.Count(Platform::LogLevel::Error), 1u);
    }
    // A single object is refused even though it holds an id; the outer value has to be an array.
    EXPECT_FALSE(CurrenciesDatabase::AddCurrencies(Json::parse(R"({"excel_id": 2})")));
    // Gems was overwritten in place and the broken entries left nothing behind, so one entry
    // remains.
    EXPECT_EQ(CurrenciesDatabase::currencies.size(), 1u);
}

TEST(CurrencyFunctionsTest, ProtectionsAndScrolls) {
    // The sweep goes beyond both ranges: 14 to 17 are protections and 18 to 20 scrolls, so 13 and
    // 21 must be neither, and 17 and 18 must fall on different sides.
    for (int v = -1; v <= 24; ++v) {
        const auto c = static_cast<Currency>(v);
        EXPECT_EQ(CurrencyFunctions::IsCurrencyProtection(c), v >= 14 && v <= 17) << v;
        EXPECT_EQ(CurrencyFunctions::IsCurrencyScroll(c), v >= 18 && v <= 20) << v;
    }
}

}  // namespace
