#include "fight/ui/CombatEndUI.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include <nlohmann/json.hpp>

#include "combat/CombatController.h"
#include "combat/ICharacterInfoUI.h"
#include "connection/CoreManager.h"
#include "fight/FightLoader.h"
#include "fight/FightLoaderTowerEvent.h"
#include "fight/ui/AutoCombatBackHelper.h"
#include "fight/ui/CombatUI.h"
#include "fight/ui/ExperienceIncreasingText.h"
#include "fight/ui/ICombatRewardsShowcase.h"
#include "fight/ui/IExperienceShowcaseHandler.h"
#include "fight/ui/PopupLvlUpUI.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/data/GlobalInfo.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/scenes/LoadingManager.h"
#include "foundation/settings/GameState.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/ui/Countdown.h"
#include "foundation/ui/CurrenciesUI.h"
#include "foundation/ui/CurrencyAmount.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/PopUpUI.h"
#include "foundation/ui/SceneReferences.h"
#include "foundation/ui/ScreenControllerUI.h"
#include "foundation/ui/ScreenTypeInfo.h"
#include "foundation/ui/SetShown.h"
#include "foundation/ui/YesNoBoxUI.h"
#include "foundation/util/Constants.h"
#include "foundation/util/RichText.h"
#include "foundation/util/TextCase.h"
#include "foundation/util/TextReplace.h"
#include "menu/AdsManager.h"
#include "menu/shop/ShopScreen.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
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
constexpr int K_SHOP_OTHER_PACKS_TAB = 3;

void SetText(const Platform::Ref<Platform::Text>& text, std::string value) {
    if (Platform::Text* t = text.Get())
        t->SetText(std::move(value));
}

void PlaceAt(const Platform::Ref<Platform::GameObject>& object, const glm::vec3& position) {
    if (Platform::GameObject* o = object.Get())
        o->GetTransform().SetLocalPosition(position);
}

void ShowCost(const Platform::Ref<CurrencyAmount>& display, int cost) {
    if (CurrencyAmount* amount = display.Get())
        amount->SetValue(cost, Currency::Energy, false);
}

std::shared_ptr<NodeData> LastNode() {
    return CampaignDatabase::GetInstance().FindNode(GameState::GetLastNodePlayed());
}

int TowerLevelCost(int level) {
    const auto& levels = TowerEventLevelsDatabase::Instance().levelData;
    const auto it = levels.find(level);
    return it == levels.end() ? 0 : it->second.energyCost;
}

}  // namespace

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
    ExperienceIncreasingText::OnAnimationEnd.Remove(m_animationEndListener);
    m_animationEndListener = 0;
}

void CombatEndUI::Subscribe() {
    const Platform::Ref<CombatEndUI> self(*this);
    if (!m_rewardsListener)
        m_rewardsListener = CoreManager::FightRewardsReceived.Add([self](const Json& message) {
            if (CombatEndUI* screen = self.Get())
                screen->UpdateUIWithRewards(message);
        });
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

    SetShown(m_victoryText, false);
    SetShown(m_defeatText, false);
    SetShown(m_summaryText, false);
    SetShown(m_resultText, false);
    SetShown(m_bottomButtons, false);
    SetShown(m_towerEventScore, false);
    SetShown(m_loadingWheel, true);

    const std::string enemyName = RichText::Neutralise(CharacterManager::Enemy.NameVisible);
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
    if (playerWins && !GameState::GetHasUserRatedApp())
        GameState::SetFightsPlayedForRating(GameState::GetFightsPlayedForRating() + 1);

    if (Platform::Trace::Active())
        Platform::Trace::Emit(
            "combat_results",
            {{"won", playerWins},
             {"left", playerLeavesGame},
             {"mode", static_cast<int>(mode)},
             {"result", m_resultText.Get() ? m_resultText->GetText() : std::string()}});
    if (m_rewardsWait.IsRunning())
        StopRoutine(m_rewardsWait);
    m_rewardsWait = StartRoutine(WaitForRewards());
}

