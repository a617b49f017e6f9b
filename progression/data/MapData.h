#pragma once
// One campaign map: a picture with its nodes, inside a chapter.
//
// Filled by CampaignDatabase; `Available` and `MapCompletion` follow the
// player's progress. The chapter scroller shows its title and completion.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "progression/data/NodeData.h"
#include "progression/data/RewardIconData.h"

namespace Korvane {

class MapData {
public:
    using NodeTable = std::map<int, std::shared_ptr<NodeData>>;

    int ExcelId() const { return m_excelId; }
    // Position of the map within its chapter, from 0.
    int Order() const { return m_order; }
    int ChapterExcelId() const { return m_chapterExcelId; }
    const std::string& Title() const { return m_title; }
    void SetTitle(std::string title) { m_title = std::move(title); }
    const std::vector<RewardIconData>& RewardIconDataList() const { return m_rewardIconDataList; }
    const NodeTable& NodeDataDic() const { return m_nodeDataDic; }

    bool Available() const { return m_available; }
    void SetAvailable(bool value) { m_available = value; }
    // Percent 0-100 of completed nodes, not rounded.
    float MapCompletion() const { return m_mapCompletion; }
    void SetMapCompletion(float value) { m_mapCompletion = value; }

    // Reads the title again in the current language.
    void UpdateTexts();

private:
    friend class CampaignDatabase;

    int m_excelId = -1;
    int m_order = -1;
    int m_chapterExcelId = -1;
    std::string m_title;
    std::vector<RewardIconData> m_rewardIconDataList;
    NodeTable m_nodeDataDic;
    bool m_available = false;
    float m_mapCompletion = 0.0f;
};

}  // namespace Korvane
