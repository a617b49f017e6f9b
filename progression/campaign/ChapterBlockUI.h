#pragma once
// One chapter card of the campaign scroller. Closed it shows the chapter's
// picture, label ("#CHAPTER" and a Roman numeral), title and completion;
// open (its frame and panel widened in 0.15 s) it shows a map card per map,
// the selected map's rewards and the play button that opens the map screen.
// A press on the picture is ignored for 0.55 s after each open or close.
//
// The map cards are made once the chapter picture's load ended, whether or
// not it found a picture, so a missing picture never leaves a chapter
// without its maps.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/CancellationToken.h"
#include "platform/core/Component.h"
#include "platform/ui/UIState.h"

namespace Platform {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace Platform

namespace Korvane {

class CampaignUI;
class ChapterData;
class MapBlockUI;
class RewardIcon;

class ChapterBlockUI : public Platform::Component, public Platform::IUIStateReporter {
public:
    static constexpr const char* K_TEMPLATE = "Campaign/ChapterBlock";
    static constexpr float K_FOLDED_FRAME_WIDTH = 447.0f;
    static constexpr float K_UNFOLDED_FRAME_WIDTH = 1388.0f;
    static constexpr float K_FOLDED_PANEL_WIDTH = 333.5f;
    static constexpr float K_UNFOLDED_PANEL_WIDTH = 1280.5f;
    static constexpr float K_ANIMATION_SECONDS = 0.15f;
    static constexpr float K_ANIMATION_LOCK_SECONDS = 0.55f;
    static constexpr float K_STEP_SECONDS = 0.005f;

    Platform::Ref<CampaignUI> m_campaignUI;
    // The map card template's key, and the distance between map cards.
    std::string m_mapBlockUI;
    float m_mapSpacing = 0.0f;
    Platform::Ref<Platform::Text> m_chapter;
    Platform::Ref<Platform::Text> m_title;
    Platform::Ref<Platform::Text> m_progress;
    Platform::Ref<Platform::Image> m_image;
    Platform::Ref<Platform::RectTransform> m_frame;
    Platform::Ref<Platform::RectTransform> m_panel;
    Platform::Ref<Platform::GameObject> m_mapsContent;
    Platform::Ref<Platform::RectTransform> m_rewardsContent;
    Platform::Ref<Platform::RectTransform> m_imageRect;
    std::vector<Platform::Ref<RewardIcon>> m_rewardsArray;
    Platform::Ref<Platform::Button> m_playButton;
    Platform::Ref<Platform::RectTransform> m_playButtonRect;
    Platform::Ref<Platform::GameObject> m_tutorialArrowChapter;
    Platform::Ref<Platform::GameObject> m_tutorialArrowMap;

    bool IsInAnimation = false;

    // The picture's asset key of a chapter index.
    static std::string PictureKey(int chapterIndex);

    void Initialize(int chapterIndex);
    void OnImageButtonPressed();
    void OpenOrClose();
    void OnPlayMapButtonPressed();
    void SetCurrentMap(MapBlockUI& map);
    void ShowRewards(MapBlockUI& map);
    void SetPlayButtonState(bool enabled);
    void UpdateTexts();
    // Slides the card by movement in local x over 0.15 s.
    void Move(float movement);

    const std::vector<Platform::Ref<MapBlockUI>>& Maps() const { return m_maps; }
    bool IsFolded() const { return m_folded; }
    int ChapterIndex() const { return m_chapterIndex; }
    const std::shared_ptr<ChapterData>& GetChapterData() const { return m_currentChapterData; }
    MapBlockUI* ActiveMap() const { return m_activeMap.Get(); }
    // The map cards exist (the picture's load ended).
    bool MapsBuilt() const { return m_mapsBuilt; }

    void AppendUIState(std::string& line) const override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void FoldOrUnfold(Platform::CancellationToken token);
    void BuildMaps();

    std::vector<Platform::Ref<MapBlockUI>> m_maps;
    bool m_folded = true;
    int m_chapterIndex = -1;
    std::shared_ptr<ChapterData> m_currentChapterData;
    Platform::Ref<MapBlockUI> m_activeMap;
    bool m_mapsBuilt = false;
    Platform::CancellationTokenSource foldUnfoldCancellationTokenSource;
    Platform::CancellationTokenSource moveCancellationTokenSource;
    int m_languageListener = 0;
};

}  // namespace Korvane
