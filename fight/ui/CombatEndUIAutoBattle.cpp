// The results screen in an auto-battle chain: the chain's layout and
// counter, whether the chain goes on after the rewards, its cancel and the
// summed rewards of the whole chain.

#include <nlohmann/json.hpp>

#include "fight/ui/AutoCombatBackHelper.h"
#include "fight/ui/CombatEndUI.h"
#include "fight/ui/CombatUI.h"
#include "fight/ui/ICombatRewardsShowcase.h"
#include "fight/ui/IExperienceShowcaseHandler.h"
#include "fight/ui/PopupLvlUpUI.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/data/GlobalInfo.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/settings/GameState.h"
#include "foundation/ui/Countdown.h"
#include "foundation/ui/SetShown.h"
#include "foundation/ui/SetText.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progression/data/NodeData.h"

namespace Korvane {
namespace {

using Localization::LocalizationManager;

constexpr const char* K_TAG = "CombatEndUI";

}  // namespace

// Sets up the chain's screen for one fight and counts that fight, so it must run once per fight:
// each call raises the stored count by one. HandleAutoCombatSequenceEndScreen later reads the
// count kept here to find the end of the chain.
void CombatEndUI::ConfigureAutoCombatCampaignLayout() {
    m_autoCombatLayout = true;
    SetShown(campaignAutoCombatButtonsLayout, true);
    // Until the decision or a cancel: the countdown group, the cancel area
    // and hint show; the way back comes with the summary.
    SetShown(m_repeatAutoCombatGO, true);
    SetShown(m_pressScreenToCancelAutoCombatText, true);
    SetShown(m_cancelAutoCombatScreen, true);
    // Hidden at first because its text is chosen later, when the decision finds too little energy
    // or too little inventory space.
    SetShown(m_autoCombatSequenceNoEnergyOrSpaceText, false);
    SetShown(m_backAutoCombatButton, false);

    // The stored count covers the fights before this one, so one is added and written back for the
    // next fight to build on. With 2 stored and a maximum of 10, the text ends in 3/10.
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

// Decides whether the chain goes on. The stored permission, the two optional stops (a lost battle,
// a full inventory) and the energy must all agree; then the countdown gets its end time. Otherwise
// the countdown group is hidden, with a notice when energy or space was the cause, and a later
// cancel press goes straight to the summary.
void CombatEndUI::HandleAutoCombatSequenceEndScreen() {
    bool go = GameState::GetCanDoAutoCombatSequenceNextFight();
    if (GameState::GetAutoCombatBattleLostOption())
        go = go && m_playerWins;
    // Kept apart from go so the notice and the trace can name the cause. It is set even when a
    // loss has already ended the chain, and the inventory reason is then the one given.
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
    // Checked after the options and returning by itself, so energy outranks the other reasons: if
    // space is short too, this text replaces the inventory one set above. The notice stays hidden
    // when the player left the fight.
    if (!EnoughEnergy(cost)) {
        SetText(m_autoCombatSequenceNoEnergyOrSpaceText,
                LocalizationManager::GetLocalizedValue("#autobattle_insufficient_energy"));
        SetShown(m_autoCombatSequenceNoEnergyOrSpaceText, !m_playerLeaves);
        SetShown(m_repeatAutoCombatGO, false);
        trace(false, "energy");
        return;
    }
    if (go) {
        // A negative setting is raised to 0, so the end time is never earlier than now.
        const int seconds = std::max(0, GlobalInfo::GetInstance().SecondsToAutoReplayCombat);
        if (Countdown* countdown = m_autoReplayCountdown.Get())
            countdown->SetEndDateTime(Platform::Time::WallClock() + std::chrono::seconds(seconds));
        else
            Platform::Log::Warning(K_TAG, "no countdown to the chain's next fight");
        // Withdraws the permission one fight early, for the next decision to read. With a maximum
        // of 10, fight 9 gives 9 + 1 >= 10: its countdown still starts, since go was read before,
        // and fight 10 then finds false and stops. At fight 8 the permission stays.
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

// While the countdown group is showing, a press pauses the countdown and asks for confirmation;
// once the chain has stopped there is nothing left to confirm, and the summary comes at once.
void CombatEndUI::OnCancelAutoCombatButtonPressed() {
    // Must be read before the group is hidden below, or the question would never be asked. The
    // group shows from the layout's setup on, so this is also true before the decision is made.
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
    // Without a confirmation object the press counts as confirmed; otherwise the group would be
    // hidden with nothing in its place.
    if (AutoCombatBackHelper* question = m_autoCombatBackHelper.Get())
        question->GetGameObject().SetActive(true);
    else
        CancelAutoCombat();
}

// Takes back a cancel press: resumes the countdown stopped there and shows the group and the hint
// again. The cancel area needs nothing, as the press leaves it showing.
void CombatEndUI::ShowRepeatAutoCombatGO() {
    if (Countdown* countdown = m_autoReplayCountdown.Get())
        countdown->ResumeCountDown();
    SetShown(m_repeatAutoCombatGO, true);
    SetShown(m_pressScreenToCancelAutoCombatText, true);
}

void CombatEndUI::CancelAutoCombat() {
    m_autoCombatCancelled = true;
    // The list holds addresses because an initializer list of the references themselves would copy
    // each one.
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

// Replaces the last fight's rewards with the chain's sums. All sums are read into locals first,
// then shown and traced, and cleared at the end. Either showcase may be absent; its part is then
// skipped.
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
        // Gold from videos gets its own stack instead of joining the gold above: 300 and 100 show
        // as two stacks, not 400. Members and other players get opposite flags.
        if (!videoIds.empty() && videoGold > 0) {
            const bool member = CharacterManager::Player.IsUserMember();
            showcase->CreateStackableItem(Currency::Gold, videoGold, member, !member, videoIds);
        }
        if (gems > 0)
            showcase->CreateStackableItem(Currency::Gems, gems, false, false, {});
        // Paired with packs by index, where the names differ by one: the sum of EnergyItem0 is
        // shown as EnergyPack1.
        const Currency packCurrencies[] = {Currency::EnergyPack1, Currency::EnergyPack2,
                                           Currency::EnergyPack3};
        for (size_t i = 0; i < 3; ++i) {
            if (packs[i] > 0)
                showcase->CreateStackableItem(packCurrencies[i], packs[i], false, false, {});
        }
        // One entry per listed item, so an item won twice appears twice.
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

    // Comes last so the next chain does not start with these sums.
    GameState::ClearAutoCombatSequenceSummary();
}

}  // namespace Korvane
