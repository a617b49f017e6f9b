#pragma once
// The campaign screen: a horizontal scroller of chapter cards, one per
// chapter, 460 apart. Opening a card slides the later ones right by 935 and
// centres the scroller on it; only one card is open at a time (pressing
// another closes the open one and opens the pressed one 0.5 s later).
//
// The main menu builds it once per menu load (InitializeUI) and, after a
// campaign fight, calls CheckMapBypass: it reopens the chapter list on the
// chapter to go on with and the next map selected, or the map last played,
// and then forgets the last fight's keys. The return waits, for at most
// K_BYPASS_WAIT_SECONDS, for the cards it presses to be built; a stored
// chapter or map beyond the cards opens nothing (logged).
//
// The screen is hidden when the menu builds it, and hidden objects run no
// routines: the cards' builds and animations run on m_routineHost, an object
// of the menu that is always active.

#include <functional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/ui/UIState.h"

namespace Platform {
class RectTransform;
}  // namespace Platform

namespace Korvane {

class ChapterBlockUI;
class MapBlockUI;
class MapUI;
class ScreenTypeInfo;
class ScrollRectController;

class CampaignUI : public Platform::Component, public Platform::IUIStateReporter {
public:
    static constexpr float m_nodeSeparation = 460.0f;
    static constexpr float m_nodeOpened = 920.0f;
    static constexpr float m_contentExtraSpace = 250.0f;
    static constexpr float K_SLIDE = 935.0f;
    static constexpr float K_REOPEN_DELAY_SECONDS = 0.5f;
    static constexpr float K_BYPASS_WAIT_SECONDS = 10.0f;
    static constexpr float K_CONTENT_END_MARGIN = 55.0f;

    Platform::Ref<MapUI> m_mapUI;
    // The map screen's canvas object.
    Platform::Ref<Platform::GameObject> m_mapCanvas;
    // The chapter card template's key.
    std::string m_chapterBlockUI;
    Platform::Ref<Platform::RectTransform> m_content;
    Platform::Ref<Platform::RectTransform> m_scrollViewRT;
    Platform::Ref<ScrollRectController> m_scrollRectController;
    Platform::Ref<Platform::GameObject> m_tutorialArrowChapter;
    Platform::Ref<Platform::GameObject> m_tutorialArrowMap;
    Platform::Ref<Platform::RectTransform> m_tutorialTargetAreaChapter;
    Platform::Ref<Platform::RectTransform> m_tutorialTargetAreaMap;
    Platform::Ref<ScreenTypeInfo> screenInfo;
    Platform::Ref<Platform::Component> m_routineHost;
    // The local position of the template card.
    glm::vec3 m_templatePosition{0.0f};

    bool IsCampaignSetup = false;

    void InitializeUI();
    void CheckMapBypass();
    void OpenMap(MapBlockUI& activeMap);
    MapBlockUI* GetLastMapBlockPlayed() const;
    void SimulateClickOnMapSelection(int chapterToOpen);
    void NodeFolded(bool folded, ChapterBlockUI& node);
    bool IsAnyChapterBeingAnimated() const;
    void CloseChapterBlockAndSnapToInit();
    // Shows or hides the screen (the fight hub's campaign button).
    void Show(bool show);

    // Starts a routine of a card on the routine host; nothing (logged)
    // without one.
    void Run(std::function<Platform::Routine()> routine);

    const std::vector<Platform::Ref<ChapterBlockUI>>& ChapterBlocks() const { return m_chapters; }
    ChapterBlockUI* OpenNode() const { return m_openNode.Get(); }
    bool IsCentering() const { return m_isCenteringNode; }
    float ContentEndPos() const { return m_contentEndPos; }

    void AppendUIState(std::string& line) const override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ResetLastFightKeys();
    void SetContentWidth(float width);

    std::vector<Platform::Ref<ChapterBlockUI>> m_chapters;
    Platform::Ref<ChapterBlockUI> m_openNode;
    float m_t = 0.0f;
    bool m_isCenteringNode = false;
    float m_contentEndPos = 0.0f;
};

}  // namespace Korvane
