/*
 * Gives the tests access by name to the records, settings and catalogues of the game. A table
 * built on first use maps each fixed name to a getter and, where a test may change the value, a
 * setter. Read tries that table first and then the names that carry an argument, while Write knows
 * the table alone. Getters go to the live objects at every call, so a probe shows the state of
 * that moment, even in the middle of an event. Matches then compares such a value with the one a
 * fixture expects, with a small tolerance for numbers.
 */
#include "tests/handlers/Probes.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>

#include "combat/data/CombatActionsLogger.h"
#include "combat/data/CombatDataManager.h"
#include "combat/data/CombatStatus.h"
#include "connection/ConnectionManager.h"
#include "connection/CoreManager.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/data/CurrenciesDatabase.h"
#include "foundation/data/CustomizationDatabase.h"
#include "foundation/data/GlobalInfo.h"
#include "foundation/data/ItemDefinitionsDatabase.h"
#include "foundation/data/ItemEvolutionsDatabase.h"
#include "foundation/data/ItemTypesDatabase.h"
#include "foundation/data/RealTimeClock.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/settings/GameState.h"
#include "foundation/ui/WaitingUI.h"
#include "items/data/ForgeShadersData.h"
#include "platform/core/KeyValueStore.h"
#include "platform/core/Time.h"
#include "platform/services/NotificationService.h"
#include "progression/data/CampaignDatabase.h"
#include "progression/data/TalentDatabase.h"
#include "progression/data/VillageBuildingsDatabase.h"

namespace HandlerTest::Probes {
namespace {

using namespace Korvane;
using Getter = std::function<Json()>;
using Setter = std::function<void(const Json&)>;

// An empty `set` marks a name as read-only, and Write tests for it. `get` is called without a
// test, so each entry has to supply one: calling an empty std::function throws.
struct Probe {
    Getter get;
    Setter set;
};

// Returned by reference, so that the setters in the table change the live record and not a copy.
CharacterData& P() {
    return CharacterManager::Player;
}

CharacterCustomizableData& Looks() {
    return CustomizationDatabase::Create().PlayerData;
}

// Positive for a moment still ahead and negative for one that has passed: a moment of 130 with the
// clock at 100 gives 30, and with the clock at 150 it gives -20.
double FromNowReal(float moment) {
    return static_cast<double>(moment) - RealTimeClock::Now();
}

// Seconds as a double keep the fraction: a moment 1500 ms ahead gives 1.5, where whole seconds
// would give 1. The sign works as in FromNowReal, but the clock is the wall clock, so the two
// kinds of moment must not be mixed.
double FromNowWall(std::chrono::system_clock::time_point moment) {
    return std::chrono::duration<double>(moment - Platform::Time::WallClock()).count();
}

// The base amount a regenerating stock was stored with: read at a moment
// before it is full with regeneration switched off.
int BaseAmount(Currency currency) {
    CharacterData& p = P();
    const bool energy = currency == Currency::Energy;
    // A reference into the player's record, not a copy: setting it to 0 below is what
    // GetCurrencyQuantity sees. `full` and `saved` are copies taken before that change.
    int& perUnit = energy ? p.SecondsToRecoverOneEnergyUnit : p.SecondsToRecoverOneManaUnit;
    const float full = energy ? p.TimeWhenEnergyIsFull : p.TimeWhenManaIsFull;
    const int saved = perUnit;
    perUnit = 0;
    const int base = p.GetCurrencyQuantity(currency, full - 1.0f);
    // Puts the real rate back. Without it one read of a base amount would leave the player's stock
    // without regeneration, and later probes of the same record would be affected.
    perUnit = saved;
    return base;
}

// Writes "#RRGGBBAA" with capital digits. The buffer fits exactly: the hash, eight digits and the
// closing nul make 10. Components are rounded, not cut: 0.5 * 255 is 127.5, which lround takes to
// 128, so it prints as 80. Fixtures have to spell out the alpha and use capitals, since Matches
// compares text exactly.
std::string ColorText(const Platform::Color& c) {
    char text[10];
    auto byte = [](float v) { return static_cast<unsigned>(std::lround(v * 255.0f)); };
    std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b),
                  byte(c.a));
    return text;
}

