/*
 * Follows fight data through three layers: TValuesList hands out integers in a cycle, CombatData
 * holds the lists, values and skill maps of one side, and CombatDataManager fills its player,
 * enemy and common records from a whole server message. The tests fix what a reader gets for
 * absent data, what makes a message refused, and what is logged or traced along the way. The
 * manager is one shared instance, so the tests that use it finish with ClearData to leave nothing
 * for the next.
 */
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "combat/data/CombatData.h"
#include "combat/data/CombatDataManager.h"
#include "combat/data/TValuesList.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/Loose.h"
#include "platform/core/Trace.h"
#include "tests/combatdata/CombatDataFixtures.h"

namespace Korvane {
namespace {

using Json = nlohmann::ordered_json;
using Testing::Fixture;

// Reading past the end starts over: five reads of {12, 15} give 12, 15, 12, 15, 12. An empty list
// has nothing to cycle through and gives -1 at every read.
TEST(TValuesListTest, HandsOutValuesCyclically) {
    struct Case {
        std::vector<int> list;
        int reads;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {{12, 15}, 5, {12, 15, 12, 15, 12}},
        {{7}, 3, {7, 7, 7}},
        {{}, 2, {-1, -1}},
    };
    for (const Case& c : cases) {
        TValuesList list;
        list.SetData(c.list);
        std::vector<int> got;
        for (int i = 0; i < c.reads; ++i) got.push_back(list.GetNextValue());
        EXPECT_EQ(got, c.expected) << "list of " << c.list.size();
    }
}

TEST(TValuesListTest, SetDataRestartsFromTheFirstValue) {
    TValuesList list;
    list.SetData({1, 2, 3});
    list.GetNextValue();
    list.GetNextValue();
    list.SetData({4, 5});
    EXPECT_EQ(list.GetNextValue(), 4);
}

// GetCurrentValue looks without advancing, so it has to apply the same wrap as GetNextValue. After
// two reads of a two-value list the position is 2, one past the last value, and both must give the
// first value again.
TEST(TValuesListTest, CurrentValueIsWhatTheNextReadGives) {
    TValuesList list({12, 15});
    EXPECT_EQ(list.GetCurrentValue(), 12);
    list.GetNextValue();
    EXPECT_EQ(list.GetCurrentValue(), 15);
    list.GetNextValue();  // the position now equals the length
    EXPECT_EQ(list.GetCurrentValue(), 12);
    EXPECT_EQ(list.GetNextValue(), 12);
    // Skips one value without returning it: the position goes from 1 to 2, so 15 is passed over.
    list.IncrementIndex();
    EXPECT_EQ(list.GetNextValue(), 12) << "the step past 15 wraps to the start";
    EXPECT_EQ(list.GetFirstValue(), 12);
}

// The search reads at most as many values as the list holds, otherwise a list of zeros would never
// end it. Such a list gives 0, which a caller can tell from the -1 of an empty list. Negative
// values count as found, as -3 shows.
TEST(TValuesListTest, NextNonZeroGivesUpAfterOnePass) {
    struct Case {
        std::vector<int> list;
        int expected;
    };
    const Case cases[] = {
        {{0, 0, 7}, 7},
        {{0, -3}, -3},
        {{0, 0, 0}, 0},
        {{}, -1},
    };
    for (const Case& c : cases) {
        TValuesList list(c.list);
        EXPECT_EQ(list.GetNextNonZeroValue(), c.expected) << "list of " << c.list.size();
    }
    // Starting at position 1, the three reads move it to 2, then to 3, then around the start to 1.
    TValuesList zeros({0, 0, 0});
    zeros.GetNextValue();
    zeros.GetNextNonZeroValue();
    EXPECT_EQ(zeros.GetIndex(), 1) << "one pass from the position brings it back there";
}

TEST(CombatDataTest, TakesEveryKindOfEntryFromASideMap) {
    CombatData record;
    ASSERT_TRUE(record.Init(Fixture("fight_side.json")));

    EXPECT_EQ(record.GetListFromDictionary(EListType::NORMAL_DAMAGE), (std::vector<int>{12, 15}));
    // Entries are read through their text form.
    EXPECT_EQ(record.GetListFromDictionary(EListType::BLOCKED_DAMAGE), (std::vector<int>{3, 4}));
    EXPECT_FLOAT_EQ(record.GetDataFromDictionary(EValueType::HITPOINTS), 120.0f);
    EXPECT_FLOAT_EQ(record.GetDataFromDictionary(EValueType::INIT_HITPOINTS), 110.0f);
    // A value that was really sent: an absent one would read as -404, so -1 here is not a
    // fallback.
    EXPECT_FLOAT_EQ(record.GetDataFromDictionary(EValueType::ROLL_COOLDOWN), -1.0f);
    // The bleeding strike's settings travel under another name.
    const Json& strike = record.GetDataFromDictionary(EDictionaryType::BLEEDING_STRIKE_SKILL_DATA);
    EXPECT_EQ(strike.value("id", 0), 7);
    EXPECT_EQ(strike["nested"]["kept"], true);
    // The two reads differ because the record keeps the list's position between calls.
    EXPECT_EQ(record.GetNextValueFromList(EListType::CRITICAL_CHANCE_ROLLS), 0);
    EXPECT_EQ(record.GetNextValueFromList(EListType::CRITICAL_CHANCE_ROLLS), 1);
}

TEST(CombatDataTest, AbsentEntriesReadAsTheirFallbacksAndAreLogged) {
    CombatData record;
    ASSERT_TRUE(record.Init(Fixture("fight_side.json")));
    // Opened after Init, so the messages checked below come from the reads and not from taking the
    // map.
    Platform::LogCapture log;

    // An empty list is as good as none.
    EXPECT_FALSE(record.ExistsDataInDictionary(EListType::MISS_CHANCE_ROLLS));
    // The fallback depends on the kind of entry: list reads give -1, the list pointer is null, a
    // list copy or skill map is empty, and a single value reads as -404. Callers must not take
    // these for rolls or distances.
    EXPECT_EQ(record.GetNextValueFromList(EListType::MISS_CHANCE_ROLLS), -1);
    EXPECT_EQ(record.GetNextValueFromList(EListType::BLEEDING_CHANCE_ROLLS), -1);
    EXPECT_EQ(record.GetNextNonZeroValueFromList(EListType::BLEEDING_CHANCE_ROLLS), -1);
    EXPECT_EQ(record.GetCurrentValueFromList(EListType::BLEEDING_CHANCE_ROLLS), -1);
    EXPECT_EQ(record.GetFirstValueFromList(EListType::BLEEDING_CHANCE_ROLLS), -1);
    EXPECT_EQ(record.GetDataFromDictionary(EListType::BLEEDING_CHANCE_ROLLS), nullptr);
    EXPECT_TRUE(record.GetListFromDictionary(EListType::BLEEDING_CHANCE_ROLLS).empty());
    EXPECT_FLOAT_EQ(record.GetDataFromDictionary(EValueType::CHEAT_DEATH_ROLL), -404.0f);
    EXPECT_TRUE(record.GetDataFromDictionary(EDictionaryType::TREMOR_SKILL_DATA).empty());
    // The messages name the wire key, so a log line can be matched with the server's data.
    EXPECT_TRUE(log.Contains("bleeding_chance_rolls"));
    EXPECT_TRUE(log.Contains("cheat_death_roll"));
    EXPECT_TRUE(log.Contains("tremor_skill_data"));
}

TEST(CombatDataTest, FurthestReachIsCachedOnlyWhenNotNegative) {
    CombatData record;
    ASSERT_TRUE(record.Init(Fixture("fight_side.json")));
    EXPECT_FLOAT_EQ(record.GetFurthestAttackDistance(), 2.3f);

    // Clearing and refilling must also drop the cached reach, or the 2.3 of the first map would be
    // returned in place of 3.5.
    record.ClearData();
    ASSERT_TRUE(record.Init(Json{{"center", 3.5}}));
    Platform::LogCapture log;
    // The other five reaches are absent (-404): the maximum is 3.5 and kept.
    EXPECT_FLOAT_EQ(record.GetFurthestAttackDistance(), 3.5f);
    // Computing the reach logs the absent entries, so an unchanged count of messages shows that
    // the second call used the cache.
    const size_t logged = log.Entries().size();
    EXPECT_FLOAT_EQ(record.GetFurthestAttackDistance(), 3.5f);
    EXPECT_EQ(log.Entries().size(), logged) << "a cached reach is not computed again";

    record.ClearData();
    // An empty map is accepted; the record simply has no entries, so all six reaches fall back to
    // -404 and so does their maximum.
    ASSERT_TRUE(record.Init(Json::object()));
    EXPECT_FLOAT_EQ(record.GetFurthestAttackDistance(), -404.0f);
    const size_t before = log.Entries().size();
    EXPECT_FLOAT_EQ(record.GetFurthestAttackDistance(), -404.0f);
    EXPECT_GT(log.Entries().size(), before) << "a negative reach is computed at every call";
}

TEST(CombatDataTest, DescribesWhatItHoldsUnderTheWireKeys) {
    CombatData record;
    ASSERT_TRUE(record.Init(Fixture("fight_side.json")));
    // The expected description is a fixture of its own, so a change to a wire key or to the layout
    // of Describe has to be carried into that file too.
    EXPECT_EQ(record.Describe(), Fixture("fight_side_described.json"));
}

// Every malformed message leaves nothing half set: the three records and the
// fight id are empty, whatever the last fight left.
TEST(CombatDataManagerTest, RefusedMessagesLeaveNothingHalfSet) {
    struct Case {
        const char* name;
        Json message;
    };
    const Json good = Fixture("fight_data_good.json");
    // Copies the good message and replaces one entry of one side, so that entry alone can be the
    // reason for the refusal.
    auto with = [&](const char* side, const char* key, Json value) {
        Json message = good;
        message["data"][side][key] = std::move(value);
        return message;
    };
    // The first four cases break the shape of the message, the rest a single entry. Numbers are
    // refused when they do not fit their target: 2147483648 is one more than a 32-bit int can
    // hold, and 1e300 is far above the largest float, about 3.4e38. NaN and Infinity arrive as
    // text, since JSON has no number for them.
    const Case cases[] = {
        {"no data", Json{{"player", Json::object()}}},
        {"data not a map", Json{{"data", Json::array()}}},
        {"no common",
         [&] {
             Json m = good;
             m["data"].erase("common");
             return m;
         }()},
        {"enemy is a list",
         [&] {
             Json m = good;
             m["data"]["enemy"] = Json::array({1, 2});
             return m;
         }()},
        {"fraction in a list", with("enemy", "normal_damage", Json::array({12, 12.5}))},
        {"text in a list", with("common", "miss_chance_rolls", Json::array({0, "abc"}))},
        {"beyond 32 bits", with("enemy", "critical_chance_rolls", Json::array({2147483648LL}))},
        {"boolean in a list", with("player", "blocked_damage", Json::array({true}))},
        {"list is a number", with("player", "normal_damage", 5)},
        {"value is text", with("enemy", "hitpoints", "many")},
        {"value is NaN", with("enemy", "hitpoints", "NaN")},
        {"value is infinite", with("common", "max_fov_angle", "Infinity")},
        {"value beyond float", with("common", "center", 1e300)},
        {"value is a map", with("player", "roll_cooldown", Json::object())},
        {"special attack is text", with("enemy", "tremor_skill_data", "yes")},
    };
    CombatDataManager& manager = *CombatDataManager::GetInstance();
    for (const Case& c : cases) {
        // Fills the records first, so that finding them empty after the refusal proves they were
        // cleared and not just never set.
        ASSERT_TRUE(manager.SetData(good)) << c.name;
        // Set after the good message, so the empty id checked below can only come from the refused
        // one.
        manager.LastFightId = "F-9";
        Platform::LogCapture log;
        EXPECT_FALSE(manager.SetData(c.message)) << c.name;
        EXPECT_TRUE(manager.PlayerCombatData().IsEmpty()) << c.name;
        EXPECT_TRUE(manager.EnemyCombatData().IsEmpty()) << c.name;
        EXPECT_TRUE(manager.CommonCombatData().IsEmpty()) << c.name;
        EXPECT_EQ(manager.LastFightId, "") << c.name;
        EXPECT_FALSE(log.Entries().empty()) << c.name << ": the refusal is logged";
    }
    manager.ClearData();
}

TEST(CombatDataManagerTest, ReplacesTheRecordsInPlace) {
    CombatDataManager& manager = *CombatDataManager::GetInstance();
    // Taken before any data arrives: the same address must serve the new fight, so code that holds
    // a record's pointer or reference keeps seeing current data.
    CombatData* player = &manager.PlayerCombatData();
    ASSERT_TRUE(manager.SetData(Fixture("fight_data_good.json")));
    EXPECT_EQ(&manager.GetCombatData(CombatDataManager::ECombatDataType::PLAYER), player);
    EXPECT_EQ(player->GetNextValueFromList(EListType::NORMAL_DAMAGE), 12);
    EXPECT_FLOAT_EQ(manager.EnemyCombatData().GetDataFromDictionary(EValueType::HITPOINTS), 90.0f);
    EXPECT_FLOAT_EQ(manager.CommonCombatData().GetDataFromDictionary(EValueType::MAX_FOV_ANGLE),
                    60.0f);
    // The outcome of the fight is cleared together with the records; otherwise the next fight
    // would start with the last one's winner and hit points.
    manager.LastFightWinner = ECharacterType::PLAYER;
    manager.EndCombatEnemyHP = 5;
    manager.ClearData();
    EXPECT_TRUE(player->IsEmpty());
    EXPECT_EQ(manager.LastFightWinner, ECharacterType::NONE);
    EXPECT_EQ(manager.EndCombatEnemyHP, 0);
}

TEST(CombatDataManagerTest, TheOpponentsEndHitPointsAreTruncatedAndSaturated) {
    struct Case {
        float hitPoints;
        int expected;
    };
    // Fractions are cut towards zero, so 37.9 gives 37 and -3.7 gives -3. Converting a float
    // outside int's range, or NaN, is undefined in C++, so these need handling before the cast:
    // 3e9 stops at 2147483647, and NaN becomes 0.
    const Case cases[] = {
        {37.9f, 37},
        {-0.5f, 0},
        {-3.7f, -3},
        {3e9f, std::numeric_limits<int>::max()},
        {-3e9f, std::numeric_limits<int>::min()},
        {std::numeric_limits<float>::infinity(), std::numeric_limits<int>::max()},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    CombatDataManager& manager = *CombatDataManager::GetInstance();
    for (const Case& c : cases) {
        manager.SetEndCombatEnemyHP(c.hitPoints);
        EXPECT_EQ(manager.EndCombatEnemyHP, c.expected) << c.hitPoints;
    }
    manager.ClearData();
}

TEST(CombatDataManagerTest, TracesWhatWasTakenAndWhatWasRefused) {
    CombatDataManager& manager = *CombatDataManager::GetInstance();
    // Has to exist before the first SetData, whose line is expected at index 0.
    Platform::TraceCapture trace;
    ASSERT_TRUE(manager.SetData(Fixture("fight_data_good.json")));
    Json bad = Fixture("fight_data_good.json");
    // One bad list entry is enough to have the whole message refused, although the rest of it is
    // still good.
    bad["data"]["enemy"]["normal_damage"] = Json::array({"abc"});
    ASSERT_FALSE(manager.SetData(bad));

    const std::vector<std::string> lines = trace.Lines("combat_data");
    // One line per message, taken or refused. The count is asserted because both lines are indexed
    // below.
    ASSERT_EQ(lines.size(), 2u);
    Json taken = Json::parse(lines[0]);
    EXPECT_EQ(taken["taken"], true);
    // Lists are traced by their length, here the two values 12 and 15, while single values appear
    // as they are and skills only by their keys.
    EXPECT_EQ(taken["player"]["lists"]["normal_damage"], 2);
    EXPECT_EQ(taken["enemy"]["values"]["hitpoints"], 90);
    EXPECT_EQ(taken["enemy"]["skills"], Json::array({"intercept_skill_data"}));
    EXPECT_EQ(taken["fight_id"], "");
    Json refused = Json::parse(lines[1]);
    EXPECT_EQ(refused["taken"], false);
    // The reason has to name the offending key, so the trace alone shows which entry spoiled the
    // message.
    EXPECT_NE(refused["refused"].get<std::string>().find("normal_damage"), std::string::npos);
    manager.ClearData();
}

}  // namespace
}  // namespace Korvane

namespace Korvane {
namespace {

// The local game server's fight data: its tutorial variant must be taken
// whole and its malformed one refused, or every end-to-end fight is a lie.
TEST(ServerFightDataTest, TheTutorialVariantIsTakenAndTheMalformedOneRefused) {
    const auto text = Platform::Files::ReadAll(std::string(KORVANE_SOURCE_DIR) +
                                               "/tools/game-server/fixtures/fight_data.json");
    // Fatal on purpose, as the optional is dereferenced on the next line.
    ASSERT_TRUE(text);
    const auto fixture = Platform::Loose::Parse(*text);
    ASSERT_TRUE(fixture && fixture->contains("variants"));
    CombatDataManager& manager = *CombatDataManager::GetInstance();
    struct Case {
        const char* variant;
        bool taken;
    };
    for (const Case c : {Case{"tutorial", true}, Case{"malformed", false}}) {
        Platform::LogCapture log;
        // The file holds only the variants' data, so each is wrapped the way a server message
        // carries it, with the fight data under "data".
        const Json message = {{"command", "s_get_combat_data"},
                              {"data", (*fixture)["variants"][c.variant]}};
        EXPECT_EQ(manager.SetData(message), c.taken) << c.variant;
        if (c.taken) {
            // A message that is taken must not log anything, not even a warning. GoogleTest
            // evaluates the streamed text only when the expectation fails, so the first entry is
            // read only when there is one.
            EXPECT_TRUE(log.Entries().empty()) << c.variant << ": " << log.Entries()[0].message;
        }
    }
    manager.ClearData();
}

}  // namespace
}  // namespace Korvane
