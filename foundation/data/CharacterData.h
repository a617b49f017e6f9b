#pragma once
// One character as the server describes it: identity, class, level and
// experience, talents, currencies with the timers of the three regenerating
// stocks, arena state, inventory and equipment, combat statistics and the
// appearance values in their wire form.
//
// Exactly two records exist, CharacterManager::Player and ::Enemy, made once
// and overwritten field by field by the parsers and the subcommand handlers;
// screens and the fight read them directly. The record holds no rules: the
// only values it computes are the regenerated stocks, membership and the
// inventory-space test.
//
// Stock timers and the membership end are moments on the real-time clock
// (RealTimeClock); each reader has an overload taking "now" for callers that
// already hold it. Arena protection and rage end on the wall clock.

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "combat/data/TalentTree.h"
#include "foundation/data/Currency.h"
#include "foundation/data/EAIStat.h"
#include "foundation/data/EClass.h"
#include "foundation/data/InventoryItem.h"
#include "foundation/data/ItemEnums.h"
#include "foundation/data/SortingItemHelper.h"

namespace Korvane {

class CharacterData {
public:
    using WallClockTime = std::chrono::system_clock::time_point;
    using InventoryMap = std::map<std::string, InventoryItemPtr>;

    std::string UserId;
    std::string CharacterId;
    std::string Password;
    std::string NameVisible;
    std::string NamePlain;
    // Real-time clock moment the membership ends.
    float SubscriptionExpirationTime = 0;
    bool HasBoughtAnySubscription = false;
    bool WebSubscriptionActive = false;
    bool IsTutorialDone = false;
    bool IsCustomized = false;

    float TimeWhenEnergyIsFull = 0;
    int MaxEnergy = 0;
    int SecondsToRecoverOneEnergyUnit = 0;
    float TimeWhenManaIsFull = 0;
    int MaxMana = 0;
    int SecondsToRecoverOneManaUnit = 0;
    float TimeWhenVillageTharniteIsFull = 0;

    int RankPoints = 0;
    int Rank = 0;
    int LootChips = 0;
    WallClockTime ProtectionEndTime{};
    WallClockTime RageEndTime{};

    EClass CharacterClass = EClass::KNIGHT;
    bool IsBeingAttackedInArena = false;
    int Level = 0;
    int CurrentExperience = 0;
    int ExperienceToFirstNextLevel = 0;
    int ExperienceToSecondNextLevel = 0;
    int AvailableTalentPoints = 0;
    int TotalSpentTalentPoints = 0;
    int TotalTalentPoints = 0;

    TalentTree& Talents() { return m_talents; }
    const TalentTree& Talents() const { return m_talents; }
    // Village building type -> the character's level of it.
    std::map<int, int>& VillageBuildingsDictionary() { return m_villageBuildings; }
    const std::map<int, int>& VillageBuildingsDictionary() const { return m_villageBuildings; }

    bool ShowArenaAnnouncer = false;
    bool ShowVillageAnnouncer = false;
    bool ShowTalentsAnnouncer = false;
    bool ShowQuestsAnnouncer = false;
    bool ShowTowerEventAnnouncer = false;

    // Every owned and shared item by its server id.
    InventoryMap& InventoryDictionary() { return m_inventory; }
    const InventoryMap& InventoryDictionary() const { return m_inventory; }
    int InventoryArmorCount = 0;
    int InventoryWeaponsCount = 0;
    int InventoryMaxCapacityArmor = 0;
    int InventoryMaxCapacityWeapons = 0;
    // One sort key per owned item, in arrival order; the inventory screen re-orders it.
    std::vector<SortingItemHelper> SortedInventoryList;
    // The shared inventory ordered by definition id; the enemy holds the player's items.
    std::vector<InventoryItemPtr> SharedItemsList;

    // Server ids of the equipped items (the legs slot is "legsEqObj" on the wire).
    std::string LHandEqObj;
    std::string RHandEqObj;
    std::string HelmEqObj;
    std::string ChestEqObj;
    std::string HandsEqObj;
    std::string FeetEqObj;

    float Attack = 0;
    float Defense = 0;
    float CriticalChance = 0;
    float CharacterAutoCombatAI = 0;

    // Appearance in its wire form.
    int Beard = 0;
    int Hair = 0;
    float SlimChin = 0;
    float EyeColor = 0;
    glm::vec2 RaceTrianglePos{0, 0};
    glm::vec2 HairTrianglePos{0, 0};
    float HairWhitePos = 0;
    int Eyebrows = 0;
    int FaceScar = 0;
    int FacePaint = 0;
    int TorsoScar = 0;
    int TorsoPaint = 0;
    float Wrinkles = 0;

    // Replacement body model of an NPC opponent; empty for normal characters.
    std::string ModelMesh;
    // 0 until a character map is parsed; the fighter treats 0 or less as 1.
    float ModelScale = 0;
    bool IsNpc = false;
    std::map<EAIStat, float> LearnedAI;
    bool CanEquipAnyItem = false;
    int LearnedAIIterations = 0;

    // The amount owned now: Energy, Mana and VillageTharnite regenerate, the
    // rest is the stored amount (0 when none). Reading inserts nothing.
    int GetCurrencyQuantity(Currency currency) const;
    int GetCurrencyQuantity(Currency currency, float now) const;
    // Stores the amount; for a regenerating stock, its base amount.
    void SetCurrencyQuantity(Currency currency, int value);

