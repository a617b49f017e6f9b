/*
 * Checks how the campaign database turns server messages into a tree of chapters, maps and nodes,
 * and how it lays player progress over that tree. Tests load two JSON fixtures, pass the catalogue
 * to SetData, then optionally pass steps to SetupCampaignProgression, which needs the catalogue
 * first because its steps name records by id. The refusal tests edit one place in a good message
 * and check that the call returns false, logs an error and leaves the earlier state in force.
 * Several tests hold shared records across a reload, since a new catalogue builds new records
 * instead of changing the old ones. The database, the item definitions and the localization are
 * process-wide, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "foundation/data/InventoryItem.h"
#include "foundation/data/ItemDefinitionsDatabase.h"
#include "foundation/localization/LocalizationManager.h"
#include "platform/core/Log.h"
#include "progression/data/CampaignDatabase.h"
#include "tests/progression/ProgressionFixtures.h"

using Korvane::CampaignDatabase;
using Korvane::EClass;
using Korvane::EEnemyTitle;
using Korvane::NodeData;
using Korvane::RewardIconData;
using Platform::LogCapture;
using Platform::LogLevel;
using namespace ProgressionTest;

namespace {

// The expected numbers in the tests rest on the fixture's layout: chapter 0 holds map 0 (nodes 0
// to 2) and map 1 (nodes 3 to 5), and chapter 1 holds map 2 (nodes 6 and 7). Changing the JSON
// files means revisiting these numbers.
class CampaignDatabaseTest : public ::testing::Test {
protected:
    // Runs before each test and only loads the JSON; each test calls SetData itself, so it can
    // edit the catalogue or load texts first.
    void SetUp() override {
        CampaignDatabase::ResetInstance();
        Korvane::ItemDefinitionsDatabase::ResetForTesting();
        // The item definitions must be in place before any SetData, because a gift is resolved
        // against them while the catalogue is read and an unknown definition refuses the whole
        // catalogue. A fatal failure here makes gtest skip the test body.
        ASSERT_TRUE(Korvane::ItemDefinitionsDatabase::AddDefinitions(
            LoadFixture("item_definitions.json")["items_definition"]));
        catalogue = LoadFixture("campaign_database.json");
        progression = LoadFixture("campaign_progression.json");
    }
    // gtest runs this even when an ASSERT ended the test early, so texts loaded by one test and a
    // console switched off by the junk test do not leak into the next one.
    void TearDown() override {
        CampaignDatabase::ResetInstance();
        Korvane::Localization::LocalizationManager::Shutdown();
        Platform::Log::SetConsoleEnabled(true);
        Korvane::ItemDefinitionsDatabase::ResetForTesting();
    }

    // Asks for the instance on each call instead of keeping a reference, so that a ResetInstance
    // in the middle of a test is followed.
    CampaignDatabase& Db() { return CampaignDatabase::GetInstance(); }

    // Looks up a node of the current catalogue. The reference points into a record that the
    // database owns, so call this again after a SetData; to keep a record across a reload, hold
    // the pointer from FindNode instead.
    const NodeData& Node(int id) {
        // Gives a failed lookup something to return by reference, so the test reports the missing
        // id and goes on with default values instead of dereferencing null.
        static const NodeData missing;
        auto node = Db().FindNode(id);
        // EXPECT and not ASSERT: gtest's fatal assertions return without a value and so compile
        // only in functions returning void.
        EXPECT_TRUE(node) << "node " << id;
        return node ? *node : missing;
    }

    // Builds one progress entry. All three flags are always written, even when false, because an
    // entry with a missing flag makes the whole message invalid.
    static Json Step(int chapter, int map, int node, bool available, bool completed = false,
                     bool obtainedGift = false) {
        return {{"chapter_excel_id", chapter}, {"map_excel_id", map},
                {"node_excel_id", node},       {"available", available},
                {"completed", completed},      {"obtained_gift", obtainedGift}};
    }
    // Wraps the steps in the message's outer object. The double braces make nlohmann build an
    // object with one key rather than a two-element array.
    static Json Progression(Json steps) { return {{"campaign_progression", std::move(steps)}}; }

    Json catalogue, progression;
};

TEST_F(CampaignDatabaseTest, BuildsTheTreeOfChaptersMapsAndNodes) {
    ASSERT_TRUE(Db().SetData(catalogue));

    EXPECT_EQ(Db().GetNumberOfChapters(), 2);
    EXPECT_EQ(Db().GetNumberOfMapsInChapter(0), 2);
    EXPECT_EQ(Db().GetNumberOfMapsInChapter(1), 1);
    // The campaign-wide table spans all maps: 3 nodes in map 0, 3 in map 1 and 2 in map 2 give 8.
    EXPECT_EQ(Db().NodeDataDic().size(), 8u);
    EXPECT_EQ(Db().NodeRelationDataList().size(), 6u);
    EXPECT_EQ(Db().RewardIconMapDataList().size(), 5u);
    EXPECT_EQ(Db().RewardIconNodeDataList().size(), 4u);

    const auto& chapter0 = *Db().ChapterDataDic().at(0);
    EXPECT_EQ(chapter0.ExcelId(), 0);
    EXPECT_EQ(chapter0.BackgroundImage(), "chapter_bg_0");
    const auto& map1 = *chapter0.MapDataDic().at(1);
    EXPECT_EQ(map1.Order(), 1);
    EXPECT_EQ(map1.ChapterExcelId(), 0);
    EXPECT_EQ(map1.NodeDataDic().size(), 3u);
    // The map's nodes are the same records as the campaign-wide table's.
    EXPECT_EQ(map1.NodeDataDic().at(4), Db().FindNode(4));
    EXPECT_EQ(Db().ChapterDataDic().at(1)->MapDataDic().at(2)->NodeDataDic().size(), 2u);

    const NodeData& node4 = Node(4);
    EXPECT_EQ(node4.Order(), 1);
    EXPECT_EQ(node4.MapExcelId(), 1);
    EXPECT_EQ(node4.ChapterExcelId(), 0);
    EXPECT_EQ(node4.EnergyCost(), 6);
    EXPECT_FLOAT_EQ(node4.GUIPosition().x, 0.5f);
    EXPECT_FLOAT_EQ(node4.GUIPosition().y, 0.62f);  // sent as text
    EXPECT_EQ(node4.NPCLevel(), 6);
    EXPECT_EQ(node4.NPCAttack(), 30);
    EXPECT_EQ(node4.NPCDefense(), 24);
    EXPECT_EQ(node4.NPCTitle(), EEnemyTitle::SQUAD_LEADER);
    EXPECT_EQ(node4.NPCClass(), EClass::WARRIOR);
    EXPECT_EQ(node4.NPCNameReference(), "marsh_witch");
    EXPECT_EQ(node4.GUIEnemyImage(), "gui_enemy_4");
    EXPECT_EQ(node4.ArenaIndex(), 1);
    EXPECT_EQ(node4.NextNodeId(), 5);
    EXPECT_FALSE(node4.IsFinalMap());
    EXPECT_EQ(Node(6).EnergyCost(), 8);  // sent as text
    // Node 7 is the last of the campaign, and -1 stands for having no next node.
    EXPECT_EQ(Node(7).NextNodeId(), -1);
    EXPECT_EQ(Node(7).ArenaIndex(), 9);  // outside the arenas: the loader picks one

    // Every flag of a new catalogue is false.
    for (const auto& [id, node] : Db().NodeDataDic()) {
        EXPECT_FALSE(node->Available() || node->Completed() || node->ObtainedGift()) << id;
    }
}

TEST_F(CampaignDatabaseTest, TitlesAndNamesAreLocalizedFromTheirKeys) {
    using Korvane::Localization::LocalizationManager;
    // Builds the list of key and text entries that the localization takes. Starting from
    // Json::array() keeps the result a list even when there are no entries; a default Json would
    // stay null.
    auto texts = [](std::initializer_list<std::pair<const char*, const char*>> entries) {
        Json list = Json::array();
        for (const auto& [key, text] : entries) list.push_back({{"key", key}, {"text", text}});
        return list;
    };
    // Loaded before SetData, because titles and names are looked up while the records are built.
    // The keys carry a leading # that the catalogue's own reference lacks: "marsh_witch" is looked
    // up as "#marsh_witch".
    LocalizationManager::UpdateServerLocalization(texts({{"#chapter_title_1", "The Crypts"},
                                                         {"#chapter_subtitle_1", "Below the hill"},
                                                         {"#map_name_2", "Ossuary"},
                                                         {"#marsh_witch", "Witch of the Marsh"}}));
    ASSERT_TRUE(Db().SetData(catalogue));
    const auto& chapter1 = *Db().FindChapter(1);
    EXPECT_EQ(chapter1.Title(), "The Crypts");
    EXPECT_EQ(chapter1.Subtitle(), "Below the hill");
    auto& map2 = *chapter1.MapDataDic().at(2);
    EXPECT_EQ(map2.Title(), "Ossuary");
    EXPECT_EQ(Node(4).NPCName(), "Witch of the Marsh");
    EXPECT_EQ(Node(4).NPCNameReference(), "marsh_witch");
    // A key without a text shows the key.
    EXPECT_EQ(Db().FindChapter(0)->Title(), "#chapter_title_0");

    // A language change: the map card reads its title again.
    LocalizationManager::UpdateServerLocalization(texts({{"#map_name_2", "Bone Hall"}}));
    // The title is a stored copy, so new texts alone do not change it; it moves from "Ossuary" to
    // "Bone Hall" only once UpdateTexts repeats the lookup.
    EXPECT_EQ(map2.Title(), "Ossuary");
    map2.UpdateTexts();
    EXPECT_EQ(map2.Title(), "Bone Hall");
}

TEST_F(CampaignDatabaseTest, FinalFlagsAndQueries) {
    ASSERT_TRUE(Db().SetData(catalogue));
    struct Case {
        int chapter, map, node;
        bool finishesMap, finishesChapter;
    };
    // The last node of a map finishes the map, and it finishes the chapter too when that map is
    // the chapter's last. Node 2 ends map 0 but map 1 still follows, so only the first answer is
    // true; node 5 ends map 1 and with it chapter 0.
    const Case cases[] = {
        {0, 0, 1, false, false},
        {0, 0, 2, true, false},
        {0, 1, 5, true, true},
        {1, 2, 7, true, true},
        {1, 2, 6, false, false},
        // Ids that do not fit together are no finisher.
        {0, 1, 2, false, false},
        {3, 0, 0, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Db().IsNodeMapFinisher(c.chapter, c.map, c.node), c.finishesMap) << c.node;
        EXPECT_EQ(Db().IsNodeChapterFinisher(c.chapter, c.map, c.node), c.finishesChapter)
            << c.node;
    }
    EXPECT_TRUE(Db().IsNodeFinalNode(7));
    EXPECT_FALSE(Db().IsNodeFinalNode(6));
    // Node 7 has -1 as its next node, yet -1 is not a node itself, so asking about it must give
    // false and not match the end marker.
    EXPECT_FALSE(Db().IsNodeFinalNode(-1));
    EXPECT_EQ(Db().GetNumberOfMapsInChapter(5), 0);
    EXPECT_EQ(Db().FindNode(8), nullptr);
    EXPECT_EQ(Db().FindChapter(-1), nullptr);
    // Maps by their global id, whichever chapter holds them.
    for (int map = 0; map < 3; ++map) {
        const auto found = Db().FindMap(map);
        ASSERT_NE(found, nullptr) << map;
        EXPECT_EQ(found->ExcelId(), map);
        // Map ids run on across chapters instead of restarting: maps 0 and 1 belong to chapter 0,
        // and map 2 is the first map of chapter 1.
        EXPECT_EQ(found->ChapterExcelId(), map < 2 ? 0 : 1);
    }
    EXPECT_EQ(Db().FindMap(3), nullptr);
    EXPECT_EQ(Db().FindMap(-1), nullptr);
}

TEST_F(CampaignDatabaseTest, IsFinalMapIsTrueOnlyForOne) {
    // 2 and -1 would count as true in a plain conversion to bool, so they show that the flag is
    // compared with exactly 1.
    for (int value : {0, 1, 2, -1}) {
        Json edited = catalogue;
        edited["campaign_database"]["node_data"][1]["is_final_map"] = value;
        ASSERT_TRUE(Db().SetData(edited));
        EXPECT_EQ(Node(1).IsFinalMap(), value == 1) << value;
    }
}

TEST_F(CampaignDatabaseTest, RelationsAndRewardIconsGoToTheirMapsAndNodes) {
    ASSERT_TRUE(Db().SetData(catalogue));

    // Node 0 leads to node 1 and, by a fork, to node 2, in received order.
    const auto& relations = Node(0).NodeRelationsList();
    // A fatal check, because the lines below index the list and would read past its end if an
    // entry were missing.
    ASSERT_EQ(relations.size(), 2u);
    EXPECT_EQ(relations[0].NextNodeExcelId(), 1);
    EXPECT_EQ(relations[1].NextNodeExcelId(), 2);
    // The fork is the relation with id 5, which comes late in the flat list of six. It still lands
    // on node 0, behind the relation to node 1, so relations are grouped by their source node
    // while keeping the received order.
    EXPECT_EQ(relations[1].ExcelId(), 5);
    EXPECT_TRUE(Node(2).NodeRelationsList().empty());

    const auto& map0 = *Db().ChapterDataDic().at(0)->MapDataDic().at(0);
    ASSERT_EQ(map0.RewardIconDataList().size(), 3u);
    EXPECT_EQ(map0.RewardIconDataList()[0].Type(), RewardIconData::EType::ONE_HANDED_WEAPON);
    EXPECT_EQ(map0.RewardIconDataList()[1].Rarity(), RewardIconData::ERarity::RARE);
    EXPECT_EQ(map0.RewardIconDataList()[2].ExcelId(), 4);
    EXPECT_EQ(map0.RewardIconDataList()[2].Rarity(), RewardIconData::ERarity::JUNK);
    const auto& map1Icons = Db().ChapterDataDic().at(0)->MapDataDic().at(1)->RewardIconDataList();
    ASSERT_EQ(map1Icons.size(), 1u);
    // Reward icons have a class enum of their own, apart from the one for enemies. ROGUE is valid
    // here, while the same name as a node's npc_class refuses the catalogue.
    EXPECT_EQ(map1Icons[0].Class(), RewardIconData::EClass::ROGUE);

    const auto& node2Icons = Node(2).RewardIconDataList();
    ASSERT_EQ(node2Icons.size(), 2u);
    EXPECT_EQ(node2Icons[0].Type(), RewardIconData::EType::TWO_HANDED_WEAPON);
    EXPECT_EQ(node2Icons[1].Rarity(), RewardIconData::ERarity::RUNIC);
    EXPECT_EQ(node2Icons[1].ReferenceExcelId(), 2);
    // Numbers in place of names ("4", 5) are accepted for listed values.
    ASSERT_EQ(Node(7).RewardIconDataList().size(), 1u);
    EXPECT_EQ(Node(7).RewardIconDataList()[0].Type(), RewardIconData::EType::HELMET);
    EXPECT_EQ(Node(7).RewardIconDataList()[0].Rarity(), RewardIconData::ERarity::LEGENDARY);
    EXPECT_TRUE(Node(4).RewardIconDataList().empty());
}

// A probability entry is matched to a node by its index in the list, not by an id. The two lists
// must therefore be kept in step whenever nodes are added, removed or reordered.
TEST_F(CampaignDatabaseTest, ProbabilitiesPairWithNodesByPosition) {
    ASSERT_TRUE(Db().SetData(catalogue));
    EXPECT_FLOAT_EQ(Node(0).NodeRewardsProbabilityData().Common(), 0.6f);
    EXPECT_FLOAT_EQ(Node(3).NodeRewardsProbabilityData().Rare(), 0.22f);
    EXPECT_FLOAT_EQ(Node(7).NodeRewardsProbabilityData().Epic(), 0.12f);
    EXPECT_FLOAT_EQ(Node(7).NodeRewardsProbabilityData().Uncommon(), 0.25f);

    // Swapping two node entries but not their probabilities swaps what the
    // nodes get.
    Json swapped = catalogue;
    // After the swap, node 1 stands at position 0 and takes the first entry's 0.6, while node 0 at
    // position 1 takes 0.55. The reload succeeds, so node entries need not arrive in id order.
    std::swap(swapped["campaign_database"]["node_data"][0],
              swapped["campaign_database"]["node_data"][1]);
    ASSERT_TRUE(Db().SetData(swapped));
    EXPECT_FLOAT_EQ(Node(0).NodeRewardsProbabilityData().Common(), 0.55f);
    EXPECT_FLOAT_EQ(Node(1).NodeRewardsProbabilityData().Common(), 0.6f);

    // A longer probability list is fine; the extra entries are unused.
    Json longer = catalogue;
    // Nine entries for eight nodes pass. The other way round, seven entries for eight nodes, is
    // refused in the malformed catalogue test, since one node would have no probabilities.
    longer["campaign_database"]["node_rewards_probability_data"].push_back(
        {{"common", 1}, {"uncommon", 0}, {"rare", 0}, {"epic", 0}});
    EXPECT_TRUE(Db().SetData(longer));
}

TEST_F(CampaignDatabaseTest, GiftItems) {
    ASSERT_TRUE(Db().SetData(catalogue));
    const auto& gift = Node(2).GiftItem();
    // Stops the test when there is no gift, because the next lines dereference it; the same goes
    // for StatsInfo below.
    ASSERT_TRUE(gift);
    EXPECT_EQ(gift->ItemInfo.MongoId, "gift-node-2");
    EXPECT_EQ(gift->ItemInfo.DefinitionExcelId, 1001);
    EXPECT_EQ(gift->ItemDefinition->resourceName, "sword_marsh_king");
    ASSERT_TRUE(gift->StatsInfo);
    EXPECT_EQ(gift->StatsInfo->Attack, "24");
    EXPECT_EQ(gift->StatsInfo->MaxEnhanceLevel, "5");
    EXPECT_FALSE(gift->CanBeCollected);
    // Gift id -1 with an item: no gift. A gift id without an item: none either.
    EXPECT_EQ(Node(1).GiftItem(), nullptr);
    EXPECT_EQ(Node(5).GiftItem(), nullptr);
    EXPECT_EQ(Node(0).GiftItem(), nullptr);

    // A gift whose definition is not in the item catalogue refuses the
    // catalogue rather than showing a tile without an item behind it.
    auto before = Db().FindNode(2);
    Json unknown = catalogue;
    unknown["campaign_database"]["node_data"][2]["gift_item"]["item_definition_excel_id"] = 4040;
    LogCapture log;
    EXPECT_FALSE(Db().SetData(unknown));
    EXPECT_TRUE(log.Contains("4040"));
    EXPECT_EQ(Db().FindNode(2), before);
}

TEST_F(CampaignDatabaseTest, WithoutTheCatalogueTheCampaignIsEmpty) {
    ASSERT_TRUE(Db().SetData(catalogue));
    auto keptNode = Db().FindNode(3);

    // A message without the campaign_database key is valid and empties the campaign. This differs
    // from a key that is present with the wrong kind of value, which is refused and changes
    // nothing.
    ASSERT_TRUE(Db().SetData(Json{{"command", "s_update_campaign_database"}}));
    EXPECT_EQ(Db().GetNumberOfChapters(), 0);
    EXPECT_TRUE(Db().NodeDataDic().empty());
    EXPECT_TRUE(Db().NodeRelationDataList().empty());
    EXPECT_TRUE(Db().RewardIconMapDataList().empty());
    // A record a screen kept stays valid.
    EXPECT_EQ(keptNode->NPCNameReference(), "marsh_ghoul");
    // Progress on an empty campaign does nothing harmful.
    EXPECT_TRUE(Db().SetupCampaignProgression(Progression(Json::array())));
    // The fixture's steps name chapters, maps and nodes that an empty campaign does not have, so
    // the message is refused, while the empty list above has nothing to look up and succeeds.
    EXPECT_FALSE(Db().SetupCampaignProgression(progression));
}

TEST_F(CampaignDatabaseTest, AppliesProgressAndComputesCompletion) {
    ASSERT_TRUE(Db().SetData(catalogue));
    ASSERT_TRUE(Db().SetupCampaignProgression(progression));

    EXPECT_TRUE(Node(0).Completed());
    EXPECT_TRUE(Node(2).Available());
    EXPECT_TRUE(Node(2).ObtainedGift());
    EXPECT_TRUE(Node(3).Available());
    EXPECT_FALSE(Node(3).Completed());
    EXPECT_FALSE(Node(4).Available());
    EXPECT_FALSE(Node(6).Available());

    const auto& chapter0 = *Db().ChapterDataDic().at(0);
    const auto& chapter1 = *Db().ChapterDataDic().at(1);
    EXPECT_TRUE(chapter0.Available());
    EXPECT_FALSE(chapter1.Available());
    EXPECT_TRUE(chapter0.MapDataDic().at(0)->Available());
    EXPECT_TRUE(chapter0.MapDataDic().at(1)->Available());
    EXPECT_EQ(chapter0.MapDataDic().at(0)->MapCompletion(), 100.0f);
    EXPECT_EQ(chapter0.MapDataDic().at(1)->MapCompletion(), 0.0f);
    // Map 0 is at 100 and map 1 at 0, so the chapter stands at 50; counting nodes gives the same,
    // 3 of 6.
    EXPECT_EQ(chapter0.ChapterCompletion(), 50.0f);
    EXPECT_EQ(chapter1.ChapterCompletion(), 0.0f);
}

// Pins the exact arithmetic with EXPECT_EQ, without a tolerance, so reordering the float
// operations or changing the rounding in the completion code fails here.
TEST_F(CampaignDatabaseTest, CompletionInSinglePrecision) {
    ASSERT_TRUE(Db().SetData(catalogue));
    // Map 0 fully won, one of the three nodes of map 1 won.
    Json steps = Json::array({Step(0, 0, 0, true, true), Step(0, 0, 1, true, true),
                              Step(0, 0, 2, true, true), Step(0, 1, 3, true, true)});
    ASSERT_TRUE(Db().SetupCampaignProgression(Progression(steps)));
    const auto& chapter0 = *Db().ChapterDataDic().at(0);
    // Dividing first gives this value: 1/3 as a float is about 0.33333334, and times 100 it rounds
    // to 33.333336. Computing 100/3 directly in single precision would give 33.333332 and fail.
    EXPECT_EQ(chapter0.MapDataDic().at(1)->MapCompletion(), 33.333336f);
    // The chapter's value is cut to a whole number: 100 and 33.33 average to 66.67, as do 4 of 6
    // nodes, but 66 is expected. Rounding to nearest would give 67.
    EXPECT_EQ(chapter0.ChapterCompletion(), 66.0f);
}

TEST_F(CampaignDatabaseTest, TheLastStepOfAMapOrChapterDecidesItsAvailability) {
    ASSERT_TRUE(Db().SetData(catalogue));
    // Both steps belong to chapter 0, and each writes its flag to its map and to its chapter. The
    // chapter becomes true and then false, while map 0 keeps true because no later step names it.
    // The order of the steps is therefore part of the result, and a chapter can be unavailable
    // while one of its maps is available.
    Json steps = Json::array({Step(0, 0, 0, true), Step(0, 1, 3, false)});
    ASSERT_TRUE(Db().SetupCampaignProgression(Progression(steps)));
    const auto& chapter0 = *Db().ChapterDataDic().at(0);
    EXPECT_FALSE(chapter0.Available());
    EXPECT_TRUE(chapter0.MapDataDic().at(0)->Available());
    EXPECT_FALSE(chapter0.MapDataDic().at(1)->Available());
}

TEST_F(CampaignDatabaseTest, EachProgressionResetsEverythingFirst) {
    ASSERT_TRUE(Db().SetData(catalogue));
    ASSERT_TRUE(Db().SetupCampaignProgression(progression));

    struct Case {
        const char* name;
        Json message;
    };
    // All three forms count as a valid message with no steps. Even an object in place of the list
    // is accepted and clears the progress, unlike a list holding a bad entry, which is refused.
    const Case cases[] = {
        {"empty list", Progression(Json::array())},
        {"no key", Json{{"command", "s_update_character_campaign_progression"}}},
        {"not a list", Progression(Json{{"chapter_excel_id", 0}})},
    };
    for (const auto& c : cases) {
        // Applied again in each round, so that there is progress to clear; otherwise the second
        // and third cases would pass on an already empty state.
        ASSERT_TRUE(Db().SetupCampaignProgression(progression)) << c.name;
        ASSERT_TRUE(Db().SetupCampaignProgression(c.message)) << c.name;
        for (const auto& [id, chapter] : Db().ChapterDataDic()) {
            EXPECT_FALSE(chapter->Available()) << c.name;
            EXPECT_EQ(chapter->ChapterCompletion(), 0.0f) << c.name;
            for (const auto& [mapId, map] : chapter->MapDataDic()) {
                EXPECT_FALSE(map->Available()) << c.name;
                EXPECT_EQ(map->MapCompletion(), 0.0f) << c.name;
            }
        }
        for (const auto& [id, node] : Db().NodeDataDic())
            EXPECT_FALSE(node->Available() || node->Completed() || node->ObtainedGift()) << c.name;
    }
}

TEST_F(CampaignDatabaseTest, ANewCatalogueClearsProgressAndKeptRecordsStayValid) {
    ASSERT_TRUE(Db().SetData(catalogue));
    ASSERT_TRUE(Db().SetupCampaignProgression(progression));
    auto keptChapter = Db().FindChapter(0);
    auto keptNode = Db().FindNode(0);

    ASSERT_TRUE(Db().SetData(catalogue));
    // keptNode still owns the old record, so its address cannot have been reused, and a different
    // pointer proves that a new record was built from the same data.
    EXPECT_NE(Db().FindNode(0), keptNode);
    EXPECT_FALSE(Node(0).Completed());
    EXPECT_FALSE(Db().FindChapter(0)->Available());
    EXPECT_EQ(Db().FindChapter(0)->MapDataDic().at(0)->MapCompletion(), 0.0f);

    // The old records keep what they had and no longer follow the progress.
    ASSERT_TRUE(Db().SetupCampaignProgression(Progression(Json::array())));
    EXPECT_TRUE(keptNode->Completed());
    EXPECT_TRUE(keptChapter->Available());
    EXPECT_EQ(keptChapter->ChapterCompletion(), 50.0f);
}

TEST_F(CampaignDatabaseTest, AMalformedProgressionKeepsThePreviousProgress) {
    ASSERT_TRUE(Db().SetData(catalogue));
    ASSERT_TRUE(Db().SetupCampaignProgression(progression));

    struct Case {
        const char* name;
        Edit edit;
    };
    // Each row changes one value by its JSON pointer; the rows with a third member of true are
    // those where the key is taken out. An id must exist and also fit its parents: node 4 is real,
    // but it is refused in a step for another map.
    const Case cases[] = {
        {"unknown node", {"/campaign_progression/1/node_excel_id", 42}},
        {"node of another map", {"/campaign_progression/1/node_excel_id", 4}},
        {"map of another chapter", {"/campaign_progression/2/map_excel_id", 2}},
        {"unknown chapter", {"/campaign_progression/0/chapter_excel_id", 7}},
        {"flag not a boolean", {"/campaign_progression/3/completed", "yes"}},
        {"flag a number", {"/campaign_progression/3/available", 1}},
        {"flag missing", {"/campaign_progression/3/obtained_gift", {}, true}},
        {"id a word", {"/campaign_progression/0/map_excel_id", "zero"}},
        {"entry not a map", {"/campaign_progression/2", Json::array()}},
    };
    // A later good entry is what would show if the message had been half applied.
    Json base = progression;
    // Appended last, behind every edited entry. Node 6 becoming available would mean that the loop
    // had gone on past the bad entry.
    base["campaign_progression"].push_back(Step(1, 2, 6, true, true));
    for (const auto& c : cases) {
        LogCapture log;
        EXPECT_FALSE(Db().SetupCampaignProgression(Edited(base, c.edit))) << c.name;
        EXPECT_GE(log.Count(LogLevel::Error), 1u) << c.name;
        // A valid message first clears all progress, so these checks also show that the steps are
        // validated before the reset: a refused message must not even clear. The progress is not
        // set up again between cases, so any damage would carry over to later ones.
        EXPECT_TRUE(Node(0).Completed()) << c.name;
        EXPECT_TRUE(Node(2).ObtainedGift()) << c.name;
        EXPECT_FALSE(Node(6).Available()) << c.name;
        EXPECT_EQ(Db().FindChapter(0)->ChapterCompletion(), 50.0f) << c.name;
    }
}

// A malformed catalogue leaves the previous catalogue exactly as it was.
TEST_F(CampaignDatabaseTest, AMalformedCatalogueKeepsThePreviousOne) {
    const std::string db = "/campaign_database";
    struct Case {
        const char* name;
        Edit edit;
    };
    // Some edits break more than one rule. Giving chapter 1 the id 2 leaves a gap in the ids and
    // also leaves map 2 naming a chapter that no longer exists. The test asks only for a refusal
    // with one error, not for which check found it.
    const Case cases[] = {
        {"catalogue not a map", {db, Json::array()}},
        {"list missing", {db + "/map_data", {}, true}},
        {"probability list missing", {db + "/node_rewards_probability_data", {}, true}},
        {"list not a list", {db + "/node_relation_data", Json{{"excel_id", 1}}}},
        {"relation key missing", {db + "/node_relation_data/2/next_node_excel_id", {}, true}},
        {"icon type unknown", {db + "/reward_icon_map_data/1/type", "SPEAR"}},
        {"icon type in lower case", {db + "/reward_icon_map_data/1/type", "shield"}},
        {"icon rarity 0", {db + "/reward_icon_node_data/0/rarity", 0}},
        {"icon class ASSASSIN", {db + "/reward_icon_node_data/0/class", "ASSASSIN"}},
        {"icon without its map", {db + "/reward_icon_map_data/0/campaign_map_excel_id", {}, true}},
        {"chapter repeated", {db + "/chapter_data/1/excel_id", 0}},
        {"chapter image missing", {db + "/chapter_data/0/background_image", {}, true}},
        {"chapter not a map", {db + "/chapter_data/0", "chapter"}},
        {"map of an unknown chapter", {db + "/map_data/2/chapter_excel_id", 4}},
        {"map repeated across chapters", {db + "/map_data/2/excel_id", 0}},
        {"map order a fraction", {db + "/map_data/0/order", 0.5}},
        {"node of an unknown map", {db + "/node_data/3/map_excel_id", 9}},
        {"node map not in its chapter", {db + "/node_data/6/chapter_excel_id", 0}},
        {"node repeated", {db + "/node_data/4/excel_id", 3}},
        {"node key missing", {db + "/node_data/5/energy_cost", {}, true}},
        {"node name missing", {db + "/node_data/5/character_name", {}, true}},
        {"node number a word", {db + "/node_data/5/npc_attack", "strong"}},
        {"node number huge", {db + "/node_data/5/npc_defense", 4.0e12}},
        {"node position NaN", {db + "/node_data/0/gui_position_x", "NaN"}},
        {"node position a boolean", {db + "/node_data/0/gui_position_y", true}},
        {"node title unknown", {db + "/node_data/7/npc_title", "EMPEROR"}},
        {"node class ROGUE", {db + "/node_data/7/npc_class", "ROGUE"}},
        {"node class out of range", {db + "/node_data/7/npc_class", 9}},
        {"node gift not a map", {db + "/node_data/2/gift_item", "sword"}},
        {"node not a map", {db + "/node_data/0", 17}},
        {"probability missing", {db + "/node_rewards_probability_data/3/rare", {}, true}},
        {"probability infinite", {db + "/node_rewards_probability_data/3/rare", "inf"}},
        {"probability list short", {db + "/node_rewards_probability_data/7", {}, true}},
        {"chapters skip an id", {db + "/chapter_data/1/excel_id", 2}},
        {"nodes skip an id", {db + "/node_data/7/excel_id", 9}},
        {"maps out of chapter order", {db + "/map_data/0/chapter_excel_id", 1}},
    };

    for (const auto& c : cases) {
        // Each case starts from a fresh database, so a bad catalogue accepted by mistake fails its
        // own case and does not disturb the following ones.
        CampaignDatabase::ResetInstance();
        ASSERT_TRUE(Db().SetData(catalogue));
        ASSERT_TRUE(Db().SetupCampaignProgression(progression));
        // Copies of the tables, not references. They share ownership of the records, so comparing
        // them later compares record identity, and a rebuilt catalogue with equal contents would
        // still count as a change.
        const auto chaptersBefore = Db().ChapterDataDic();
        const auto nodesBefore = Db().NodeDataDic();

        LogCapture log;
        EXPECT_FALSE(Db().SetData(Edited(catalogue, c.edit))) << c.name;
        // Exactly one error for each refusal: reading must stop at the first problem, or at least
        // not report a second.
        EXPECT_EQ(log.Count(LogLevel::Error), 1u) << c.name;
        EXPECT_EQ(Db().ChapterDataDic(), chaptersBefore) << c.name;
        EXPECT_EQ(Db().NodeDataDic(), nodesBefore) << c.name;
        EXPECT_EQ(Db().NodeRelationDataList().size(), 6u) << c.name;
        EXPECT_EQ(Db().RewardIconMapDataList().size(), 5u) << c.name;
        EXPECT_EQ(Db().RewardIconNodeDataList().size(), 4u) << c.name;
        // The table comparisons above look only at pointers and would miss a failed load that
        // added nodes to an existing map; this count would show it.
        EXPECT_EQ(Db().FindChapter(0)->MapDataDic().at(0)->NodeDataDic().size(), 3u) << c.name;
        // The progress on the kept catalogue is untouched.
        EXPECT_TRUE(Node(2).ObtainedGift()) << c.name;
    }
}

// Any single value of a catalogue element replaced by any kind of junk is
// either read or refused; never a crash, never a half catalogue.
TEST_F(CampaignDatabaseTest, JunkInAnyFieldNeverBreaksTheCatalogue) {
    // Covers each JSON kind along with values that are hard to convert: a number far beyond int,
    // text that parses to NaN, and a digit string too long for a number type.
    const Json junk[] = {nullptr, Json::object(), Json::array(),          "", "NaN", 1e300,
                         -1,      true,           std::string(10000, '9')};
    // Some texts loaded, so that the lookups stay quiet; no console flood.
    Korvane::Localization::LocalizationManager::UpdateServerLocalization(
        Json::array({{{"key", "#map_name_0"}, {"text", "Bandit Road"}}}));
    Platform::Log::SetConsoleEnabled(false);
    ASSERT_TRUE(Db().SetData(catalogue));
    // flatten() maps the JSON pointer of each leaf to its value, so the loop replaces single
    // values, including those nested inside the gift item, and not whole lists or objects.
    const auto flat = catalogue.flatten();
    int refused = 0;
    for (const auto& [pointer, value] : flat.items()) {
        // Every element of a list goes through the same reading: the first
        // of each list, and the node with the gift, stand for all of them.
        const Json::json_pointer path(pointer);
        const bool firstElement = pointer.find("/0/") != std::string::npos;
        // rfind with start position 0 can match only at the beginning, which makes this a prefix
        // test.
        const bool giftNode = pointer.rfind("/campaign_database/node_data/2/", 0) == 0;
        if (!firstElement && !giftNode)
            continue;
        for (const auto& bad : junk) {
            // Whatever the last edit left is the catalogue to keep.
            const auto nodesBefore = Db().NodeDataDic();
            // Starts from the good catalogue each time, so exactly one field is bad and earlier
            // junk does not add up.
            Json edited = catalogue;
            edited[path] = bad;
            LogCapture log;
            if (Db().SetData(edited)) {
                EXPECT_EQ(log.Count(LogLevel::Error), 0u) << pointer;
                continue;
            }
            ++refused;
            EXPECT_EQ(Db().NodeDataDic(), nodesBefore) << pointer;
            EXPECT_TRUE(log.Contains("s_update_campaign_database rejected")) << pointer;
        }
    }
    // Guards against a test that checks nothing: if the path filter matched no field, or all junk
    // were accepted, the loop would pass without testing a single refusal.
    EXPECT_GT(refused, 0);
}

}  // namespace
