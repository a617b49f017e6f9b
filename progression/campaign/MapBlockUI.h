#pragma once
// One map card inside an open chapter card: its position and title, its
// completion, the boss portrait (the map's last node), locked or not, and
// the selection glow. Pressing it selects the map: the chapter card shows
// the map's rewards and enables its play button for an unlocked map.

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/ui/UIState.h"

namespace Platform {
class Image;
class Text;
}  // namespace Platform

namespace Korvane {

class ChapterBlockUI;
class MapData;

class MapBlockUI : public Platform::Component, public Platform::IUIStateReporter {
public:
    Platform::Ref<Platform::Text> m_title;
    Platform::Ref<Platform::Text> m_progress;
    Platform::Ref<Platform::Image> m_image;
    Platform::Ref<Platform::GameObject> m_glow;
    Platform::Ref<Platform::GameObject> m_unlockedStuff;
    Platform::Ref<Platform::GameObject> m_lockedStuff;
    bool IsLocked = false;

    // The boss portrait's asset key of a map.
    static std::string PortraitKey(int mapId, int nodeCount);
    // "<b>33.333336%</b> COMPLETED" with the completion in its shortest form.
    static std::string ProgressLine(float completion, const std::string& completed);

    // Runs on without being awaited: the portrait loads first, then the lock
    // and, for the current card, its selection.
    void Initialize(int index, std::shared_ptr<MapData> mapData, bool isCurrent,
                    ChapterBlockUI& chapterBlockUI);
    void OnBossButtonPressed();
    void EnableGlow(bool enable);
    void SetLocked(bool locked);
    void UpdateTexts();

    int ExcelId() const { return m_excelId; }
    int MapIndex() const { return m_mapIndex; }
    const std::shared_ptr<MapData>& CurrentMap() const { return m_currentMap; }
    ChapterBlockUI* ChapterBlock() const { return m_chapterBlock.Get(); }
    // Its build ran to its end (the lock is known).
    bool IsReady() const { return m_ready; }

    void AppendUIState(std::string& line) const override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    int m_mapIndex = -1;
    int m_excelId = -1;
    Platform::Ref<ChapterBlockUI> m_chapterBlock;
    std::shared_ptr<MapData> m_currentMap;
    bool m_ready = false;
    bool m_glowOn = false;
    int m_languageListener = 0;
};

}  // namespace Korvane