Platform::Routine CombatEndUI::WaitForRewards() {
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
    const bool isLast = campaign.IsNodeFinalNode(node->ExcelId());
    const auto next = campaign.FindNode(node->NextNodeId());
    const bool nextAvailable = next && next->Available();
    const int nextCost = next ? next->EnergyCost() : 0;
    bool showNext = false;
    bool showPlain = false;
    bool showDisabled = false;
    if (m_playerWins) {
        if (isLast)
            showDisabled = true;
        else if (node->NextNodeId() != -1 && !node->IsFinalMap() && !node->IsFinalChapter())
            showNext = true;
        else
            showPlain = true;
    } else {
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
    SetTowerButtons(false, -1);
    if (m_playerWins && GameState::GetLastTowerEventIsCryptKeeper())
        SetText(m_resultText, LocalizationManager::GetLocalizedValue("#you_defeated_crypt_keeper"));
}

void CombatEndUI::SetTowerButtons(bool showContinue, int level) {
    SetText(m_towerEventContinueButtonText,
            TextCase::ToUpperInvariant(Replaced(LocalizationManager::GetLocalizedValue("#level_x"),
                                                "@", std::to_string(level))));
    SetShown(m_towerEventContinueButton, showContinue);
    if (Platform::Button* back = m_towerEventBackButton.Get())
        back->GetTransform().SetLocalPosition(towerEventBackButtonTransforms[showContinue ? 1 : 0]);
}

// ---- The server's messages

void CombatEndUI::UpdateUIWithRewards(const Json& message) {
    CoreManager::FightRewardsReceived.Remove(m_rewardsListener);
    m_rewardsListener = 0;
    m_rewardsReceived = true;
    SetShown(m_towerEventScore, false);
    const Json* rewards =
        message.is_object() && message.contains("rewards") && message["rewards"].is_object()
            ? &message["rewards"]
            : nullptr;
    if (rewards && rewards->contains("tower_event_points")) {
        const Json& points = (*rewards)["tower_event_points"];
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
    const float seconds = experience ? experience->AnimateGainedExperience() : 0;
    StartRoutine(FinishRewards(seconds));
}

Platform::Routine CombatEndUI::FinishRewards(float animationSeconds) {
    if (animationSeconds > 0) {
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
            waited += Platform::Time::UnscaledDeltaTime();
        }
        if (!m_animationEnded)
            Platform::Log::Warning(K_TAG, "the experience animation did not end; going on");
        ExperienceIncreasingText::OnAnimationEnd.Remove(m_animationEndListener);
        m_animationEndListener = 0;
    }
    if (m_autoCombatLayout && !m_autoCombatCancelled)
        HandleAutoCombatSequenceEndScreen();
    if (ICombatRewardsShowcase* showcase =
            FindInterface<ICombatRewardsShowcase>(m_combatRewardsShowcaseGO.Get()))
        showcase->ShowRewards();
    ShowBottomButtons();
}

void CombatEndUI::ShowBottomButtons() {
    SetShown(m_loadingWheel, false);
    SetShown(m_bottomButtons, true);
    if (!m_buttonsShown && Platform::Trace::Active())
        Platform::Trace::Emit("combat_results_buttons", {{"rewards", m_rewardsReceived}});
    m_buttonsShown = true;
}

void CombatEndUI::SetFightTutorialCompleted(const Json& /*message*/) {
    CoreManager::FightRewardsReceived.Remove(m_tutorialListener);
    m_tutorialListener = 0;
    if (GameState::GetIsTutorialDone() || !m_playerWins)
        return;
    const int node = GameState::GetLastNodePlayed();
    if (node == 0)
        CombatUI::RecordCompletedTutorialBlock(K_TUTORIAL_FIRST_COMBAT_BLOCK);
    else if (node == 2)
        CombatUI::RecordCompletedTutorialBlock(K_TUTORIAL_SECOND_COMBAT_BLOCK);
}

void CombatEndUI::UpdateLogFightId(const std::string& id) {
    CoreManager::OnUpdateLogFightId.Remove(m_logIdListener);
    m_logIdListener = 0;
    SetText(m_logFightIdText, "Id: " + id);
}

// ---- Leaving

void CombatEndUI::SetEndButtonsInteractable(bool interactable) {
    for (const auto* button :
         {&m_continueButton, &m_repeatButton, &m_nextButton, &m_nextNoEnergyButton,
          &m_nextNoEnergyDisabledButton, &m_backAutoCombatButton, &m_towerEventBackButton,
          &m_towerEventContinueButton}) {
        if (Platform::Button* b = button->Get())
            b->SetInteractable(interactable);
    }
}

// The block screen and the end buttons stay held until the fight's scene
// change; a refusal, a time-out or the screen's closing gives them back.
void CombatEndUI::HoldWhileTheFightIsAsked(ServerWait& wait) {
    wait.owner = Platform::Ref<Platform::Component>(*this);
    wait.buttons = {m_continueButton,
                    m_repeatButton,
                    m_nextButton,
                    m_nextNoEnergyButton,
                    m_nextNoEnergyDisabledButton,
                    m_backAutoCombatButton,
                    m_towerEventBackButton,
                    m_towerEventContinueButton};
    wait.blockers = {m_blockScreen};
}

void CombatEndUI::AdThen(std::function<void()> action) {
    const bool due = Platform::Random::Value() < GlobalInfo::GetInstance().AdCombatProbability;
    AdsManager* ads = AdsManager::Instance();
    if (!due || !ads || !ads->InterstitialAdLoaded()) {
        action();
        return;
    }
    // The ad covers the screen: no second press while it shows. The buttons
    // come back before the action, which may stop on a notice.
    SetEndButtonsInteractable(false);
    const Platform::Ref<CombatEndUI> self(*this);
    ads->ShowInterstitialAd("Combat", [self, action = std::move(action)] {
        if (CombatEndUI* screen = self.Get())
            screen->SetEndButtonsInteractable(true);
        action();
    });
}

bool CombatEndUI::EnoughInventorySpace() const {
    const CharacterData& player = CharacterManager::Player;
    return player.CheckIfEnoughEquipInventorySpace(1, EItemType::WEARABLE) &&
           player.CheckIfEnoughEquipInventorySpace(1, EItemType::PICKABLE);
}

bool CombatEndUI::EnoughEnergy(int cost) const {
    return CharacterManager::Player.GetUpdatedEnergy() >= cost;
}

void CombatEndUI::ShowNotEnoughEnergy() {
    MessageBox::ShowMessageBox(
        LocalizationManager::GetLocalizedValue("#ERROR"),
        LocalizationManager::GetLocalizedValue("#not_enough_energy"),
        LocalizationManager::GetLocalizedValue("#OK"), EColor::BLUE, [](const std::any&) {
            SceneReferences* references = SceneReferences::Instance();
            if (ShopScreen* shop = references ? references->shopScreen.Get() : nullptr)
                shop->Show(K_SHOP_OTHER_PACKS_TAB);
        });
}

void CombatEndUI::RequestNode(int node) {
    const auto target = CampaignDatabase::GetInstance().FindNode(node);
    if (!target) {
        Platform::Log::Warning(K_TAG, "node " + std::to_string(node) + " is not in the campaign");
        return;
    }
    const int cost = target->EnergyCost();
    const Platform::Ref<CombatEndUI> self(*this);
    auto goOn = [self, node, cost] {
        CombatEndUI* screen = self.Get();
        if (!screen)
            return;
        SetShown(screen->m_repeatAutoCombatGO, false);
        if (!screen->EnoughEnergy(cost)) {
            screen->ShowNotEnoughEnergy();
            return;
        }
        screen->AdThen([self, node, cost] {
            CombatEndUI* again = self.Get();
            if (!again)
                return;
            SetShown(again->m_repeatAutoCombatGO, false);
            if (!again->EnoughEnergy(cost)) {
                again->ShowNotEnoughEnergy();
                return;
            }
            if (!again->m_fightLoader)
                again->m_fightLoader = std::make_unique<FightLoader>();
            again->HoldWhileTheFightIsAsked(again->m_fightLoader->Wait());
            again->m_fightLoader->SetUseCombatControllerFighter(true);
            again->m_fightLoader->TryToFightCampaignNode(node);
        });
    };
    if (EnoughInventorySpace()) {
        goOn();
        return;
    }
    SceneReferences* references = SceneReferences::Instance();
    if (YesNoBoxUI* box = references ? references->yesNoBox.Get() : nullptr) {
        box->Show(
            LocalizationManager::GetLocalizedValue("#notice"),
            LocalizationManager::GetLocalizedValue("#not_enough_equip_inventory_space_question"),
            goOn, [] {});
    } else {
        Platform::Log::Warning(K_TAG, "no yes/no box to ask about inventory space; going on");
        goOn();
    }
}

void CombatEndUI::OnRepeatButtonPressed() {
    RequestNode(GameState::GetLastNodePlayed());
}

void CombatEndUI::OnNextButtonPressed() {
    const auto node = LastNode();
    if (!node) {
        Platform::Log::Warning(K_TAG, "the node played is not in the campaign; no next node");
        return;
    }
    RequestNode(node->NextNodeId());
}

void CombatEndUI::OnBackButtonPressed() {
    // A chain's countdown must not ask for the next fight while the menu loads.
    SetShown(m_repeatAutoCombatGO, false);
    const Platform::Ref<CombatEndUI> self(*this);
    AdThen([self] {
        CombatEndUI* screen = self.Get();
        if (!screen)
            return;
        GameState::SetMustBypassToChapterSelection(false);
        screen->SetEndButtonsInteractable(false);
        if (CombatController* combat = CombatController::GetInstance())
            combat->MainMenu();
    });
}

void CombatEndUI::OnNextNoEnergyButtonPressed() {
    const Platform::Ref<CombatEndUI> self(*this);
    AdThen([self] {
        CombatEndUI* screen = self.Get();
        if (!screen)
            return;
        screen->SetEndButtonsInteractable(false);
        if (CombatController* combat = CombatController::GetInstance())
            combat->MainMenu();
    });
}

void CombatEndUI::OnTutorialCustomizeButtonPressed() {
    SetEndButtonsInteractable(false);
    if (LoadingManager* loading = LoadingManager::GetInstance())
        loading->LoadScene(std::string(Constants::K_TUTORIAL_ARENA_SCENE_NAME));
}

void CombatEndUI::TowerEventContinuePressed() {
    const int level = NextTowerLevel();
    const auto& levels = TowerEventLevelsDatabase::Instance().levelData;
    const auto it = levels.find(level);
    const int cost = it == levels.end() ? 0 : it->second.energyCost;
    if (!EnoughEnergy(cost)) {
        ShowNotEnoughEnergy();
        return;
    }
    GameState::SetLastTowerEventFloor(level);
    GameState::SetLastTowerEventPoints(it == levels.end() ? 0 : it->second.points);
    if (!m_towerLoader)
        m_towerLoader = std::make_unique<FightLoaderTowerEvent>();
    HoldWhileTheFightIsAsked(m_towerLoader->Wait());
    m_towerLoader->SetUseCombatControllerFighter(true);
    m_towerLoader->TryToFight(ETowerEventFightType::NO_ROOM, "");
}

// ---- Auto-battle chain

void CombatEndUI::ConfigureAutoCombatCampaignLayout() {
    m_autoCombatLayout = true;
    SetShown(campaignAutoCombatButtonsLayout, true);
    // Until the decision or a cancel: the countdown group, the cancel area
    // and hint show; the way back comes with the summary.
    SetShown(m_repeatAutoCombatGO, true);
    SetShown(m_pressScreenToCancelAutoCombatText, true);
    SetShown(m_cancelAutoCombatScreen, true);
    SetShown(m_autoCombatSequenceNoEnergyOrSpaceText, false);
    SetShown(m_backAutoCombatButton, false);

    autoCombatCount = GameState::GetAutoCombatSequenceCount() + 1;
    GameState::SetAutoCombatSequenceCount(autoCombatCount);
    const int max = GlobalInfo::GetInstance().MaxNumberOfAutoCombatSequence;
    SetText(m_autoCombatCountText, LocalizationManager::GetLocalizedValue("#combat") + " " +
                                       std::to_string(autoCombatCount) + "/" + std::to_string(max));
    SetShown(m_autoCombatCountText, true);
    const auto node = LastNode();
    ShowCost(repeatAutoCombatCost, node ? node->EnergyCost() : 0);
    if (Platform::Trace::Active())
        Platform::Trace::Emit(
            "auto_combat",
            {{"event", "counter"},
             {"count", autoCombatCount},
             {"max", max},
             {"text", m_autoCombatCountText ? m_autoCombatCountText->GetText() : std::string()}});
}

void CombatEndUI::HandleAutoCombatSequenceEndScreen() {
    bool go = GameState::GetCanDoAutoCombatSequenceNextFight();
    if (GameState::GetAutoCombatBattleLostOption())
        go = go && m_playerWins;
    bool spaceStop = false;
    if (GameState::GetAutoCombatInventorySpaceOption() && !EnoughInventorySpace()) {
        SetText(m_autoCombatSequenceNoEnergyOrSpaceText,
                LocalizationManager::GetLocalizedValue("#autobattle_insufficient_inventory_space"));
        go = false;
        spaceStop = true;
    }
    const auto node = LastNode();
    const int cost = node ? node->EnergyCost() : 0;
    const auto trace = [this](bool countdown, const char* stop) {
        if (Platform::Trace::Active())
            Platform::Trace::Emit("auto_combat", {{"event", "decision"},
                                                  {"count", autoCombatCount},
                                                  {"countdown", countdown},
                                                  {"stop", stop}});
    };
    if (!EnoughEnergy(cost)) {
        SetText(m_autoCombatSequenceNoEnergyOrSpaceText,
                LocalizationManager::GetLocalizedValue("#autobattle_insufficient_energy"));
        SetShown(m_autoCombatSequenceNoEnergyOrSpaceText, !m_playerLeaves);
        SetShown(m_repeatAutoCombatGO, false);
        trace(false, "energy");
        return;
    }
    if (go) {
        const int seconds = std::max(0, GlobalInfo::GetInstance().SecondsToAutoReplayCombat);
        if (Countdown* countdown = m_autoReplayCountdown.Get())
            countdown->SetEndDateTime(Platform::Time::WallClock() + std::chrono::seconds(seconds));
        else
            Platform::Log::Warning(K_TAG, "no countdown to the chain's next fight");
        if (autoCombatCount + 1 >= GlobalInfo::GetInstance().MaxNumberOfAutoCombatSequence)
            GameState::SetCanDoAutoCombatSequenceNextFight(false);
        trace(true, "");
        return;
    }
    if (spaceStop)
        SetShown(m_autoCombatSequenceNoEnergyOrSpaceText, !m_playerLeaves);
    SetShown(m_repeatAutoCombatGO, false);
    trace(false, spaceStop ? "inventory" : (m_playerLeaves ? "left" : "ended"));
}

void CombatEndUI::OnCancelAutoCombatButtonPressed() {
    const bool counting = m_repeatAutoCombatGO && m_repeatAutoCombatGO->ActiveSelf();
    // The seconds left are kept before the group hides and stops it.
    if (Countdown* countdown = m_autoReplayCountdown.Get())
        countdown->StopCountdown();
    if (Platform::Trace::Active())
        Platform::Trace::Emit(
            "auto_combat", {{"event", "cancel"},
                            {"counting", counting},
                            {"seconds_left",
                             m_autoReplayCountdown ? m_autoReplayCountdown->GetSecondsLeft() : 0}});
    SetShown(m_repeatAutoCombatGO, false);
    SetShown(m_pressScreenToCancelAutoCombatText, false);
    if (!counting) {
        CancelAutoCombat();
        return;
    }
    if (AutoCombatBackHelper* question = m_autoCombatBackHelper.Get())
        question->GetGameObject().SetActive(true);
    else
        CancelAutoCombat();
}

void CombatEndUI::ShowRepeatAutoCombatGO() {
    if (Countdown* countdown = m_autoReplayCountdown.Get())
        countdown->ResumeCountDown();
    SetShown(m_repeatAutoCombatGO, true);
    SetShown(m_pressScreenToCancelAutoCombatText, true);
}

void CombatEndUI::CancelAutoCombat() {
    m_autoCombatCancelled = true;
    for (const auto* text : {&m_victoryText, &m_defeatText, &m_resultText, &m_autoCombatCountText,
                             &m_autoCombatSequenceNoEnergyOrSpaceText})
        SetShown(*text, false);
    SetShown(m_summaryText, true);
    SetShown(m_repeatAutoCombatGO, false);
    SetShown(m_cancelAutoCombatScreen, false);
    SetShown(m_pressScreenToCancelAutoCombatText, false);
    SetShown(m_backAutoCombatButton, true);
    SetShown(m_combatEndBackHelper, true);
    ShowAutoCombatRewardSummary();
}

void CombatEndUI::ShowAutoCombatRewardSummary() {
    ICombatRewardsShowcase* showcase =
        FindInterface<ICombatRewardsShowcase>(m_combatRewardsShowcaseGO.Get());
    IExperienceShowcaseHandler* experience =
        FindInterface<IExperienceShowcaseHandler>(m_experienceGO.Get());
    if (showcase)
        showcase->DestroyRewards();

    const bool leveledUp = GameState::GetHasLeveledUp();
    const float experienceSum = GameState::GetAutoCombatSequenceExperienceSummary();
    const int gold = GameState::GetAutoCombatSequenceGoldSummary();
    const int gems = GameState::GetAutoCombatSequenceGemsSummary();
    const int packs[] = {GameState::GetAutoCombatSequenceEnergyItem0Summary(),
                         GameState::GetAutoCombatSequenceEnergyItem1Summary(),
                         GameState::GetAutoCombatSequenceEnergyItem2Summary()};
    const std::vector<std::string> items = GameState::GetAutoCombatSequenceEquippableItemSummary();
    const std::vector<std::string> videoIds =
        GameState::GetAutoCombatSequenceRewardVideoIdSummary();
    const int videoGold = GameState::GetAutoCombatSequenceRewardVideoQuantitySummary();

    const CombatUI* hud = CombatUI::GetInstance();
    if (PopupLvlUpUI* popup = hud ? hud->m_popupLvlUpUI.Get() : nullptr)
        popup->ShowCanvas(leveledUp);
    if (experience) {
        experience->SetExperienceGainedText(experienceSum);
        experience->ShowGainedExperienceText(true, false);
    }
    if (showcase) {
        if (gold > 0)
            showcase->CreateStackableItem(Currency::Gold, gold, false, false, {});
        if (!videoIds.empty() && videoGold > 0) {
            const bool member = CharacterManager::Player.IsUserMember();
            showcase->CreateStackableItem(Currency::Gold, videoGold, member, !member, videoIds);
        }
        if (gems > 0)
            showcase->CreateStackableItem(Currency::Gems, gems, false, false, {});
        const Currency packCurrencies[] = {Currency::EnergyPack1, Currency::EnergyPack2,
                                           Currency::EnergyPack3};
        for (size_t i = 0; i < 3; ++i) {
            if (packs[i] > 0)
                showcase->CreateStackableItem(packCurrencies[i], packs[i], false, false, {});
        }
        for (const std::string& item : items) showcase->CreateEquippableItem(item);
    }
    if (Platform::Trace::Active())
        Platform::Trace::Emit("auto_combat", {{"event", "summary"},
                                              {"fights", autoCombatCount},
                                              {"experience", experienceSum},
                                              {"gold", gold},
                                              {"video_gold", videoGold},
                                              {"gems", gems},
                                              {"items", items},
                                              {"leveled_up", leveledUp}});
    if (showcase)
        showcase->ShowRewards();

    GameState::SetAutoCombatSequenceExperienceSummary(0.0f);
    GameState::SetAutoCombatSequenceGoldSummary(0);
    GameState::SetAutoCombatSequenceGemsSummary(0);
    GameState::SetAutoCombatSequenceEnergyItem0Summary(0);
    GameState::SetAutoCombatSequenceEnergyItem1Summary(0);
    GameState::SetAutoCombatSequenceEnergyItem2Summary(0);
    GameState::SetAutoCombatSequenceRewardVideoQuantitySummary(0);
    GameState::SetAutoCombatSequenceEquippableItemSummary({});
    GameState::SetAutoCombatSequenceRewardVideoIdSummary({});
}

// ---- The back key

void CombatEndUI::Update() {
    if (!Platform::Input::GetKeyDown(Platform::EKeyCode::ESCAPE))
        return;
    const CombatController* combat = CombatController::GetInstance();
    if (combat && combat->m_mainMenuSelected)
        return;
    if (SoundManager* sound = SoundManager::Instance())
        sound->PlayFX("UI_BUTTON_CLICK", false, 1.0f, EVolumeType::GUI);
    ScreenControllerUI* stack = ScreenControllerUI::GetInstance();
    ScreenTypeInfo* top = stack ? stack->Top() : nullptr;
    if (!top)
        return;
    if (top->GetGameObject().CompareTag("CombatEnd")) {
        if (CombatEndBackHelper* back = m_combatEndBackHelper.Get())
            back->Back();
        return;
    }
    ScreenContract::RequestClose();
}

// ---- Back-key handler

void CombatEndBackHelper::OnEnable() {
    ScreenContract::AnnounceShown(screenInfo);
}

void CombatEndBackHelper::Back() {
    CombatEndUI* screen = combatEndUI.Get();
    if (!screen)
        return;
    if (screen->combatEndLayout == ECombatEndLayout::TUTORIAL)
        screen->OnTutorialCustomizeButtonPressed();
    else
        screen->OnBackButtonPressed();
}

}  // namespace Korvane
