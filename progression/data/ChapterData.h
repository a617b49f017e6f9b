#pragma once
// One campaign chapter: a group of maps, shown as one card of the chapter
// scroller. Filled by CampaignDatabase; `Available` and `ChapterCompletion`
// follow the player's progress.

#include <map>
#include <memory>
#include <string>

#include "progression/data/MapData.h"

namespace Korvane {

class ChapterData {
public:
    using MapTable = std::map<int, std::shared_ptr<MapData>>;

    int ExcelId() const { return m_excelId; }
    const std::string& Title() const { return m_title; }
    void SetTitle(std::string title) { m_title = std::move(title); }
    const std::string& Subtitle() const { return m_subtitle; }
    void SetSubtitle(std::string subtitle) { m_subtitle = std::move(subtitle); }
    const std::string& BackgroundImage() const { return m_backgroundImage; }
    const MapTable& MapDataDic() const { return m_mapDataDic; }

    bool Available() const { return m_available; }
    void SetAvailable(bool value) { m_available = value; }
    // Percent 0-100, always a whole number.
    float ChapterCompletion() const { return m_chapterCompletion; }
    void SetChapterCompletion(float value) { m_chapterCompletion = value; }

private:
    friend class CampaignDatabase;

    int m_excelId = -1;
    std::string m_title;
    std::string m_subtitle;
    std::string m_backgroundImage;
    MapTable m_mapDataDic;
    bool m_available = false;
    float m_chapterCompletion = 0.0f;
};

}  // namespace Korvane
