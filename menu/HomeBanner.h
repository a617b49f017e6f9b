#pragma once
// The home page's rotating banner: panels behind a mask, one shown at a
// time; every few seconds the next one slides in from the right while the
// title above fades to the next panel's title and the page dots follow.
// Panels may be placed in the scene; the server-event shortcuts add more at
// run time and restart the carousel. Fewer than two panels never move.

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/core/Task.h"

namespace Platform {
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace Platform

namespace Korvane {

class HomeBanner : public Platform::Component {
public:
    struct RotativePanelData {
        Platform::Ref<Platform::RectTransform> RectTransform;
        std::string TextKey;
        Platform::Ref<Platform::Image> PointImage;
    };

    // Builds an empty banner (mask, dot row, title, dot template) under parent.
    static Platform::Ref<HomeBanner> Create(const Platform::Ref<Platform::GameObject>& parent);

    float _secondsBetweenTransitions = 10.0f;
    float _xPositionAddedPerSecond = 400.0f;
    Platform::Ref<Platform::Text> _titleLocalizedText;
    Platform::Ref<Platform::CanvasGroup> _titleCanvasGroup;
    Platform::Ref<Platform::CanvasGroup> _generalCanvasGroup;
    Platform::Ref<Platform::RectTransform> _maskRT;
    Platform::Ref<Platform::RectTransform> _pointsPanelRT;
    // The template key of a page dot.
    std::string _pointGO;
    std::string _pointNotCurrentSprite = "GUI/BannerPoint";
    std::string _pointCurrentSprite = "GUI/BannerPointCurrent";
    std::vector<RotativePanelData> panelsDataList;

    // Instantiates the template under the mask and a dot under the dot row
    // and appends them; placing them is ResetPanelsAsync's work.
    Platform::Ref<Platform::GameObject> AddPanel(const std::string& templateKey, std::string title);
    void UpdatePanelTitle(int panelIndex, std::string title);
    Platform::Task<void> ResetPanelsAsync();
    void ResetPanels();
    Platform::Task<void> UpdateTitle(std::string titleKey);
    void UpdateCurrentPoint(Platform::Image* currentImage, Platform::Image* nextImage);
    void SetPanelToDefaultNotActivePosition(int panelIndex);
    Platform::Task<void> FadeOut(Platform::CanvasGroup& group);
    Platform::Task<void> FadeIn(Platform::CanvasGroup& group);

    int GetCurrentPanel() const { return _currentPanel; }
    bool IsDoingTransition() const { return _isDoingTransition; }
    const std::string& GetShownTitle() const { return m_shownTitle; }

protected:
    void Start() override;
    void Update() override;

private:
    void SetTitle(const std::string& key);

    bool _isDoingTransition = false;
    int _currentPanel = 0;
    glm::vec2 _firstPanelAnchoredPosition{0.0f};
    float _secondsSinceLastTransition = 0.0f;
    std::string m_shownTitle;
};

}  // namespace Korvane