// Describes one inventory item as JSON. An id that is not in the inventory, or is there with an
// empty pointer, gives a JSON null, so a fixture can expect null to say that the item is gone.
Json ItemView(const std::string& id) {
    const auto& inventory = P().InventoryDictionary();
    const auto found = inventory.find(id);
    if (found == inventory.end() || !found->second)
        return nullptr;
    const InventoryItem& item = *found->second;
    Json view = Json::object();
    view["definition"] = item.ItemInfo.DefinitionExcelId;
    // A part the item lacks is stored as null and its key stays. The view therefore has the same
    // five keys for every item found, and since Matches wants equal key sets, a fixture must list
    // all five, with null for the absent parts.
    view["stats"] = item.StatsInfo ? Json{{"attack", item.StatsInfo->Attack},
                                          {"defense", item.StatsInfo->Defense},
                                          {"enhance_level", item.StatsInfo->EnhanceLevel}}
                                   : Json();
    view["melting"] = item.MeltingInfo ? Json(item.MeltingInfo->Amount) : Json();
    view["enhance"] = item.EnhanceInfo
                          ? Json{{"next_price", item.EnhanceInfo->nextLevelValues.Price},
                                 {"max_defense", item.EnhanceInfo->maxLevelValues.Defense}}
                          : Json();
    view["fusion"] = item.FusionInfo ? Json{{"price", item.FusionInfo->FusionPrice}} : Json();
    return view;
}

// Keeps the order in which the service lists the notifications. Matches compares arrays place by
// place, so a fixture has to use that order too. "in" is counted from the wall clock at the time
// of the read.
Json Notifications() {
    Json out = Json::array();
    for (const Platform::LocalNotification& n : Platform::Notifications::Instance().Scheduled()) {
        out.push_back({{"id", n.id},
                       {"in", FromNowWall(n.fireTime)},
                       {"channel", n.channelId},
                       {"title", n.title},
                       {"text", n.text}});
    }
    return out;
}

// The member's own name becomes the probe's name: PLAYER(Level) yields "player.Level", so renaming
// a member also renames the probe that the fixtures use. The declared type of the member decides
// what the setter takes from the JSON, and a value of another kind, such as text for an int,
// throws.
#define PLAYER(field)                                                           \
    {                                                                           \
        "player." #field, {                                                     \
            [] { return Json(P().field); },                                     \
                [](const Json& v) { P().field = v.get<decltype(P().field)>(); } \
        }                                                                       \
    }
// Works like PLAYER on the GlobalInfo instance. The decay removes a reference or const from the
// member's type, because get needs a plain value type to return.
#define GLOBAL(field)                                                                 \
    {                                                                                 \
        "global." #field, {                                                           \
            [] { return Json(GlobalInfo::GetInstance().field); }, [](const Json& v) { \
                GlobalInfo::GetInstance().field =                                     \
                    v.get<std::decay_t<decltype(GlobalInfo::GetInstance().field)>>(); \
            }                                                                         \
        }                                                                             \
    }
// Read-only: with no setter, a fixture that names one of these under "set" fails its assertion
// there.
#define LOOKS(field)                                    \
    {                                                   \
        "looks." #field, {                              \
            [] { return Json(Looks().field); }, nullptr \
        }                                               \
    }
