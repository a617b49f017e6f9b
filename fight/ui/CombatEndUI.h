#pragma once
// The results screen over the arena once a fight has ended: victory or
// defeat with the opponent's name, a loading wheel until the server's
// rewards arrive, the rewards and experience showcases, then the next step
// by mode. Campaign: back, repeat the node, go on to the next node (or a
// plain next back to the menu). Tower: continue to the next floor or back.
// Main tutorial: back, or replay after a loss. Repeat and next ask the
// fight loaders again without leaving the fight scene; back returns to the
// menu through the fight controller.
//
// In an auto-battle chain the screen shows the chain's counter instead,
// decides after the rewards whether the chain goes on and counts down to
// the same node's next fight (the countdown's end runs the repeat action);
// a cancel shows the summed rewards of the whole chain. A chain whose
// rewards never come stops there.
//
// Energy is checked before and again after the interstitial that may come
// first; missing inventory room is a question, not a refusal. The rewards
// are waited for 15 s of real time: past that the wheel goes and the
// buttons show (logged), and a message arriving later is still shown.
//
// Its operations, by file:
//   CombatEndUI.cpp           the life, the opening and its layouts by mode,
//                             the server's messages
//   CombatEndUILeaving.cpp    the end buttons: repeat, next, back, customise,
//                             the tower's continue, and their checks
//   CombatEndUIAutoBattle.cpp the auto-battle chain
//   CombatEndUIBackKey.cpp    Update (the back key) and CombatEndBackHelper

#include <array>
#include <memory>
#include <string>

#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace Platform {
class Button;
class Text;
}  // namespace Platform

namespace Korvane {

class AutoCombatBackHelper;
class CombatEndBackHelper;
class Countdown;
class CurrencyAmount;
class FightLoader;
class FightLoaderTowerEvent;
class ICombatRewardsShowcase;
class IExperienceShowcaseHandler;
class NodeData;
class ServerWait;

enum class ECombatEndLayout : int {
    DEFAULT = 0,
    CAMPAIGN = 1,
    AUTO_COMBAT = 2,
    ARENA = 3,
    TUTORIAL = 4
};

class CombatEndUI : public Platform::Component {
public:
    using Json = nlohmann::ordered_json;

    static constexpr double K_REWARDS_WAIT_SECONDS = 15;
    // The experience animation is waited for its length and this much more.
    static constexpr double K_EXPERIENCE_GRACE_SECONDS = 2;

    // ---- Scene references (set by the HUD's layout)
    Platform::Ref<Platform::Text> m_victoryText;
    Platform::Ref<Platform::Text> m_defeatText;
    Platform::Ref<Platform::Text> m_summaryText;
    Platform::Ref<Platform::Text> m_resultText;
    Platform::Ref<Platform::Text> m_autoCombatCountText;
    Platform::Ref<Platform::Text> m_pressScreenToCancelAutoCombatText;
    Platform::Ref<Platform::Text> m_autoCombatSequenceNoEnergyOrSpaceText;
    Platform::Ref<Platform::Text> m_logFightIdText;
    Platform::Ref<Platform::GameObject> m_towerEventScore;
    Platform::Ref<Platform::Text> m_towerEventScoreText;

    ECombatEndLayout combatEndLayout = ECombatEndLayout::DEFAULT;

    Platform::Ref<Platform::GameObject> m_experienceGO;
    Platform::Ref<Platform::GameObject> m_combatRewardsShowcaseGO;

    Platform::Ref<Platform::GameObject> campaignButtonsLayout;
    Platform::Ref<Platform::GameObject> campaignAutoCombatButtonsLayout;
    Platform::Ref<Platform::GameObject> arenaButtonsLayout;
    Platform::Ref<Platform::GameObject> tutorialButtonsLayout;
    Platform::Ref<Platform::GameObject> towerEventButtonsLayout;
    Platform::Ref<Platform::GameObject> m_bottomButtons;
    Platform::Ref<Platform::GameObject> m_loadingWheel;

    Platform::Ref<Platform::GameObject> m_backButton;
    Platform::Ref<Platform::GameObject> m_replayNodeButton;
    Platform::Ref<Platform::GameObject> m_nextNodeButton;
    Platform::Ref<Platform::GameObject> m_nextNodeNoEnergyButton;
    Platform::Ref<Platform::GameObject> m_nextNodeNoEnergyDisabledButton;
    // Local positions: 0 back, 1 repeat, 2 next.
    std::array<glm::vec3, 3> m_transformsConditional{};

    Platform::Ref<Platform::GameObject> m_tutorialBackButton;
    Platform::Ref<Platform::GameObject> m_tutorialReplayNodeButton;
    Platform::Ref<Platform::GameObject> m_tutorialCustomizeButton;

