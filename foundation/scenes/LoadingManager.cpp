/*
 * Runs scene changes as a small state machine over one black image. LoadScenes stores the targets
 * and starts a fade to black; Update carries the fade and, at its end, starts a routine that waits
 * and then loads the "loading" scene, whose LoadingUI reads the stored targets. FadeToTransparent
 * runs the way back and ends in OnSceneLoaded. m_lerping and m_lerpingBack are never both set,
 * because each fade clears the other's flag, so the fade asked for last wins.
 */
#include "foundation/scenes/LoadingManager.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "foundation/scenes/LoadingUI.h"
#include "foundation/util/Constants.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace Korvane {
namespace {

constexpr const char* K_TAG = "LoadingManager";
// Over every screen and dialog.
constexpr int K_BLACK_SORTING_ORDER = 32767;

Platform::Ref<LoadingManager>& InstanceRef() {
    static Platform::Ref<LoadingManager> instance;
    return instance;
}

Platform::Color Lerp(const Platform::Color& a, const Platform::Color& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return a + (b - a) * t;
}

}  // namespace

LoadingManager* LoadingManager::Instance() {
    return InstanceRef().Get();
}

LoadingManager* LoadingManager::GetInstance() {
    if (auto* manager = Instance())
        return manager;
    if (!Platform::Engine::IsRunning()) {
        Platform::Log::Error(K_TAG, "no loading manager without a running engine");
        return nullptr;
    }
    // The resource: a persistent object with the manager and its black image.
    auto object = Platform::GameObject::Create("LoadingManager");
    if (!object)
        return nullptr;
    auto manager = object->AddComponent<LoadingManager>();
    if (!manager)
        return nullptr;
    // AddComponent may already have run Awake, which initialises too; m_initialised turns the
    // second call into a no-op.
    manager->Initialise();
    return manager.Get();
}

void LoadingManager::Awake() {
    Initialise();
}

void LoadingManager::OnDisable() {
    // Routines outlive a disabled component; this one's end with it.
    StopAllRoutines();
}

void LoadingManager::OnDestroy() {
    // A duplicate that destroys itself must leave the reference to the live manager alone.
    if (InstanceRef() == this)
        InstanceRef().Reset();
}

void LoadingManager::Initialise() {
    if (m_initialised)
        return;
    m_initialised = true;
    if (auto* other = Instance(); other && other != this) {
        Platform::Log::Warning(K_TAG, "a second loading manager destroys itself");
        Platform::Destroy(GetGameObject());
        return;
    }
    InstanceRef() = Platform::Ref<LoadingManager>(*this);
    Platform::DontDestroyOnLoad(GetGameObject());
    // LoadCustomScene loads the scene by name, so its builder has to be registered before the
    // first change.
    LoadingUI::RegisterScene();

    // As a child of the manager the image stays with it across scene loads.
    auto black = Platform::GameObject::Create("BlackImage", &GetTransform());
    if (!black)
        return;
    auto canvas = black->AddComponent<Platform::Canvas>();
    canvas->SetSortingOrder(K_BLACK_SORTING_ORDER);
    Platform::RectTransform::Require(*black)->Stretch();
    m_blackImage = black->AddComponent<Platform::Image>();
    // The fade hides the screen; it never takes a tap meant for what is under it.
    m_blackImage->SetRaycastTarget(false);
    SetBlack(Platform::Colors::Clear);
}

void LoadingManager::SetBlack(const Platform::Color& color) {
    if (auto* image = m_blackImage.Get())
        image->SetColor(color);
}

Platform::Color LoadingManager::GetBlackColor() const {
    if (auto* image = m_blackImage.Get())
        return image->GetColor();
    return Platform::Colors::Clear;
}

void LoadingManager::LoadScene(std::string sceneName) {
    LoadScenes({std::move(sceneName)});
}

void LoadingManager::LoadScenes(std::vector<std::string> sceneNames) {
    m_scenesToLoad = std::move(sceneNames);
    // Counts even when the same scenes are asked for again, so a loading screen still sees a new
    // change.
    ++m_changeNumber;
    if (Platform::Trace::Active())
        Platform::Trace::Emit("scene_change", {{"scenes", m_scenesToLoad}});
    FadeToBlack(true);
}

void LoadingManager::FadeToBlack(bool loadScene) {
    Platform::Time::SetTimeScale(1.0f);
    // Overwrites the flag of a fade already running: a call with false during a change's fade
    // would keep that change from loading its scenes.
    m_loadScenesAfterFadeToBlack = loadScene;
    m_t = 0.0f;
    SetBlack(Platform::Colors::Clear);
    m_initColor = Platform::Colors::Clear;
    m_lerpingBack = false;
    m_lerping = true;
}

// Clearing m_lerping also drops a fade to black that has not ended, and with it the load that
// would follow. Callers must first make sure that no change is fading out.
void LoadingManager::FadeToTransparent() {
    Platform::Time::SetTimeScale(1.0f);
    m_t = 0.0f;
    SetBlack(Platform::Colors::Black);
    m_initColor = Platform::Colors::Black;
    m_lerping = false;
    m_lerpingBack = true;
    // Raised last, so a listener sees the new fade state, and a fade it starts itself is not
    // overwritten here.
    OnScenePreLoaded.Invoke();
}

void LoadingManager::LoadCustomScene() {
    Platform::SceneManager::LoadScene(Constants::K_LOADING_SCENE_NAME);
}

void LoadingManager::SceneLoadedEvent() {
    OnSceneLoaded.Invoke();
}

void LoadingManager::Update() {
    if (m_lerping) {
        const Platform::Color color = Lerp(m_initColor, Platform::Colors::Black, m_t);
        SetBlack(color);
        // One fade takes about m_fadeSpeed seconds: at 0.5, a frame of 0.05 s adds 0.1 to m_t. The
        // step comes after the colour is set, so the first frame still shows the starting colour.
        m_t += Platform::Time::DeltaTime() / m_fadeSpeed;
        if (color.a >= K_OPAQUE_ALPHA) {
            SetBlack(Platform::Colors::Black);
            m_initColor = Platform::Colors::Black;
            m_lerping = false;
            m_t = 0.0f;
            // The routine waits a further m_fadeSpeed on full black, so the load starts about one
            // second after LoadScenes at the default 0.5.
            if (m_loadScenesAfterFadeToBlack)
                StartRoutine(LoadLoadingSceneLater());
        }
    }
    if (m_lerpingBack) {
        const Platform::Color color = Lerp(m_initColor, Platform::Colors::Clear, m_t);
        SetBlack(color);
        m_t += Platform::Time::DeltaTime() / m_fadeSpeed;
        if (color.a <= K_TRANSPARENT_ALPHA) {
            SetBlack(Platform::Colors::Clear);
            m_lerpingBack = false;
            StartRoutine(RaiseSceneLoadedLater());
        }
    }
}

Platform::Routine LoadingManager::LoadLoadingSceneLater() {
    co_await Platform::WaitForSeconds(m_fadeSpeed);
    LoadCustomScene();
}

Platform::Routine LoadingManager::RaiseSceneLoadedLater() {
    co_await Platform::WaitForSeconds(m_fadeSpeed);
    SceneLoadedEvent();
}

}  // namespace Korvane
