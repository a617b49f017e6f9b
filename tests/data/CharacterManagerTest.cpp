// The server-map parsers: whole characters, inventories, shared items,
// capacities and village levels, with their fall-backs and stop rules.

#include <algorithm>

#include "DataTestSupport.h"
#include "foundation/localization/LocalizationManager.h"

namespace Korvane::Testing {
namespace {

namespace Loose = Platform::Loose;

class CharacterManagerTest : public DataTest {
protected:
    // The base setup runs first, then the catalogue is loaded. Inventory entries are looked up in
    // the catalogue by definition id, so without it the loaders would skip them as unknown and the
    // tests would find empty inventories.
    void SetUp() override {
        DataTest::SetUp();
        LoadItemCatalogue();
    }

    // Keeps the list's order, so comparing the result with a vector checks the sorting as well as
    // the contents.
    static std::vector<std::string> SharedIds(const CharacterData& c) {
        std::vector<std::string> ids;
        for (const auto& item : c.SharedItemsList) ids.push_back(item->ItemInfo.MongoId);
        return ids;
    }

    // Reads the sort keys and not the dictionary, so it shows the order in which the inventory
    // would be listed.
    static std::vector<std::string> SortedIds(const CharacterData& c) {
        std::vector<std::string> ids;
        for (const auto& helper : c.SortedInventoryList) ids.push_back(helper.MongoId);
        return ids;
    }
};

TEST_F(CharacterManagerTest, RecordsAreMadeOnceAndOverwrittenInPlace) {
    // The addresses are taken before the parse. Code elsewhere may hold references to these two
    // records, so a parse has to write into them and must not put a new object in their place.
    CharacterData* player = &CharacterManager::Player;
    CharacterData* enemy = &CharacterManager::Enemy;
    ASSERT_TRUE(CharacterManager::ParsePlayerData(Fixture("player_character.json")));
    ASSERT_TRUE(CharacterManager::ParseEnemyData(Fixture("enemy_characters.json")["npc"]));
    EXPECT_EQ(player, &CharacterManager::Player);
    EXPECT_EQ(enemy, &CharacterManager::Enemy);
    EXPECT_EQ(&CharacterManager::GetInstance(), &CharacterManager::GetInstance());
}

TEST_F(CharacterManagerTest, PlayerMapFillsTheRecord) {
    auto& player = CharacterManager::Player;
    // The values set here differ from what the parse should produce, so the checks below can tell
    // a field that was written from one left alone. The id, mesh and scale must survive; the name
    // and the talents must not.
    player.CharacterId = "kept-id";
    player.NameVisible = "From a name message";
    player.ModelMesh = "kept-mesh";
    player.ModelScale = 2;
    player.Talents().m_isTremorActive = true;
    player.Talents().m_hasCheatDeathBeenUsed = true;
    player.Talents().m_intercept = 1.5f;

    ASSERT_TRUE(CharacterManager::ParsePlayerData(Fixture("player_character.json")));

    EXPECT_FALSE(player.IsNpc);
    EXPECT_EQ(player.NameVisible, "Player");
    EXPECT_EQ(player.NamePlain, "player");
    EXPECT_EQ(player.Level, 12);
    EXPECT_EQ(player.CharacterClass, EClass::WARRIOR);
    EXPECT_EQ(player.Beard, 3);
    EXPECT_EQ(player.Hair, 7);
    EXPECT_EQ(player.LHandEqObj, "it-shield");
    EXPECT_EQ(player.RHandEqObj, "it-sword");
    EXPECT_EQ(player.HelmEqObj, "it-helm");
    EXPECT_EQ(player.ChestEqObj, "");
    EXPECT_EQ(player.HandsEqObj, "-1");
    EXPECT_EQ(player.FeetEqObj, "it-legs");
    EXPECT_FLOAT_EQ(player.SlimChin, 0.25f);
    EXPECT_FLOAT_EQ(player.EyeColor, 0.5f);
    // A position arrives as one text holding two numbers and is split into x and y. A text with a
    // single number, such as (0.5), makes the parse fail, as the broken-key test shows.
    EXPECT_FLOAT_EQ(player.RaceTrianglePos.x, 0.12f);
    EXPECT_FLOAT_EQ(player.RaceTrianglePos.y, -0.34f);
    EXPECT_FLOAT_EQ(player.HairTrianglePos.x, 0.5f);
    EXPECT_FLOAT_EQ(player.HairTrianglePos.y, 0.25f);
    EXPECT_FLOAT_EQ(player.HairWhitePos, 0.1f);
    EXPECT_EQ(player.Eyebrows, 2);
    EXPECT_EQ(player.FaceScar, 0);
    EXPECT_EQ(player.FacePaint, 1);
    EXPECT_EQ(player.TorsoScar, 4);
    EXPECT_EQ(player.TorsoPaint, 5);
    EXPECT_FLOAT_EQ(player.Wrinkles, 0.75f);
    // What the player parse leaves alone.
    EXPECT_EQ(player.CharacterId, "kept-id");
    EXPECT_EQ(player.ModelMesh, "kept-mesh");
    EXPECT_EQ(player.ModelScale, 2.0f);
    // Talents reset.
    EXPECT_FALSE(player.Talents().m_isTremorActive);
    EXPECT_FALSE(player.Talents().m_hasCheatDeathBeenUsed);
    EXPECT_EQ(player.Talents().m_intercept, 0.0f);
}

TEST_F(CharacterManagerTest, InventoryEntriesBecomeItemsAndSortKeys) {
    // Created before the parse, because the message about the unknown definition is written while
    // the entries are read.
    Platform::LogCapture log;
    ASSERT_TRUE(CharacterManager::ParsePlayerData(Fixture("player_character.json")));
    const auto& player = CharacterManager::Player;
    const auto& inventory = player.InventoryDictionary();

    // The entry without "_id", the unknown definition and the non-map are skipped.
    EXPECT_EQ(SortedIds(player),
              (std::vector<std::string>{"it-helm", "it-shield", "it-sword", "it-legs"}));
    EXPECT_EQ(inventory.size(), 4u);
    EXPECT_FALSE(inventory.contains("it-unknown"));
    // The log has to name the definition id that was not found, since the parse itself still
    // succeeds and the item is simply absent.
    EXPECT_TRUE(log.Contains("77777"));

    // The stats keep the text from the server, while the sort key holds numbers made from it, so
    // both forms are listed.
    struct Case {
        const char* id;
        int excelId, definitionId;
        bool forged;
        const char* attack;
        const char* enhance;
        int sortEnhance, sortFusion;
    };
    // The helm's enhance level "3" becomes the sort number 3. A missing stat is stored as "-1" and
    // sorts as -1. The legs' "abc" stays in the stats unchanged but cannot be converted, so it
    // also sorts as -1 and does not reject the item.
    const Case cases[] = {
        {"it-helm", 1002, 101, false, "0", "3", 3, 1},
        {"it-shield", 2011, 201, false, "-1", "-1", -1, -1},
        {"it-sword", 2031, 203, true, "40", "7", 7, 2},
        {"it-legs", 3001, 102, false, "-1", "abc", -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        ASSERT_TRUE(inventory.contains(c.id));
        const auto& item = *inventory.at(c.id);
        EXPECT_EQ(item.ItemInfo.ExcelId, c.excelId);
        EXPECT_EQ(item.ItemInfo.DefinitionExcelId, c.definitionId);
        EXPECT_EQ(item.ItemInfo.IsForged, c.forged);
        // Items of the inventory list carry stats, while shared items have none, so code that
        // handles both has to test this pointer.
        ASSERT_TRUE(item.StatsInfo);
        EXPECT_EQ(item.StatsInfo->Attack, c.attack);
        EXPECT_EQ(item.StatsInfo->EnhanceLevel, c.enhance);
        EXPECT_FALSE(item.IsSharedItem);
        EXPECT_FALSE(item.CanBeCollected);
        ASSERT_TRUE(item.ItemDefinition);
        // The sort keys form a separate list that is tied to the dictionary by the item id alone,
        // so the matching key has to be searched for.
        auto helper =
            std::find_if(player.SortedInventoryList.begin(), player.SortedInventoryList.end(),
                         [&](const SortingItemHelper& h) { return h.MongoId == c.id; });
        // Has to stop the test here, since the end iterator must not be dereferenced below.
        ASSERT_NE(helper, player.SortedInventoryList.end());
        EXPECT_EQ(helper->ItemExcelId, c.excelId);
        EXPECT_EQ(helper->ItemDefinitionExcelId, c.definitionId);
        EXPECT_EQ(helper->EnhanceLevel, c.sortEnhance);
        EXPECT_EQ(helper->FusionLevel, c.sortFusion);
    }
    EXPECT_EQ(inventory.at("it-helm")->StatsInfo->Defense, "12.5");
    EXPECT_EQ(inventory.at("it-helm")->StatsInfo->MaxEnhanceLevel, "10");
    // An item that is not forged keeps effect 0.
    EXPECT_EQ(inventory.at("it-helm")->EffectId, 0);
    // The counters are the inventory screen's to keep.
    EXPECT_EQ(player.InventoryArmorCount, 0);
    EXPECT_EQ(player.InventoryWeaponsCount, 0);
}

TEST_F(CharacterManagerTest, ForgedItemGetsItsOwnCopyOfTheDefinition) {
    ASSERT_TRUE(CharacterManager::ParsePlayerData(Fixture("player_character.json")));
    // This reference lives as long as the inventory holds the sword. The load near the end of the
    // test rebuilds the inventory, so the checks on the sword have to come before it.
    const auto& sword = *CharacterManager::Player.InventoryDictionary().at("it-sword");
    const auto catalogue = ItemDefinitionsDatabase::Find(203);
    ASSERT_TRUE(catalogue);

    // The catalogue's definition is shared by the items that use it. Writing the forged name and
    // rarity into that object would rename those as well, so the forged item needs an object of
    // its own.
    EXPECT_NE(sword.ItemDefinition, catalogue);
    EXPECT_EQ(sword.EffectId, 4);
    // The catalogue has the same rarity for this definition, so this line alone does not prove
    // that the forged rarity was applied; the shield below does.
    EXPECT_EQ(sword.ItemDefinition->rarity, EItemRarityType::LEGENDARY);
    EXPECT_EQ(sword.ItemDefinition->nameLiteral, "Dawnbreaker");
    // Every other field is the catalogue's.
    EXPECT_EQ(sword.ItemDefinition->resourceName, "sword_long");
    // Fields the forge data does not carry have to come over with the copy.
    EXPECT_EQ(sword.ItemDefinition->rawItemType, ERawItemType::LIGHT_SWORD);
    EXPECT_EQ(sword.ItemDefinition->setID, 7);
    // The catalogue keeps its own rarity and name key.
    EXPECT_EQ(catalogue->rarity, EItemRarityType::LEGENDARY);
    EXPECT_EQ(catalogue->nameLiteral, "#item_name_203");

    // The sort key takes the forged name and rarity.
    auto& list = CharacterManager::Player.SortedInventoryList;
    auto helper = std::find_if(list.begin(), list.end(),
                               [](const SortingItemHelper& h) { return h.MongoId == "it-sword"; });
    ASSERT_NE(helper, list.end());
    // The sort key has to be built after the forged values are applied; built earlier, it would
    // hold the catalogue key "#item_name_203" and sort the sword by the wrong name.
    EXPECT_EQ(helper->NameLiteral, "Dawnbreaker");

    // A rarity the catalogue does not use.
    Json entry = {{"_id", "it-forged-2"}, {"item_definition_excel_id", "201"},
                  {"is_forged", true},    {"effect_id", "-1"},
                  {"rarity", "2"},        {"name", "Oakguard"}};
    // The loader is called directly with a single entry, which drops the four items of the
    // character map.
    Json data = {{"inventory", Json::array({entry})}};
    ASSERT_TRUE(CharacterManager::LoadCharacterInventoryData(CharacterManager::Player, data));
    const auto& shield = *CharacterManager::Player.InventoryDictionary().at("it-forged-2");
    // Rarity "2" gives UNCOMMON on the copy while definition 201 stays RARE, so the two values
    // really come from different objects.
    EXPECT_EQ(shield.ItemDefinition->rarity, EItemRarityType::UNCOMMON);
    EXPECT_EQ(ItemDefinitionsDatabase::Find(201)->rarity, EItemRarityType::RARE);
    EXPECT_EQ(ItemDefinitionsDatabase::Find(201)->nameLiteral, "#item_name_201");
}

TEST_F(CharacterManagerTest, InventoryIsClearedEvenWhenTheKeyIsAbsent) {
    auto& player = CharacterManager::Player;
    ASSERT_TRUE(CharacterManager::ParsePlayerData(Fixture("player_character.json")));
    ASSERT_FALSE(player.InventoryDictionary().empty());
    // Loaded after the player map, because the inventory load inside that parse empties the
    // dictionary, shared items included.
    ASSERT_TRUE(CharacterManager::LoadCharacterSharedInventoryData(
        player, Fixture("shared_inventory.json")["first"]));

    // A missing key, a null, a text and an empty list are handled alike: the load succeeds and the
    // inventory ends up empty. The server's map is the whole inventory, so old items must not
    // linger.
    const Json cases[] = {
        Json::object(),
        Json{{"inventory", nullptr}},
        Json{{"inventory", "not a list"}},
        Json{{"inventory", Json::array()}},
    };
    for (const Json& data : cases) {
        SCOPED_TRACE(data.dump());
        // Filled again for each case; otherwise the inventory would still be empty from the case
        // before and the checks would prove nothing.
        ASSERT_TRUE(CharacterManager::ParsePlayerData(Fixture("player_character.json")));
        player.InventoryArmorCount = 3;
        EXPECT_TRUE(CharacterManager::LoadCharacterInventoryData(player, data));
        EXPECT_TRUE(player.InventoryDictionary().empty());
        EXPECT_TRUE(player.SortedInventoryList.empty());
        // The shared-item list and the counters are kept.
        EXPECT_EQ(player.SharedItemsList.size(), 3u);
        EXPECT_EQ(player.InventoryArmorCount, 3);
    }

    // A whole character map without "inventory" likewise.
    Json data = Fixture("player_character.json");
    // The same rule has to hold through the full parse, which still reports success.
    data.erase("inventory");
    ASSERT_TRUE(CharacterManager::ParsePlayerData(data));
    EXPECT_TRUE(player.InventoryDictionary().empty());
}

TEST_F(CharacterManagerTest, SharedInventoryAddsSortedByDefinition) {
    auto& player = CharacterManager::Player;
    const Json shared = Fixture("shared_inventory.json");
    ASSERT_TRUE(CharacterManager::LoadCharacterSharedInventoryData(player, shared["first"]));
    EXPECT_EQ(SharedIds(player), (std::vector<std::string>{"sh-helm", "sh-beard", "sh-hair"}));

    // The second message adds its set; "sh-helm" arrives again and replaces the older entry.
    ASSERT_TRUE(CharacterManager::LoadCharacterSharedInventoryData(player, shared["second"]));
    // Three items were held and three arrive, one of them already known: 3 + 3 - 1 = 5. The new
    // ones are placed among the old by definition and not appended.
    EXPECT_EQ(SharedIds(player), (std::vector<std::string>{"sh-helm", "sh-chest", "sh-dagger",
                                                           "sh-beard", "sh-hair"}));
    EXPECT_EQ(player.InventoryDictionary().size(), 5u);
    EXPECT_EQ(player.InventoryDictionary().at("sh-helm")->ItemInfo.ExcelId, 1002);
    for (const auto& item : player.SharedItemsList) {
        EXPECT_TRUE(item->IsSharedItem);
        EXPECT_FALSE(item->StatsInfo);
        // List and dictionary have to hold the same object. If a replaced item were exchanged in
        // one of them only, this comparison would fail for "sh-helm".
        EXPECT_EQ(player.InventoryDictionary().at(item->ItemInfo.MongoId), item);
    }
    // Shared items get no sort key.
    EXPECT_TRUE(player.SortedInventoryList.empty());

    // Without the key nothing changes.
    ASSERT_TRUE(CharacterManager::LoadCharacterSharedInventoryData(player, Json::object()));
    // Unlike the inventory list, an absent shared list clears nothing, because these messages add
    // to what is held.
    EXPECT_EQ(player.SharedItemsList.size(), 5u);
}

TEST_F(CharacterManagerTest, EnemySharesThePlayersSharedItems) {
    auto& player = CharacterManager::Player;
    auto& enemy = CharacterManager::Enemy;
    ASSERT_TRUE(CharacterManager::ParsePlayerData(Fixture("player_character.json")));
    // Has to follow the player parse, which empties the dictionary. The four own items and these
    // three make the seven entries checked at the end.
    ASSERT_TRUE(CharacterManager::LoadCharacterSharedInventoryData(
        player, Fixture("shared_inventory.json")["first"]));
    // Emptied first, so whatever the list holds afterwards was put there by the enemy parse.
    enemy.SharedItemsList.clear();

    ASSERT_TRUE(CharacterManager::ParseEnemyData(Fixture("enemy_characters.json")["npc"]));
    // Asserted and not just expected, because the loop below indexes both lists with the same
    // counter.
    ASSERT_EQ(enemy.SharedItemsList.size(), player.SharedItemsList.size());
    for (size_t i = 0; i < enemy.SharedItemsList.size(); ++i)
        EXPECT_EQ(enemy.SharedItemsList[i], player.SharedItemsList[i]) << "the same object";

    // Parsing the enemy changes nothing of the player.
    EXPECT_EQ(player.InventoryDictionary().size(), 7u);
    EXPECT_EQ(player.Level, 12);
    EXPECT_EQ(player.NameVisible, "Player");
}

TEST_F(CharacterManagerTest, EnemyNamesFollowTheNpcFlag) {
    auto& enemy = CharacterManager::Enemy;
    const Json enemies = Fixture("enemy_characters.json");
    // The text has to be known before the parse, because an NPC's name is looked up while its map
    // is read and the record keeps the finished text.
    Localization::LocalizationManager::UpdateServerLocalization(
        Json::parse(R"([{"key": "#bandit_chief", "text": "Bandit Chief"}])"));
    // The NPC has to be parsed first: the second half of the test depends on the flag, mesh and
    // scale it leaves in the record.
    ASSERT_TRUE(CharacterManager::ParseEnemyData(enemies["npc"]));
    EXPECT_TRUE(enemy.IsNpc);
    EXPECT_EQ(enemy.CharacterId, "npc-0007");
    EXPECT_EQ(enemy.NameVisible, "Bandit Chief");
    // An NPC has one localized name, used for both fields; a player's message brings two separate
    // texts.
    EXPECT_EQ(enemy.NamePlain, "Bandit Chief");
    EXPECT_EQ(enemy.ModelMesh, "ogre_body");
    EXPECT_FLOAT_EQ(enemy.ModelScale, 1.4f);
    EXPECT_EQ(enemy.CharacterClass, EClass::ASSASSIN);

    // No "is_npc" after an NPC: the flag stays, the names are a player's.
    ASSERT_TRUE(CharacterManager::ParseEnemyData(enemies["player_without_is_npc"]));
    EXPECT_TRUE(enemy.IsNpc);
    // The visible name keeps its colour tags and the plain one has none, so they must not be used
    // in each other's place.
    EXPECT_EQ(enemy.NameVisible, "<c1>Ragna</c1>");
    EXPECT_EQ(enemy.NamePlain, "Ragna");
    EXPECT_EQ(enemy.CharacterId, "64b000000000000000000099");
    // The NPC's "ogre_body" and scale 1.4 must not stay on a player who follows it, so a message
    // without them puts back an empty mesh and scale 1.
    EXPECT_EQ(enemy.ModelMesh, "");
    EXPECT_FLOAT_EQ(enemy.ModelScale, 1.0f);
    EXPECT_EQ(enemy.Level, 15);
    // The items of the NPC are gone as well; the inventory is rebuilt by each parse and not added
    // to.
    EXPECT_EQ(enemy.InventoryDictionary().size(), 1u);
}

TEST_F(CharacterManagerTest, MissingOrBrokenRequiredKeyStopsAtThatKey) {
    // Each case breaks one key of a valid player map; the fields read before it
    // take the new values, the rest keep the old ones, the inventory is not rebuilt.
    struct Case {
        const char* key;
        Json value;  // null: the key is removed
        // Three probes along the reading order: level is read early, hair in the middle and
        // wrinkles late, so together they show how far the parse came.
        int level;
        int hair;
        float wrinkles;
    };
    // With "level" broken none of the probes changes. With "class" or "hairIcon" broken the level
    // is already 12 but the hair is still 1. From "legsEqObj" on the hair is 7, and the wrinkles
    // stay 9 throughout. Besides missing keys the rows cover a number too big for int, an unknown
    // class, NaN, infinity, and 1e40, which is beyond the float range. Changing the order in which
    // the parser reads its keys changes these expectations.
    const Case cases[] = {
        {"level", nullptr, 1, 1, 9},
        {"level", "99999999999", 1, 1, 9},
        {"class", "PALADIN", 12, 1, 9},
        {"hairIcon", "seven", 12, 1, 9},
        {"hairIcon", nullptr, 12, 1, 9},
        {"legsEqObj", nullptr, 12, 7, 9},
        {"slimChin", "NaN", 12, 7, 9},
        {"eyeColor", "Infinity", 12, 7, 9},
        {"raceTrianglePos", "(0.5)", 12, 7, 9},
        {"hairTrianglePos", "", 12, 7, 9},
        {"wrinkles", "1e40", 12, 7, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value.dump());
        // The old values 1, 1 and 9 are set after the reset and differ from the 12 and 7 of the
        // fixture, so an old value cannot be mistaken for a new one.
        CharacterManager::ResetForTesting();
        auto& player = CharacterManager::Player;
        player.Level = 1;
        player.Hair = 1;
        player.Wrinkles = 9;
        player.Talents().m_canEquipShield = true;
        Json data = Fixture("player_character.json");
        // Null stands for removing the key, so this table cannot describe a key that is present
        // with a null value.
        if (c.value.is_null())
            data["character"].erase(c.key);
        else
            data["character"][c.key] = c.value;

        // A fresh capture for each case, so the key found in the log belongs to this parse and not
        // to an earlier one.
        Platform::LogCapture log;
        EXPECT_FALSE(CharacterManager::ParsePlayerData(data));
        EXPECT_TRUE(log.Contains(c.key));
        EXPECT_EQ(player.Level, c.level);
        EXPECT_EQ(player.Hair, c.hair);
        EXPECT_EQ(player.Wrinkles, c.wrinkles);
        EXPECT_TRUE(player.Talents().m_canEquipShield) << "talents reset only after the map";
        // The reset left the inventory empty, and a parse that stops in the character map must not
        // go on to the item list, although the fixture has one.
        EXPECT_TRUE(player.InventoryDictionary().empty());
    }

    // Without a character map there is nothing to read, so a missing one, one of the wrong type
    // and a root that is no map are refused alike.
    Json noCharacter = {{"inventory", Json::array()}};
    EXPECT_FALSE(CharacterManager::ParsePlayerData(noCharacter));
    EXPECT_FALSE(CharacterManager::ParsePlayerData(Json{{"character", "text"}}));
    EXPECT_FALSE(CharacterManager::ParsePlayerData(Json::array()));

    // The enemy needs "_id" and its names.
    Json enemy = Fixture("enemy_characters.json")["player_without_is_npc"];
    enemy["character"].erase("name_plain");
    EXPECT_FALSE(CharacterManager::ParseEnemyData(enemy));
    // Read again from the fixture so that the map holds a single defect; otherwise the failure
    // could come from the one before.
    enemy = Fixture("enemy_characters.json")["npc"];
    // The flag must be a readable boolean when it is present. Leaving it out is allowed, as the
    // enemy name test shows.
    enemy["character"]["is_npc"] = "yes";
    EXPECT_FALSE(CharacterManager::ParseEnemyData(enemy));
    enemy = Fixture("enemy_characters.json")["npc"];
    // A scale that is present but not a number fails the parse, while a missing one falls back to
    // 1.
    enemy["character"]["model_scale"] = "big";
    EXPECT_FALSE(CharacterManager::ParseEnemyData(enemy));
}

TEST_F(CharacterManagerTest, BrokenItemEntriesStopOrSkip) {
    auto& player = CharacterManager::Player;
    // The broken entry is placed between two good ones. "a" shows that items added before it are
    // kept, and "z" shows whether the loader went on after it.
    const Json ok = {{"_id", "a"}, {"item_definition_excel_id", "101"}};
    const Json after = {{"_id", "z"}, {"item_definition_excel_id", "102"}};
    struct Case {
        const char* name;
        Json entry;
        // The loader's return value: true when it reached the end of the list, even if entries
        // were skipped, and false when it stopped.
        bool completes;
        std::vector<std::string> ids;
    };
    // An entry that cannot be identified is skipped: no id, no known definition, or not a map. A
    // key that is present but unreadable stops the load, and the items before it remain. A missing
    // definition id counts as 0, which the catalogue lacks, and 4294967296 is 2^32, too big for
    // int. The text "True" is a valid flag and "1" is not. Forge keys are required for a forged
    // item and ignored otherwise, so the rarity "x" does no harm there.
    const Case cases[] = {
        {"no id: skipped", {{"item_definition_excel_id", "101"}}, true, {"a", "z"}},
        {"null id: skipped",
         {{"_id", nullptr}, {"item_definition_excel_id", "101"}},
         true,
         {"a", "z"}},
        {"unknown definition: skipped",
         {{"_id", "b"}, {"item_definition_excel_id", "5"}},
         true,
         {"a", "z"}},
        {"no definition id: definition 0 unknown, skipped", {{"_id", "b"}}, true, {"a", "z"}},
        {"definition id not a number: stops",
         {{"_id", "b"}, {"item_definition_excel_id", "x"}},
         false,
         {"a"}},
        {"excel id too big: stops",
         {{"_id", "b"}, {"excel_id", "4294967296"}, {"item_definition_excel_id", "101"}},
         false,
         {"a"}},
        {"forged flag not a boolean: stops",
         {{"_id", "b"}, {"item_definition_excel_id", "101"}, {"is_forged", "1"}},
         false,
         {"a"}},
        {"forged without name: stops",
         {{"_id", "b"},
          {"item_definition_excel_id", "101"},
          {"is_forged", "True"},
          {"effect_id", "1"},
          {"rarity", "3"}},
         false,
         {"a"}},
        {"forged with rarity 0: stops",
         {{"_id", "b"},
          {"item_definition_excel_id", "101"},
          {"is_forged", "True"},
          {"effect_id", "1"},
          {"rarity", "0"},
          {"name", "n"}},
         false,
         {"a"}},
        {"not forged: forge keys unread",
         {{"_id", "b"},
          {"item_definition_excel_id", "101"},
          {"is_forged", "False"},
          {"rarity", "x"}},
         true,
         {"a", "b", "z"}},
        {"a list: skipped", Json::array({1, 2}), true, {"a", "z"}},
        {"the same id again: replaces",
         {{"_id", "a"}, {"excel_id", "1002"}, {"item_definition_excel_id", "101"}},
         true,
         {"a", "z"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // No reset is needed between cases, because the load clears what the previous case left.
        Json data = {{"inventory", Json::array({ok, c.entry, after})}};
        EXPECT_EQ(CharacterManager::LoadCharacterInventoryData(player, data), c.completes);
        EXPECT_EQ(SortedIds(player), c.ids);
        // Dictionary and sort list have to agree in size, even after a stop and after an id that
        // came twice.
        EXPECT_EQ(player.InventoryDictionary().size(), c.ids.size());
    }
    // Relies on the replacing row being the last in the table; a row added after it would load "a"
    // anew without this excel id.
    EXPECT_EQ(player.InventoryDictionary().at("a")->ItemInfo.ExcelId, 1002);
}

TEST_F(CharacterManagerTest, AddingAnItemAlreadyHeldKeepsOneEntry) {
    auto& player = CharacterManager::Player;
    ItemInfo info;
    info.MongoId = "it-1";
    info.DefinitionExcelId = 101;
    StatsInfo stats;
    // The item is added without a server map, but its definition id still has to be one the
    // catalogue holds.
    ASSERT_TRUE(CharacterManager::AddItemToInventory(player, info, stats, nullptr));
    stats.EnhanceLevel = "4";
    // The same id with new stats: the second call has to replace the first entry in both the
    // dictionary and the sort list, or the item would be listed twice.
    ASSERT_TRUE(CharacterManager::AddItemToInventory(player, info, stats, nullptr));
    ASSERT_EQ(player.SortedInventoryList.size(), 1u);
    // The text "4" has become the number 4 in the sort key, while the stats keep the text.
    EXPECT_EQ(player.SortedInventoryList[0].EnhanceLevel, 4);
    EXPECT_EQ(player.InventoryDictionary().at("it-1")->StatsInfo->EnhanceLevel, "4");

    // An item that is a shared one too: one entry, in one list.
    Json shared = {{"shared_inventory",
                    Json::array({{{"_id", "it-1"}, {"item_definition_excel_id", "101"}}})}};
    // The shared copy takes the item over. Its sort key has to go, since shared items have none,
    // and the dictionary still counts it once.
    ASSERT_TRUE(CharacterManager::LoadCharacterSharedInventoryData(player, shared));
    EXPECT_TRUE(player.SortedInventoryList.empty());
    EXPECT_EQ(player.SharedItemsList.size(), 1u);
    EXPECT_EQ(player.InventoryDictionary().size(), 1u);
}

TEST_F(CharacterManagerTest, ItemInfoAndStatsFallBacks) {
    // The values are JSON numbers and a real boolean where other messages send text, so both forms
    // have to be accepted. The id 12345 becomes the text "12345", and 7.0 is taken as the integer
    // 7.
    const Json entry = {{"_id", 12345},
                        {"excel_id", 7.0},
                        {"is_forged", true},
                        {"c_base_attack_enhanced", 12.5},
                        {"enhance_level", 3}};
    auto info = CharacterManager::LoadItemInfoData(entry);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->MongoId, "12345");
    EXPECT_EQ(info->ExcelId, 7);
    EXPECT_EQ(info->DefinitionExcelId, 0);
    EXPECT_TRUE(info->IsForged);

    const StatsInfo stats = CharacterManager::LoadItemStatsInfoData(entry);
    EXPECT_EQ(stats.Attack, "12.5");
    EXPECT_EQ(stats.EnhanceLevel, "3");
    // Stats that are absent read "-1" and not "0", which keeps them apart from a real zero such as
    // the helm's attack.
    EXPECT_EQ(stats.Defense, "-1");
    EXPECT_EQ(stats.CriticalChance, "-1");
    EXPECT_EQ(stats.MaxEnhanceLevel, "-1");
    EXPECT_EQ(stats.FusionLevel, "-1");

    // An empty map is no error at this level: the result exists and has an empty id. It is the
    // inventory loader that skips entries without an id.
    auto empty = CharacterManager::LoadItemInfoData(Json::object());
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->MongoId.empty());
    EXPECT_FALSE(empty->IsForged);
}

TEST_F(CharacterManagerTest, CapacityIsReadPerKey) {
    auto& player = CharacterManager::Player;
    struct Case {
        // The cases build on each other, because the player record is not reset between them. The
        // expected numbers are the state after this message, so the order of the rows matters.
        Json message;
        bool ok;
        int armor, weapons;
    };
    // The two keys are read independently. In the second row "abc" leaves the armour at 40 while
    // the weapons still go to 35. "1e3" is not accepted as an integer, so 35 stays. An empty map
    // is a valid message that changes nothing; failure is reported when "inventory" is missing or
    // is no map.
    const Case cases[] = {
        {{{"inventory", {{"max_capacity_armor", "40"}, {"max_capacity_weapons", 30}}}},
         true,
         40,
         30},
        {{{"inventory", {{"max_capacity_armor", "abc"}, {"max_capacity_weapons", "35"}}}},
         true,
         40,
         35},
        {{{"inventory", {{"max_capacity_weapons", "1e3"}}}}, true, 40, 35},
        {{{"inventory", Json::object()}}, true, 40, 35},
        {{{"inventory", "40"}}, false, 40, 35},
        {Json::object(), false, 40, 35},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.dump());
        EXPECT_EQ(CharacterManager::UpdateInventoryMaxCapacity(c.message), c.ok);
        EXPECT_EQ(player.InventoryMaxCapacityArmor, c.armor);
        EXPECT_EQ(player.InventoryMaxCapacityWeapons, c.weapons);
    }
    // The update takes no record and writes to the player, so the enemy's capacity has to stay 0.
    EXPECT_EQ(CharacterManager::Enemy.InventoryMaxCapacityArmor, 0);
}

TEST_F(CharacterManagerTest, VillageLevelsFirstEntryOfATypeWins) {
    auto& player = CharacterManager::Player;
    const Json village = Fixture("village.json");
    CharacterManager::LoadCharacterVillageBuildings(
        player, village["s_update_character_village_buildings"]);
    // A later entry of the same type must not overwrite the first, so filling the map by plain
    // assignment would break this rule. The type -1 is kept as a key too, so a key must not be
    // used as an array index without a check.
    EXPECT_EQ(player.VillageBuildingsDictionary(), (std::map<int, int>{{-1, 4}, {0, 2}, {3, 2}}));

    // An absent key keeps the levels, a list that is no list too; an empty list empties them.
    CharacterManager::LoadCharacterVillageBuildings(player, Json::object());
    // The opposite of the inventory rule: there an absent key empties the items, here it leaves
    // the levels alone.
    EXPECT_EQ(player.VillageBuildingsDictionary().size(), 3u);
    CharacterManager::LoadCharacterVillageBuildings(player,
                                                    Json{{"character_village_buildings", "none"}});
    EXPECT_EQ(player.VillageBuildingsDictionary().size(), 3u);
    CharacterManager::LoadCharacterVillageBuildings(
        player, Json{{"character_village_buildings", Json::array()}});
    // An empty list is a real answer from the server, namely that the character has no buildings,
    // so the old levels have to go.
    EXPECT_TRUE(player.VillageBuildingsDictionary().empty());
}

}  // namespace
}  // namespace Korvane::Testing
