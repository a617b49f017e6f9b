/*
 * Runs the results screen in two stages. The opening call writes the outcome, picks a button group
 * from the tutorial state, the auto-battle state or the fight mode, and starts a timed wait while
 * the loading wheel turns. The rewards message, or that wait running out, then brings up the
 * bottom buttons; the message also feeds the experience and rewards displays and lets the
 * experience animation play first. Listener ids are kept as members, zero meaning not subscribed,
 * and the three server listeners each remove themselves on their first message.
 */
#include "fight/ui/CombatEndUI.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include <nlohmann/json.hpp>

#include "combat/ICharacterInfoUI.h"
#include "connection/CoreManager.h"
#include "fight/FightLoader.h"
#include "fight/FightLoaderTowerEvent.h"
#include "fight/ui/CombatUI.h"
#include "fight/ui/ExperienceIncreasingText.h"
#include "fight/ui/ICombatRewardsShowcase.h"
#include "fight/ui/IExperienceShowcaseHandler.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/settings/GameState.h"
#include "foundation/ui/CurrenciesUI.h"
#include "foundation/ui/CurrencyAmount.h"
#include "foundation/ui/SceneReferences.h"
#include "foundation/ui/SetShown.h"
#include "foundation/ui/SetText.h"
#include "foundation/util/RichText.h"
#include "foundation/util/TextCase.h"
#include "foundation/util/TextReplace.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progression/data/CampaignDatabase.h"
#include "progression/data/TowerEventLevelsDatabase.h"

