#pragma once
// The campaign catalogue and the player's progress through it.
//
// The campaign is a fixed tree: chapters hold maps, maps hold nodes, a node is
// one fight against a computer-controlled opponent. The server owns it and
// sends the whole catalogue ("s_update_campaign_database") and the player's
// progress ("s_update_character_campaign_progression", again at any time);
// the protocol hub hands both maps here. The chapter scroller, the map screen,
// the node pop-up and the fight flow read the records.
//
// The server numbers everything globally and consecutively: chapters 0..C-1,
// maps 0..M-1 through the chapters in chapter order, nodes 0..N-1 through the
// maps in that order. A catalogue that breaks this is refused, since the
// progress walk, "is this the last node" and the screens rely on it.
//
// Each message is taken whole or not at all: a malformed one is logged and the
// previous catalogue (or progress) stays. Records are shared: a screen may
// keep a chapter, map or node; a new catalogue replaces the records here, and
// what a screen kept stays valid, no longer updated.
//
// One instance for the whole run, made on first use; ResetInstance() drops it
// (tests, a full restart of the client).

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "progression/data/ChapterData.h"
#include "progression/data/MapData.h"
#include "progression/data/NodeData.h"
#include "progression/data/NodeRelationData.h"
#include "progression/data/RewardIconData.h"

namespace Korvane {

class CampaignDatabase {
public:
    using Json = nlohmann::ordered_json;
    using ChapterTable = std::map<int, std::shared_ptr<ChapterData>>;
    using NodeTable = std::map<int, std::shared_ptr<NodeData>>;

    static CampaignDatabase& GetInstance();
    static void ResetInstance();

    // "s_update_campaign_database": replaces the catalogue by the map's
    // "campaign_database"; without that key the campaign becomes empty. Every
    // progress flag of the new records is false until the next progression.
    // Returns whether the message was taken.
    bool SetData(const Json& data);
    // "s_update_character_campaign_progression": resets every flag, applies
    // the map's "campaign_progression" list and recomputes the completion
    // percentages. Returns whether the message was taken.
    bool SetupCampaignProgression(const Json& data);

    // The node's flags, looked up chapter -> map -> node; false for ids that
    // are not in the campaign.
    bool IsNodeMapFinisher(int chapter, int map, int node) const;
    bool IsNodeChapterFinisher(int chapter, int map, int node) const;
    // The campaign's last node.
    bool IsNodeFinalNode(int node) const;
    int GetNumberOfChapters() const;
    int GetNumberOfMapsInChapter(int chapter) const;

    // Null for ids that are not in the campaign.
    std::shared_ptr<ChapterData> FindChapter(int chapter) const;
    std::shared_ptr<NodeData> FindNode(int node) const;
    // Any chapter's map by its global id.
    std::shared_ptr<MapData> FindMap(int map) const;

    const ChapterTable& ChapterDataDic() const { return m_chapterData; }
    // Every node of every map.
    const NodeTable& NodeDataDic() const { return m_nodeDataDic; }
    const std::vector<RewardIconData>& RewardIconMapDataList() const { return m_rewardIconMapData; }
    const std::vector<RewardIconData>& RewardIconNodeDataList() const {
        return m_rewardIconNodeData;
    }
    const std::vector<NodeRelationData>& NodeRelationDataList() const { return m_nodeRelationData; }

private:
    struct Catalogue;

    static bool ParseCatalogue(const Json& database, Catalogue& out, std::string& error);
    static bool ParseMaps(const Json& list, Catalogue& out, std::string& error);
    static bool ParseNodes(const Json& list, const Json& probabilities, Catalogue& out,
                           std::string& error);
    static bool CheckNumbering(const Catalogue& catalogue, std::string& error);

    std::shared_ptr<NodeData> LookUpNode(int chapter, int map, int node) const;
    void ResetProgress();
    void ComputeCompletion();

    static std::unique_ptr<CampaignDatabase> m_instance;

    ChapterTable m_chapterData;
    NodeTable m_nodeDataDic;
    std::vector<RewardIconData> m_rewardIconMapData;
    std::vector<RewardIconData> m_rewardIconNodeData;
    std::vector<NodeRelationData> m_nodeRelationData;
};

}  // namespace Korvane
