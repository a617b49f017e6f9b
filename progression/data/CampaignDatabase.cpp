/*
 * Turns campaign messages into a linked tree of chapters, maps and nodes and keeps the player's
 * progress on it. SetData parses into a local Catalogue and moves it into the members only once
 * every check has passed. SetupCampaignProgression works the same way: it first resolves each
 * entry to its records, then resets, applies and recomputes. A node sits in its map's table and in
 * the flat node table as one shared record, so a flag set through the tree also shows in FindNode.
 * Progress entries are resolved against the loaded catalogue, so the catalogue has to come first.
 */
#include "progression/data/CampaignDatabase.h"

#include <array>
#include <cmath>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include <nlohmann/json.hpp>

#include "foundation/data/CharacterManager.h"
#include "foundation/data/InventoryItem.h"
#include "foundation/localization/LocalizationManager.h"
#include "platform/core/Log.h"
#include "platform/core/Loose.h"
#include "progression/data/RecordReader.h"

namespace Korvane {

namespace Loose = Platform::Loose;
namespace Log = Platform::Log;

namespace {

constexpr std::string_view K_TAG = "CampaignDatabase";

// Names a record by its list and zero-based position: the fifth map is "map_data[4]".
std::string Where(std::string_view list, size_t index) {
    return std::string(list) + "[" + std::to_string(index) + "]";
}

// Returns false so that a parser can set its error and leave in one statement.
bool Fail(std::string& error, std::string text) {
    error = std::move(text);
    return false;
}

std::string Localize(const std::string& key) {
    return Localization::LocalizationManager::GetLocalizedValue(key);
}

// A node's gift is an owned-item entry like those of the inventory.
std::shared_ptr<InventoryItem> BuildGiftItem(const Loose::Json& gift, std::string& error) {
    // The error texts here are only the end of a sentence; ParseNodes puts the record's position
    // and "gift_item" in front of them.
    if (!gift.is_object()) {
        error = "is not a map";
        return nullptr;
    }
    const std::optional<ItemInfo> info = CharacterManager::LoadItemInfoData(gift);
    if (!info) {
        error = "has an identity that does not parse";
        return nullptr;
    }
    // A null item is reported through the error text and returned as it is, so the caller has to
    // test the result.
    auto item = InventoryItem::Create(*info, CharacterManager::LoadItemStatsInfoData(gift));
    if (!item)
        error = "names item definition " + std::to_string(info->DefinitionExcelId) +
                ", which is not in the item catalogue";
    return item;
}

// Looks an id up without inserting it, as operator[] would. The pointer leads to the table's own
// entry, here itself a shared_ptr, so callers dereference twice to reach a record. It holds until
// that entry is erased or the table destroyed.
template <typename Table>
const typename Table::mapped_type* FindIn(const Table& table, int id) {
    auto it = table.find(id);
    return it == table.end() ? nullptr : &it->second;
}

}  // namespace

// Collects a catalogue while it is being parsed, one member for each of the database's five
// containers. A failed parse may leave it half filled, which does no harm because SetData then
// drops it whole.
struct CampaignDatabase::Catalogue {
    ChapterTable chapters;
    NodeTable nodes;
    std::vector<RewardIconData> mapIcons;
    std::vector<RewardIconData> nodeIcons;
    std::vector<NodeRelationData> relations;
};

std::unique_ptr<CampaignDatabase> CampaignDatabase::m_instance;

// After ResetInstance the next call makes a new, empty database, so a reference taken before the
// reset must not be used after it.
CampaignDatabase& CampaignDatabase::GetInstance() {
    if (!m_instance)
        m_instance = std::make_unique<CampaignDatabase>();
    return *m_instance;
}

void CampaignDatabase::ResetInstance() {
    m_instance.reset();
}

// --- Catalogue -------------------------------------------------------------

bool CampaignDatabase::SetData(const Json& data) {
    // Parsing works on this local, so the early return below leaves the members untouched.
    Catalogue catalogue;
    if (const Json* database = Loose::Find(data, "campaign_database")) {
        std::string error;
        if (!ParseCatalogue(*database, catalogue, error)) {
            Log::Error(
                K_TAG,
                "s_update_campaign_database rejected, the campaign stays as it was: " + error);
            return false;
        }
    } else {
        Log::Warning(K_TAG,
                     "s_update_campaign_database without \"campaign_database\": the "
                     "campaign is empty");
    }

    // Nothing past this point can refuse the message. Without the "campaign_database" key the
    // local is still empty, and these moves are what clears the campaign. The old records live on
    // only where someone else holds a shared_ptr to them.
    m_chapterData = std::move(catalogue.chapters);
    m_nodeDataDic = std::move(catalogue.nodes);
    m_rewardIconMapData = std::move(catalogue.mapIcons);
    m_rewardIconNodeData = std::move(catalogue.nodeIcons);
    m_nodeRelationData = std::move(catalogue.relations);
    return true;
}

// Parses in order of dependency. Relations and icons come first because the map and node parsers
// group them by owner; chapters precede maps and maps precede nodes because each record is
// attached to a parent that must already exist. The numbering is checked last, on the finished
// tree.
bool CampaignDatabase::ParseCatalogue(const Json& database, Catalogue& out, std::string& error) {
    if (!database.is_object()) {
        error = "\"campaign_database\" is not a map";
        return false;
    }
    // The order must match the lists[0] to lists[6] references below; swapping two names would
    // feed a list to the wrong parser.
    static constexpr std::array<std::string_view, 7> K_LISTS = {"node_relation_data",
                                                                "reward_icon_map_data",
                                                                "reward_icon_node_data",
                                                                "chapter_data",
                                                                "map_data",
                                                                "node_data",
                                                                "node_rewards_probability_data"};
    std::array<const Json*, 7> lists{};
    // Every list is checked before any is read, so a catalogue without, say, icons still has to
    // carry an empty list for them.
    for (size_t i = 0; i < K_LISTS.size(); ++i) {
        lists[i] = Loose::Find(database, K_LISTS[i]);
        if (lists[i] == nullptr || !lists[i]->is_array()) {
            error = "\"" + std::string(K_LISTS[i]) + "\" is " +
                    (lists[i] == nullptr ? "missing" : "not a list");
            return false;
        }
    }
    const Json& relations = *lists[0];
    const Json& mapIcons = *lists[1];
    const Json& nodeIcons = *lists[2];
    const Json& chapters = *lists[3];
    const Json& maps = *lists[4];
    const Json& nodes = *lists[5];
    const Json& probabilities = *lists[6];

    // The node ids in a relation are not looked up. One whose previous node does not exist stays
    // in this flat list but is attached to no node.
    out.relations.reserve(relations.size());
    for (size_t i = 0; i < relations.size(); ++i) {
        RecordReader entry(relations[i], "node_relation_data", i);
        const int excelId = entry.Int("excel_id");
        const int previous = entry.Int("previous_node_excel_id");
        const int next = entry.Int("next_node_excel_id");
        // The fields are read first and checked together, so no value is used before Ok() has
        // confirmed the record.
        if (!entry.Ok())
            return Fail(error, entry.Error());
        out.relations.emplace_back(excelId, previous, next);
    }

    // Map and node icons differ only in the list name and in the key that names their owner.
    // Returning from Fail in here leaves just the lambda, which is why both calls below test the
    // result.
    auto parseIcons = [&](const Json& list, std::string_view name, std::string_view referenceKey,
                          std::vector<RewardIconData>& icons) {
        icons.reserve(list.size());
        for (size_t i = 0; i < list.size(); ++i) {
            RecordReader entry(list[i], name, i);
            const int excelId = entry.Int("excel_id");
            const int reference = entry.Int(referenceKey);
            const auto type = entry.Enum("type", RewardIconData::ParseType,
                                         RewardIconData::EType::ONE_HANDED_WEAPON);
            const auto rarity =
                entry.Enum("rarity", RewardIconData::ParseRarity, RewardIconData::ERarity::JUNK);
            const auto iconClass =
                entry.Enum("class", RewardIconData::ParseClass, RewardIconData::EClass::NONE);
            if (!entry.Ok())
                return Fail(error, entry.Error());
            icons.emplace_back(excelId, reference, type, rarity, iconClass);
        }
        return true;
    };
    if (!parseIcons(mapIcons, "reward_icon_map_data", "campaign_map_excel_id", out.mapIcons))
        return false;
    if (!parseIcons(nodeIcons, "reward_icon_node_data", "campaign_node_excel_id", out.nodeIcons))
        return false;

    for (size_t i = 0; i < chapters.size(); ++i) {
        RecordReader entry(chapters[i], "chapter_data", i);
        auto chapter = std::make_shared<ChapterData>();
        chapter->m_excelId = entry.Int("excel_id");
        chapter->m_backgroundImage = entry.Text("background_image");
        // The id means something only if the record was read without error, hence the Ok() test
        // first. A repeat is reported through the reader, so it leaves by the same exit as a
        // malformed field.
        if (entry.Ok() && out.chapters.count(chapter->m_excelId) != 0)
            entry.Fail("chapter " + std::to_string(chapter->m_excelId) + " is repeated");
        if (!entry.Ok())
            return Fail(error, entry.Error());
        const std::string id = std::to_string(chapter->m_excelId);
        // The text keys are built from the id: chapter 2 looks up "#chapter_title_2" and
        // "#chapter_subtitle_2".
        chapter->m_title = Localize("#chapter_title_" + id);
        chapter->m_subtitle = Localize("#chapter_subtitle_" + id);
        // Reading the id beside the move is fine: the record stays where it is on the heap and
        // only its ownership passes to the table.
        out.chapters.emplace(chapter->m_excelId, std::move(chapter));
    }

    if (!ParseMaps(maps, out, error))
        return false;
    if (!ParseNodes(nodes, probabilities, out, error))
        return false;
    return CheckNumbering(out, error);
}

// Attaches each map to its chapter. It needs out.chapters and out.mapIcons filled beforehand, and
// it writes into the chapter records that out already holds.
bool CampaignDatabase::ParseMaps(const Json& list, Catalogue& out, std::string& error) {
    // Grouping the icons once saves a scan of the whole list for each map. Icons keep their list
    // order within a map, and those that name an unknown map are left in the flat list only.
    std::unordered_map<int, std::vector<RewardIconData>> iconsByMap;
    for (const auto& icon : out.mapIcons) iconsByMap[icon.ReferenceExcelId()].push_back(icon);
    std::unordered_set<int> mapIds;

    for (size_t i = 0; i < list.size(); ++i) {
        RecordReader entry(list[i], "map_data", i);
        auto map = std::make_shared<MapData>();
        map->m_excelId = entry.Int("excel_id");
        map->m_order = entry.Int("order");
        map->m_chapterExcelId = entry.Int("chapter_excel_id");
        if (!entry.Ok())
            return Fail(error, entry.Error());
        // The chapter must be known by now, since its own table is where the map is stored.
        const auto* chapter = FindIn(out.chapters, map->m_chapterExcelId);
        if (chapter == nullptr)
            return Fail(error, Where("map_data", i) + ": chapter " +
                                   std::to_string(map->m_chapterExcelId) +
                                   " is not in the campaign");
        // Map ids are global, so a repeat in another chapter counts too.
        if (!mapIds.insert(map->m_excelId).second)
            return Fail(error, Where("map_data", i) + ": map " + std::to_string(map->m_excelId) +
                                   " is repeated");
        // The map gets its own copy of its icons; a map that no icon names keeps an empty list.
        if (auto it = iconsByMap.find(map->m_excelId); it != iconsByMap.end())
            map->m_rewardIconDataList = it->second;
        map->m_title = Localize("#map_name_" + std::to_string(map->m_excelId));
        (*chapter)->m_mapDataDic.emplace(map->m_excelId, std::move(map));
    }
    return true;
}

// Attaches each node to its map and to the flat table, together with its chances, icons, relations
// and gift. Chapters and maps must be in place already. The first bad record ends the parse with
// its position in the error.
bool CampaignDatabase::ParseNodes(const Json& list, const Json& probabilities, Catalogue& out,
                                  std::string& error) {
    std::unordered_map<int, std::vector<RewardIconData>> iconsByNode;
    for (const auto& icon : out.nodeIcons) iconsByNode[icon.ReferenceExcelId()].push_back(icon);
    // Keyed by the previous node, so a node's list holds the links that lead away from it: a
    // relation from 4 to 5 is attached to node 4 and not to node 5.
    std::unordered_map<int, std::vector<NodeRelationData>> relationsByNode;
    for (const auto& relation : out.relations)
        relationsByNode[relation.PreviousNodeExcelId()].push_back(relation);

    // Probabilities pair with nodes by position, not by id.
    if (probabilities.size() < list.size()) {
        error = "\"node_rewards_probability_data\" holds " + std::to_string(probabilities.size()) +
                " entries for " + std::to_string(list.size()) + " nodes";
        return false;
    }

    for (size_t i = 0; i < list.size(); ++i) {
        RecordReader entry(list[i], "node_data", i);
        auto node = std::make_shared<NodeData>();
        node->m_excelId = entry.Int("excel_id");
        node->m_order = entry.Int("order");
        node->m_mapExcelId = entry.Int("map_excel_id");
        node->m_chapterExcelId = entry.Int("chapter_excel_id");
        node->m_energyCost = entry.Int("energy_cost");
        node->m_guiPosition.x = entry.Float("gui_position_x");
        node->m_guiPosition.y = entry.Float("gui_position_y");
        // Only the value 1 sets the flag; 0 and any other number read as false.
        node->m_isFinalMap = entry.Int("is_final_map") == 1;
        node->m_isFinalChapter = entry.Int("is_final_chapter") == 1;
        node->m_npcLevel = entry.Int("npc_level");
        node->m_npcAttack = entry.Int("npc_attack");
        node->m_npcDefense = entry.Int("npc_defense");
        node->m_npcTitle = entry.Enum("npc_title", ParseEEnemyTitle, EEnemyTitle::HENCHMAN);
        node->m_npcClass = entry.Enum("npc_class", ParseEClass, EClass::NONE);
        node->m_arenaIndex = entry.Int("arena_id");
        node->m_nextNodeId = entry.Int("next_node");
        // Not stored in the node: it only decides below whether the gift is built.
        const int giftItemId = entry.Int("gift_item_id");
        node->m_npcNameReference = entry.Text("character_name");
        if (!entry.Ok())
            return Fail(error, entry.Error());

        // The size check above guarantees that entry i exists. A longer probability list is
        // accepted and its surplus entries are not read.
        RecordReader chances(probabilities[i], "node_rewards_probability_data", i);
        const float common = chances.Float("common");
        const float uncommon = chances.Float("uncommon");
        const float rare = chances.Float("rare");
        const float epic = chances.Float("epic");
        if (!chances.Ok())
            return Fail(error, chances.Error());
        node->m_nodeRewardsProbabilityData =
            NodeRewardsProbabilityData(common, uncommon, rare, epic);

        const auto* chapter = FindIn(out.chapters, node->m_chapterExcelId);
        // The map is searched only inside the chapter the node names, so an existing map under a
        // different chapter is refused as well.
        const auto* map = chapter ? FindIn((*chapter)->m_mapDataDic, node->m_mapExcelId) : nullptr;
        if (map == nullptr) {
            error = Where("node_data", i) + ": map " + std::to_string(node->m_mapExcelId) +
                    " of chapter " + std::to_string(node->m_chapterExcelId) +
                    " is not in the campaign";
            return false;
        }
        // The flat table covers all maps read so far, so an id repeated in another map is caught
        // too. Checking before the insertions matters because emplace would silently keep the
        // older node.
        if (out.nodes.count(node->m_excelId) != 0) {
            error = Where("node_data", i) + ": node " + std::to_string(node->m_excelId) +
                    " is repeated";
            return false;
        }

        // An id of -1 means no gift, even if a "gift_item" entry is present. With any other id the
        // entry is built when there is one, and a gift that cannot be built refuses the whole
        // catalogue.
        if (const Json* gift = entry.Find("gift_item"); gift != nullptr && giftItemId != -1) {
            std::string giftError;
            node->m_giftItem = BuildGiftItem(*gift, giftError);
            if (!node->m_giftItem) {
                error = Where("node_data", i) + ": \"gift_item\" " + giftError;
                return false;
            }
        }

        if (auto it = iconsByNode.find(node->m_excelId); it != iconsByNode.end())
            node->m_rewardIconDataList = it->second;
        if (auto it = relationsByNode.find(node->m_excelId); it != relationsByNode.end())
            node->m_nodeRelationsList = it->second;
        // The record carries the text key without its "#", which is added here for the lookup.
        node->m_npcName = Localize("#" + node->m_npcNameReference);
        // The image name follows from the id alone: node 12 uses "gui_enemy_12".
        node->m_guiEnemyImage = "gui_enemy_" + std::to_string(node->m_excelId);

        (*map)->m_nodeDataDic.emplace(node->m_excelId, node);
        // This must come after the map's insertion, which copies the pointer, because the move
        // leaves node empty. Both tables then share one record.
        out.nodes.emplace(node->m_excelId, std::move(node));
    }
    return true;
}

bool CampaignDatabase::CheckNumbering(const Catalogue& catalogue, std::string& error) {
    // Tables are ordered by id, so walking them in order and expecting the
    // next running id checks that every id comes once and none is skipped.
    int nextChapter = 0;
    // The map and node counters live outside the loops because they run on from parent to parent:
    // if chapter 0 holds maps 0 and 1, chapter 1 has to start at map 2. A chapter without maps
    // uses up no number and passes.
    int nextMap = 0;
    int nextNode = 0;
    for (const auto& [chapterId, chapter] : catalogue.chapters) {
        // The counter advances even on a mismatch, which is why the message subtracts 1. With
        // chapters 0 and 2, the second test compares 2 with 1, the counter becomes 2 and the text
        // says "expected 1".
        if (chapterId != nextChapter++) {
            error = "chapter " + std::to_string(chapterId) + " breaks the numbering (expected " +
                    std::to_string(nextChapter - 1) + ")";
            return false;
        }
        for (const auto& [mapId, map] : chapter->m_mapDataDic) {
            if (mapId != nextMap++) {
                error = "map " + std::to_string(mapId) + " of chapter " +
                        std::to_string(chapterId) + " breaks the numbering (expected " +
                        std::to_string(nextMap - 1) + ")";
                return false;
            }
            for (const auto& [nodeId, node] : map->m_nodeDataDic) {
                if (nodeId != nextNode++) {
                    error = "node " + std::to_string(nodeId) + " of map " + std::to_string(mapId) +
                            " breaks the numbering (expected " + std::to_string(nextNode - 1) + ")";
                    return false;
                }
            }
        }
    }
    return true;
}

// --- Progress --------------------------------------------------------------

bool CampaignDatabase::SetupCampaignProgression(const Json& data) {
    // One checked entry waiting to be applied. The raw pointers are good for the whole call, since
    // the tables that own the records are not changed in it.
    struct Step {
        ChapterData* chapter;
        MapData* map;
        NodeData* node;
        bool available;
        bool completed;
        bool obtainedGift;
    };
    std::vector<Step> steps;

    // A missing or unusable list leaves steps empty. The call then still resets all progress and
    // returns true.
    const Json* list = Loose::Find(data, "campaign_progression");
    if (list != nullptr && !list->is_array()) {
        Log::Warning(K_TAG, "\"campaign_progression\" is not a list; progress reset only");
        list = nullptr;
    }
    if (list != nullptr) {
        steps.reserve(list->size());
        for (size_t i = 0; i < list->size(); ++i) {
            RecordReader entry((*list)[i], "campaign_progression", i);
            const int chapterId = entry.Int("chapter_excel_id");
            const int mapId = entry.Int("map_excel_id");
            const int nodeId = entry.Int("node_excel_id");
            const bool available = entry.Bool("available");
            const bool completed = entry.Bool("completed");
            const bool obtainedGift = entry.Bool("obtained_gift");
            // The ids are looked up only if the whole entry was read without error. The search
            // goes down chapter, map and node, so all three must fit together; a valid node under
            // the wrong map is refused.
            if (entry.Ok()) {
                const auto* chapter = FindIn(m_chapterData, chapterId);
                const auto* map = chapter ? FindIn((*chapter)->m_mapDataDic, mapId) : nullptr;
                const auto* node = map ? FindIn((*map)->m_nodeDataDic, nodeId) : nullptr;
                if (node == nullptr) {
                    entry.Fail("node " + std::to_string(nodeId) + " of map " +
                               std::to_string(mapId) + " of chapter " + std::to_string(chapterId) +
                               " is not in the campaign");
                } else {
                    steps.push_back({chapter->get(), map->get(), node->get(), available, completed,
                                     obtainedGift});
                }
            }
            // Covers both malformed fields and unknown nodes. It returns before ResetProgress, so
            // one bad entry leaves every flag as it was, including those of the good entries ahead
            // of it.
            if (!entry.Ok()) {
                Log::Error(K_TAG,
                           "s_update_character_campaign_progression rejected, the progress stays "
                           "as it was: " +
                               entry.Error());
                return false;
            }
        }
    }

    // The reset must come before the steps, because nodes the list does not mention are expected
    // to end with all flags false.
    ResetProgress();
    // Each step overwrites its chapter's and map's availability, so the last
    // step of a chapter (or map) in list order decides it.
    for (const Step& step : steps) {
        // For example, a step for node 0 with available true and then one for node 1 of the same
        // map with false leave the map unavailable while node 0 itself stays available.
        step.chapter->SetAvailable(step.available);
        step.map->SetAvailable(step.available);
        step.node->SetAvailable(step.available);
        step.node->SetCompleted(step.completed);
        step.node->SetObtainedGift(step.obtainedGift);
    }
    // Counts the completed flags, so it has to run after the last step, and also when there were
    // no steps, to bring the percentages back to zero.
    ComputeCompletion();
    return true;
}

// Clears the flags but not the percentages, which stay stale until ComputeCompletion runs. Walking
// the tree reaches the nodes of the flat table too, since both hold the same records.
void CampaignDatabase::ResetProgress() {
    for (auto& [chapterId, chapter] : m_chapterData) {
        chapter->SetAvailable(false);
        for (auto& [mapId, map] : chapter->m_mapDataDic) {
            map->SetAvailable(false);
            for (auto& [nodeId, node] : map->m_nodeDataDic) {
                node->SetAvailable(false);
                node->SetCompleted(false);
                node->SetObtainedGift(false);
            }
        }
    }
}

void CampaignDatabase::ComputeCompletion() {
    // Single precision, quotient first and then the product, as the screens
    // have always shown it (one of three nodes reads 33.333336).
    for (auto& [chapterId, chapter] : m_chapterData) {
        // Adds up the maps' unrounded percentages; rounding takes place once, at the chapter.
        float sum = 0.0f;
        for (auto& [mapId, map] : chapter->m_mapDataDic) {
            int completed = 0;
            for (const auto& [nodeId, node] : map->m_nodeDataDic)
                if (node->Completed())
                    ++completed;
            const auto count = static_cast<float>(map->m_nodeDataDic.size());
            // A map without nodes counts as not started rather than as NaN.
            const float completion =
                count > 0.0f ? static_cast<float>(completed) / count * 100.0f : 0.0f;
            map->SetMapCompletion(completion);
            sum += completion;
        }
        const auto maps = static_cast<float>(chapter->m_mapDataDic.size());
        // Each map weighs the same whatever its number of nodes: one map with 1 of 1 done and one
        // with 0 of 9 give 50, not 10. The result is rounded down, so maps at 1 of 3 and 2 of 2
        // average about 66.67 and show 66. A chapter without maps gets 0 instead of a division by
        // zero.
        chapter->SetChapterCompletion(maps > 0.0f ? std::floor(sum / maps) : 0.0f);
    }
}

// --- Queries ---------------------------------------------------------------

std::shared_ptr<ChapterData> CampaignDatabase::FindChapter(int chapter) const {
    const auto* found = FindIn(m_chapterData, chapter);
    return found ? *found : nullptr;
}

// Uses the flat table, so the caller needs neither the chapter nor the map id.
std::shared_ptr<NodeData> CampaignDatabase::FindNode(int node) const {
    const auto* found = FindIn(m_nodeDataDic, node);
    return found ? *found : nullptr;
}

// Maps have no flat table, so the chapters are searched in turn. Map ids do not repeat across
// chapters, so the first hit is the only one.
std::shared_ptr<MapData> CampaignDatabase::FindMap(int map) const {
    for (const auto& [id, chapter] : m_chapterData) {
        if (const auto* found = FindIn(chapter->m_mapDataDic, map))
            return *found;
    }
    return nullptr;
}

// Unlike FindNode this wants the full path and logs a warning when any part of it does not fit,
// even if the node id exists elsewhere.
std::shared_ptr<NodeData> CampaignDatabase::LookUpNode(int chapter, int map, int node) const {
    const auto* chapterData = FindIn(m_chapterData, chapter);
    const auto* mapData = chapterData ? FindIn((*chapterData)->m_mapDataDic, map) : nullptr;
    const auto* nodeData = mapData ? FindIn((*mapData)->m_nodeDataDic, node) : nullptr;
    if (nodeData == nullptr) {
        Log::Warning(K_TAG, "node " + std::to_string(node) + " of map " + std::to_string(map) +
                                " of chapter " + std::to_string(chapter) +
                                " is not in the campaign");
        return nullptr;
    }
    return *nodeData;
}

// Answers from the flag sent with the node, not from the node's place in the map's table.
bool CampaignDatabase::IsNodeMapFinisher(int chapter, int map, int node) const {
    auto found = LookUpNode(chapter, map, node);
    return found && found->IsFinalMap();
}

bool CampaignDatabase::IsNodeChapterFinisher(int chapter, int map, int node) const {
    auto found = LookUpNode(chapter, map, node);
    return found && found->IsFinalChapter();
}

bool CampaignDatabase::IsNodeFinalNode(int node) const {
    // Relies on the numbering from 0 without gaps that CheckNumbering enforces: with 40 nodes the
    // last one is 39, and 39 + 1 equals the table's size. The 64-bit sum keeps the largest int
    // from overflowing.
    return static_cast<int64_t>(node) + 1 == static_cast<int64_t>(m_nodeDataDic.size());
}

int CampaignDatabase::GetNumberOfChapters() const {
    return static_cast<int>(m_chapterData.size());
}

// A result of 0 can mean an unknown chapter, which is logged, or a known chapter that has no maps.
int CampaignDatabase::GetNumberOfMapsInChapter(int chapter) const {
    const auto* found = FindIn(m_chapterData, chapter);
    if (found == nullptr) {
        Log::Warning(K_TAG, "chapter " + std::to_string(chapter) + " is not in the campaign");
        return 0;
    }
    return static_cast<int>((*found)->m_mapDataDic.size());
}

}  // namespace Korvane
