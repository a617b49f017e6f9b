// The character record's computed values: regenerating stocks on the
// real-time clock, membership, currency and inventory-space tests.

#include <limits>

#include "DataTestSupport.h"
#include "foundation/data/DataMath.h"

namespace Korvane::Testing {
namespace {

namespace Loose = Platform::Loose;

// The stock subcommands as the protocol handlers apply them: amounts floored,
// seconds to full added to the real-time clock on receipt.
void ApplyStockMessages(CharacterData& c, const Json& testCase, float now) {
    // Each message is optional, and a key the case lacks leaves its fields as they were. The
    // currency id is cast without a range check, so an unknown id is stored under its own number.
    if (const Json* m = Loose::Find(testCase, "s_update_currency")) {
        c.SetCurrencyQuantity(static_cast<Currency>(Loose::GetInt(*m, "currency_id")),
                              Loose::GetInt(*m, "quantity"));
    }
    if (const Json* m = Loose::Find(testCase, "s_update_energy_data")) {
        const float secondsToFull = Loose::GetFloat(*m, "seconds_to_full_energy", 0);
        c.SetEnergy(DataMath::FloorToInt(Loose::GetFloat(*m, "energy", 0)));
        // Turns a duration into a moment on the clock. With now = 1000 and 90 seconds to full, the
        // stock is full at 1090, and later reads need nothing but the current time.
        c.TimeWhenEnergyIsFull = secondsToFull + now;
        c.MaxEnergy = Loose::GetInt(*m, "max_energy", 0);
        c.SecondsToRecoverOneEnergyUnit =
            Loose::GetInt(*m, "seconds_to_recover_one_energy_unit", 0);
    }
    // Same steps as for energy, with the mana keys; keep the two blocks alike, since both stocks
    // are expected to regenerate by the same rule.
    if (const Json* m = Loose::Find(testCase, "s_update_mana_data")) {
        c.SetMana(DataMath::FloorToInt(Loose::GetFloat(*m, "mana", 0)));
        c.TimeWhenManaIsFull = Loose::GetFloat(*m, "seconds_to_full_mana", 0) + now;
        c.MaxMana = Loose::GetInt(*m, "max_mana", 0);
        c.SecondsToRecoverOneManaUnit = Loose::GetInt(*m, "seconds_to_recover_one_mana_unit", 0);
    }
    if (const Json* m = Loose::Find(testCase, "s_update_village_tharnite_data")) {
        const Json* village = Loose::Find(*m, "village_tharnite");
        // A missing, null or unreadable village stock becomes -1, which stays distinct from an
        // empty one. The carried stock below falls back to 0 instead.
        c.SetVillageTharnite(village && !village->is_null()
                                 ? DataMath::FloorToInt(Loose::AsFloat(*village, -1))
                                 : -1);
        const Json* tharnite = Loose::Find(*m, "tharnite");
        c.SetTharnite(tharnite && !tharnite->is_null()
                          ? DataMath::FloorToInt(Loose::AsFloat(*tharnite, 0))
                          : 0);
        // This message sets no maximum and no recovery rate, unlike the two above; for the village
        // stock those depend on the mine's level.
        c.TimeWhenVillageTharniteIsFull =
            Loose::GetFloat(*m, "seconds_to_full_village_tharnite", 0) + now;
    }
    if (const Json* m = Loose::Find(testCase, "s_update_is_user_member")) {
        // Without a remaining time the expiration is the moment of receipt.
        c.SubscriptionExpirationTime = Loose::GetFloat(*m, "member_remaining_time", 0) + now;
    }
}

class CharacterDataTest : public DataTest {
protected:
    // Applies the case's messages at the current time, then lets "elapsed" pass.
    void Receive(const Json& testCase) {
        // The messages have to be applied before the clock moves. In the other order the full
        // moment would be counted from the later time, and the elapsed seconds would regenerate
        // nothing.
        ApplyStockMessages(CharacterManager::Player, testCase, static_cast<float>(m_now));
        m_now += Loose::GetDouble(testCase, "elapsed", 0);
    }
};

TEST_F(CharacterDataTest, EnergyRegeneratesFromTheFullMoment) {
    // Copied into a local, so the loop does not depend on how long the document returned by
    // Fixture lives.
    const Json cases = Fixture("regeneration.json")["energy"];
    for (const Json& c : cases) {
        SCOPED_TRACE(Loose::GetText(c, "case"));
        // Receive leaves the clock advanced by the case's elapsed time, so both the records and
        // the clock are set back before the next case.
        CharacterManager::ResetForTesting();
        m_now = 1000;
        Receive(c);
        EXPECT_EQ(CharacterManager::Player.Energy(), Loose::GetInt64(c, "expect"));
        // Reading energy as a currency has to give the regenerated amount too, not the one stored
        // at the last message.
        EXPECT_EQ(CharacterManager::Player.GetCurrencyQuantity(Currency::Energy),
                  CharacterManager::Player.GetUpdatedEnergy());
    }
}

TEST_F(CharacterDataTest, ManaRegeneratesLikeEnergy) {
    const Json cases = Fixture("regeneration.json")["mana"];
    for (const Json& c : cases) {
        SCOPED_TRACE(Loose::GetText(c, "case"));
        CharacterManager::ResetForTesting();
        m_now = 1000;
        Receive(c);
        EXPECT_EQ(CharacterManager::Player.Mana(), Loose::GetInt(c, "expect"));
    }
}

TEST_F(CharacterDataTest, VillageTharniteUsesTheMineRowOfTheCharactersLevel) {
    const Json village = Fixture("village.json");
    // The building rows are loaded once and have to survive the ResetForTesting of each case,
    // while the character's own levels are loaded again inside the loop.
    ASSERT_TRUE(VillageBuildingsDatabase::AddVillageBuildings(
        village["s_update_village_buildings"]["village_buildings"]));
    const Json cases = Fixture("regeneration.json")["village"];
    for (const Json& c : cases) {
        SCOPED_TRACE(Loose::GetText(c, "case"));
        CharacterManager::ResetForTesting();
        m_now = 1000;
        // Building type 0 is the mine. The level is loaded after the reset and before the read,
        // because the village stock is computed from the row for that level. A case without the
        // key runs with no mine level loaded.
        if (Loose::Has(c, "mine_level")) {
            Json levels = {{"character_village_buildings",
                            Json::array({{{"building_type", "0"}, {"level", c["mine_level"]}}})}};
            CharacterManager::LoadCharacterVillageBuildings(CharacterManager::Player, levels);
        }
        Receive(c);
        EXPECT_EQ(CharacterManager::Player.VillageTharnite(), Loose::GetInt(c, "expect"));
    }
}

TEST_F(CharacterDataTest, MembershipEndsStrictlyAtTheExpiration) {
    const Json cases = Fixture("regeneration.json")["membership"];
    for (const Json& c : cases) {
        SCOPED_TRACE(Loose::GetText(c, "case"));
        CharacterManager::ResetForTesting();
        m_now = 1000;
        Receive(c);
        // The expiration is the receipt time plus the remaining time, so the case's elapsed
        // seconds decide on which side of it this read falls.
        EXPECT_EQ(CharacterManager::Player.IsUserMember(), Loose::GetBool(c, "expect"));
    }
}

TEST_F(CharacterDataTest, StocksChangeWithTheClockAlone) {
    auto& player = CharacterManager::Player;
    player.SetEnergy(0);
    player.MaxEnergy = 20;
    player.SecondsToRecoverOneEnergyUnit = 60;
    // Full at 1000 + 1200 = 2200. At minute 1 the clock is 1060 and 1140 seconds remain, which is
    // 19 units of 60, so 20 - 19 = 1. A started unit counts as missing: at 2170 the last 30
    // seconds still cost one whole unit, hence 19 in the final check.
    player.TimeWhenEnergyIsFull = 1000 + 20 * 60;
    const int expected[] = {0, 1, 2, 3};
    for (int minute = 0; minute < 4; ++minute) {
        // Nothing but the clock changes between the reads; energy is not set again, so the growth
        // has to be computed on reading.
        m_now = 1000 + minute * 60;
        EXPECT_EQ(player.Energy(), expected[minute]) << "minute " << minute;
    }
    // The same moment passed explicitly.
    EXPECT_EQ(player.GetUpdatedEnergy(1000 + 19 * 60 + 30), 19);
}

TEST_F(CharacterDataTest, CurrenciesReadTheirStoredAmounts) {
    auto& player = CharacterManager::Player;
    EXPECT_EQ(player.Gold(), 0);
    player.SetGold(1500);
    player.SetCurrencyQuantity(Currency::Gems, 40);
    player.SetCurrencyQuantity(static_cast<Currency>(99),
                               3);  // a currency this client does not know
    EXPECT_EQ(player.Gold(), 1500);
    EXPECT_EQ(player.Gems(), 40);
    EXPECT_EQ(player.GetCurrencyQuantity(static_cast<Currency>(99)), 3);
    // A currency that was not set reads as 0.
    EXPECT_EQ(player.CloneTool(), 0);
    // The enemy's record is separate.
    EXPECT_EQ(CharacterManager::Enemy.Gold(), 0);
}

TEST_F(CharacterDataTest, EnoughCurrency) {
    auto& player = CharacterManager::Player;
    player.SetGold(100);
    struct Case {
        int amount;
        Currency currency;
        bool enough;
    };
    // Owning exactly the price is enough: 100 gold pays 100 but not 101. RealMoney passes up to
    // the int maximum although no stock of it was set, and an amount of zero or less passes with
    // an empty stock.
    const Case cases[] = {
        {100, Currency::Gold, true},
        {101, Currency::Gold, false},
        {0, Currency::Gems, true},
        {1, Currency::Gems, false},
        {1000000, Currency::RealMoney, true},
        {std::numeric_limits<int>::max(), Currency::RealMoney, true},
        {-5, Currency::Keys, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(player.CheckIfEnoughCurrency(c.amount, c.currency), c.enough)
            << c.amount << " of " << static_cast<int>(c.currency);
}

TEST_F(CharacterDataTest, InventorySpace) {
    constexpr int kMax = std::numeric_limits<int>::max();
    struct Case {
        int weapons, weaponsCapacity, armor, armorCapacity, numItems;
        EItemType type;
        bool room;
    };
    // PICKABLE counts against the weapon capacity and WEARABLE against the armour capacity, while
    // NONE and the unknown type 7 need no room. The new total may equal the capacity: 4 + 6 = 10
    // fits into 10, 4 + 7 = 11 does not. Adding nothing to a full bag fits as well.
    const Case cases[] = {
        {10, 10, 10, 10, 1, EItemType::NONE, true},
        {10, 10, 0, 10, 1, EItemType::PICKABLE, false},
        {10, 10, 0, 10, 0, EItemType::PICKABLE, true},
        {9, 10, 10, 10, 1, EItemType::PICKABLE, true},
        {0, 10, 10, 10, 1, EItemType::WEARABLE, false},
        {0, 10, 4, 10, 6, EItemType::WEARABLE, true},
        {0, 10, 4, 10, 7, EItemType::WEARABLE, false},
        // Counts near the int limit must not wrap into "room".
        {kMax, kMax, 0, 0, 1, EItemType::PICKABLE, false},
        {0, 0, kMax, kMax, kMax, EItemType::WEARABLE, false},
        {0, 0, 0, 0, 1, static_cast<EItemType>(7), true},
    };
    auto& player = CharacterManager::Player;
    // No reset is needed between cases, because the four fields the check depends on are
    // overwritten each time.
    for (const auto& c : cases) {
        player.InventoryWeaponsCount = c.weapons;
        player.InventoryMaxCapacityWeapons = c.weaponsCapacity;
        player.InventoryArmorCount = c.armor;
        player.InventoryMaxCapacityArmor = c.armorCapacity;
        EXPECT_EQ(player.CheckIfEnoughEquipInventorySpace(c.numItems, c.type), c.room)
            << c.weapons << "/" << c.weaponsCapacity << " weapons, " << c.armor << "/"
            << c.armorCapacity << " armour, +" << c.numItems;
    }
}

TEST_F(CharacterDataTest, NewRecordStartsZeroed) {
    const CharacterData record;
    EXPECT_EQ(record.CharacterClass, EClass::KNIGHT);
    EXPECT_EQ(record.ModelScale, 0.0f);
    EXPECT_TRUE(record.UserId.empty());
    EXPECT_TRUE(record.InventoryDictionary().empty());
    EXPECT_TRUE(record.LearnedAI.empty());
    EXPECT_TRUE(record.Talents().m_areTalentsActive);
    // The lowest float lies before any ordinary clock reading, whereas 0 would look like a roll
    // consumed at the start of the clock.
    EXPECT_EQ(record.Talents().LastRollConsumedTime, std::numeric_limits<float>::lowest());
    EXPECT_EQ(record.ProtectionEndTime, CharacterData::WallClockTime{});
    // Asked at time 0, a record that has received no membership message must not pass as a member.
    EXPECT_FALSE(record.IsUserMember(0));
}

// Converting a double outside the int range is undefined in C++, so the range has to be checked
// before the cast.
TEST(FloatConversion, SaturatesInsteadOfUndefinedBehaviour) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double value;
        int expected;
    };
    // -0.5 gives -1 because the value is floored, not cut towards zero. The second argument, 7, is
    // the result for NaN; infinities go to the int limits instead. 2147483647 is exact in a double
    // and has to pass unchanged.
    const Case cases[] = {
        {18.5, 18},
        {-0.5, -1},
        {1e30, std::numeric_limits<int>::max()},
        {-1e30, std::numeric_limits<int>::min()},
        {inf, std::numeric_limits<int>::max()},
        {-inf, std::numeric_limits<int>::min()},
        {std::nan(""), 7},
        {2147483647.0, 2147483647},
    };
    for (const auto& c : cases) EXPECT_EQ(DataMath::FloorToInt(c.value, 7), c.expected) << c.value;
}

}  // namespace
}  // namespace Korvane::Testing
