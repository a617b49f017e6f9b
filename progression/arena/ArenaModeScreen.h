#pragma once
// The arena screen of the menu scene: its tab bar (0 rankings, 1 opponents,
// then log and protection) in a sliding window, the chosen opponent's model
// and item icons on the VS stage, and the fight button with its checks. The
// opponents tab asks for an opponent; this screen loads the reply onto the
// stage. The fight button sends "c_try_to_fight_arena"; on the fight data
// the screen fades, plays the VS pose and loads one of the three arena
// scenes with "combatLogic" itself (no fight loader).
//
// Every wait ends: an opponent or fight data that does not come within
// K_REPLY_TIMEOUT_SECONDS gives a notice and the controls back, and a late
// reply is dropped; a VS pose not reached within K_VS_TIMEOUT_SECONDS
// starts the fight anyway.

#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>

#include "foundation/ui/ServerWait.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/core/Task.h"

namespace Platform {
class CanvasGroup;
class GameObject;
class RectTransform;
class Text;
class Transform;
namespace Anim {
class Animator;
}
}  // namespace Platform

namespace Korvane {

class ArenaAttack;
class ArenaLog;
class CurrencyAmount;
class FightCharacter;
class RewardIcon;
class ScreenTypeInfo;
class TabsSystem;

class ArenaModeScreen : public Platform::Component {
public:
    using Json = nlohmann::ordered_json;

    static constexpr float K_FADE_SECONDS = 0.5f;
    static constexpr float K_VS_TIMEOUT_SECONDS = 5.0f;
    static constexpr float K_REPLY_TIMEOUT_SECONDS = 20.0f;
    static constexpr float K_WHEEL_DEGREES = 500.0f;
    static constexpr const char* K_VS_STATE = "VSIdleEnemy";

    Platform::Ref<TabsSystem> tabsSystem;
    Platform::Ref<Platform::RectTransform> window;
    Platform::Ref<Platform::RectTransform> ownRectTransform;
    // Keys (time, value) of the window move, in time order.
    std::vector<glm::vec2> expandCurve{{0.0f, 0.0f}, {0.3f, 1.0f}};
    bool expanded = true;
    Platform::Ref<Platform::Transform> openCloseButtonIconRectTransform;
    Platform::Ref<Platform::Anim::Animator> enemySceneAnimator;
    int fightManaCost = -1;
    Platform::Ref<CurrencyAmount> buttonCurrencyAmount;
    Platform::Ref<FightCharacter> enemy;
    Platform::Ref<Platform::CanvasGroup> fightButtonCanvasGroup;
    Platform::Ref<Platform::CanvasGroup> VSCanvasGroup;
    std::vector<Platform::Ref<Platform::CanvasGroup>> canvasGroups;
    Platform::Ref<Platform::GameObject> selectEnemyText;
    bool isPreparingFight = false;
    Platform::Ref<ArenaAttack> arenaAttack;
    Platform::Ref<ArenaLog> arenaLog;
    Platform::Ref<Platform::Text> loadingEnemyText;
    Platform::Ref<Platform::Transform> loadingWheel;
    Platform::Ref<ScreenTypeInfo> screenInfo;
    std::vector<Platform::Ref<RewardIcon>> _rewardIcons;
    // The tabs that are switched off when the screen hides.
    Platform::Ref<Platform::GameObject> protectorTab;

    void Show(int section);
    void CheckArenaBypass(int section);
    void OnFightButtonPressed();
    void ToggleWindowExpand();
    void WindowExpand(bool value);
    FightCharacter* GetEnemyCharacter() const { return enemy.Get(); }
    static glm::vec3 GetIconLocalEulerAngles(bool isExpanded);
    static glm::vec2 ExpandedPosition() { return {0.0f, 0.0f}; }
    glm::vec2 ContractedPosition() const;

    void OnEnemyDataReceived(const Json& map);
    void EnableEnemy();
    void PrepareFight();
    void ShowEnemyNotAvailable();

    void SetFightButtonCost(int cost);
    void DisableEnemy();
    void UnSelectEnemyArena();
    void ToggleFightButtonActive();
    void TryToFight();
    void ShowEnemyEquippedItemsRarities();

    // The waits, for tests and the UI dump.
    bool IsLoadingEnemy() const { return m_loadingEnemy; }
    bool IsAwaitingFight() const { return m_fightWait.IsOpen(); }
    // The arena scene the last launch chose.
    const std::string& LaunchedScene() const { return m_launchedScene; }

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Hide();
    void SetFightGroupShown(bool shown);
    void SetFightButtonPressable(bool pressable);
    void ShowLoading(bool shown);
    void HideIcons();
    float CurveAt(float t) const;
    Platform::Routine CRMoveWindowToPosition(glm::vec2 target);
    Platform::Task<void> EnableEnemyRoutine();
    Platform::Routine FightButtonFadeOut();
    Platform::Routine CheckFinishVSPose();
    Platform::Routine EnemyTimeout();
    void SetVSPose();
    void GoToFight();
    void LaunchArenaFight();
    void ReplyTimedOut();

    int m_enemyDataListener = 0;
    int m_finishRenderListener = 0;
    int m_combatDataListener = 0;
    int m_notAvailableListener = 0;
    bool m_loadingEnemy = false;
    // The fight request: overlay and fight button held until the fight data,
    // "not available", the server's error, the time-out or the screen's end.
    ServerWait m_fightWait{"arena fight"};
    bool m_launched = false;
    Platform::RoutineHandle m_enemyTimeout;
    std::string m_launchedScene;
};

}  // namespace Korvane