    // Made not interactable when the screen leaves.
    Platform::Ref<Platform::Button> m_continueButton;
    Platform::Ref<Platform::Button> m_repeatButton;
    Platform::Ref<Platform::Button> m_nextButton;
    Platform::Ref<Platform::Button> m_nextNoEnergyButton;
    Platform::Ref<Platform::Button> m_nextNoEnergyDisabledButton;
    Platform::Ref<Platform::Button> m_backAutoCombatButton;
    Platform::Ref<Platform::Button> m_towerEventBackButton;
    Platform::Ref<Platform::Button> m_towerEventContinueButton;
    Platform::Ref<Platform::Button> m_mainMenuButton;

    Platform::Ref<CurrencyAmount> repeatAmountCost;
    Platform::Ref<CurrencyAmount> repeatAutoCombatCost;
    Platform::Ref<CurrencyAmount> nextAmountCost;
    Platform::Ref<CurrencyAmount> repeatTutorialCost;
    Platform::Ref<CurrencyAmount> towerEventContinueAmountCost;

    Platform::Ref<Platform::Text> m_towerEventContinueButtonText;
    // Local positions of the tower's back button: 0 alone, 1 beside continue.
    std::array<glm::vec3, 2> towerEventBackButtonTransforms{};

    // The chain's countdown group (the countdown belongs to it, so hiding it
    // stops the countdown), its full-screen cancel area and confirmation.
    Platform::Ref<Platform::GameObject> m_repeatAutoCombatGO;
    Platform::Ref<Platform::GameObject> m_cancelAutoCombatScreen;
    Platform::Ref<AutoCombatBackHelper> m_autoCombatBackHelper;
    Platform::Ref<Countdown> m_autoReplayCountdown;
    int autoCombatCount = 0;
    Platform::Ref<Platform::GameObject> m_blockScreen;
    Platform::Ref<CombatEndBackHelper> m_combatEndBackHelper;

    bool m_playerWins = false;
    bool m_playerLeaves = false;

    // ---- Flow
    void Initialize(bool playerWins, bool playerLeavesGame);
    void InitializeTutorialFightTexts();

    void OnRepeatButtonPressed();
    void OnNextButtonPressed();
    void OnNextNoEnergyButtonPressed();
    void OnBackButtonPressed();
    void OnTutorialCustomizeButtonPressed();
    void TowerEventContinuePressed();

    // ---- Auto-battle chain
    void ConfigureAutoCombatCampaignLayout();
    void HandleAutoCombatSequenceEndScreen();
    void OnCancelAutoCombatButtonPressed();
    void CancelAutoCombat();
    void ShowRepeatAutoCombatGO();
    void ShowAutoCombatRewardSummary();

    // The server's messages (subscribed when the screen starts).
    void UpdateUIWithRewards(const Json& message);
    void SetFightTutorialCompleted(const Json& message);
    void UpdateLogFightId(const std::string& id);

    FightLoader* GetFightLoader() const { return m_fightLoader.get(); }
    FightLoaderTowerEvent* GetFightLoaderTowerEvent() const { return m_towerLoader.get(); }
    bool RewardsReceived() const { return m_rewardsReceived; }

    CombatEndUI();
    ~CombatEndUI() override;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // The energy cost shown and the last node, shared by the screen's files.
    static void ShowCost(const Platform::Ref<CurrencyAmount>& display, int cost);
    static std::shared_ptr<NodeData> LastNode();

    void Subscribe();
    void Unsubscribe();
    void TutorialLayout();
    void CampaignLayout();
    void TowerLayout();
    void SetTowerButtons(bool showContinue, int level);
    // The tower level the continue button offers.
    int NextTowerLevel() const;
    void ShowBottomButtons();
    bool EnoughInventorySpace() const;
    void SetEndButtonsInteractable(bool interactable);
    void HoldWhileTheFightIsAsked(ServerWait& wait);
    // The interstitial chance, then the action (at once when none shows).
    void AdThen(std::function<void()> action);
    // Space question, energy check, interstitial, energy check again, request.
    void RequestNode(int node);
    bool EnoughEnergy(int cost) const;
    void ShowNotEnoughEnergy();
    Platform::Routine WaitForRewards();
    Platform::Routine FinishRewards(float animationSeconds);

    std::unique_ptr<FightLoader> m_fightLoader;
    std::unique_ptr<FightLoaderTowerEvent> m_towerLoader;
    int m_rewardsListener = 0;
    int m_tutorialListener = 0;
    int m_logIdListener = 0;
    int m_animationEndListener = 0;
    bool m_rewardsReceived = false;
    bool m_buttonsShown = false;
    bool m_animationEnded = false;
    // Set when the chain's layout was chosen for this fight.
    bool m_autoCombatLayout = false;
    bool m_autoCombatCancelled = false;
    Platform::RoutineHandle m_rewardsWait;
};

// The results screen's back-key handler: announces the screen when enabled;
// Back leaves as the layout says (the tutorial's back in the tutorial).
class CombatEndBackHelper : public Platform::Component {
public:
    Platform::Ref<class ScreenTypeInfo> screenInfo;
    Platform::Ref<CombatEndUI> combatEndUI;

    void Back();

protected:
    void OnEnable() override;
};

}  // namespace Korvane