namespace Korvane {
namespace {

using Localization::LocalizationManager;

constexpr const char* K_TAG = "CombatEndUI";
constexpr int K_TUTORIAL_FIRST_COMBAT_BLOCK = 2;
constexpr int K_TUTORIAL_SECOND_COMBAT_BLOCK = 4;

void PlaceAt(const Platform::Ref<Platform::GameObject>& object, const glm::vec3& position) {
    if (Platform::GameObject* o = object.Get())
        o->GetTransform().SetLocalPosition(position);
}

// A level missing from the database costs 0 rather than failing.
int TowerLevelCost(int level) {
    const auto& levels = TowerEventLevelsDatabase::Instance().levelData;
    const auto it = levels.find(level);
    return it == levels.end() ? 0 : it->second.energyCost;
}

}  // namespace

void CombatEndUI::ShowCost(const Platform::Ref<CurrencyAmount>& display, int cost) {
    if (CurrencyAmount* amount = display.Get())
        amount->SetValue(cost, Currency::Energy, false);
}

// Null when the last node played is not in the campaign; callers have to check.
std::shared_ptr<NodeData> CombatEndUI::LastNode() {
    return CampaignDatabase::GetInstance().FindNode(GameState::GetLastNodePlayed());
}

CombatEndUI::CombatEndUI() = default;
CombatEndUI::~CombatEndUI() = default;

void CombatEndUI::Start() {
    Subscribe();
    if (!m_fightLoader)
        m_fightLoader = std::make_unique<FightLoader>();
    if (!m_towerLoader)
        m_towerLoader = std::make_unique<FightLoaderTowerEvent>();
}

void CombatEndUI::OnDestroy() {
    Unsubscribe();
    // This listener is added only while the experience animation is awaited, so Unsubscribe does
    // not cover it. Its callback uses this object directly and must not outlive it.
    ExperienceIncreasingText::OnAnimationEnd.Remove(m_animationEndListener);
    m_animationEndListener = 0;
}

// Can be called repeatedly: a listener is added only while its id is zero, so Start and Initialize
// may run in either order without doubling one. The callbacks hold a Ref and look the screen up on
// each message instead of keeping a raw pointer.
void CombatEndUI::Subscribe() {
    const Platform::Ref<CombatEndUI> self(*this);
    if (!m_rewardsListener)
        m_rewardsListener = CoreManager::FightRewardsReceived.Add([self](const Json& message) {
            if (CombatEndUI* screen = self.Get())
                screen->UpdateUIWithRewards(message);
        });
    // A second listener on the same event, with its own id, so that recording tutorial progress
    // and showing rewards can each end separately.
    if (!m_tutorialListener)
        m_tutorialListener = CoreManager::FightRewardsReceived.Add([self](const Json& message) {
            if (CombatEndUI* screen = self.Get())
                screen->SetFightTutorialCompleted(message);
        });
    if (!m_logIdListener)
        m_logIdListener = CoreManager::OnUpdateLogFightId.Add([self](const std::string& id) {
            if (CombatEndUI* screen = self.Get())
                screen->UpdateLogFightId(id);
        });
}

void CombatEndUI::Unsubscribe() {
    CoreManager::FightRewardsReceived.Remove(m_rewardsListener);
    CoreManager::FightRewardsReceived.Remove(m_tutorialListener);
    CoreManager::OnUpdateLogFightId.Remove(m_logIdListener);
    m_rewardsListener = m_tutorialListener = m_logIdListener = 0;
}

// ---- Opening

void CombatEndUI::Initialize(bool playerWins, bool playerLeavesGame) {
    // Repeats the setup done in Start, so the screen also works when it is opened before Start has
    // run. It also renews listeners that removed themselves after an earlier message.
    Subscribe();
    if (!m_fightLoader)
        m_fightLoader = std::make_unique<FightLoader>();
    if (!m_towerLoader)
        m_towerLoader = std::make_unique<FightLoaderTowerEvent>();
    m_playerWins = playerWins;
    if (ICharacterInfoUI* panel = ICharacterInfoUI::GetInstance())
        panel->ShowCanvas(true);
    SetShown(m_combatEndBackHelper, true);
    combatEndLayout = ECombatEndLayout::DEFAULT;
    const ECombatMode mode = GameState::GetLastCombatMode();
    if (SceneReferences* references = SceneReferences::Instance()) {
        if (CurrenciesUI* bar = references->currenciesUI.Get())
            bar->SetLayout(mode == ECombatMode::ARENA ? EInfoButtonLayout::ARENA_MODE
                                                      : EInfoButtonLayout::MAIN_MENU);
    }

    // Everything is hidden before the outcome is chosen, so nothing from an earlier result stays
    // visible. The score and the bottom buttons wait for the rewards.
    SetShown(m_victoryText, false);
    SetShown(m_defeatText, false);
    SetShown(m_summaryText, false);
    SetShown(m_resultText, false);
    SetShown(m_bottomButtons, false);
    SetShown(m_towerEventScore, false);
    SetShown(m_loadingWheel, true);

    const std::string enemyName = RichText::Neutralise(CharacterManager::Enemy.NameVisible);
    // Leaving outranks the win flag for the texts: the defeat title shows even if the flag says
    // the player won.
    if (playerLeavesGame) {
        SetShown(m_defeatText, true);
        SetText(m_resultText, LocalizationManager::GetLocalizedValue("#YOU_LEFT"));
    } else {
        SetShown(playerWins ? m_victoryText : m_defeatText, true);
        SetText(
            m_resultText,
            Replaced(LocalizationManager::GetLocalizedValue(playerWins ? "#YOU_WON" : "#YOU_LOSE"),
                     "@", enemyName));
    }
    SetShown(m_resultText, true);

    for (const auto* group :
         {&campaignButtonsLayout, &campaignAutoCombatButtonsLayout, &arenaButtonsLayout,
          &tutorialButtonsLayout, &towerEventButtonsLayout})
        SetShown(*group, false);
    // The order matters: an unfinished tutorial wins over an auto-battle chain, and a chain over
    // the fight mode. A chain's fight is therefore not given the plain campaign buttons here.
    if (!GameState::GetIsTutorialDone()) {
        TutorialLayout();
    } else if (GameState::GetIsAutoCombatSequence()) {
        ConfigureAutoCombatCampaignLayout();
    } else if (mode == ECombatMode::CAMPAIGN) {
        SetShown(campaignButtonsLayout, true);
        CampaignLayout();
    } else if (mode == ECombatMode::ARENA) {
        SetShown(arenaButtonsLayout, true);
    } else if (mode == ECombatMode::TOWER_EVENT) {
        SetShown(towerEventButtonsLayout, true);
        TowerLayout();
    }
    m_playerLeaves = playerLeavesGame;
    // Counts wins only, and stops counting once the player has rated.
    if (playerWins && !GameState::GetHasUserRatedApp())
        GameState::SetFightsPlayedForRating(GameState::GetFightsPlayedForRating() + 1);

    if (Platform::Trace::Active())
        Platform::Trace::Emit(
            "combat_results",
            {{"won", playerWins},
             {"left", playerLeavesGame},
             {"mode", static_cast<int>(mode)},
             {"result", m_resultText.Get() ? m_resultText->GetText() : std::string()}});
    // A wait left from an earlier opening would end too soon for this fight and show the buttons
    // early.
    if (m_rewardsWait.IsRunning())
        StopRoutine(m_rewardsWait);
    m_rewardsWait = StartRoutine(WaitForRewards());
}

Platform::Routine CombatEndUI::WaitForRewards() {
    // Real time is used so that a slowed or stopped game clock cannot hold the buttons back.
    co_await Platform::WaitForSecondsRealtime{static_cast<float>(K_REWARDS_WAIT_SECONDS)};
    if (m_rewardsReceived)
        co_return;
    Platform::Log::Warning(K_TAG, "no rewards 15 s after the fight's report; the buttons show");
    if (m_autoCombatLayout) {
        // No decision can be made without the rewards: the chain stops here,
        // also when they come later.
        Platform::Log::Warning(K_TAG, "the auto-battle chain stops: its rewards did not come");
        GameState::SetCanDoAutoCombatSequenceNextFight(false);
        SetShown(m_repeatAutoCombatGO, false);
        Platform::Trace::Emit("auto_combat", {{"event", "decision"},
                                              {"count", autoCombatCount},
                                              {"countdown", false},
                                              {"stop", "rewards_timeout"}});
    }
    ShowBottomButtons();
}

// A separate opening that shows a win without looking at the win flag. It unsubscribes first, so
// no later rewards message or fight id changes this screen.
void CombatEndUI::InitializeTutorialFightTexts() {
    Unsubscribe();
    SetShown(m_defeatText, false);
    SetShown(m_summaryText, false);
    SetShown(m_loadingWheel, false);
    SetShown(tutorialButtonsLayout, true);
    SetShown(m_tutorialCustomizeButton, true);
    SetShown(m_combatEndBackHelper, true);
    combatEndLayout = ECombatEndLayout::TUTORIAL;
    SetShown(m_victoryText, true);
    SetText(m_resultText, Replaced(LocalizationManager::GetLocalizedValue("#YOU_WON"), "@",
                                   RichText::Neutralise(CharacterManager::Enemy.NameVisible)));
    SetShown(m_resultText, true);
    if (Platform::Trace::Active())
        Platform::Trace::Emit("combat_results", {{"won", true}, {"tutorial", true}});
}

void CombatEndUI::TutorialLayout() {
    for (const auto* group : {&campaignButtonsLayout, &arenaButtonsLayout, &towerEventButtonsLayout,
                              &campaignAutoCombatButtonsLayout})
        SetShown(*group, false);
    SetShown(tutorialButtonsLayout, true);
    // A win offers only the way back and a loss only the replay, so the replay's energy cost is
    // filled in just for a loss.
    SetShown(m_tutorialBackButton, m_playerWins);
    SetShown(m_tutorialReplayNodeButton, !m_playerWins);
    if (!m_playerWins) {
        const auto node = LastNode();
        ShowCost(repeatTutorialCost, node ? node->EnergyCost() : 0);
    }
}

void CombatEndUI::CampaignLayout() {
    const CampaignDatabase& campaign = CampaignDatabase::GetInstance();
    const auto node = LastNode();
    if (!node) {
        // Nothing to repeat or go on to: only the way back.
        Platform::Log::Warning(K_TAG, "node " + std::to_string(GameState::GetLastNodePlayed()) +
                                          " is not in the campaign; only back is offered");
        SetShown(m_replayNodeButton, false);
        SetShown(m_nextNodeButton, false);
        SetShown(m_nextNodeNoEnergyButton, false);
        SetShown(m_nextNodeNoEnergyDisabledButton, false);
        SetShown(m_backButton, true);
        PlaceAt(m_backButton, m_transformsConditional[0]);
        return;
    }
    // The three forms of the next button share the third position, and exactly one flag is set
    // below. Back and replay keep the first two positions.
    const bool isLast = campaign.IsNodeFinalNode(node->ExcelId());
    const auto next = campaign.FindNode(node->NextNodeId());
    const bool nextAvailable = next && next->Available();
    const int nextCost = next ? next->EnergyCost() : 0;
    bool showNext = false;
    bool showPlain = false;
    bool showDisabled = false;
    // After a win the next node's availability is not consulted. The last node of all gives the
    // disabled form; a node with a successor inside the same map and chapter gives the normal one;
    // a node that ends a map or chapter, or has next id -1, gives the plain one.
    if (m_playerWins) {
        if (isLast)
            showDisabled = true;
        else if (node->NextNodeId() != -1 && !node->IsFinalMap() && !node->IsFinalChapter())
            showNext = true;
        else
            showPlain = true;
    } else {
        // After a loss the next node is offered only if it is already available, for example when
        // an older node was replayed. In all other cases the disabled form shows.
        if (isLast)
            showDisabled = true;
        else if (next && nextAvailable)
            showNext = true;
        else
            showDisabled = true;
    }
    SetShown(m_backButton, true);
    SetShown(m_replayNodeButton, true);
    SetShown(m_nextNodeButton, showNext);
    SetShown(m_nextNodeNoEnergyButton, showPlain);
    SetShown(m_nextNodeNoEnergyDisabledButton, showDisabled);
    PlaceAt(m_backButton, m_transformsConditional[0]);
    PlaceAt(m_replayNodeButton, m_transformsConditional[1]);
    if (showNext)
        PlaceAt(m_nextNodeButton, m_transformsConditional[2]);
    if (showPlain)
        PlaceAt(m_nextNodeNoEnergyButton, m_transformsConditional[2]);
    if (showDisabled)
        PlaceAt(m_nextNodeNoEnergyDisabledButton, m_transformsConditional[2]);
    ShowCost(repeatAmountCost, node->EnergyCost());
    ShowCost(nextAmountCost, nextCost);
}

// Floor 7 leads to 8, while the last floor leads to itself, so the result is a level to go on to
// even at the top.
int CombatEndUI::NextTowerLevel() const {
    const int floor = GameState::GetLastTowerEventFloor();
    return TowerEventLevelsDatabase::Instance().IsLastLevel(floor) ? floor : floor + 1;
}

void CombatEndUI::TowerLayout() {
    if (GameState::GetLastCombatTowerEventType() == ETowerEventFightType::NO_ROOM) {
        const int level = NextTowerLevel();
        ShowCost(towerEventContinueAmountCost, TowerLevelCost(level));
        SetShown(m_towerEventBackButton, true);
        SetTowerButtons(m_playerWins, level);
        return;
    }
    // Other fight types offer no next level. The -1 still goes into the button's label, but the
    // button is hidden.
    SetTowerButtons(false, -1);
    if (m_playerWins && GameState::GetLastTowerEventIsCryptKeeper())
        SetText(m_resultText, LocalizationManager::GetLocalizedValue("#you_defeated_crypt_keeper"));
}

void CombatEndUI::SetTowerButtons(bool showContinue, int level) {
    SetText(m_towerEventContinueButtonText,
            TextCase::ToUpperInvariant(Replaced(LocalizationManager::GetLocalizedValue("#level_x"),
                                                "@", std::to_string(level))));
    SetShown(m_towerEventContinueButton, showContinue);
    // The back button has two places: index 1 beside a visible continue button, index 0 when it
    // stands alone.
    if (Platform::Button* back = m_towerEventBackButton.Get())
        back->GetTransform().SetLocalPosition(towerEventBackButtonTransforms[showContinue ? 1 : 0]);
}

// ---- The server's messages

void CombatEndUI::UpdateUIWithRewards(const Json& message) {
    // Only one rewards message is handled per subscription; a second would start the animation and
    // the closing steps again. The flag set below makes the pending wait end without doing
    // anything.
    CoreManager::FightRewardsReceived.Remove(m_rewardsListener);
    m_rewardsListener = 0;
    m_rewardsReceived = true;
    SetShown(m_towerEventScore, false);
    // Points into the message, so it is valid only during this call. Anything but an object under
    // the key counts as no rewards.
    const Json* rewards =
        message.is_object() && message.contains("rewards") && message["rewards"].is_object()
            ? &message["rewards"]
            : nullptr;
    if (rewards && rewards->contains("tower_event_points")) {
        const Json& points = (*rewards)["tower_event_points"];
        // Accepts text or a number: both "12" and 12 give +12. Dumping a string directly would
        // leave its quotes in the label.
        SetText(m_towerEventScoreText,
                "+" + (points.is_string() ? points.get<std::string>() : points.dump()));
        SetShown(m_towerEventScore, true);
    }
    IExperienceShowcaseHandler* experience =
        FindInterface<IExperienceShowcaseHandler>(m_experienceGO.Get());
    ICombatRewardsShowcase* showcase =
        FindInterface<ICombatRewardsShowcase>(m_combatRewardsShowcaseGO.Get());
    if (experience)
        experience->SetExperienceData(message);
    if (showcase)
        showcase->SetRewardsData(message);
    // Both displays have their data before this starts, and the routine gets only the length, so
    // it does not depend on the message outliving the call. With no experience display the length
    // is 0 and nothing is waited for.
    const float seconds = experience ? experience->AnimateGainedExperience() : 0;
    StartRoutine(FinishRewards(seconds));
}

Platform::Routine CombatEndUI::FinishRewards(float animationSeconds) {
    if (animationSeconds > 0) {
        // Cleared before the listener is added, so an end reported by an earlier animation does
        // not cut this wait short.
        m_animationEnded = false;
        m_animationEndListener = ExperienceIncreasingText::OnAnimationEnd.Add(*this, [this] {
            m_animationEnded = true;
            ExperienceIncreasingText::OnAnimationEnd.Remove(m_animationEndListener);
            m_animationEndListener = 0;
        });
        // An animation that never reports its end (its object gone) is not
        // waited for past its length and a little more.
        const double limit = animationSeconds + K_EXPERIENCE_GRACE_SECONDS;
        double waited = 0;
        while (!m_animationEnded && waited < limit) {
            co_await Platform::NextFrame{};
            // Unscaled time keeps the limit working when the game clock is slowed or stopped,
            // where scaled time might never reach it.
            waited += Platform::Time::UnscaledDeltaTime();
        }
        if (!m_animationEnded)
            Platform::Log::Warning(K_TAG, "the experience animation did not end; going on");
        ExperienceIncreasingText::OnAnimationEnd.Remove(m_animationEndListener);
        m_animationEndListener = 0;
    }
    // The chain's next step is settled before the rewards and buttons appear, and is skipped if
    // the player has cancelled the chain meanwhile.
    if (m_autoCombatLayout && !m_autoCombatCancelled)
        HandleAutoCombatSequenceEndScreen();
    if (ICombatRewardsShowcase* showcase =
            FindInterface<ICombatRewardsShowcase>(m_combatRewardsShowcaseGO.Get()))
        showcase->ShowRewards();
    ShowBottomButtons();
}

// Can run twice, when the wait runs out and the rewards come later. Showing again is harmless, and
// the flag keeps the trace to the first time.
void CombatEndUI::ShowBottomButtons() {
    SetShown(m_loadingWheel, false);
    SetShown(m_bottomButtons, true);
    if (!m_buttonsShown && Platform::Trace::Active())
        Platform::Trace::Emit("combat_results_buttons", {{"rewards", m_rewardsReceived}});
    m_buttonsShown = true;
}

// The message's arrival is the signal; its content is not read. The listener goes before the
// checks, so it is used up even when nothing is recorded.
void CombatEndUI::SetFightTutorialCompleted(const Json& /*message*/) {
    CoreManager::FightRewardsReceived.Remove(m_tutorialListener);
    m_tutorialListener = 0;
    if (GameState::GetIsTutorialDone() || !m_playerWins)
        return;
    // Only two nodes count: winning node 0 records block 2, and winning node 2 records block 4.
    // Any other node records nothing.
    const int node = GameState::GetLastNodePlayed();
    if (node == 0)
        CombatUI::RecordCompletedTutorialBlock(K_TUTORIAL_FIRST_COMBAT_BLOCK);
    else if (node == 2)
        CombatUI::RecordCompletedTutorialBlock(K_TUTORIAL_SECOND_COMBAT_BLOCK);
}

void CombatEndUI::UpdateLogFightId(const std::string& id) {
    // Only the first id after subscribing is shown; later ones are ignored until the screen is
    // opened again.
    CoreManager::OnUpdateLogFightId.Remove(m_logIdListener);
    m_logIdListener = 0;
    SetText(m_logFightIdText, "Id: " + id);
}

}  // namespace Korvane
