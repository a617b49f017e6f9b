/*
 * Works out how much of a currency a character owns at a given moment. Plain currencies come
 * straight from the stored map, while energy, mana and village tharnite are counted back from the
 * moment their stock is full, through one shared helper. The spending check uses the same reading,
 * so units regained since the last stored amount count. Overloads without a time read the clock
 * and pass it on.
 */
#include "foundation/data/CharacterData.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "foundation/data/DataMath.h"
#include "foundation/data/RealTimeClock.h"
#include "progression/data/VillageBuildingsDatabase.h"

namespace Korvane {

namespace {

// Counts back from the full moment: one unit per secondsPerUnit, reaching max
// when full. Single precision as the server's timers are kept. A rate of 0 or
// below, or a timer that is no number, cannot be counted back: the stored
// amount is the best the client knows then.
int RegeneratedStock(float timeWhenFull, float now, int stored, int max, int secondsPerUnit) {
    const float remaining = timeWhenFull - now;
    // Tested before the rate, so a stock past its full moment needs no usable rate. A surplus is
    // kept: stored 25 with max 20 gives 25.
    if (remaining <= 0.0f)
        return std::max(stored, max);
    if (secondsPerUnit <= 0 || std::isnan(remaining))
        return stored;
    // With max 20, 60 seconds per unit and 90 seconds left, 20 - 1.5 = 18.5 gives 18: a unit
    // counts only when complete.
    const float value = static_cast<float>(max) - remaining / static_cast<float>(secondsPerUnit);
    return DataMath::FloorToInt(std::floor(value), stored);
}

}  // namespace

// The GetUpdated methods read through this, not GetCurrencyQuantity, which would call them back
// without end.
int CharacterData::StoredQuantity(Currency currency) const {
    auto it = currenciesQuantity.find(currency);
    return it == currenciesQuantity.end() ? 0 : it->second;
}

int CharacterData::GetCurrencyQuantity(Currency currency) const {
    return GetCurrencyQuantity(currency, RealTimeClock::Now());
}

int CharacterData::GetCurrencyQuantity(Currency currency, float now) const {
    switch (currency) {
        case Currency::Energy:
            return GetUpdatedEnergy(now);
        case Currency::Mana:
            return GetUpdatedMana(now);
        case Currency::VillageTharnite:
            return GetUpdatedVillageTharnite(now);
        default:
            return StoredQuantity(currency);
    }
}

// Leaves the timers alone. While a regenerating stock is still filling at a positive rate, reads
// follow its timer, so a new amount set here does not show by itself.
void CharacterData::SetCurrencyQuantity(Currency currency, int value) {
    currenciesQuantity[currency] = value;
}

bool CharacterData::CheckIfEnoughCurrency(int amount, Currency currency) const {
    if (currency == Currency::RealMoney)
        return true;
    return GetCurrencyQuantity(currency) >= amount;
}

// Exactly full is allowed: with 48 of 50 used, 2 more fit and 3 do not.
bool CharacterData::CheckIfEnoughEquipInventorySpace(int numItems, EItemType itemsType) const {
    // In 64 bits: server counts near the int limit must not overflow the sum.
    switch (itemsType) {
        case EItemType::PICKABLE:
            return int64_t{InventoryWeaponsCount} + numItems <= InventoryMaxCapacityWeapons;
        case EItemType::WEARABLE:
            return int64_t{InventoryArmorCount} + numItems <= InventoryMaxCapacityArmor;
        default:
            return true;
    }
}

int CharacterData::GetUpdatedEnergy() const {
    return GetUpdatedEnergy(RealTimeClock::Now());
}

int CharacterData::GetUpdatedEnergy(float now) const {
    return RegeneratedStock(TimeWhenEnergyIsFull, now, StoredQuantity(Currency::Energy), MaxEnergy,
                            SecondsToRecoverOneEnergyUnit);
}

int CharacterData::GetUpdatedMana() const {
    return GetUpdatedMana(RealTimeClock::Now());
}

int CharacterData::GetUpdatedMana(float now) const {
    return RegeneratedStock(TimeWhenManaIsFull, now, StoredQuantity(Currency::Mana), MaxMana,
                            SecondsToRecoverOneManaUnit);
}

int CharacterData::GetUpdatedVillageTharnite() const {
    return GetUpdatedVillageTharnite(RealTimeClock::Now());
}

int CharacterData::GetUpdatedVillageTharnite(float now) const {
    const int stored = StoredQuantity(Currency::VillageTharnite);
    // No entry for the mine counts as level 0. Capacity and rate come from the table row for the
    // level, where energy and mana take theirs from the record.
    auto level = m_villageBuildings.find(static_cast<int>(EVillageBuildingType::THARNITE_MINE));
    auto mine = VillageBuildingsDatabase::GetVillageBuildingData(
        static_cast<int>(EVillageBuildingType::THARNITE_MINE),
        level == m_villageBuildings.end() ? 0 : level->second);
    if (!mine)
        return stored;
    return RegeneratedStock(TimeWhenVillageTharniteIsFull, now, stored, mine->capacity,
                            mine->secondsToEarnUnit);
}

bool CharacterData::IsUserMember() const {
    return IsUserMember(RealTimeClock::Now());
}

bool CharacterData::IsUserMember(float now) const {
    return now < SubscriptionExpirationTime;
}

}  // namespace Korvane
