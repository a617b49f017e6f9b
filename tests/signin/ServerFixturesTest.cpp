// The local game server's start-up bursts (tools/game-server/fixtures), fed
// through the client's own dispatcher: every catalogue the handlers read is
// taken whole, without a warning, and the character lands in the records.
// A fixture the client cannot read would make every end-to-end run a lie.

#include <string>

#include <gtest/gtest.h>

#include "connection/CoreManager.h"
#include "fight/data/TutorialFightData.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/data/CurrenciesDatabase.h"
#include "foundation/data/GlobalInfo.h"
#include "foundation/data/ItemDefinitionsDatabase.h"
#include "foundation/data/ItemEvolutionsDatabase.h"
#include "foundation/data/ItemTypesDatabase.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/settings/GameState.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/Loose.h"
#include "progression/data/CampaignDatabase.h"
#include "progression/data/TalentDatabase.h"
#include "progression/data/VillageBuildingsDatabase.h"
#include "tests/signin/SignInFixture.h"

namespace SignInTest {
namespace {

using namespace Korvane;

// The path starts at the source directory fixed at build time, so the working directory does not
// matter. A file that is missing or does not parse gives a null Json, which contains no "packs",
// so the tests stop at their assertion.
Json LoadFixture(const std::string& name) {
    const auto text = Platform::Files::ReadAll(std::string(KORVANE_SOURCE_DIR) +
                                               "/tools/game-server/fixtures/" + name);
    if (!text)
        return Json();
    return Platform::Loose::Parse(*text).value_or(Json());
}

// As the server fills its templates: "$name" strings take the account's values.
Json Fill(const Json& value, const Json& values) {
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        // The whole string must be the placeholder. "$level" becomes the number 1, not the text
        // "1", because the value is returned with its own type. A lone "$", an unknown name or a
        // "$name" inside a longer text stays as it is.
        if (text.size() > 1 && text[0] == '$' && values.contains(text.substr(1)))
            return values[text.substr(1)];
        return value;
    }
    // Arrays and objects are rebuilt element by element in their order. A value put in is not
    // searched for placeholders again.
    if (value.is_array()) {
        Json out = Json::array();
        for (const Json& v : value) out.push_back(Fill(v, values));
        return out;
    }
    if (value.is_object()) {
        Json out = Json::object();
        // Only values are filled; a key beginning with "$" is copied unchanged.
        for (auto it = value.begin(); it != value.end(); ++it) out[it.key()] = Fill(*it, values);
        return out;
    }
    return value;
}

// The catalogues are static and outlive a test. They are emptied before each test so that the
// exact counts hold, and again afterwards so that no later test in the same process finds fixture
// data.
class ServerFixturesTest : public SignInFixture {
protected:
    void SetUp() override {
        SignInFixture::SetUp();
        ItemDefinitionsDatabase::ResetForTesting();
        ItemTypesDatabase::ResetForTesting();
        ItemEvolutionsDatabase::ResetForTesting();
        VillageBuildingsDatabase::ResetForTesting();
        CampaignDatabase::ResetInstance();
        TalentDatabase::ResetInstance();
    }
    // Undone in reverse: the catalogues go first, while the base fixture is still standing.
    void TearDown() override {
        ItemDefinitionsDatabase::ResetForTesting();
        ItemTypesDatabase::ResetForTesting();
        ItemEvolutionsDatabase::ResetForTesting();
        VillageBuildingsDatabase::ResetForTesting();
        CampaignDatabase::ResetInstance();
        TalentDatabase::ResetInstance();
        SignInFixture::TearDown();
    }
    // A pack is a list of subcommands and is dispatched as one message, in file order. The order
    // matters, because later entries refer to earlier ones and the trigger has to come last.
    void Deliver(const Json& packs) {
        for (const Json& subcommands : packs)
            core->DispatchSubcommands({{"subcommands", subcommands}});
    }
    // Warnings and errors the dispatch wrote; none is expected.
    static std::string Complaints(const Platform::LogCapture& log) {
        // Gathered into one string, so comparing it with "" prints the text of the complaints when
        // the test fails.
        std::string out;
        for (const auto& e : log.Entries())
            if (e.level == Platform::LogLevel::Warning || e.level == Platform::LogLevel::Error)
                out += e.tag + ": " + e.message + "\n";
        return out;
    }
};

TEST_F(ServerFixturesTest, TheInitialBurstFillsEveryCatalogueAndEndsWithItsTrigger) {
    const Json fixture = LoadFixture("initial_data.json");
    ASSERT_TRUE(fixture.contains("packs"));
    int done = 0;
    // The listener holds a reference to the local counter, so it is removed before the test ends;
    // a later event would otherwise write to a dead variable.
    const int listener = CoreManager::OnGetInitialDataDoneEvent.Add([&] { ++done; });
    // Capturing starts just before the delivery, so messages from setting up do not count.
    Platform::LogCapture log;
    Deliver(fixture["packs"]);
    CoreManager::OnGetInitialDataDoneEvent.Remove(listener);

    EXPECT_EQ(Complaints(log), "");
    // Exactly one: zero would mean the trigger was not understood, and two that the burst
    // announces its end twice.
    EXPECT_EQ(done, 1);
    const Json& last = fixture["packs"].back();
    // The trigger is the last subcommand of the last pack, so listeners run when all catalogues
    // are filled.
    EXPECT_EQ(last.back()["command"], "trigger_initial_data_sent");

    EXPECT_EQ(ItemTypesDatabase::itemTypes.size(), 21u);
    // 77 equipment definitions and 30 forge-made ones, 60 forge bases apart.
    EXPECT_EQ(ItemDefinitionsDatabase::s_items.size(), 107u);
    EXPECT_EQ(ItemDefinitionsDatabase::s_forge_items.size(), 60u);
    EXPECT_EQ(ItemEvolutionsDatabase::s_items.size(), 90u);
    // Asserted first, because the next line reads through the pointer. The currency lookup below
    // is guarded in the same way.
    ASSERT_NE(ItemEvolutionsDatabase::Find(10062), nullptr);
    EXPECT_EQ(ItemEvolutionsDatabase::Find(10062)->definitionExcelId, 1006);
    EXPECT_EQ(CurrenciesDatabase::currencies.size(), 25u);
    ASSERT_NE(CurrenciesDatabase::GetCurrencyData(Currency::EnergyPack2), nullptr);
    EXPECT_EQ(CurrenciesDatabase::GetCurrencyData(Currency::EnergyPack2)->packQuantity, 25);
    EXPECT_NE(VillageBuildingsDatabase::GetVillageBuildingData(0, 5), nullptr);
    EXPECT_NE(VillageBuildingsDatabase::GetVillageBuildingData(3, 1), nullptr);
    EXPECT_EQ(TalentDatabase::GetInstance().TalentsDictionary().size(), 18u);
    EXPECT_EQ(TalentDatabase::GetInstance().TalentsUpgradeDictionary().size(), 54u);
    EXPECT_EQ(CampaignDatabase::GetInstance().ChapterDataDic().size(), 2u);
    EXPECT_EQ(CampaignDatabase::GetInstance().NodeDataDic().size(), 24u);
    const GlobalInfo& info = GlobalInfo::GetInstance();
    EXPECT_EQ(info.ArenaMedalsPerCombat, 25);
    EXPECT_EQ(info.MaxCharacterNameLimit, 16);
    EXPECT_EQ(Localization::LocalizationManager::GetLocalizedValue("#srv_welcome"),
              "Welcome to the arena, fighter.");
}

TEST_F(ServerFixturesTest, TheCharacterBurstFillsThePlayersRecordAndEndsWithItsTrigger) {
    // The catalogue first, as on the wire: the inventory refers to it.
    Deliver(LoadFixture("initial_data.json")["packs"]);
    const Json fixture = LoadFixture("character.json");
    ASSERT_TRUE(fixture.contains("packs"));
    // The keys are the placeholder names without the "$". The types count, since a value replaces
    // its placeholder as it is: level is a number, tutorial_done a boolean and saved_talents an
    // array. A name left out here would leave its "$" text in the burst.
    const Json values = {{"user_id", "a1b2c3d4e5f6a7b8c9d0e1f2"},
                         {"character_id", "c0ffee00c0ffee00c0ffee00"},
                         {"name_visible", "Ysolde#4821"},
                         {"name_plain", "ysolde"},
                         {"email", ""},
                         {"class", "KNIGHT"},
                         {"level", 1},
                         {"experience", 0},
                         {"available_talent_points", 1},
                         {"tutorial_done", false},
                         {"last_completed_tutorial_block", -1},
                         {"is_customized", false},
                         {"saved_talents", Json::array()},
                         {"member_remaining_time", 0},
                         {"rank", 1000},
                         {"protection_seconds", 0},
                         {"rage_seconds", 0},
                         {"item_helmet", "it-1"},
                         {"item_chest", "it-2"},
                         {"item_shield", "it-3"},
                         {"item_sword", "it-4"},
                         {"item_spare", "it-5"},
                         {"energy", 30},
                         // A new account's campaign: the first node open.
                         {"campaign_progression", Json::array({{{"chapter_excel_id", 0},
                                                                {"map_excel_id", 0},
                                                                {"node_excel_id", 0},
                                                                {"available", true},
                                                                {"completed", false},
                                                                {"obtained_gift", false}}})}};
    int done = 0;
    const int listener = CoreManager::OnGetMyCharacterDataDoneEvent.Add([&] { ++done; });
    Platform::LogCapture log;
    // Filled before it is dispatched, as the handlers know nothing of placeholders.
    Deliver(Fill(fixture["packs"], values));
    CoreManager::OnGetMyCharacterDataDoneEvent.Remove(listener);

    EXPECT_EQ(Complaints(log), "");
    // The character burst has its own trigger, separate from that of the initial data.
    EXPECT_EQ(done, 1);
    const CharacterData& player = CharacterManager::Player;
    EXPECT_EQ(player.UserId, "a1b2c3d4e5f6a7b8c9d0e1f2");
    EXPECT_EQ(player.NameVisible, "Ysolde#4821");
    EXPECT_EQ(player.Level, 1);
    EXPECT_EQ(player.CharacterClass, EClass::KNIGHT);
    // Eight owned items and the shared inventory: the bare body, every beard and hair.
    EXPECT_EQ(player.InventoryDictionary().size(), 55u);
    // 47 shared items and the 8 owned ones make the 55 above. Asserted, because front() and back()
    // of an empty list are undefined.
    ASSERT_EQ(player.SharedItemsList.size(), 47u);
    EXPECT_EQ(player.SharedItemsList.front()->ItemInfo.DefinitionExcelId, 0);
    EXPECT_EQ(player.SharedItemsList.back()->ItemInfo.DefinitionExcelId, 10041);
    // The slot holds the id of the owned item given as item_sword, and the next check makes sure
    // that this id leads to a real inventory entry.
    EXPECT_EQ(player.RHandEqObj, "it-4");
    EXPECT_TRUE(player.InventoryDictionary().count("it-4"));
    // The values above name no gold amount, so this figure has to agree with the fixture itself.
    EXPECT_EQ(player.GetCurrencyQuantity(Currency::Gold), 1500);
    // The burst also writes to GameState, not just to the player's record: the tutorial and
    // customization flags and the user id are read back from there.
    EXPECT_FALSE(GameState::GetIsTutorialDone());
    EXPECT_EQ(GameState::GetLastCompletedTutorialBlock(), -1);
    EXPECT_FALSE(GameState::GetIsCharacterCustomized());
    EXPECT_EQ(GameState::GetUserId(), "a1b2c3d4e5f6a7b8c9d0e1f2");
}

TEST_F(ServerFixturesTest, TheTutorialFightCarriesBothCharacterMaps) {
    const Json fixture = LoadFixture("tutorial_fight.json");
    ASSERT_TRUE(fixture.contains("packs"));
    // The reply is the first subcommand of the first pack. The fixture is const, so [] does not
    // create a missing key; that is why "packs" is asserted beforehand.
    const Json& reply = fixture["packs"][0][0];
    EXPECT_EQ(reply["command"], "s_load_tutorial_characters");
    // Read is called directly, not through the dispatcher, and on the raw fixture, so any
    // placeholders are still in place. The check is about the shape of the reply, not the
    // account's values.
    const auto data = TutorialFightData::Read(reply);
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->playerData->contains("character"));
    EXPECT_TRUE(data->enemyData->contains("character"));
}

}  // namespace
}  // namespace SignInTest