// The name is pasted into a pair of functions: STATE(ShowChat, bool) reads GetShowChat() and
// writes SetShowChat(bool). There is no member here to take a type from, so the type is given by
// hand and has to suit the setter's parameter.
#define STATE(name, setterType)                                                  \
    {                                                                            \
        "state." #name, {                                                        \
            [] { return Json(GameState::Get##name()); },                         \
                [](const Json& v) { GameState::Set##name(v.get<setterType>()); } \
        }                                                                        \
    }

// Built once, at the first call, and then shared by all tests in the process. That works because
// the lambdas capture nothing and look their object up at each call, so no entry holds on to a
// value from an earlier test. Names must be unique, as the map keeps one entry for each.
const std::map<std::string, Probe>& Table() {
    static const std::map<std::string, Probe> table = {
        PLAYER(UserId),
        PLAYER(Password),
        PLAYER(CharacterId),
        PLAYER(NameVisible),
        PLAYER(NamePlain),
        PLAYER(Level),
        PLAYER(CurrentExperience),
        PLAYER(ExperienceToFirstNextLevel),
        PLAYER(ExperienceToSecondNextLevel),
        PLAYER(AvailableTalentPoints),
        PLAYER(TotalSpentTalentPoints),
        PLAYER(TotalTalentPoints),
        PLAYER(IsBeingAttackedInArena),
        PLAYER(CharacterAutoCombatAI),
        PLAYER(LHandEqObj),
        PLAYER(RHandEqObj),
        PLAYER(HelmEqObj),
        PLAYER(ChestEqObj),
        PLAYER(HandsEqObj),
        PLAYER(FeetEqObj),
        PLAYER(Attack),
        PLAYER(Defense),
        PLAYER(CriticalChance),
        PLAYER(ShowArenaAnnouncer),
        PLAYER(ShowVillageAnnouncer),
        PLAYER(ShowTalentsAnnouncer),
        PLAYER(ShowQuestsAnnouncer),
        PLAYER(ShowTowerEventAnnouncer),
        PLAYER(SlimChin),
        PLAYER(EyeColor),
        PLAYER(HairWhitePos),
        PLAYER(Wrinkles),
        PLAYER(Beard),
        PLAYER(Hair),
        PLAYER(Eyebrows),
        PLAYER(FaceScar),
        PLAYER(FacePaint),
        PLAYER(TorsoScar),
        PLAYER(TorsoPaint),
        PLAYER(InventoryArmorCount),
        PLAYER(InventoryWeaponsCount),
        PLAYER(InventoryMaxCapacityArmor),
        PLAYER(InventoryMaxCapacityWeapons),
        PLAYER(MaxEnergy),
        PLAYER(SecondsToRecoverOneEnergyUnit),
        PLAYER(MaxMana),
        PLAYER(SecondsToRecoverOneManaUnit),
        PLAYER(RankPoints),
        PLAYER(LootChips),
        PLAYER(WebSubscriptionActive),
        PLAYER(HasBoughtAnySubscription),
        {"player.CharacterClass",
         {[] { return Json(std::string(ToName(P().CharacterClass))); },
          [](const Json& v) {
              // A text that ParseEClass does not recognise becomes KNIGHT, and Write still reports
              // success. A misspelt class in a fixture therefore shows up as a knight and not as a
              // failed "set".
              P().CharacterClass = ParseEClass(v.get<std::string>()).value_or(EClass::KNIGHT);
          }}},
        {"player.RaceTrianglePos",
         {[] {
              return Json::array({P().RaceTrianglePos.x, P().RaceTrianglePos.y});
          },
          nullptr}},
        {"player.HairTrianglePos",
         {[] {
              return Json::array({P().HairTrianglePos.x, P().HairTrianglePos.y});
          },
          nullptr}},
        // Amounts as the screens read them (a regenerating stock regenerated).
        {"player.Gold",
         {[] { return Json(P().Gold()); }, [](const Json& v) { P().SetGold(v.get<int>()); }}},
        {"player.Gems",
         {[] { return Json(P().Gems()); }, [](const Json& v) { P().SetGems(v.get<int>()); }}},
        {"player.Energy",
         {[] { return Json(P().Energy()); }, [](const Json& v) { P().SetEnergy(v.get<int>()); }}},
        {"player.Mana",
         {[] { return Json(P().Mana()); }, [](const Json& v) { P().SetMana(v.get<int>()); }}},
        {"player.Tharnite",
         {[] { return Json(P().Tharnite()); },
          [](const Json& v) { P().SetTharnite(v.get<int>()); }}},
        {"player.VillageTharnite",
         {[] { return Json(P().VillageTharnite()); },
          [](const Json& v) { P().SetVillageTharnite(v.get<int>()); }}},
        {"player.EnergyBase", {[] { return Json(BaseAmount(Currency::Energy)); }, nullptr}},
        {"player.ManaBase", {[] { return Json(BaseAmount(Currency::Mana)); }, nullptr}},
        {"player.EnergyFullIn",
         {[] { return Json(FromNowReal(P().TimeWhenEnergyIsFull)); }, nullptr}},
        {"player.ManaFullIn", {[] { return Json(FromNowReal(P().TimeWhenManaIsFull)); }, nullptr}},
        {"player.VillageTharniteFullIn",
         {[] { return Json(FromNowReal(P().TimeWhenVillageTharniteIsFull)); }, nullptr}},
        {"player.MembershipEndsIn",
         {[] { return Json(FromNowReal(P().SubscriptionExpirationTime)); }, nullptr}},
        {"player.IsUserMember", {[] { return Json(P().IsUserMember()); }, nullptr}},
        {"player.ProtectionEndsIn",
         {[] { return Json(FromNowWall(P().ProtectionEndTime)); }, nullptr}},
        {"player.RageEndsIn", {[] { return Json(FromNowWall(P().RageEndTime)); }, nullptr}},
        {"player.InventoryIds",
         {[] {
              // The ids follow the dictionary's own iteration order, which is also the order a
              // fixture has to list them in.
              Json ids = Json::array();
              for (const auto& [id, item] : P().InventoryDictionary()) ids.push_back(id);
              return ids;
          },
          nullptr}},
        {"player.SharedItems", {[] { return Json(P().SharedItemsList.size()); }, nullptr}},
        {"player.VillageBuildings",
         {[] {
              // JSON object keys are text, so the building type is written as a decimal string:
              // type 3 at level 2 comes out as {"3": 2}.
              Json out = Json::object();
              for (const auto& [type, level] : P().VillageBuildingsDictionary())
                  out[std::to_string(type)] = level;
              return out;
          },
          nullptr}},
        {"player.Talents.m_canEquipShield",
         {[] { return Json(P().Talents().m_canEquipShield); },
          [](const Json& v) { P().Talents().m_canEquipShield = v.get<bool>(); }}},

        LOOKS(EyeColorValue),
        LOOKS(SlimChinValue),
        LOOKS(WrinklesValue),
        LOOKS(WhiteHairColorValue),
        LOOKS(HairIndex),
        LOOKS(FacialHairIndex),
        LOOKS(EyebrowsIndex),
        LOOKS(FaceScarsIndex),
        LOOKS(FacePaintIndex),
        LOOKS(TorsoScarsIndex),
        LOOKS(TorsoPaintIndex),
        {"looks.RaceThumbPos",
         {[] {
              const auto& p = Looks().RaceThumbPos;
              return Json::array({p.x, p.y, p.z});
          },
          nullptr}},
        {"looks.HairColorThumbPos",
         {[] {
              const auto& p = Looks().HairColorThumbPos;
              return Json::array({p.x, p.y, p.z});
          },
          nullptr}},

        GLOBAL(ArenaMinEnterLevel),
        GLOBAL(ArenaUnlockMedalsReward),
        GLOBAL(ArenaMedalsPerCombat),
        GLOBAL(ArenaMedalsPercentageToSteal),
        GLOBAL(ArenaProtectionMinutes),
        GLOBAL(SecondsToAutoReplayCombat),
        GLOBAL(MaxNumberOfAutoCombatSequence),
        GLOBAL(AiInitialMaxAttacksReceivedToForceAttack),
        GLOBAL(ArenaGlobalRatingLoseValue),
        GLOBAL(QuestAdsTimeRatio),
        GLOBAL(QuestAdsPerTimeRatio),
        GLOBAL(TimeSavedPerQuestAd),
        GLOBAL(CanAiDodgeInPriorityState),
        GLOBAL(AiDodgeDistanceOffset),
        GLOBAL(AiStopDistanceOffset),
        GLOBAL(DiscordLink),
        GLOBAL(MaxCharacterNameLimit),
        GLOBAL(NotValidNameCharacters),
        GLOBAL(MinVillageTharniteToCollect),
        GLOBAL(CoinsForRating),
        GLOBAL(IsTutorialInProcess),
        GLOBAL(ChatTypeMinLevel),
        GLOBAL(ChatEnabled),
        GLOBAL(VideoAdsEnabled),
        GLOBAL(StoreToUse),
        GLOBAL(AdCombatProbability),
        GLOBAL(WebPaymentUserToken),
        GLOBAL(WebSubscriptionPaymentUrl),
        {"global.CombatEndsIn",
         {[] { return Json(FromNowWall(GlobalInfo::GetInstance().CombatEndTime)); },
          [](const Json& v) {
              // Set as whole seconds from the wall clock now, so a fraction in the JSON is dropped
              // and 1.5 counts as 1. A negative number puts the end in the past. The getter
              // returns what is left at the time of the read, which is less than the number set if
              // the clock has moved on since.
              GlobalInfo::GetInstance().CombatEndTime =
                  Platform::Time::WallClock() + std::chrono::seconds(v.get<int>());
          }}},

        STATE(UserId, std::string),
        STATE(UserEmail, std::string),
        STATE(IsTutorialDone, bool),
        STATE(LastCompletedTutorialBlock, int),
        STATE(IsCharacterCustomized, bool),
        STATE(ChatNotifications, bool),
        STATE(ArenaNotifications, bool),
        STATE(ShowChat, bool),
        STATE(HasUserRatedApp, bool),
        STATE(LastVersionReviewed, int),
        STATE(SecondsUntilForgeAvailable, int),
        {"state.UserPassword", {[] { return Json(GameState::GetUserPassword()); }, nullptr}},

        {"connection.email",
         {[] { return Json(ConnectionManager::email); },
          [](const Json& v) { ConnectionManager::email = v.get<std::string>(); }}},
        {"core.AllowedSecondsUntilClientDisconnection",
         {[] {
              // The manager may be absent, or have no core, and either case reads as null. The
              // name still counts as known, so the check fails with a plain mismatch unless the
              // fixture expects null.
              ConnectionManager* manager = ConnectionManager::Instance();
              CoreManager* core = manager ? manager->GetCoreManager() : nullptr;
              return core ? Json(core->AllowedSecondsUntilClientDisconnection()) : Json();
          },
          nullptr}},
        {"waiting.Active",
         {[] {
              // With no overlay this reads false, the same as for an overlay that is there but not
              // active.
              WaitingUI* overlay = WaitingUI::GetInstance();
              return Json(overlay && overlay->IsActive());
          },
          [](const Json& v) {
              // Does nothing when there is no overlay, yet Write still returns true. Reading the
              // probe back is the way to see whether it took effect.
              if (WaitingUI* overlay = WaitingUI::GetInstance())
                  overlay->ShowWaitingUI(v.get<bool>());
          }}},

        {"notifications", {Notifications, nullptr}},
        {"store.IsDirty",
         {[] { return Json(Platform::KeyValueStore::Instance().IsDirty()); }, nullptr}},
        {"rimColors",
         {[] {
              Json out = Json::object();
              for (const auto& [id, color] : ForgeShadersData::rimColors)
                  out[std::to_string(id)] = ColorText(color);
              return out;
          },
          [](const Json& v) {
              // Replaces the whole map but uses just the keys of the JSON: every id starts out
              // white, whatever value the fixture gives. Setting {"7": "#112233FF"} leaves 7
              // white, so a colour other than white found later was written after this. Keys must
              // be numbers, since std::stoi throws on other text.
              ForgeShadersData::rimColors.clear();
              for (auto it = v.begin(); it != v.end(); ++it)
                  ForgeShadersData::rimColors[std::stoi(it.key())] = Platform::Colors::White;
          }}},

        {"combat.active",
         {[] { return Json(CombatStatus::IsCombatActive()); },
          [](const Json& v) { CombatStatus::SetCombatActive(v.get<bool>()); }}},
        {"combat.LastFightId",
         {[] { return Json(CombatDataManager::GetInstance()->LastFightId); },
          [](const Json& v) {
              CombatDataManager::GetInstance()->LastFightId = v.get<std::string>();
          }}},
        {"combat.player",
         {[] { return CombatDataManager::GetInstance()->PlayerCombatData().Describe(); }, nullptr}},
        {"combat.enemy",
         {[] { return CombatDataManager::GetInstance()->EnemyCombatData().Describe(); }, nullptr}},
        {"combat.common",
         {[] { return CombatDataManager::GetInstance()->CommonCombatData().Describe(); }, nullptr}},
        {"fightlog",
         {[] { return CombatActionsLogger::GetInstance()->GetLogsList(); },
          [](const Json& v) { CombatActionsLogger::GetInstance()->GetLogsList() = v; }}},

        {"catalogue.itemTypes",
         {[] {
              // Asks for each id in turn, so the list comes out in ascending order. Only ids 0 to
              // 63 are tried: a type with id 64 or above would not appear here, and the bound has
              // to grow with the ids.
              Json out = Json::array();
              for (int id = 0; id < 64; ++id)
                  if (ItemTypesDatabase::Find(id))
                      out.push_back(id);
              return out;
          },
          nullptr}},
        {"catalogue.currencies",
         {[] {
              // Lists the currencies by the integer behind the enum, in the container's order. The
              // data stored with each one is not part of the probe.
              Json out = Json::array();
              for (const auto& [currency, data] : CurrenciesDatabase::currencies)
                  out.push_back(static_cast<int>(currency));
              return out;
          },
          nullptr}},
        {"catalogue.campaignNodes",
         {[] { return Json(CampaignDatabase::GetInstance().NodeDataDic().size()); }, nullptr}},
    };
    return table;
}

#undef PLAYER
#undef GLOBAL
#undef LOOKS
#undef STATE

// Names with an argument after a dot: "item.<id>", "definition.<id>",
// "evolution.<id>", "text.<key>", "talent.<id>".
std::optional<Json> ReadParameterised(const std::string& name) {
    // Splits at the first dot only, so an argument may contain dots itself: "text.menu.title" asks
    // for the key "menu.title". A name without a dot cannot be of this kind and is reported as
    // unknown.
    const auto dot = name.find('.');
    if (dot == std::string::npos)
        return std::nullopt;
    const std::string kind = name.substr(0, dot);
    const std::string arg = name.substr(dot + 1);
    // An id that is not in the inventory still yields a value here, the JSON null from ItemView.
    // Only a kind that is not known yields no value at all.
    if (kind == "item")
        return ItemView(arg);
    // This and "evolution" tell only whether the entry exists, as true or false. The argument must
    // start with a number that fits an int, because std::stoi throws otherwise; "talent" below has
    // the same condition.
    if (kind == "definition")
        return Json(ItemDefinitionsDatabase::Find(std::stoi(arg)) != nullptr);
    if (kind == "evolution")
        return Json(ItemEvolutionsDatabase::Find(std::stoi(arg)) != nullptr);
    if (kind == "text")
        return Json(Localization::LocalizationManager::GetLocalizedValue(arg));
    if (kind == "talent") {
        // A talent that is not found reads as null, so a fixture can tell it from one that exists
        // with its current upgrade at 0.
        const auto talent = TalentDatabase::GetInstance().FindTalent(std::stoi(arg));
        return talent ? Json{{"current_upgrade", talent->CurrentUpgrade()},
                             {"max_upgrade", talent->MaxUpgrade()}}
                      : Json();
    }
    // Empty means the name itself is unknown, which the fixture test reports as a mistake in the
    // fixture and not as a wrong value.
    return std::nullopt;
}

}  // namespace

// The table has to come first, as its names contain dots too: "player.Level" would otherwise be
// split into a kind "player" that ReadParameterised does not know. An empty result means an
// unknown name, while a JSON null is a proper value.
std::optional<Json> Read(const std::string& name) {
    const auto& table = Table();
    if (const auto found = table.find(name); found != table.end())
        return found->second.get();
    return ReadParameterised(name);
}

// False means nothing was written: the name is unknown, is read-only, or carries an argument, as
// "item.<id>" does, and so is not in the table. A value of the wrong kind does not return false
// but throws from the setter's conversion.
bool Write(const std::string& name, const Json& value) {
    const auto& table = Table();
    const auto found = table.find(name);
    if (found == table.end() || !found->second.set)
        return false;
    found->second.set(value);
    return true;
}

// Compares by kind and goes down into arrays and objects, so the tolerance for numbers holds at
// any depth. Booleans are not numbers here: true against 1 drops through to the last line and does
// not match.
bool Matches(const Json& actual, const Json& expected) {
    if (expected.is_number() && actual.is_number()) {
        const double a = actual.get<double>();
        const double e = expected.get<double>();
        // The tolerance is relative, with a floor for small values: an expected 3600 accepts a
        // difference of up to 0.36, while for 0 or 0.5 it is 0.0001. It is taken from the expected
        // value, so swapping the arguments can change the result. Integers go through the same
        // test, and there the width also grows with the value.
        return std::fabs(a - e) <= 1e-4 * std::max(1.0, std::fabs(e));
    }
    if (expected.is_array() && actual.is_array()) {
        // Checked before the loop, which indexes both arrays by the expected size.
        if (expected.size() != actual.size())
            return false;
        for (size_t i = 0; i < expected.size(); ++i)
            if (!Matches(actual[i], expected[i]))
                return false;
        return true;
    }
    if (expected.is_object() && actual.is_object()) {
        // Equal sizes, together with every expected key being found below, mean the key sets are
        // the same. An extra key in the actual value is thus a mismatch, and a fixture cannot
        // check just part of an object.
        if (expected.size() != actual.size())
            return false;
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            const auto found = actual.find(it.key());
            if (found == actual.end() || !Matches(*found, it.value()))
                return false;
        }
        return true;
    }
    // Reached by text, booleans, nulls and values of different kinds. These must be equal exactly,
    // so an expected null matches null alone and not 0, an empty text or an empty object.
    return actual == expected;
}

}  // namespace HandlerTest::Probes
