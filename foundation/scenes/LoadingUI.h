#pragma once
// The loading screen of the "loading" scene: a progress bar, bouncing dots
// and a tip. When it appears it fades the screen in, loads the target scenes
// of the change (LoadingManager::GetScenesToLoad; the first replaces every
// scene, the rest are added) and then takes itself away: at once for most
// scenes, but for the menu, the fights and the creation arena only when the
// characters are ready (FightCharacterSignals::OnHideLoadingScreen). The start-up
// render sequences drive the bar meanwhile (IncreaseLoadingBarSize).
//
// If that signal never comes the screen would hide the game for good; after
// K_READY_TIMEOUT_SECONDS it logs the fault and goes anyway.
//
// The screen keeps its object tree across the scene loads it starts, and
// there is only ever one: a second one destroys itself as it appears. When it
// appears for a newer change than the live one's (a change asked for while the
// screen was still up), the live one takes that change over and loads its
// scenes, or they would never load and the bare "loading" scene would stay.

#include <string>
#include <string_view>
#include <vector>

#include "foundation/scenes/ESceneType.h"
#include "platform/core/CancellationToken.h"
#include "platform/core/Component.h"
#include "platform/core/Task.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Korvane {

class LoadingUI : public Platform::Component {
public:
    static constexpr float K_READY_TIMEOUT_SECONDS = 30.0f;

    // Registers the builder of the "loading" scene unless one is registered.
    static void RegisterScene();
    // The live loading screen, or null.
    static LoadingUI* GetInstance();

    // Set by the scene builder.
    Platform::Ref<Platform::Canvas> m_canvas;
    Platform::Ref<Platform::GameObject> m_loadingUI;
    Platform::Ref<Platform::GameObject> m_loadingUIImage;
    Platform::Ref<Platform::RectTransform> m_loadingBar;
    std::vector<Platform::Ref<Platform::Transform>> dots;
    float repeatTime = 1.0f;
    float bounceTime = 0.25f;
    float bounceHeight = 10.0f;
    Platform::Ref<Platform::Text> tipsText;

    // Grows the bar from initPercentage to targetPercentage (0 to 1 of its
    // full width) over duration seconds of game time; done at the end or
    // when cancelled.
    Platform::Task<void> IncreaseLoadingBarSize(float initPercentage, float targetPercentage,
                                                float duration,
                                                Platform::CancellationToken cancellation = {});
    // Handler of FightCharacterSignals::OnHideLoadingScreen.
    void RemoveLoadingScreen();

    // Whether any scene of the current change is of that type.
    static bool CheckIfScenesToLoadAreSceneType(ESceneType sceneType);
    static bool IsSceneType(std::string_view sceneName, ESceneType sceneType);
    static bool IsMainScene(std::string_view sceneName);
    static bool IsCombatScene(std::string_view sceneName);

    float GetLoadingBarWidth() const;
    float GetMaxLoadingBarWidth() const { return m_maxLoadingBarWidth; }
    bool IsRemoving() const { return m_removing; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void SetLoadingBarWidth(float width);
    // A change that waits for the characters before the screen goes.
    static bool WaitsForCharacters();
    void BeginRemoval(float extraWait);
    // Starts over with the manager's change: shown again, its scenes loaded.
    void TakeChange();
    bool NewerChangeAsked() const;
    Platform::Routine Appear();
    Platform::Routine LoadScenes();
    Platform::Routine Remove(float extraWait);
    Platform::Routine ReadyTimeout();

    bool m_duplicate = false;
    bool m_removing = false;
    int m_change = 0;
    float m_maxLoadingBarWidth = 0.0f;
    int m_hideListener = 0;
};

}  // namespace Korvane
