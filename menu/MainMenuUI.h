#pragma once
// The root of the menu scene and its registry: every menu screen finds the
// canvases, pages, bars and the menu fighter through the static instance
// (set when it wakes, cleared when it goes). It runs the start sequence (13
// steps, each traced as "main_menu" {"step", "name"}), handles the back key
// and the fighters' turntables each frame, routes the top bar's presses to
// the pages and carries a new character's class choice to the server.
//
// For the lower libraries it is the main menu they ask for: the fighter's
// menu checks (IMainMenuPresence) and the routes of the currency bar and the
// e-mail reminder (IMainMenuRoute).
//
//   MainMenuUI::GetInstance()->OnMenuButtonCliked(*bar->m_storeButton);
//   shop->Show(3);

#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "combat/IMainMenuPresence.h"
#include "foundation/data/EClass.h"
#include "foundation/ui/IMainMenuRoute.h"
#include "foundation/ui/UI.h"
#include "menu/EMenuSection.h"
#include "platform/core/Task.h"

namespace Platform {
class Camera;
class Canvas;
class CanvasGroup;
class Transform;
}  // namespace Platform

namespace Korvane {

class ArenaModeScreen;
class ArenaRanking;
class AutoBattlePopupUI;
class CampaignUI;
class CharacterInfoUI;
class ClassSelectorUI;
class DifficultyWarningUI;
class DownMenuUI;
class DropDownMenuButton;
class DropDownMenuUI;
class FightLoader;
class FightScreenHelper;
class ForgeManager;
class GyroCamera;
class HomeUI;
class InventoryStatsUI;
class InventoryUI;
class LinkEmailUI;
class MainMenuFighter;
class RateScreenUI;
class MemberChestUI;
class SubscriptionUI;
class TalentsUI;
class TowerEventUI;
class VillageUI;

class MainMenuUI : public UI, public IMainMenuPresence, public IMainMenuRoute {
public:
    static constexpr float K_PLAYER_REST_YAW = 167.0f;
    static constexpr float K_ENEMY_REST_YAW = 190.0f;
    static constexpr float K_REST_BAND = 0.5f;
    static constexpr float K_DRAG_DEGREES = -20.0f;
    static constexpr float K_EASE_SECONDS = 5.0f;
    static constexpr float K_HOME_PULL = 0.25f;
    // The class choice's wait for the server before it is offered again.
    static constexpr float K_SET_CLASS_WAIT = 15.0f;

    static MainMenuUI* GetInstance();

    EMenuSection m_currentMenuSection = EMenuSection::HOME;

    // Set by the scene.
    Platform::Ref<GyroCamera> m_gyroCamera;
    float m_cameraAdaptationTime = 0.5f;
    float m_timeBeforePlayerRotationLerp = 2.0f;
    float m_timeBeforeEnemyRotationLerp = 2.0f;
    Platform::Ref<Platform::GameObject> m_villageScene;
    Platform::Ref<Platform::Camera> m_villageCamera;
    Platform::Ref<Platform::Canvas> m_permanentCanvas;
    Platform::Ref<Platform::Canvas> m_homeCanvas;
    Platform::Ref<Platform::CanvasGroup> m_homeCanvasGroup;
    Platform::Ref<Platform::Canvas> m_settingsCanvas;
    Platform::Ref<Platform::Canvas> m_bottomCanvas;
    Platform::Ref<Platform::Canvas> m_classSelectorCanvas;
    Platform::Ref<Platform::Canvas> m_inventoryCanvas;
    Platform::Ref<FightScreenHelper> m_fightScreen;
    Platform::Ref<DownMenuUI> m_downMenuUI;
    Platform::Ref<DropDownMenuUI> m_dropDownMenuUI;
    Platform::Ref<HomeUI> m_homeUI;
    Platform::Ref<ArenaModeScreen> m_arenaModeScreen;
    // The arena screen's rankings tab.
    Platform::Ref<ArenaRanking> m_arenaRaking;
    Platform::Ref<ClassSelectorUI> m_classSelectorUI;
    // The inventory screen (the items' scene builder puts it in place).
    Platform::Ref<InventoryUI> m_inventoryUI;
    Platform::Ref<InventoryStatsUI> m_inventoryStatsUI;
    Platform::Ref<CampaignUI> m_campaignUI;
    Platform::Ref<AutoBattlePopupUI> m_autoBattlePopupUI;
    Platform::Ref<DifficultyWarningUI> m_difficultyWarningUI;
    Platform::Ref<SubscriptionUI> m_subscriptionScreen;
    // The home page's member chest; the offer dresses its chest like it.
    Platform::Ref<MemberChestUI> m_memberChestUI;
    Platform::Ref<VillageUI> m_villageUI;
    Platform::Ref<TalentsUI> m_talentsUI;
    Platform::Ref<RateScreenUI> m_rateScreenUI;
    Platform::Ref<LinkEmailUI> m_linkEmailUI;
    Platform::Ref<TowerEventUI> m_towerEventUI;
    Platform::Ref<ForgeManager> m_forgeManager;
    Platform::Ref<Platform::GameObject> chatContainer;
    // Makes and dresses the menu fighter (m_fightChar once it exists).
    Platform::Ref<MainMenuFighter> m_menuFighter;
    // The turntable the fighter is put on when it appears without one.
    Platform::Ref<Platform::GameObject> m_playerPivot;
    // Whether the pointer is a touch screen's first finger (a phone) or the
    // mouse.
    bool m_touchInput = true;

