/*
 * Builds a campaign as JSON, loads it into CampaignDatabase ahead of the menu and gives tests
 * short ways to reach the screens. A test chooses shape and completed in BeforeCampaign;
 * BeforeBuild turns them into a catalogue and a progression and loads them in that order.
 * StartCampaign then starts the menu and steps it until the cards can be used, so it comes before
 * any use of the accessors. Catalogue and Progress share no ids directly: they agree because both
 * count maps and nodes from 0 across the whole campaign. The database is a singleton, so it is
 * reset before loading and again after the test.
 */
#pragma once
// The campaign's screens in the menu scene as the game builds them, on the
// manual clock, over a campaign made to measure: C chapters of M maps of N
// nodes, numbered as the server numbers them, each node joined to the next
// one of its map.

#include <string>

#include <nlohmann/json.hpp>

#include "foundation/settings/GameState.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "progression/campaign/CampaignUI.h"
#include "progression/campaign/ChapterBlockUI.h"
#include "progression/campaign/MapBlockUI.h"
#include "progression/campaign/MapUI.h"
#include "progression/campaign/NodeBlockPopupUI.h"
#include "progression/campaign/NodeBlockUI.h"
#include "progression/data/CampaignDatabase.h"
#include "tests/menu/MenuFixture.h"

namespace CampaignTest {

using namespace Korvane;
using Json = nlohmann::ordered_json;

// Maps are counted per chapter and nodes per map: the defaults give 4 maps, ids 0 to 3, and 24
// nodes, ids 0 to 23.
struct Shape {
    int chapters = 2;
    int maps = 2;
    int nodes = 6;
};

// The position is a fraction of the map picture: order 0 lies at (0.1, 0.3) and order 1 at (0.25,
// 0.4), so neighbouring nodes zigzag and no trail is level.
inline Json Node(int id, int order, int map, int chapter, bool finalMap, bool finalChapter) {
    return {{"excel_id", id},
            {"order", order},
            {"map_excel_id", map},
            {"chapter_excel_id", chapter},
            {"energy_cost", 5},
            {"gui_position_x", 0.1 + 0.15 * order},
            {"gui_position_y", 0.3 + 0.1 * (order % 2)},
            {"is_final_map", finalMap ? 1 : 0},
            {"is_final_chapter", finalChapter ? 1 : 0},
            {"npc_level", 1},
            {"npc_attack", 10},
            {"npc_defense", 10},
            {"npc_title", "HENCHMAN"},
            {"npc_class", "KNIGHT"},
            {"arena_id", 0},
            {"next_node", id + 1},
            {"gift_item_id", -1},
            {"character_name", "npc_" + std::to_string(id)}};
}

inline Json Catalogue(const Shape& shape) {
    Json relations = Json::array(), chapters = Json::array(), maps = Json::array(),
         nodes = Json::array(), chances = Json::array(), mapIcons = Json::array(),
         nodeIcons = Json::array();
    // These run on across chapters and maps and are not reset in the loops; Progress divides node
    // ids on that assumption.
    int map = 0, node = 0, relation = 0;
    for (int c = 0; c < shape.chapters; ++c) {
        chapters.push_back({{"excel_id", c}, {"background_image", "bg"}});
        for (int m = 0; m < shape.maps; ++m, ++map) {
            maps.push_back({{"excel_id", map}, {"order", m}, {"chapter_excel_id", c}});
            mapIcons.push_back({{"excel_id", map},
                                {"campaign_map_excel_id", map},
                                {"type", "HELMET"},
                                {"rarity", "RARE"},
                                {"class", "KNIGHT"}});
            for (int n = 0; n < shape.nodes; ++n, ++node) {
                const bool finalMap = n == shape.nodes - 1;
                nodes.push_back(Node(node, n, map, c, finalMap, finalMap && m == shape.maps - 1));
                // A chance row carries no id, so it belongs to a node by its place alone: exactly
                // one row must be added per node, in node order.
                chances.push_back(
                    {{"common", 0.5}, {"uncommon", 0.3}, {"rare", 0.15}, {"epic", 0.05}});
                // The last node of a map gets no relation, so 6 nodes make 5 edges and no edge
                // crosses into the next map.
                if (n + 1 < shape.nodes)
                    relations.push_back({{"excel_id", relation++},
                                         {"previous_node_excel_id", node},
                                         {"next_node_excel_id", node + 1}});
            }
        }
    }
    return {{"campaign_database",
             {{"node_relation_data", relations},
              {"reward_icon_map_data", mapIcons},
              {"reward_icon_node_data", nodeIcons},
              {"chapter_data", chapters},
              {"map_data", maps},
              {"node_data", nodes},
              {"node_rewards_probability_data", chances}}}};
}

// Nodes 0 .. completed-1 completed, node `completed` available.
inline Json Progress(const Shape& shape, int completed) {
    // With the default shape node 13 falls in chapter 13 / 12 = 1 and map 13 / 6 = 2. The second
    // loop bound stops at the last node, so a count equal to the number of nodes marks them all
    // completed and leaves none merely available.
    Json steps = Json::array();
    const int perChapter = shape.maps * shape.nodes;
    for (int node = 0; node <= completed && node < shape.chapters * perChapter; ++node)
        steps.push_back({{"chapter_excel_id", node / perChapter},
                         {"map_excel_id", node / shape.nodes},
                         {"node_excel_id", node},
                         {"available", true},
                         {"completed", node < completed},
                         {"obtained_gift", false}});
    return {{"campaign_progression", steps}};
}

class CampaignFixture : public MenuTest::MenuFixture {
protected:
    // BeforeCampaign has to run first, since the two loads read the shape and the count it sets.
    void BeforeBuild() override {
        BeforeCampaign();
        CampaignDatabase::ResetInstance();
        ASSERT_TRUE(CampaignDatabase::GetInstance().SetData(Catalogue(shape)));
        ASSERT_TRUE(
            CampaignDatabase::GetInstance().SetupCampaignProgression(Progress(shape, completed)));
    }
    // The menu is taken down while the database still holds its data, and only then is the data
    // dropped.
    void TearDown() override {
        MenuFixture::TearDown();
        CampaignDatabase::ResetInstance();
    }
    // The campaign's shape, progress and stored keys a test starts from.
    virtual void BeforeCampaign() {}

    CampaignUI& Campaign() { return *menu->m_campaignUI; }
    MapUI& Map() { return *Campaign().m_mapUI; }
    NodeBlockPopupUI& Popup() { return *Map().m_nodePopup; }
    ChapterBlockUI& Card(size_t i) { return *Campaign().ChapterBlocks().at(i); }

    // The menu started and every card built.
    void StartCampaign() {
        StartMenu();
        // Readiness is tested before each step, so a finished campaign costs no extra time, and
        // 120 steps without success fail the test. Maps are examined as well as cards, because a
        // card with its maps built may still hold one that is not ready.
        for (int i = 0; i < 120; ++i) {
            bool built = true;
            for (const auto& card : Campaign().ChapterBlocks()) built = built && card->MapsBuilt();
            for (const auto& card : Campaign().ChapterBlocks())
                for (const auto& map : card->Maps()) built = built && map->IsReady();
            if (built)
                return;
            Step();
        }
        FAIL() << "the campaign cards were not built";
    }

    Shape shape;
    int completed = 0;
};

}  // namespace CampaignTest
