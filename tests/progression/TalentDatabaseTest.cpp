/*
 * Feeds server-shaped JSON through the talent database's three loading calls and checks the
 * tables, levels and refusals that result. The tests share one process-wide database, which is
 * reset around each of them and reached through Db(). Data goes in by a fixed order: talent
 * definitions, then the upgrades that attach to them, then the learned list, which turns upgrade
 * ids into talent levels. Loading definitions again empties both tables, so the later steps have
 * to be repeated after it. The failure tests edit one value of a good message and expect a false
 * return, a logged error and unchanged tables.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "foundation/data/CharacterManager.h"
#include "platform/core/Log.h"
#include "progression/data/TalentDatabase.h"
#include "tests/progression/ProgressionFixtures.h"

using Korvane::TalentDatabase;
using Platform::LogCapture;
using Platform::LogLevel;
using namespace ProgressionTest;

namespace {

// Resets the database both before and after a test, so neither leftovers from earlier code nor the
// tables built here reach the next user of the shared instance.
class TalentDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        TalentDatabase::ResetInstance();
        definitions = LoadFixture("talent_definitions.json");
        upgrades = LoadFixture("talent_upgrade_definitions.json");
        saved = LoadFixture("saved_talents.json");
    }
    void TearDown() override { TalentDatabase::ResetInstance(); }

    TalentDatabase& Db() { return TalentDatabase::GetInstance(); }

    // Definitions have to go first, because an upgrade whose talent is not in the table makes the
    // whole upgrade message fail. A failed ASSERT here returns from this helper but not from the
    // calling test, which then goes on with a partly filled database.
    void LoadCatalogue() {
        ASSERT_TRUE(Db().ParseTalentDefinitions(definitions));
        ASSERT_TRUE(Db().ParseTalentUpgradeDefinitions(upgrades));
    }

    // Gives -100 for a talent that is not in the table, so a missing talent cannot pass for one at
    // level 0.
    int Level(int excelId) {
        auto talent = Db().FindTalent(excelId);
        return talent ? talent->CurrentUpgrade() : -100;
    }

    // Builds a learned-list message with the ids in the order given, which matters because that
    // order decides the final level. With no ids the key still holds an empty array, which means
    // something different from a message without the key.
    static Json Saved(std::initializer_list<const char*> ids) {
        Json list = Json::array();
        for (const char* id : ids) list.push_back({{"talent_upgrade_id", id}});
        return {{"saved_talents", list}};
    }

    // Loaded anew for each test, since gtest builds a new fixture object every time. LoadFixture
    // gives an empty object when a file is missing or unreadable, after recording a failure.
    Json definitions, upgrades, saved;
};

TEST_F(TalentDatabaseTest, ParsesDefinitionsUpgradesAndLearnedList) {
    LoadCatalogue();
    ASSERT_TRUE(Db().LoadCharacterTalentsFromServer(saved));

    ASSERT_EQ(Db().TalentsDictionary().size(), 6u);
    ASSERT_EQ(Db().TalentsUpgradeDictionary().size(), 9u);

    // Lookup goes by the numeric excel id, while Id() is the server's text id; the learned list
    // names upgrades by their text id instead.
    auto knight3 = Db().FindTalent(3);
    ASSERT_TRUE(knight3);
    EXPECT_EQ(knight3->Id(), "tal_k_3");
    EXPECT_EQ(knight3->MinTotalInvestment(), 5);
    EXPECT_EQ(knight3->TalentIdRequirement(), 1);
    EXPECT_EQ(knight3->Class(), 0);
    EXPECT_FALSE(knight3->IsEmpty());

    // Numbers sent as text read the same as numbers.
    auto warrior2 = Db().FindTalent(102);
    ASSERT_TRUE(warrior2);
    EXPECT_EQ(warrior2->MinTotalInvestment(), 3);
    EXPECT_EQ(warrior2->TalentIdRequirement(), 101);

    // Talent 1's levels arrived as 2, 1, 3: the maximum counts them all and
    // the list keeps arrival order.
    auto knight1 = Db().FindTalent(1);
    ASSERT_TRUE(knight1);
    EXPECT_EQ(knight1->MaxUpgrade(), 3);
    ASSERT_EQ(knight1->UpgradesList().size(), 3u);
    EXPECT_EQ(knight1->UpgradesList()[0]->Id(), "up_k_1_2");
    EXPECT_EQ(knight1->UpgradesList()[2]->Id(), "up_k_1_3");

    // The upgrade table is keyed by the upgrade's own excel id, so 12 here is the third level of
    // talent 1 and not a talent number.
    const auto& upgrade = *Db().TalentsUpgradeDictionary().at(12);
    EXPECT_EQ(upgrade.TalentDefinitionExcelId(), 1);
    EXPECT_EQ(upgrade.Upgrade(), 3);
    EXPECT_EQ(upgrade.Requirement(), "none");
    EXPECT_EQ(upgrade.Effect(), "tremor_damage");
    EXPECT_FLOAT_EQ(upgrade.Value1(), 20.5f);
    EXPECT_FLOAT_EQ(upgrade.Value2(), 0.0f);
    EXPECT_FLOAT_EQ(upgrade.Cooldown(), 12.0f);
    EXPECT_FLOAT_EQ(upgrade.Duration(), 2.0f);
    EXPECT_FLOAT_EQ(upgrade.InitialCharge(), 0.5f);
    // The link back from an upgrade has to lead to the very talent that FindTalent returned, so
    // that a level change is seen from both sides.
    EXPECT_EQ(upgrade.AssociatedTalent(), knight1);

    // The learned list named levels 1 and then 3 of talent 1.
    EXPECT_EQ(Level(1), 3);
    EXPECT_EQ(Level(2), 1);
    EXPECT_EQ(Level(101), 1);
    // Zero also shows that these talents were found, because Level would give -100 otherwise.
    EXPECT_EQ(Level(3), 0);
    EXPECT_EQ(Level(202), 0);
}

// The maximum is a count of attached upgrades, not a number read from the definition. A talent
// without upgrades must therefore have maximum 0 and an empty list.
TEST_F(TalentDatabaseTest, EveryTalentsMaximumEqualsItsNumberOfUpgrades) {
    LoadCatalogue();
    for (const auto& [excelId, talent] : Db().TalentsDictionary())
        EXPECT_EQ(talent->MaxUpgrade(), static_cast<int>(talent->UpgradesList().size())) << excelId;
}

// Entries are applied one after another and the last known one wins, even when it lowers the
// level. Taking the highest level instead would turn "3 then 1" into 3, where 1 is expected.
TEST_F(TalentDatabaseTest, LearnedListOrderDecides) {
    LoadCatalogue();
    struct Case {
        const char* name;
        std::initializer_list<const char*> ids;
        int expected;
    };
    const Case cases[] = {
        {"1 then 3", {"up_k_1_1", "up_k_1_3"}, 3},
        {"3 then 1", {"up_k_1_3", "up_k_1_1"}, 1},
        {"unknown id changes nothing", {"up_k_1_2", "no_such_upgrade"}, 2},
    };
    for (const auto& c : cases) {
        // A non-empty list leaves unnamed talents alone, so without this reset a level from the
        // previous case could hide an entry that had no effect.
        Db().ResetCurrentUpgrades();
        ASSERT_TRUE(Db().LoadCharacterTalentsFromServer(Saved(c.ids))) << c.name;
        EXPECT_EQ(Level(1), c.expected) << c.name;
    }
}

// The steps build on each other in one database: levels set by the first load are what the later
// checks expect to find kept or cleared, so their order matters.
TEST_F(TalentDatabaseTest, LearnedListKeyMissingEmptyOrPartial) {
    LoadCatalogue();
    ASSERT_TRUE(Db().LoadCharacterTalentsFromServer(saved));

    // No key: nothing changes.
    EXPECT_TRUE(Db().LoadCharacterTalentsFromServer(Json{{"command", "x"}}));
    EXPECT_EQ(Level(1), 3);

    // A non-empty list moves only the talents it names.
    EXPECT_TRUE(Db().LoadCharacterTalentsFromServer(Saved({"up_k_3_1"})));
    // The upgrade up_k_3_1 is level 1 of talent 3. Talents 1 and 2 keep the levels 3 and 1 they
    // had from the earlier list.
    EXPECT_EQ(Level(3), 1);
    EXPECT_EQ(Level(1), 3);
    EXPECT_EQ(Level(2), 1);

    // An empty list (after a reset) sets every talent to level 0.
    EXPECT_TRUE(Db().LoadCharacterTalentsFromServer(Json{{"saved_talents", Json::array()}}));
    for (const auto& [excelId, talent] : Db().TalentsDictionary())
        EXPECT_EQ(talent->CurrentUpgrade(), 0) << excelId;
}

// Upgrades are found by their level number, not by their place in the list. Talent 1's levels
// arrived as 2, 1, 3, so at level 0 the next upgrade is up_k_1_1 although it stands second. Below
// the first level and above the last one the result is an empty record that can still be
// dereferenced, not null.
TEST_F(TalentDatabaseTest, CurrentAndNextUpgrade) {
    LoadCatalogue();
    auto talent = Db().FindTalent(1);
    ASSERT_TRUE(talent);

    talent->SetCurrentUpgrade(0);
    EXPECT_TRUE(talent->GetCurrentUpgradeDef()->IsEmpty());
    EXPECT_EQ(talent->GetNextUpgradeDef()->Id(), "up_k_1_1");

    talent->SetCurrentUpgrade(2);
    EXPECT_EQ(talent->GetCurrentUpgradeDef()->Id(), "up_k_1_2");
    EXPECT_EQ(talent->GetNextUpgradeDef()->Id(), "up_k_1_3");

    talent->SetCurrentUpgrade(3);
    EXPECT_EQ(talent->GetCurrentUpgradeDef()->Id(), "up_k_1_3");
    EXPECT_TRUE(talent->GetNextUpgradeDef()->IsEmpty());
}

// A talent can be raised when it exists, is below its maximum, enough points are spent and its
// required talent, if there is one, is at its own maximum. Talent 3 needs 5 points and talent 1 at
// level 3: with 4 points it fails, with 5 points and talent 1 at level 2 or below it fails too,
// and with 5 points and level 3 it passes until talent 3 reaches level 2.
TEST_F(TalentDatabaseTest, RequirementCheck) {
    LoadCatalogue();
    struct Case {
        const char* name;
        int talent;
        int spent;
        int level1;  // level of talent 1, the requirement of talent 3
        int level3;
        bool expected;
    };
    const Case cases[] = {
        {"no requirement, level 0", 2, 0, 0, 0, true},
        {"unknown talent", 999, 50, 0, 0, false},
        {"too few points spent", 3, 4, 3, 0, false},
        {"required talent one level short", 3, 50, 2, 0, false},
        {"required talent maxed, enough points", 3, 5, 3, 0, true},
        {"required talent maxed, one level in", 3, 5, 3, 1, true},
        {"at its maximum", 3, 50, 3, 2, false},
    };
    for (const auto& c : cases) {
        // Levels are set directly, without a learned list, and for the three talents in every
        // case, so that nothing carries over from the case before.
        Db().FindTalent(1)->SetCurrentUpgrade(c.level1);
        Db().FindTalent(3)->SetCurrentUpgrade(c.level3);
        Db().FindTalent(2)->SetCurrentUpgrade(0);
        EXPECT_EQ(Db().CheckTalentRequirement(c.talent, c.spent), c.expected) << c.name;
    }
    // The single-level talent without requirement fails once learned.
    Db().FindTalent(2)->SetCurrentUpgrade(1);
    EXPECT_FALSE(Db().CheckTalentRequirement(2, 0));
}

// The call without a points argument takes them from the player record. Talent 1 is already at its
// maximum, so the step from 4 to 5 points is what turns the answer for talent 3.
TEST_F(TalentDatabaseTest, RequirementReadsThePlayersSpentPoints) {
    LoadCatalogue();
    Db().FindTalent(1)->SetCurrentUpgrade(3);
    // The player record is shared static state that this fixture does not reset, so the test
    // clears it before use and again at the end.
    Korvane::CharacterManager::ResetForTesting();
    Korvane::CharacterManager::Player.TotalSpentTalentPoints = 4;
    EXPECT_FALSE(Db().CheckTalentRequirement(3));
    Korvane::CharacterManager::Player.TotalSpentTalentPoints = 5;
    EXPECT_TRUE(Db().CheckTalentRequirement(3));
    Korvane::CharacterManager::ResetForTesting();
}

// Entry 2 of the definitions is talent 3. A requirement naming an absent talent does not stop the
// load; it blocks the talent when checked, even with 50 points spent.
TEST_F(TalentDatabaseTest, RequiredTalentMissingFromTheTableFails) {
    Json defs = definitions;
    defs["talent_definitions"][2]["talent_id_requirement"] = 77;
    ASSERT_TRUE(Db().ParseTalentDefinitions(defs));
    ASSERT_TRUE(Db().ParseTalentUpgradeDefinitions(upgrades));
    EXPECT_FALSE(Db().CheckTalentRequirement(3, 50));
}

TEST_F(TalentDatabaseTest, NewDefinitionsEmptyBothTables) {
    LoadCatalogue();
    ASSERT_TRUE(Db().LoadCharacterTalentsFromServer(saved));
    // Held across the reload to see what an upgrade from the old table answers once its talents
    // are gone.
    const auto oldUpgrade = Db().TalentsUpgradeDictionary().at(10);

    ASSERT_TRUE(Db().ParseTalentDefinitions(definitions));
    EXPECT_EQ(Db().TalentsDictionary().size(), 6u);
    EXPECT_TRUE(Db().TalentsUpgradeDictionary().empty());
    // The talent exists again, hence 0 and not -100, but it starts without a level and without
    // upgrades until the upgrade message is sent again.
    EXPECT_EQ(Level(1), 0);
    EXPECT_EQ(Db().FindTalent(1)->MaxUpgrade(), 0);
    // An upgrade kept from before no longer reaches a talent.
    EXPECT_TRUE(oldUpgrade->AssociatedTalent()->IsEmpty());
    // A learned list before the upgrades came again moves nothing.
    EXPECT_TRUE(Db().LoadCharacterTalentsFromServer(saved));
    EXPECT_EQ(Level(1), 0);

    // Without the key the catalogue is empty.
    ASSERT_TRUE(Db().ParseTalentDefinitions(Json{{"command", "s_update_talent_definitions"}}));
    EXPECT_TRUE(Db().TalentsDictionary().empty());
    EXPECT_TRUE(Db().TalentsUpgradeDictionary().empty());
}

// One upgrade with an unknown owner refuses the whole message. The bad entry is the fifth, so the
// four before it must not stay behind in the table or in their talents' maximums.
TEST_F(TalentDatabaseTest, UpgradeOfATalentNotLoadedRefusesTheMessage) {
    ASSERT_TRUE(Db().ParseTalentDefinitions(definitions));
    Json ups = upgrades;
    ups["talent_upgrade_definitions"][4]["talent_definition_excel_id"] = 55;
    LogCapture log;
    EXPECT_FALSE(Db().ParseTalentUpgradeDefinitions(ups));
    EXPECT_TRUE(log.Contains("talent 55"));
    EXPECT_TRUE(Db().TalentsUpgradeDictionary().empty());
    EXPECT_EQ(Db().FindTalent(1)->MaxUpgrade(), 0);
    // Upgrades before any definition: refused, nothing breaks.
    TalentDatabase::ResetInstance();
    EXPECT_FALSE(Db().ParseTalentUpgradeDefinitions(upgrades));
    EXPECT_TRUE(Db().TalentsUpgradeDictionary().empty());
}

// Attaching the same upgrades again would raise talent 1's maximum from 3 to 6 and make the last
// level unreachable, so a repeat is refused while the first load stays in place.
TEST_F(TalentDatabaseTest, UpgradesSentTwiceAreRefusedWhole) {
    LoadCatalogue();
    LogCapture log;
    EXPECT_FALSE(Db().ParseTalentUpgradeDefinitions(upgrades));
    EXPECT_GE(log.Count(LogLevel::Error), 1u);
    EXPECT_EQ(Db().FindTalent(1)->MaxUpgrade(), 3);
    EXPECT_EQ(Db().TalentsUpgradeDictionary().size(), 9u);
}

// A malformed message leaves the tables exactly as they were.
TEST_F(TalentDatabaseTest, MalformedMessagesKeepThePreviousTables) {
    struct Case {
        const char* name;
        // Picks both the good document that the edit is applied to and the loading call that
        // receives it.
        enum { DEFINITIONS, UPGRADES, SAVED } message;
        Edit edit;
    };
    const Case cases[] = {
        {"definitions not a list", Case::DEFINITIONS, {"/talent_definitions", Json{{"a", 1}}}},
        {"definition not a map", Case::DEFINITIONS, {"/talent_definitions/1", 5}},
        {"definition id missing", Case::DEFINITIONS, {"/talent_definitions/0/_id", {}, true}},
        {"definition class missing", Case::DEFINITIONS, {"/talent_definitions/3/class", {}, true}},
        {"definition excel id a word", Case::DEFINITIONS, {"/talent_definitions/2/excel_id", "x"}},
        {"definition investment huge",
         Case::DEFINITIONS,
         {"/talent_definitions/2/min_total_investment", 1e12}},
        {"definition requirement fractional",
         Case::DEFINITIONS,
         {"/talent_definitions/2/talent_id_requirement", 1.5}},
        {"definition repeated", Case::DEFINITIONS, {"/talent_definitions/1/excel_id", 1}},
        {"upgrades not a list", Case::UPGRADES, {"/talent_upgrade_definitions", "[]"}},
        {"upgrade value NaN", Case::UPGRADES, {"/talent_upgrade_definitions/2/value_1", "NaN"}},
        {"upgrade charge infinite",
         Case::UPGRADES,
         {"/talent_upgrade_definitions/1/initial_charge", "1e999"}},
        {"upgrade cooldown fractional",
         Case::UPGRADES,
         {"/talent_upgrade_definitions/0/cooldown", 2.5}},
        {"upgrade effect missing",
         Case::UPGRADES,
         {"/talent_upgrade_definitions/8/effect", {}, true}},
        {"upgrade effect null", Case::UPGRADES, {"/talent_upgrade_definitions/8/effect", nullptr}},
        {"upgrade repeated", Case::UPGRADES, {"/talent_upgrade_definitions/8/excel_id", 10}},
        {"saved not a list", Case::SAVED, {"/saved_talents", Json{{"talent_upgrade_id", "x"}}}},
        {"saved entry not a map", Case::SAVED, {"/saved_talents/2", "up_k_2_1"}},
        {"saved id missing", Case::SAVED, {"/saved_talents/3/talent_upgrade_id", {}, true}},
    };
    // Each case starts from a new database, so a table damaged by one message cannot affect the
    // next case.
    for (const auto& c : cases) {
        TalentDatabase::ResetInstance();
        ASSERT_TRUE(Db().ParseTalentDefinitions(definitions));
        // Upgrade messages are tried on fresh definitions, so that only the
        // edit can make them fail.
        if (c.message != Case::UPGRADES) {
            ASSERT_TRUE(Db().ParseTalentUpgradeDefinitions(upgrades));
        }
        // In the upgrade cases no upgrade is loaded yet, so this id is unknown and talent 1 stays
        // at 0; in the others it moves to level 2. Either way the call succeeds, since an unknown
        // id is not an error.
        ASSERT_TRUE(Db().LoadCharacterTalentsFromServer(Saved({"up_k_1_2"})));
        // Plain auto takes both tables by value, so the message under test cannot change what they
        // are compared with.
        const auto talentsBefore = Db().TalentsDictionary();
        const auto upgradesBefore = Db().TalentsUpgradeDictionary();
        const int level1Before = Level(1);

        // Capture starts after the setup, so the errors counted below come from the edited
        // message.
        LogCapture log;
        bool taken = true;
        switch (c.message) {
            case Case::DEFINITIONS:
                taken = Db().ParseTalentDefinitions(Edited(definitions, c.edit));
                break;
            case Case::UPGRADES:
                taken = Db().ParseTalentUpgradeDefinitions(Edited(upgrades, c.edit));
                break;
            case Case::SAVED:
                taken = Db().LoadCharacterTalentsFromServer(Edited(saved, c.edit));
                break;
        }
        EXPECT_FALSE(taken) << c.name;
        EXPECT_GE(log.Count(LogLevel::Error), 1u) << c.name;
        EXPECT_EQ(Db().TalentsDictionary(), talentsBefore) << c.name;
        EXPECT_EQ(Db().TalentsUpgradeDictionary(), upgradesBefore) << c.name;
        // A parse that stopped halfway could leave a talent whose count and list disagree, even
        // with the same keys in the table.
        for (const auto& [id, talent] : Db().TalentsDictionary())
            EXPECT_EQ(talent->MaxUpgrade(), static_cast<int>(talent->UpgradesList().size()))
                << c.name;
        // The full learned list would put talent 1 at level 3 and talent 2 at level 1, so a list
        // applied up to its bad entry would show in these two levels.
        EXPECT_EQ(Level(1), level1Before) << c.name;
        EXPECT_EQ(Level(2), 0) << c.name;
    }
}

}  // namespace
