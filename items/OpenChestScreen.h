#pragma once
// The chest-opening show, played on every "s_chest_open"
// (CoreManager::ChestOpenItemsAchieved, attached for the screen's whole
// life). For each received item a carousel of faces drawn from that item's
// pool spins; a tap stops it on the received item, the chest opens on it,
// a tap goes on. After the last item, or at once on skip or back, a summary
// lists every received item. The items are already the player's: the show
// sends nothing.
//
// While the carousel or the opening runs, the back helper's pop-up entry is
// the top of the screen stack: closing it (the back key) ends the show like
// skip. At the summary the screen's own entry is on top, so back closes it.
//
// Three states (running, opening, end) take the taps and the carousel's
// stop; the screen is the carousel's holder.

#include <memory>
#include <optional>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "foundation/ui/ScreenTypeInfo.h"
#include "items/ICarouselHolder.h"
#include "items/data/ChestContent.h"
#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

namespace Korvane {

class ConfigurableChest;
class ItemPreview;
class ItemsCarousel;
class OpenChestScreen;
class OpenChestScreenBackHelper;
template <class T>
class GameObjectPool;

class OpenChestState {
public:
    explicit OpenChestState(OpenChestScreen& screen) : openChestScreen(&screen) {}
    virtual ~OpenChestState() = default;
    virtual void OnEnter() = 0;
    virtual void TapOnScreen() = 0;
    virtual void OnStopCarousel() = 0;

protected:
    OpenChestScreen* openChestScreen;
};

class OpenChestCarouselRunningState final : public OpenChestState {
public:
    using OpenChestState::OpenChestState;
    void OnEnter() override;
    void TapOnScreen() override;
    void OnStopCarousel() override;
};

class OpenChestOpenningState final : public OpenChestState {
public:
    using OpenChestState::OpenChestState;
    void OnEnter() override;
    void TapOnScreen() override;
    void OnStopCarousel() override {}
};

class OpenChestEndState final : public OpenChestState {
public:
    using OpenChestState::OpenChestState;
    void OnEnter() override;
    void TapOnScreen() override {}
    void OnStopCarousel() override {}
};

class OpenChestScreen : public Platform::Component, public ICarouselHolder {
public:
    static constexpr const char* K_TAP_SOUND = "UI_CHEST_TAP";
    static constexpr const char* K_WHEEL_SOUND = "UI_CHEST_WHEEL_SPIN";
    static constexpr const char* K_OPENING_SOUND = "UI_CHEST_OPENING";
    static constexpr int K_PREVIEWS_POOL = 15;

    OpenChestScreen();
    ~OpenChestScreen() override;

    Platform::Ref<Platform::Canvas> ownCanvas;
    Platform::Ref<Platform::GameObject> summaryGrid;
    Platform::Ref<Platform::GameObject> chest3D;
    Platform::Ref<Platform::GameObject> summaryObj;
    Platform::Ref<Platform::GameObject> background3D;
    Platform::Ref<Platform::GameObject> skipButtonObj;
    Platform::Ref<Platform::GameObject> tapToOpenTextObj;
    Platform::Ref<Platform::GameObject> tapToContinueTextObj;
    Platform::Ref<ItemsCarousel> carousel;
    Platform::Ref<Platform::Text> itemNameText;
    Platform::Ref<Platform::Text> numberOfItemsText;
    Platform::Ref<ConfigurableChest> configurableChest;
    Platform::Ref<Platform::Anim::Animator> chestAnimator;
    Platform::Ref<ItemPreview> itemPreviewInChest;
    Platform::Ref<ScreenTypeInfo> screenInfo;
    Platform::Ref<OpenChestScreenBackHelper> openChestBackHelper;

    int ItemToForce = -1;
    int NumElementsShown = 0;
    int CurrentPool = 0;

    ItemsCarousel* Carousel() const;

    // The server event's handler: received evolution ids, the chest's pools,
    // its appearance (1-based). A list holding anything but whole numbers is
    // refused before anything shows.
    void Show(const nlohmann::ordered_json& itemsEvolutions,
              const nlohmann::ordered_json& chestContentsData, int chestAppearance);
    void OnTapOnScreen();
    void OnSkipButtonPressed();
    void Hide();
    void SetState(OpenChestState& state);

    int GetRandomEvolutionItemOfCurrentPool() override;
    void OnStopCarousel() override;
    void OnItemGetsCenter() override;

    const std::vector<int>& ItemsReceived() const { return itemsReceived; }
    const ChestContent& Content() const { return chestContent; }
    const std::vector<Platform::Ref<ItemPreview>>& SummaryPreviews() const {
        return summaryPreviewsShown;
    }
    bool InEndState() const { return currentState == endState.get(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class OpenChestCarouselRunningState;
    friend class OpenChestOpenningState;
    friend class OpenChestEndState;

    void ShowSummary();
    void Trigger(const char* name);
    void PlaySound(const char* label, float volume);
    // The forced item's evolution, or null when the catalogues lack it.
    void ShowForcedName();

    std::unique_ptr<GameObjectPool<ItemPreview>> itemsPreviewsPool;
    std::vector<Platform::Ref<ItemPreview>> summaryPreviewsShown;
    ChestContent chestContent;
    std::vector<int> itemsReceived;
    OpenChestState* currentState = nullptr;
    std::unique_ptr<OpenChestCarouselRunningState> runningState;
    std::unique_ptr<OpenChestOpenningState> openningState;
    std::unique_ptr<OpenChestEndState> endState;
    std::optional<bool> currencyWereShown = false;
    bool endStateEntered = false;
    int m_listener = 0;
};

// The show's back-key entry: a pop-up pushed while the carousel or the
// opening runs; closing it ends the show.
class OpenChestScreenBackHelper : public Platform::Component {
public:
    Platform::Ref<ScreenTypeInfo> screenInfo;
    Platform::Ref<OpenChestScreen> openChestScreen;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Korvane
