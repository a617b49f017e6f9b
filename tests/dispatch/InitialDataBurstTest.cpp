// The start-up burst as the server sends it (every catalogue, a few MB in
// four packs, from fixtures/initial_data_burst.json): every catalogue is in
// place when "trigger_initial_data_sent" ends it, and a later malformed
// catalogue message leaves the loaded one whole.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/data/CurrenciesDatabase.h"
#include "foundation/data/GlobalInfo.h"
#include "foundation/data/ItemDefinitionsDatabase.h"
#include "foundation/data/ItemEvolutionsDatabase.h"
#include "foundation/data/ItemTypesDatabase.h"
#include "foundation/localization/LocalizationManager.h"
#include "platform/core/Files.h"
#include "platform/core/Loose.h"
#include "progression/data/CampaignDatabase.h"
#include "progression/data/TalentDatabase.h"
#include "progression/data/VillageBuildingsDatabase.h"
#include "tests/dispatch/DispatchFixture.h"
#include "tests/dispatch/EventRecorder.h"

namespace DispatchTest {
namespace {

using namespace Korvane;

// Gives a null Json both when the file cannot be read and when its text does not parse, so SetUp
// needs only one check.
Json LoadBurst() {
    const auto text = Platform::Files::ReadAll(std::string(KORVANE_SOURCE_DIR) +
                                               "/tests/dispatch/fixtures/initial_data_burst.json");
    if (!text)
        return Json();
    return Platform::Loose::Parse(*text).value_or(Json());
}

// A snapshot by value of the global catalogues, so states from different moments can be compared.
// The zero and false defaults make the count checks fail if no snapshot was ever taken.
struct Catalogues {
    size_t nodes = 0;
    size_t chapters = 0;
    size_t talents = 0;
    size_t talentUpgrades = 0;
    size_t definitions = 0;
    bool evolution = false;
    bool itemType = false;
    bool currency = false;
    bool villageRow = false;
    std::string serverText;
    int arenaMedals = 0;

