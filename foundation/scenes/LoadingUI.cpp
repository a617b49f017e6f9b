/*
 * Builds the "loading" scene in code and runs its screen as a chain of routines. Appear fades in
 * and starts LoadScenes, which ends either in BeginRemoval or in a wait for the ready signal,
 * backed by ReadyTimeout; Remove then fades out and destroys the tree. m_removing admits one
 * removal at a time. m_change holds the number of the change being served and is compared with
 * LoadingManager's count to notice a newer one, which the live screen takes over through
 * TakeChange.
 */
#include "foundation/scenes/LoadingUI.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <nlohmann/json.hpp>

#include "combat/data/FightCharacterSignals.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/scenes/LoadingManager.h"
#include "foundation/settings/GameState.h"
#include "foundation/sound/MenuAudioListener.h"
#include "foundation/util/Constants.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/ui/Image.h"

namespace Korvane {
namespace {

constexpr const char* K_TAG = "LoadingUI";
// Under the fade image, over every screen.
constexpr int K_LOADING_SORTING_ORDER = 32000;
constexpr float K_BAR_WIDTH = 1200.0f;
constexpr float K_BAR_HEIGHT = 24.0f;
constexpr int K_DOT_COUNT = 3;
constexpr float K_DOT_SPACING = 40.0f;

Platform::Ref<LoadingUI>& InstanceRef() {
    static Platform::Ref<LoadingUI> instance;
    return instance;
}

// The screen persists and is destroyed as a whole tree, so both act on the root object.
Platform::GameObject& Root(Platform::Component& component) {
    return component.GetTransform().GetRoot().GetGameObject();
}

void BuildLoadingScene(Platform::Scene) {
    using namespace Platform;
    auto root = GameObject::Create("LoadingCanvas");
    auto canvas = root->AddComponent<Canvas>();
    canvas->SetSortingOrder(K_LOADING_SORTING_ORDER);

    auto backdrop = GameObject::Create("LoadingImage", root);
    RectTransform::Require(*backdrop)->Stretch();
    backdrop->AddComponent<Image>("loading_background")->SetColor(Colors::Black);

    auto panel = GameObject::Create("LoadingUI", root);
    RectTransform::Require(*panel)->Stretch();

    auto bar = GameObject::Create("LoadingBar", panel);
    auto barRect = Ref<RectTransform>(RectTransform::Require(*bar));
    barRect->SetAnchors({0.5f, 0.15f}, {0.5f, 0.15f});
    // With the pivot on the left edge a change of width grows the bar to the right. The offset of
    // minus half the full width then centres the full bar on its anchor.
    barRect->SetPivot({0.0f, 0.5f});
    barRect->SetSizeDelta({K_BAR_WIDTH, K_BAR_HEIGHT});
    barRect->SetAnchoredPosition({-K_BAR_WIDTH * 0.5f, 0.0f});
    bar->AddComponent<Image>("loading_bar");

    auto dotsRow = GameObject::Create("Dots", panel);
    auto dotsRect = RectTransform::Require(*dotsRow);
    dotsRect->SetAnchors({0.5f, 0.25f}, {0.5f, 0.25f});
    std::vector<Ref<Transform>> dots;
    for (int i = 0; i < K_DOT_COUNT; ++i) {
        auto dot = GameObject::Create("Dot" + std::to_string(i), dotsRow);
        auto rect = RectTransform::Require(*dot);
        rect->SetSizeDelta({16.0f, 16.0f});
        // Centres the row on its anchor: three dots 40 apart land at -40, 0 and 40.
        rect->SetAnchoredPosition({(i - (K_DOT_COUNT - 1) * 0.5f) * K_DOT_SPACING, 0.0f});
        dot->AddComponent<Image>("loading_dot");
        dots.emplace_back(dot->GetTransform());
    }

    auto tip = GameObject::Create("Tip", panel);
    auto tipRect = RectTransform::Require(*tip);
    tipRect->SetAnchors({0.1f, 0.05f}, {0.9f, 0.1f});
    tipRect->SetSizeDelta({0.0f, 0.0f});
    auto tipText = tip->AddComponent<Text>();
    tipText->SetAlignment(TextAnchor::MiddleCenter);

    auto ui = root->AddComponent<LoadingUI>();
    ui->m_canvas = canvas;
    ui->m_loadingUI = panel;
    ui->m_loadingUIImage = backdrop;
    ui->m_loadingBar = barRect;
    ui->dots = std::move(dots);
    ui->tipsText = tipText;
}

}  // namespace

void LoadingUI::RegisterScene() {
    if (Platform::SceneManager::IsRegistered(Constants::K_LOADING_SCENE_NAME))
        return;
    Platform::SceneManager::Register(std::string(Constants::K_LOADING_SCENE_NAME),
                                     BuildLoadingScene);
}

LoadingUI* LoadingUI::GetInstance() {
    return InstanceRef().Get();
}

// ---- Scene types

bool LoadingUI::IsMainScene(std::string_view sceneName) {
    return sceneName == Constants::K_MAIN_MENU_SCENE_NAME;
}

bool LoadingUI::IsCombatScene(std::string_view sceneName) {
    const auto& arenas = Constants::K_ARENA_SCENE_NAMES;
    return std::find(arenas.begin(), arenas.end(), sceneName) != arenas.end();
}

bool LoadingUI::IsSceneType(std::string_view sceneName, ESceneType sceneType) {
    switch (sceneType) {
        case ESceneType::MAIN:
            return IsMainScene(sceneName);
        case ESceneType::COMBAT:
            return IsCombatScene(sceneName);
    }
    // Reached only by a value cast from outside the enum, as both kinds return above.
    Platform::Log::Error(K_TAG,
                         "unknown scene type " + std::to_string(static_cast<int>(sceneType)));
    return false;
}

bool LoadingUI::CheckIfScenesToLoadAreSceneType(ESceneType sceneType) {
    const auto* manager = LoadingManager::Instance();
    if (!manager)
        return false;
    // One match is enough: a fight's list may name an arena together with scenes of no special
    // type.
    for (const auto& name : manager->GetScenesToLoad()) {
        if (IsSceneType(name, sceneType))
            return true;
    }
    return false;
}

bool LoadingUI::WaitsForCharacters() {
    // The first two tests read the manager's list, the last one the active scene, so the tutorial
    // arena is recognised only once it is active.
    return CheckIfScenesToLoadAreSceneType(ESceneType::MAIN) ||
           CheckIfScenesToLoadAreSceneType(ESceneType::COMBAT) ||
           Platform::SceneManager::ActiveSceneName() == Constants::K_TUTORIAL_ARENA_SCENE_NAME;
}

// ---- Lifecycle

void LoadingUI::Awake() {
    if (auto* live = GetInstance(); live && live != this) {
        // OnEnable and Start test this flag, so a duplicate neither listens for the hide signal
        // nor starts loading before it is gone.
        m_duplicate = true;
        Platform::Log::Warning(K_TAG, "a loading screen is already up; the new one goes");
        Platform::Destroy(Root(*this));
        // With equal numbers the live screen is already serving this change, and restarting it
        // would load the same scenes twice.
        if (const auto* manager = LoadingManager::Instance();
            manager && manager->GetChangeNumber() != live->m_change)
            live->TakeChange();
        return;
    }
    InstanceRef() = Platform::Ref<LoadingUI>(*this);
    Platform::DontDestroyOnLoad(Root(*this));
    if (auto listener = MenuAudioListener::GetAudioListener())
        listener->SetEnabled(true);
    // The full width is read before Appear sets the bar to 0. Taken later it could be 0, and
    // SetLoadingBarWidth would then clamp every width to 0.
    if (auto* bar = m_loadingBar.Get())
        m_maxLoadingBarWidth = bar->GetSize().x;
}

void LoadingUI::OnEnable() {
    if (m_duplicate)
        return;
    // The handler captures this, so OnDisable has to remove it before the object goes; an id of 0
    // means that none is registered.
    m_hideListener =
        FightCharacterSignals::OnHideLoadingScreen.Add([this] { RemoveLoadingScreen(); });
}

void LoadingUI::OnDisable() {
    if (m_hideListener)
        FightCharacterSignals::OnHideLoadingScreen.Remove(m_hideListener);
    m_hideListener = 0;
    // Routines outlive a disabled component; this one's end with it.
    StopAllRoutines();
}

void LoadingUI::OnDestroy() {
    // A duplicate never became the instance, so it must neither reset the reference nor report the
    // screen as removed.
    if (InstanceRef() != this)
        return;
    InstanceRef().Reset();
    if (Platform::Trace::Active())
        Platform::Trace::Emit("loading_screen", {{"state", "removed"}});
}

void LoadingUI::Start() {
    if (m_duplicate)
        return;
    if (Platform::Trace::Active())
        Platform::Trace::Emit("loading_screen", {{"state", "shown"}});
    // Taken before Appear starts, so that NewerChangeAsked compares against the change this screen
    // loads.
    if (const auto* manager = LoadingManager::Instance())
        m_change = manager->GetChangeNumber();
    StartRoutine(Appear());
}

void LoadingUI::TakeChange() {
    Platform::Log::Warning(K_TAG, "a new change while the loading screen is up: it loads that one");
    // Ends whatever the old change left running: its load, its time-out or its removal.
    StopAllRoutines();
    // A stopped Remove cannot clear the flag itself, and while it is set BeginRemoval would refuse
    // to take the screen away after the new load.
    m_removing = false;
    if (const auto* manager = LoadingManager::Instance())
        m_change = manager->GetChangeNumber();
    // Remove may already have hidden the canvas, panel and backdrop, so all three are shown again.
    if (auto* canvas = m_canvas.Get())
        canvas->SetEnabled(true);
    if (auto* panel = m_loadingUI.Get())
        panel->SetActive(true);
    if (auto* image = m_loadingUIImage.Get())
        image->SetActive(true);
    if (Platform::Trace::Active())
        Platform::Trace::Emit("loading_screen", {{"state", "shown"}});
    StartRoutine(Appear());
}

Platform::Routine LoadingUI::Appear() {
    SetLoadingBarWidth(0.0f);
    co_await Platform::WaitForFixedUpdate{};
    if (auto* manager = LoadingManager::Instance())
        manager->FadeToTransparent();
    StartRoutine(LoadScenes());
    if (auto* tip = tipsText.Get())
        tip->SetText(
            Localization::LocalizationManager::GetLocalizedValue(GameState::GetNextTipId()));
}

Platform::Routine LoadingUI::LoadScenes() {
    const auto* manager = LoadingManager::Instance();
    // Lets the fade-in finish before the target scenes start to load.
    if (manager)
        co_await Platform::WaitForSeconds(manager->GetFadeSpeed());
    // Fetched again because the manager may have gone during the wait.
    manager = LoadingManager::Instance();
    const std::vector<std::string> scenes =
        manager ? manager->GetScenesToLoad() : std::vector<std::string>{};
    // Guards the division by the scene count and the use of last, which stays null without scenes.
    if (scenes.empty())
        co_return;
    // With a full width of 1200 and two scenes a share is 600, so the loading below moves the bar
    // to 60 at most.
    const float share = m_maxLoadingBarWidth / static_cast<float>(scenes.size());

    // All in the same frame, in order; only the last one is watched.
    std::shared_ptr<Platform::AsyncOperation> last;
    // The SINGLE load has to be asked for first; after the others it would replace them.
    for (size_t i = 0; i < scenes.size(); ++i) {
        last = Platform::SceneManager::LoadSceneAsync(
            scenes[i],
            i == 0 ? Platform::ELoadSceneMode::SINGLE : Platform::ELoadSceneMode::ADDITIVE);
    }
    while (!last->IsDone()) {
        // The loading itself fills at most a tenth of one share; the render
        // sequences fill the rest.
        SetLoadingBarWidth(std::min(last->Progress(), 0.1f) * share);
        co_await Platform::NextFrame{};
    }
    // A failure is only logged: the steps below still run, so the screen does not stay up because
    // of it.
    if (last->Failed())
        Platform::Log::Error(K_TAG, "scene \"" + last->SceneName() + "\" did not load");

    // Tested after the loads, as the tutorial arena counts only when active. From here the ready
    // signal or the time-out starts the removal, whichever comes first.
    if (WaitsForCharacters()) {
        StartRoutine(ReadyTimeout());
        co_return;
    }
    BeginRemoval(0.0f);
}

void LoadingUI::RemoveLoadingScreen() {
    // For other changes LoadScenes starts the removal itself, so a signal that arrives during one
    // must not cut its loading short.
    if (!WaitsForCharacters())
        return;
    BeginRemoval(0.5f);
}

void LoadingUI::BeginRemoval(float extraWait) {
    // The signal may come more than once (and after the time-out): one removal.
    if (m_removing)
        return;
    m_removing = true;
    StartRoutine(Remove(extraWait));
}

Platform::Routine LoadingUI::ReadyTimeout() {
    // Counts real seconds, so a paused or slowed time scale cannot hold the time-out back.
    co_await Platform::WaitForSecondsRealtime(K_READY_TIMEOUT_SECONDS);
    // The signal came in time and a removal is running, so there is no fault to log.
    if (m_removing)
        co_return;
    Platform::Log::Error(K_TAG, "the characters were not ready after " +
                                    std::to_string(static_cast<int>(K_READY_TIMEOUT_SECONDS)) +
                                    " s; the loading screen goes anyway");
    BeginRemoval(0.5f);
}

bool LoadingUI::NewerChangeAsked() const {
    const auto* manager = LoadingManager::Instance();
    // Without a manager there is no newer change, and the removal goes on.
    return manager && manager->GetChangeNumber() != m_change;
}

// With an extraWait of 0.5 and a fade speed of 0.5 this takes about 1.5 s of game time: the wait,
// a fade to black, the hiding of the screen behind it, and a fade back that reveals the target
// scene.
Platform::Routine LoadingUI::Remove(float extraWait) {
    SetLoadingBarWidth(m_maxLoadingBarWidth);
    if (extraWait > 0.0f)
        co_await Platform::WaitForSeconds(extraWait);
    // A newer change's fade is under way: the screen stays for it, and this
    // removal's fades must not undo that one's.
    if (NewerChangeAsked()) {
        m_removing = false;
        co_return;
    }
    if (auto* manager = LoadingManager::Instance()) {
        // Passing false keeps the end of this fade from loading the "loading" scene again.
        manager->FadeToBlack(false);
        co_await Platform::WaitForSeconds(manager->GetFadeSpeed());
    }
    // Asked again because a change may have come during the fade. Its own fade to black would be
    // cancelled by FadeToTransparent below, and its scenes would never load. Clearing m_removing
    // leaves the screen ready for a later removal.
    if (NewerChangeAsked()) {
        m_removing = false;
        co_return;
    }
    // Hidden while the image is black, so the player does not see the screen vanish. The object
    // itself must live on until the last wait ends, since its routines end with it.
    if (auto* canvas = m_canvas.Get())
        canvas->SetEnabled(false);
    if (auto* panel = m_loadingUI.Get())
        panel->SetActive(false);
    if (auto* image = m_loadingUIImage.Get())
        image->SetActive(false);
    if (auto* manager = LoadingManager::Instance()) {
        manager->FadeToTransparent();
        co_await Platform::WaitForSeconds(manager->GetFadeSpeed());
    }
    Platform::Destroy(Root(*this));
}

// ---- Bar and dots

float LoadingUI::GetLoadingBarWidth() const {
    const auto* bar = m_loadingBar.Get();
    return bar ? bar->GetSize().x : 0.0f;
}

void LoadingUI::SetLoadingBarWidth(float width) {
    if (auto* bar = m_loadingBar.Get()) {
        // A NaN would pass through std::clamp, because its comparisons with both limits are false.
        if (!std::isfinite(width))
            width = 0.0f;
        bar->SetSizeWithCurrentAnchors(Platform::Axis::Horizontal,
                                       std::clamp(width, 0.0f, m_maxLoadingBarWidth));
    }
}

Platform::Task<void> LoadingUI::IncreaseLoadingBarSize(float initPercentage, float targetPercentage,
                                                       float duration,
                                                       Platform::CancellationToken cancellation) {
    // Written as a negation so that a NaN duration also takes this branch, along with zero and
    // negative ones; the bar then jumps straight to the target.
    if (!(duration > 0.0f)) {
        if (!cancellation.IsCancellationRequested())
            SetLoadingBarWidth(targetPercentage * m_maxLoadingBarWidth);
        co_return;
    }
    float t = 0.0f;
    // Tested before each step, so a cancelled run leaves the bar at the width it last had.
    while (!cancellation.IsCancellationRequested()) {
        // From 0.2 to 0.6 at t = 0.5 this gives 0.4, which is 480 of a full width of 1200.
        SetLoadingBarWidth((initPercentage + (targetPercentage - initPercentage) * t) *
                           m_maxLoadingBarWidth);
        t += Platform::Time::DeltaTime() / duration;
        if (t >= 1.0f)
            co_return;
        co_await Platform::Tasks::NextFrame();
    }
}

void LoadingUI::Update() {
    const float time = static_cast<float>(Platform::Time::TimeSinceStart());
    for (const auto& ref : dots) {
        auto* dot = ref.Get();
        if (!dot)
            continue;
        // Only y is changed below: x doubles as the dot's phase in the cosine, which puts dots at
        // different x out of step with each other.
        glm::vec3 position = dot->GetLocalPosition();
        // Rescales the cosine so that its peak of 1 stays 1 and bounceTime becomes 0. With 0.25, a
        // cosine of 0.625 gives 0.5, or a height of 5 at bounceHeight 10. A bounceTime of 1 would
        // divide by zero. At repeatTime 1 a full cycle lasts 2 seconds.
        const float bounce =
            (std::cos(position.x + time * repeatTime * glm::pi<float>()) - bounceTime) /
            (1.0f - bounceTime);
        // Cosines below bounceTime come out negative; cutting them to 0 makes the dot rest on the
        // ground between hops.
        position.y = std::max(0.0f, bounceHeight * bounce);
        dot->SetLocalPosition(position);
    }
}

}  // namespace Korvane
