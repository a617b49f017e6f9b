/*
 * Runs the carousel from Update, which either counts up to the next move or carries one out. A
 * move swaps the dots and starts the title fade at once, then pushes the current and the next
 * panel left together, and advances _currentPanel when the slide is over. AddPanel appends to
 * panelsDataList, whose order is the showing order, and ResetPanels puts the panels back in their
 * starting places. The fades are coroutines that run across frames beside Update, so they hold
 * references that can turn empty and test them again after each wait.
 */
#include "menu/HomeBanner.h"

#include "foundation/localization/LocalizationManager.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Prefabs.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"

namespace Korvane {
namespace {

constexpr const char* K_POINT_TEMPLATE = "Menu/HomeBannerPoint";

}  // namespace

Platform::Ref<HomeBanner> HomeBanner::Create(const Platform::Ref<Platform::GameObject>& parent) {
    using namespace Platform;
    // The dot template is registered under a fixed key, so a second banner finds it there and
    // reuses it.
    if (!Prefabs::Has(K_POINT_TEMPLATE))
        Prefabs::Register(K_POINT_TEMPLATE, [](GameObject& root) {
            RectTransform::Require(root)->SetSizeDelta({24, 24});
            root.AddComponent<Image>()->SetSprite("GUI/BannerPoint");
        });
    auto root = UIFactory::CreateRect("HomeBanner", parent, {900, 420});
    UIFactory::RectOf(root)->SetAnchoredPosition({420, 40});
    auto banner = root->AddComponent<HomeBanner>();
    banner->_generalCanvasGroup = root->AddComponent<CanvasGroup>();
    auto title = UIFactory::CreateText("Title", root, "", 40, {860, 60});
    UIFactory::RectOf(Ref<GameObject>(title->GetGameObject()))->SetAnchoredPosition({0, 180});
    banner->_titleLocalizedText = title;
    banner->_titleCanvasGroup = title->GetGameObject().AddComponent<CanvasGroup>();
    auto mask = UIFactory::CreateRect("Mask", root, {860, 300});
    banner->_maskRT = mask->GetComponent<RectTransform>();
    auto points = UIFactory::CreateRect("Points", root, {400, 30});
    UIFactory::RectOf(points)->SetAnchoredPosition({0, -190});
    banner->_pointsPanelRT = points->GetComponent<RectTransform>();
    // This is a template key, not an object: AddPanel instantiates it once for each panel.
    banner->_pointGO = K_POINT_TEMPLATE;
    return banner;
}

// The first panel's position has to be read before ResetPanels, which writes it back to that
// panel. With no panels yet the stored position stays at zero.
void HomeBanner::Start() {
    if (!panelsDataList.empty())
        if (auto* first = panelsDataList[0].RectTransform.Get())
            _firstPanelAnchoredPosition = first->GetAnchoredPosition();
    ResetPanels();
}

void HomeBanner::SetTitle(const std::string& key) {
    m_shownTitle = key;
    if (Platform::Text* text = _titleLocalizedText.Get())
        text->SetText(Localization::LocalizationManager::GetLocalizedValue(key));
}

Platform::Ref<Platform::GameObject> HomeBanner::AddPanel(const std::string& templateKey,
                                                         std::string title) {
    using namespace Platform;
    RectTransform* mask = _maskRT.Get();
    RectTransform* points = _pointsPanelRT.Get();
    if (!mask || !points) {
        Log::Warning("HomeBanner", "a panel was added to a banner without its mask or dots");
        return {};
    }
    // Without a panel nothing is appended and an empty reference is returned. A missing dot is
    // tolerated: PointImage stays empty, and the code that swaps the dot sprites tests for that.
    auto panel = Prefabs::Instantiate(templateKey, &mask->GetTransform());
    auto point = Prefabs::Instantiate(_pointGO, &points->GetTransform());
    if (!panel)
        return {};
    RotativePanelData data;
    data.RectTransform = Ref<RectTransform>(*RectTransform::Require(*panel));
    data.TextKey = std::move(title);
    if (point)
        data.PointImage = point->GetComponent<Image>();
    panelsDataList.push_back(std::move(data));
    return panel;
}

void HomeBanner::UpdatePanelTitle(int panelIndex, std::string title) {
    if (panelIndex < 0 || panelIndex >= static_cast<int>(panelsDataList.size()))
        return;
    panelsDataList[static_cast<size_t>(panelIndex)].TextKey = std::move(title);
    // The title on show is replaced at once, without a fade; another panel's new title waits in
    // the list until its turn comes.
    if (panelIndex == _currentPanel)
        SetTitle(panelsDataList[static_cast<size_t>(panelIndex)].TextKey);
}

Platform::Task<void> HomeBanner::ResetPanelsAsync() {
    if (Platform::CanvasGroup* group = _generalCanvasGroup.Get())
        co_await FadeOut(*group);
    // A slide that was under way is dropped while the banner is faded out, so the jump back to the
    // first panel isn't seen. Left set, the flag would make Update go on sliding from panel 0
    // straight after the reset.
    _isDoingTransition = false;
    ResetPanels();
    if (Platform::CanvasGroup* group = _generalCanvasGroup.Get())
        co_await FadeIn(*group);
}

void HomeBanner::ResetPanels() {
    if (panelsDataList.empty())
        return;
    _currentPanel = 0;
    for (size_t i = 0; i < panelsDataList.size(); ++i) {
        RotativePanelData& panel = panelsDataList[i];
        if (Platform::RectTransform* rect = panel.RectTransform.Get()) {
            // Every panel is switched on, including those not on show: they are kept out of sight
            // by their place to the right of the mask, not by being inactive.
            rect->GetGameObject().SetActive(true);
            if (i == 0)
                rect->SetAnchoredPosition(_firstPanelAnchoredPosition);
            else
                SetPanelToDefaultNotActivePosition(static_cast<int>(i));
        }
        if (Platform::Image* point = panel.PointImage.Get())
            point->SetSprite(i == 0 ? _pointCurrentSprite : _pointNotCurrentSprite);
    }
    SetTitle(panelsDataList[0].TextKey);
}

// The key is taken by value because the coroutine still needs it after the fade out, when the
// caller's string may have changed or gone. The text is swapped between the two fades, while the
// title is invisible.
Platform::Task<void> HomeBanner::UpdateTitle(std::string titleKey) {
    if (Platform::CanvasGroup* group = _titleCanvasGroup.Get())
        co_await FadeOut(*group);
    SetTitle(titleKey);
    if (Platform::CanvasGroup* group = _titleCanvasGroup.Get())
        co_await FadeIn(*group);
}

void HomeBanner::UpdateCurrentPoint(Platform::Image* currentImage, Platform::Image* nextImage) {
    if (currentImage)
        currentImage->SetSprite(_pointNotCurrentSprite);
    if (nextImage)
        nextImage->SetSprite(_pointCurrentSprite);
}

void HomeBanner::SetPanelToDefaultNotActivePosition(int panelIndex) {
    if (panelIndex < 0 || panelIndex >= static_cast<int>(panelsDataList.size()))
        return;
    Platform::RectTransform* rect =
        panelsDataList[static_cast<size_t>(panelIndex)].RectTransform.Get();
    const Platform::RectTransform* mask = _maskRT.Get();
    if (!rect || !mask)
        return;
    // Puts the panel's left edge on the mask's right edge and keeps its height. With centred
    // pivots, a mask 860 wide has XMax 430, and a panel 860 wide goes to x = 430 + 430 = 860.
    const glm::vec2 at = rect->GetAnchoredPosition();
    rect->SetAnchoredPosition({mask->GetRect().XMax() + rect->GetRect().width / 2.0f, at.y});
}

Platform::Task<void> HomeBanner::FadeOut(Platform::CanvasGroup& group) {
    // The reference outlives the frame waits and turns empty if the group is destroyed meanwhile,
    // which ends the loop. Alpha falls by the frame time, so a full fade takes about one second:
    // at 0.02 s a frame, about 50 frames.
    const Platform::Ref<Platform::CanvasGroup> target(group);
    while (target && target->GetAlpha() > 0.0f) {
        target->SetAlpha(target->GetAlpha() - Platform::Time::DeltaTime());
        co_await Platform::Tasks::NextFrame();
    }
}

Platform::Task<void> HomeBanner::FadeIn(Platform::CanvasGroup& group) {
    const Platform::Ref<Platform::CanvasGroup> target(group);
    while (target && target->GetAlpha() < 1.0f) {
        target->SetAlpha(target->GetAlpha() + Platform::Time::DeltaTime());
        co_await Platform::Tasks::NextFrame();
    }
}

void HomeBanner::Update() {
    const int n = static_cast<int>(panelsDataList.size());
    if (n < 2)
        return;
    const float dt = Platform::Time::DeltaTime();
    // The last panel is followed by the first: with three panels, index 2 gives (2 + 1) % 3 = 0.
    const int next = (_currentPanel + 1) % n;
    RotativePanelData& current = panelsDataList[static_cast<size_t>(_currentPanel)];
    RotativePanelData& coming = panelsDataList[static_cast<size_t>(next)];
    if (_isDoingTransition) {
        Platform::RectTransform* nextRect = coming.RectTransform.Get();
        Platform::RectTransform* currentRect = current.RectTransform.Get();
        const Platform::RectTransform* mask = _maskRT.Get();
        // World positions are compared because the panel's anchored position alone doesn't tell
        // where the mask stands. The slide goes on while the next panel is right of the mask's
        // position; at 400 units per second and a 0.02 s frame both panels move 8 units. If the
        // next panel or the mask is gone, the move is finished at once instead of hanging.
        if (nextRect && mask &&
            nextRect->GetTransform().GetPosition().x > mask->GetTransform().GetPosition().x) {
            const float step = _xPositionAddedPerSecond * dt;
            for (Platform::RectTransform* rect : {nextRect, currentRect})
                if (rect) {
                    const glm::vec2 at = rect->GetAnchoredPosition();
                    rect->SetAnchoredPosition({at.x - step, at.y});
                }
            return;
        }
        // The outgoing panel now lies to the left, so it is sent back to the right, ready to slide
        // in again. This must come before _currentPanel changes, which still names it here.
        SetPanelToDefaultNotActivePosition(_currentPanel);
        _currentPanel = next;
        _isDoingTransition = false;
        return;
    }
    if (_secondsSinceLastTransition < _secondsBetweenTransitions) {
        _secondsSinceLastTransition += dt;
        return;
    }
    // The counter restarts as the slide begins but isn't advanced during it, so the full delay is
    // counted from the end of the slide.
    _secondsSinceLastTransition = 0.0f;
    _isDoingTransition = true;
    (void)UpdateTitle(coming.TextKey);
    UpdateCurrentPoint(current.PointImage.Get(), coming.PointImage.Get());
}

}  // namespace Korvane