    // RealMoney is always enough.
    bool CheckIfEnoughCurrency(int amount, Currency currency) const;
    // Room for numItems more of that kind; any kind but WEARABLE and PICKABLE has room.
    bool CheckIfEnoughEquipInventorySpace(int numItems, EItemType itemsType) const;

    int GetUpdatedEnergy() const;
    int GetUpdatedEnergy(float now) const;
    int GetUpdatedMana() const;
    int GetUpdatedMana(float now) const;
    // The stored amount while the village table has no mine row for the
    // character's mine level.
    int GetUpdatedVillageTharnite() const;
    int GetUpdatedVillageTharnite(float now) const;

    // now < SubscriptionExpirationTime, strictly.
    bool IsUserMember() const;
    bool IsUserMember(float now) const;

    // One property per currency over Get/SetCurrencyQuantity.
    int Gold() const { return GetCurrencyQuantity(Currency::Gold); }
    void SetGold(int value) { SetCurrencyQuantity(Currency::Gold, value); }
    int Gems() const { return GetCurrencyQuantity(Currency::Gems); }
    void SetGems(int value) { SetCurrencyQuantity(Currency::Gems, value); }
    int Keys() const { return GetCurrencyQuantity(Currency::Keys); }
    void SetKeys(int value) { SetCurrencyQuantity(Currency::Keys, value); }
    int Medals() const { return GetCurrencyQuantity(Currency::Medals); }
    void SetMedals(int value) { SetCurrencyQuantity(Currency::Medals, value); }
    int Energy() const { return GetCurrencyQuantity(Currency::Energy); }
    void SetEnergy(int value) { SetCurrencyQuantity(Currency::Energy, value); }
    int Mana() const { return GetCurrencyQuantity(Currency::Mana); }
    void SetMana(int value) { SetCurrencyQuantity(Currency::Mana, value); }
    int Tharnite() const { return GetCurrencyQuantity(Currency::Tharnite); }
    void SetTharnite(int value) { SetCurrencyQuantity(Currency::Tharnite, value); }
    int EnergyPack1() const { return GetCurrencyQuantity(Currency::EnergyPack1); }
    void SetEnergyPack1(int value) { SetCurrencyQuantity(Currency::EnergyPack1, value); }
    int EnergyPack2() const { return GetCurrencyQuantity(Currency::EnergyPack2); }
    void SetEnergyPack2(int value) { SetCurrencyQuantity(Currency::EnergyPack2, value); }
    int EnergyPack3() const { return GetCurrencyQuantity(Currency::EnergyPack3); }
    void SetEnergyPack3(int value) { SetCurrencyQuantity(Currency::EnergyPack3, value); }
    int ManaPack1() const { return GetCurrencyQuantity(Currency::ManaPack1); }
    void SetManaPack1(int value) { SetCurrencyQuantity(Currency::ManaPack1, value); }
    int ManaPack2() const { return GetCurrencyQuantity(Currency::ManaPack2); }
    void SetManaPack2(int value) { SetCurrencyQuantity(Currency::ManaPack2, value); }
    int ManaPack3() const { return GetCurrencyQuantity(Currency::ManaPack3); }
    void SetManaPack3(int value) { SetCurrencyQuantity(Currency::ManaPack3, value); }
    int ProtectionHour() const { return GetCurrencyQuantity(Currency::ProtectionHour); }
    void SetProtectionHour(int value) { SetCurrencyQuantity(Currency::ProtectionHour, value); }
    int ProtectionTime1() const { return GetCurrencyQuantity(Currency::ProtectionTime1); }
    void SetProtectionTime1(int value) { SetCurrencyQuantity(Currency::ProtectionTime1, value); }
    int ProtectionTime2() const { return GetCurrencyQuantity(Currency::ProtectionTime2); }
    void SetProtectionTime2(int value) { SetCurrencyQuantity(Currency::ProtectionTime2, value); }
    int ProtectionTime3() const { return GetCurrencyQuantity(Currency::ProtectionTime3); }
    void SetProtectionTime3(int value) { SetCurrencyQuantity(Currency::ProtectionTime3, value); }
    int ScrollName() const { return GetCurrencyQuantity(Currency::ScrollName); }
    void SetScrollName(int value) { SetCurrencyQuantity(Currency::ScrollName, value); }
    int ScrollTalent() const { return GetCurrencyQuantity(Currency::ScrollTalent); }
    void SetScrollTalent(int value) { SetCurrencyQuantity(Currency::ScrollTalent, value); }
    int ScrollClass() const { return GetCurrencyQuantity(Currency::ScrollClass); }
    void SetScrollClass(int value) { SetCurrencyQuantity(Currency::ScrollClass, value); }
    int VillageTharnite() const { return GetCurrencyQuantity(Currency::VillageTharnite); }
    void SetVillageTharnite(int value) { SetCurrencyQuantity(Currency::VillageTharnite, value); }
    int Runes() const { return GetCurrencyQuantity(Currency::Runes); }
    void SetRunes(int value) { SetCurrencyQuantity(Currency::Runes, value); }
    int Rage() const { return GetCurrencyQuantity(Currency::Rage); }
    void SetRage(int value) { SetCurrencyQuantity(Currency::Rage, value); }
    int CloneTool() const { return GetCurrencyQuantity(Currency::CloneTool); }
    void SetCloneTool(int value) { SetCurrencyQuantity(Currency::CloneTool, value); }

private:
    int StoredQuantity(Currency currency) const;

    std::map<Currency, int> currenciesQuantity;
    TalentTree m_talents;
    std::map<int, int> m_villageBuildings;
    InventoryMap m_inventory;
};

}  // namespace Korvane