    static Catalogues Now() {
        Catalogues c;
        c.nodes = CampaignDatabase::GetInstance().NodeDataDic().size();
        c.chapters = CampaignDatabase::GetInstance().ChapterDataDic().size();
        c.talents = TalentDatabase::GetInstance().TalentsDictionary().size();
        c.talentUpgrades = TalentDatabase::GetInstance().TalentsUpgradeDictionary().size();
        c.definitions = ItemDefinitionsDatabase::s_items.size();
        // From here on one known entry stands for its whole catalogue: finding it shows that the
        // catalogue was loaded, not that it is complete.
        c.evolution = ItemEvolutionsDatabase::Find(100000) != nullptr;
        c.itemType = ItemTypesDatabase::Find(13) != nullptr;
        c.currency = CurrenciesDatabase::GetCurrencyData(Currency::CloneTool) != nullptr;
        c.villageRow = VillageBuildingsDatabase::GetVillageBuildingData(3, 20) != nullptr;
        c.serverText = Localization::LocalizationManager::GetLocalizedValue("#srv_text_8999");
        c.arenaMedals = GlobalInfo::GetInstance().ArenaMedalsPerCombat;
        return c;
    }
};

class InitialDataBurstTest : public DispatchFixture {
protected:
    void SetUp() override {
        // GoogleTest calls only the most derived SetUp, so the base must be called here, before
        // anything is delivered.
        DispatchFixture::SetUp();
        burst = LoadBurst();
        // A null Json contains no key, so an unreadable fixture ends here. A fatal failure in
        // SetUp keeps the test body from running on an empty burst.
        ASSERT_TRUE(burst.contains("packs")) << "fixture missing: run make_initial_data_burst.py";
    }
    void DeliverBurst() {
        // One delivery per pack, in file order, since the last message announces the end. Each
        // pack must have "subcommands": a const Json does not create a missing key.
        for (const Json& pack : burst["packs"]) DeliverSubcommands(pack["subcommands"]);
    }
    // Loaded afresh for each test, because GoogleTest builds a new fixture object every time.
    Json burst;
};

TEST_F(InitialDataBurstTest, EveryCatalogueIsInPlaceWhenTheBurstEnds) {
    EventRecorder recorder(*core);
    Catalogues atTrigger;
    int triggers = 0;
    // The snapshot is taken inside the listener. Taken after DeliverBurst, it would also count a
    // catalogue that arrived behind the trigger.
    const int id = CoreManager::OnGetInitialDataDoneEvent.Add([&] {
        ++triggers;
        atTrigger = Catalogues::Now();
    });
    DeliverBurst();
    // The event is class-wide and the lambda refers to locals of this test, so it must be detached
    // before they go.
    CoreManager::OnGetInitialDataDoneEvent.Remove(id);

    EXPECT_EQ(triggers, 1);
    // These totals describe the fixture file and change with it.
    EXPECT_EQ(atTrigger.chapters, 10u);
    EXPECT_EQ(atTrigger.nodes, 720u);
    EXPECT_EQ(atTrigger.talents, 60u);
    EXPECT_EQ(atTrigger.talentUpgrades, 300u);
    EXPECT_EQ(atTrigger.definitions, 3000u);
    EXPECT_TRUE(atTrigger.evolution);
    EXPECT_TRUE(atTrigger.itemType);
    EXPECT_TRUE(atTrigger.currency);
    EXPECT_TRUE(atTrigger.villageRow);
    // A lookup that hands back the key itself counts as a missing text.
    EXPECT_NE(atTrigger.serverText, "#srv_text_8999");
    EXPECT_EQ(atTrigger.arenaMedals, 25);
    // The full list in order: one more raise of any recorded event, or the end signal coming
    // before the others, fails the test.
    EXPECT_EQ(recorder.raised,
              (std::vector<std::string>{"OnCampaignDatabaseUpdatedEvent()", "OnStoreToUseUpdated()",
                                        "OnGetInitialDataDoneEvent()"}));
    EXPECT_EQ(Errors(), std::vector<std::string>{});
    EXPECT_EQ(Warnings(), std::vector<std::string>{});
}

// Every start-up and every full restart sends the catalogues again: the
// second burst replaces the first, without complaint.
TEST_F(InitialDataBurstTest, ASecondBurstReplacesTheFirst) {
    DeliverBurst();
    const Catalogues first = Catalogues::Now();
    // Drops what the first burst logged, so the checks below judge the second one alone.
    log.Clear();
    DeliverBurst();
    const Catalogues second = Catalogues::Now();
    // Equal counts rule out rows piling up: a list that kept its old rows would go from 3000
    // definitions to 6000.
    EXPECT_EQ(second.nodes, first.nodes);
    EXPECT_EQ(second.talents, first.talents);
    EXPECT_EQ(second.talentUpgrades, first.talentUpgrades);
    EXPECT_EQ(second.definitions, first.definitions);
    EXPECT_EQ(Errors(), std::vector<std::string>{});
    EXPECT_EQ(Warnings(), std::vector<std::string>{});
}

// A catalogue message that breaks half way never leaves half a catalogue.
TEST_F(InitialDataBurstTest, AMalformedCatalogueMessageKeepsTheLoadedOne) {
    DeliverBurst();
    const Catalogues before = Catalogues::Now();

    // A copy, so the damage stays out of burst. The indexes depend on the order of messages in the
    // fixture file.
    Json campaign = burst["packs"][2]["subcommands"][3];
    // The damage sits deep in the list: 500 of the 720 nodes come before it, so a loader that
    // stored rows while reading would already have changed the catalogue.
    campaign["campaign_database"]["node_data"][500].erase("npc_level");
    Json talents = burst["packs"][2]["subcommands"][1];
    // A wrong type instead of a missing key, after 30 intact talents.
    talents["talent_definitions"][30]["excel_id"] = "thirty";
    Json village = burst["packs"][2]["subcommands"][0];
    village["village_buildings"][40].erase("capacity");

    // Created after the good burst, so raised holds only what the malformed messages cause.
    EventRecorder recorder(*core);
    DeliverSubcommands(Json::array({campaign, talents, village}));

    const Catalogues after = Catalogues::Now();
    EXPECT_EQ(after.nodes, before.nodes);
    EXPECT_EQ(after.chapters, before.chapters);
    EXPECT_EQ(after.talents, before.talents);
    EXPECT_EQ(after.talentUpgrades, before.talentUpgrades);
    EXPECT_TRUE(after.villageRow);
    // Equal counts say nothing about contents, so one node is looked up as well.
    EXPECT_NE(CampaignDatabase::GetInstance().FindNode(500), nullptr);
    // A rejected catalogue must not be announced either: listeners would reload for nothing.
    EXPECT_EQ(recorder.raised, std::vector<std::string>{});
}

}  // namespace
}  // namespace DispatchTest
