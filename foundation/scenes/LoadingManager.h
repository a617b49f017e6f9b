#pragma once
// Every change of scene goes through here: the screen fades to black, the
// small "loading" scene replaces the current one and shows the loading screen
// (LoadingUI), which loads the target scenes and takes itself away again.
//
//   LoadingManager::GetInstance()->LoadScene("connection");
//   LoadingManager::GetInstance()->LoadScenes({"arena02", "combatLogic"});
//   int id = LoadingManager::OnScenePreLoaded.Add([] { ... });   // a fade-in starts
//
// The manager is persistent, made on first use with its full-screen black
// image drawn over everything. The fades run in its per-frame step on scaled
// time, and both reset the time scale to 1 when they start, so a fight that
// slowed or paused time cannot freeze a change. One change raises
// OnScenePreLoaded and OnSceneLoaded twice: when the loading screen comes into
// view and when the target scene does.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/ui/Image.h"
#include "platform/ui/UITypes.h"

namespace Korvane {

class LoadingManager : public Platform::Component {
public:
    static constexpr std::string_view K_RESOURCE = "Singletons/LoadingManager";
    // The alphas at which a fade counts as done: waiting for the last few
    // per cent of an exponential-looking blend would only add frames.
    static constexpr float K_OPAQUE_ALPHA = 0.97f;
    static constexpr float K_TRANSPARENT_ALPHA = 0.03f;

    // A fade back to transparent starts: something new is about to be seen.
    static inline Platform::Event<> OnScenePreLoaded;
    // 0.5 seconds after a fade back to transparent ended.
    static inline Platform::Event<> OnSceneLoaded;

    // Made on first use (with the "loading" scene registered); null only
    // when the engine is not running.
    static LoadingManager* GetInstance();
    static LoadingManager* Instance();

    void LoadScene(std::string sceneName);
    // The first replaces every scene, the others are added to it.
    void LoadScenes(std::vector<std::string> sceneNames);
    void FadeToBlack(bool loadScene);
    void FadeToTransparent();
    // Loads "loading" (replacing all scenes) at once.
    void LoadCustomScene();
    void SceneLoadedEvent();

    const std::vector<std::string>& GetScenesToLoad() const { return m_scenesToLoad; }
    // Counts the changes asked for: a loading screen tells by it whether the
    // scenes to load are still those it loads.
    int GetChangeNumber() const { return m_changeNumber; }
    float GetFadeSpeed() const { return m_fadeSpeed; }
    bool IsFadingToBlack() const { return m_lerping; }
    bool IsFadingToTransparent() const { return m_lerpingBack; }
    // The black image's colour now.
    Platform::Color GetBlackColor() const;
    const Platform::Ref<Platform::Image>& GetBlackImage() const { return m_blackImage; }

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Initialise();
    void SetBlack(const Platform::Color& color);
    Platform::Routine LoadLoadingSceneLater();
    Platform::Routine RaiseSceneLoadedLater();

    bool m_initialised = false;
    std::vector<std::string> m_scenesToLoad;
    Platform::Ref<Platform::Image> m_blackImage;
    float m_fadeSpeed = 0.5f;
    bool m_lerping = false;
    bool m_lerpingBack = false;
    Platform::Color m_initColor = Platform::Colors::Clear;
    float m_t = 0.0f;
    bool m_loadScenesAfterFadeToBlack = false;
    int m_changeNumber = 0;
};

}  // namespace Korvane