    // IMainMenuPresence
    bool IsInVersusOrInventory() const override;
    bool IsInVersus() const override;
    bool IsClassSelectorShown() const override;
    FightCharacter* GetMenuFighter() const override;
    Platform::Task<void> RenderPlayerCharacterSequence() override;
    // IMainMenuRoute
    void RouteToStore() override;
    void RouteToHome() override;
    void ShowSettings() override;

    void OnMenuButtonCliked(DropDownMenuButton& button);
    Platform::Task<void> RenderEnemyCharacterSequence();
    void ShowClassSelector();
    void CheckIfStartTutorial();
    void LoadCharacter();
    void OnTalentsDoneButtonClicked();
    // The talents screen, opened from the inventory's stats panel.
    void ShowTalentsScreen();
    // The forge, as the shop's shortcut allows it: not below K_FORGE_MIN_LEVEL
    // nor while the server's cool-down ("seconds_until_forge_available" 0 or
    // more) runs; traced as "forge" {"event": "locked" / "waiting"} then.
    void OpenForge();
    static constexpr int K_FORGE_MIN_LEVEL = 15;
    void SetClass(EClass charClass);
    // Stores the section (pages call it when shown); traced as "main_menu" {"section"}.
    void SetCurrentSection(EMenuSection section);
    void InitRenderCharactersSequence();
    void ShowLevelUpAnimation();
    void OnDropDownMenuButtonClicked();

    FightLoader* GetFightLoader() const { return m_fightLoader.get(); }
    const glm::vec3& GetPlayerPosition() const { return m_playerPosition; }
    // The turntables' state, for tests and the UI dump.
    Platform::GameObject* RotatingPlayer() const { return m_rotatingPlayer.Get(); }
    Platform::GameObject* RotatingEnemy() const { return m_rotatingEnemy.Get(); }
    bool IsWaitingForClass() const { return m_setClassListener != 0; }
    // True once the start sequence ran its last step.
    bool IsStarted() const { return m_started; }

    MainMenuUI();
    ~MainMenuUI() override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;

private:
    struct Turntable {
        float rest = 0.0f;
        float timer = 0.0f;
        float t = 0.0f;
        // Set once the turn back began; it then runs to its end.
        bool easing = false;
    };

    Platform::Routine StartSequence();
    Platform::Routine HandOffWithoutRenderSequence();
    Platform::Routine SetClassWait();
    void SetClassDone();
    void ReturnToLastMode();
    void HandleBackKey();
    bool BackKeyBlocked() const;
    void KeepFighterHome();
    void TurnBack(Platform::GameObject* pivot, bool held, Turntable& table, float wait, bool slerp);
    void ReadPointer();
    void Press(float x);
    void Drag(float x);
    void Release();
    void SaveEquipmentOnLeave();
    Platform::GameObject* PlayerPivot() const;
    Platform::GameObject* EnemyPivot() const;
    void Step(int step, const char* name, bool skipped = false) const;

    std::unique_ptr<FightLoader> m_fightLoader;
    float m_mouseCurrentPos = 0.0f;
    float m_mouseLastPos = 0.0f;
    Platform::Ref<Platform::GameObject> m_rotatingPlayer;
    Platform::Ref<Platform::GameObject> m_rotatingEnemy;
    Turntable m_player{K_PLAYER_REST_YAW};
    Turntable m_enemy{K_ENEMY_REST_YAW};
    glm::vec3 m_playerPosition{0.0f};
    bool m_playerPositionKnown = false;
    int m_setClassListener = 0;
    // The one-shot handler of the player's first bake.
    int m_firstRenderListener = 0;
    bool m_setClassAnswered = false;
    Platform::RoutineHandle m_setClassWait;
    bool m_started = false;
};

}  // namespace Korvane
