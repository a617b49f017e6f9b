// The results screen during an auto-battle chain: the counter, the decision
// after each fight, the countdown to the next one (which asks the server for
// the same node), cancelling with its question, the summed summary, and a
// chain whose rewards never come.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "connection/CoreManager.h"
#include "fight/FightRequest.h"
#include "fight/ui/AutoCombatBackHelper.h"
#include "fight/ui/ExperienceIncreasingText.h"
#include "fight/ui/PopupLvlUpUI.h"
#include "fight/ui/ScrollerCombatRewardsShowcase.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/settings/GameState.h"
#include "foundation/ui/Countdown.h"
#include "foundation/ui/PopUpUI.h"
#include "foundation/ui/ScreenControllerUI.h"
#include "items/InventoryItemButton.h"
#include "items/StackableItemButton.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "tests/fight/HudFixture.h"

namespace Korvane::Testing {
namespace {

using Localization::LocalizationManager;

constexpr int K_NODE = 3;

// Plays a chain from the results screen's side: a test ends a fight, hands in its rewards, looks
// at the widgets under "end" and counts the campaign fights asked for. SetUp does not build the
// HUD, so a test can first change the limits, options and player data it depends on. Those live in
// shared objects, and SetUp gives each test the same starting values.
class AutoBattleChainTest : public HudTest {
protected:
    // Prepares a chain that nothing stops: 500 energy, 2 of 10 places used for armor and for
    // weapons, up to five fights and three seconds between them. A test then changes just the
    // condition it is about.
    void SetUp() override {
        HudTest::SetUp();
        GameState::SetIsTutorialDone(true);
        GameState::SetLastCompletedTutorialBlock(6);
        GameState::SetLastCombatMode(ECombatMode::CAMPAIGN);
        Progress(4);
        const auto data = CampaignDatabase::GetInstance().FindNode(K_NODE);
        // The node's data is read below, so a missing node has to end the setup here.
        ASSERT_TRUE(data);
        GameState::SetLastNodePlayed(K_NODE);
        // Map and chapter are taken from the node's own data, so that the three stored values
        // agree.
        GameState::SetLastMapPlayed(data->MapExcelId());
        GameState::SetLastChapterPlayed(data->ChapterExcelId());
        cost = data->EnergyCost();
        // As the campaign map starts a chain.
        GameState::SetIsAutoCombatSequence(true);
        // The state before the first fight: nothing counted and a next fight allowed. The decision
        // after each fight reads on from here.
        GameState::SetCanDoAutoCombatSequenceNextFight(true);
        GameState::SetAutoCombatSequenceCount(0);
        GlobalInfo& info = GlobalInfo::GetInstance();
        info.MaxNumberOfAutoCombatSequence = 5;
        info.SecondsToAutoReplayCombat = 3;
        CharacterData& player = CharacterManager::Player;
        player.MaxEnergy = 500;
        player.SetEnergy(500);
        player.InventoryMaxCapacityArmor = 10;
        player.InventoryMaxCapacityWeapons = 10;
        player.InventoryArmorCount = 2;
        player.InventoryWeaponsCount = 2;
    }

    // One fight of the chain ends and its rewards arrive (no experience, so
    // the decision is made at once).
    void Fight(bool won, bool left = false, const Json& rewards = Json{{"gold_reward", "10"}}) {
        // The rewards come one step after the end of the fight, as a separate message, and another
        // step lets the screen act on them. Without the rewards there is no decision at once.
        hud->EndCombat(won, left);
        Step();
        CoreManager::FightRewardsReceived.Invoke(
            Json{{"command", "s_send_fight_rewards"}, {"rewards", rewards}});
        Step();
        // Discards the commands sent so far, so that a following Requests counts only what the
        // countdown or a button asks for.
        TakeCommandNames();
    }
    // Looks at the whole hierarchy, so a countdown under a hidden parent counts as not running.
    bool Counting() const { return end->m_repeatAutoCombatGO->ActiveInHierarchy(); }
    Countdown& Timer() { return *end->m_autoReplayCountdown; }
    // Takes the names while counting them, so a second call sees only newer requests. Other
    // commands are dropped with them.
    int Requests() {
        int n = 0;
        for (const std::string& name : TakeCommandNames())
            n += name == "c_try_to_fight_campaign_node";
        return n;
    }
    bool StopTextShown() const {
        return end->m_autoCombatSequenceNoEnergyOrSpaceText->GetGameObject().ActiveSelf();
    }
    std::string StopText() const { return end->m_autoCombatSequenceNoEnergyOrSpaceText->GetText(); }
    ScrollerCombatRewardsShowcase& Showcase() {
        return *end->m_combatRewardsShowcaseGO->GetComponent<ScrollerCombatRewardsShowcase>();
    }
    AutoCombatBackHelper& Question() { return *end->m_autoCombatBackHelper; }
    // Turns the showcase into texts in tile order, such as "Gold:25" or "Item:x1", so that one
    // comparison covers kind, amount and order. The position in the reward list is also the key
    // for the item ids, so it must go on counting when an empty slot is skipped.
    std::vector<std::string> Tiles() {
        std::vector<std::string> out;
        const auto& tiles = Showcase().m_rewards;
        for (size_t i = 0; i < tiles.size(); ++i) {
            if (!tiles[i])
                continue;
            if (auto values = tiles[i]->GetComponent<StackableItemButton>())
                out.push_back(ScrollerCombatRewardsShowcase::TileName(values->Currency) + ":" +
                              std::to_string(values->currencyQuantity));
            else if (tiles[i]->GetComponent<InventoryItemButton>())
                out.push_back("Item:" + Showcase().m_rewardItemIds.at(i));
        }
        return out;
    }

    // The chain's next fight is asked for and fails as told.
    void NextFightEnds(const std::function<void()>& fails) {
        // A failed ASSERT leaves only this helper, not the test that called it, which is enough as
        // long as the callers do nothing afterwards.
        BuildHud();
        Fight(true);
        ASSERT_TRUE(Counting());
        // One second more than the countdown, so that the request has gone out before it is made
        // to fail.
        Advance(GlobalInfo::GetInstance().SecondsToAutoReplayCombat + 1);
        ASSERT_EQ(1, Requests());
        fails();
        EXPECT_TRUE(end->m_summaryText->GetGameObject().ActiveSelf());
        EXPECT_TRUE(end->m_backAutoCombatButton->GetGameObject().ActiveInHierarchy());
        EXPECT_TRUE(end->m_backAutoCombatButton->IsInteractable());
        EXPECT_FALSE(Counting());
        // Six seconds is twice the countdown of SetUp, so a countdown started again by the failure
        // would show as a request.
        Advance(6);
        EXPECT_EQ(0, Requests());
    }

    // Energy the node costs, kept for the cases that must fall just short of it.
    int cost = 0;
};

// The stored flag looks one fight ahead. After the fourth fight it turns false, yet the countdown
// to the fifth still runs; the fifth then finds it false and no countdown follows.
TEST_F(AutoBattleChainTest, AChainOfFiveCountsOneToFiveAndNoCountdownFollowsTheFifth) {
    BuildHud();
    const std::string combat = LocalizationManager::GetLocalizedValue("#combat");
    // Each fight's screen counts on from the stored count.
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        Fight(true);
        EXPECT_TRUE(end->campaignAutoCombatButtonsLayout->ActiveSelf());
        EXPECT_FALSE(end->campaignButtonsLayout->ActiveSelf());
        EXPECT_EQ(combat + " " + std::to_string(k) + "/5", end->m_autoCombatCountText->GetText());
        EXPECT_EQ(k, GameState::GetAutoCombatSequenceCount());
        EXPECT_EQ(k < 5, Counting());
        // The fourth fight's decision makes the fifth the last.
        EXPECT_EQ(k < 4, GameState::GetCanDoAutoCombatSequenceNextFight());
        EXPECT_FALSE(StopTextShown());
        EXPECT_FALSE(end->m_backAutoCombatButton->GetGameObject().ActiveSelf());
        // The full wait is made once. In the later rounds the next fight is played while the
        // countdown is still running.
        if (k == 1) {
            // The countdown's end asks for the same node, as the repeat button.
            Advance(2.5);
            EXPECT_EQ(0, Requests());
            // Brings the wait to 4.5 seconds, past the 3 of the countdown, after 2.5 were still
            // too early.
            Advance(2.0);
            EXPECT_EQ(1, Requests());
            EXPECT_TRUE(end->m_blockScreen->ActiveSelf());
        }
    }
    Advance(5);
    EXPECT_EQ(0, Requests());
}

// Follows from the flag looking ahead: the first fight is decided while the flag from SetUp is
// still true, so its countdown runs although the maximum is reached. The flag turned false then
// stops the chain after the second.
TEST_F(AutoBattleChainTest, AMaximumOfOneStillMakesTwoFights) {
    GlobalInfo::GetInstance().MaxNumberOfAutoCombatSequence = 1;
    BuildHud();
    Fight(true);
    EXPECT_TRUE(Counting());
    EXPECT_FALSE(GameState::GetCanDoAutoCombatSequenceNextFight());
    Fight(true);
    EXPECT_FALSE(Counting());
}

// The decision after one fight, by outcome, options, room and energy.
struct DecisionCase {
    const char* name;
    bool won;
    bool left;
    // Stops the chain after a loss; a win goes on with or without it.
    bool battleLostOption;
    // Stops the chain when the inventory is full; without it a full inventory is ignored.
    bool spaceOption;
    // Fills just the armor to its capacity of 10 and leaves the weapons at 2, so one full kind is
    // enough to stop.
    bool fullInventory;
    bool enoughEnergy;
    // The expected outcome: the countdown runs and leads to exactly one request.
    bool countdown;
    const char* stopKey;  // the stop text shown, or null for none
};

class ChainDecisionTest : public AutoBattleChainTest,
                          public ::testing::WithParamInterface<DecisionCase> {};

// Options, inventory, energy and the flag are all set before the fight, because the decision falls
// while Fight hands in the rewards.
TEST_P(ChainDecisionTest, TheChainGoesOnOrStopsWithTheRightText) {
    const DecisionCase& c = GetParam();
    GameState::SetAutoCombatBattleLostOption(c.battleLostOption);
    GameState::SetAutoCombatInventorySpaceOption(c.spaceOption);
    if (c.fullInventory)
        CharacterManager::Player.InventoryArmorCount = 10;
    if (!c.enoughEnergy) {
        // Full at one less than the cost: nothing regenerates past it.
        CharacterManager::Player.MaxEnergy = cost - 1;
        // One below the cost is the smallest shortage, so a decision that is off by one would be
        // noticed.
        CharacterManager::Player.SetEnergy(cost - 1);
    }
    // The fight controller stores false when the player leaves a fight.
    if (c.left)
        GameState::SetCanDoAutoCombatSequenceNextFight(false);
    BuildHud();
    Fight(c.won, c.left);
    EXPECT_EQ(c.countdown, Counting());
    // A null key demands that no stop text shows at all, which is how the silent stops are told
    // from the explained ones.
    EXPECT_EQ(c.stopKey != nullptr, StopTextShown());
    if (c.stopKey) {
        EXPECT_EQ(LocalizationManager::GetLocalizedValue(c.stopKey), StopText());
    }
    if (c.left) {
        EXPECT_EQ(LocalizationManager::GetLocalizedValue("#YOU_LEFT"),
                  end->m_resultText->GetText());
    }
    // Four seconds cover the countdown of three, so the visible countdown and the request really
    // sent must agree.
    Advance(4);
    EXPECT_EQ(c.countdown ? 1 : 0, Requests());
}

// Besides the single conditions, the rows fix which one wins when two meet. Leaving without energy
// shows no text, and too little energy together with a full inventory shows the energy text.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChainDecisionTest,
    ::testing::Values(
        DecisionCase{"AWinGoesOn", true, false, false, false, false, true, true, nullptr},
        DecisionCase{"ALossGoesOnWithoutTheBattleLostOption", false, false, false, false, false,
                     true, true, nullptr},
        DecisionCase{"ALossStopsSilentlyWithTheBattleLostOption", false, false, true, false, false,
                     true, false, nullptr},
        DecisionCase{"AWinGoesOnWithTheBattleLostOption", true, false, true, false, false, true,
                     true, nullptr},
        DecisionCase{"ASurrenderStopsWithoutText", false, true, false, false, false, true, false,
                     nullptr},
        DecisionCase{"ASurrenderWithoutEnergyShowsNoText", false, true, false, false, false, false,
                     false, nullptr},
        DecisionCase{"AFullInventoryStopsWithTheSpaceOption", true, false, false, true, true, true,
                     false, "#autobattle_insufficient_inventory_space"},
        DecisionCase{"AFullInventoryGoesOnWithoutTheSpaceOption", true, false, false, false, true,
                     true, true, nullptr},
        DecisionCase{"TooLittleEnergyStops", true, false, false, false, false, false, false,
                     "#autobattle_insufficient_energy"},
        DecisionCase{"TooLittleEnergyOutranksAFullInventory", true, false, false, true, true, false,
                     false, "#autobattle_insufficient_energy"}),
    [](const auto& info) { return std::string(info.param.name); });

// Cancelling during the countdown, then going back to it.
struct ResumeCase {
    const char* name;
    // False answers with the No button, true closes the question as the back key does; both must
    // resume the countdown.
    bool byBackKey;
};

class ChainResumeTest : public AutoBattleChainTest,
                        public ::testing::WithParamInterface<ResumeCase> {};

// Cancelling halts the countdown at the whole seconds left, and declining continues from there
// instead of from the full length.
TEST_P(ChainResumeTest, CancelThenNoResumesFromTheWholeSecondsLeft) {
    // Longer than in SetUp, so that after 2.5 seconds there is still enough left to tell a resumed
    // countdown from a restarted one.
    GlobalInfo::GetInstance().SecondsToAutoReplayCombat = 5;
    BuildHud();
    Fight(true);
    ASSERT_TRUE(Counting());
    Advance(2.5);
    end->OnCancelAutoCombatButtonPressed();
    Step();
    // Read while the question is open. With 2.5 of 5 seconds gone it is 2 or 3, depending on the
    // rounding, and the waits below are built on it.
    const int kept = Timer().GetSecondsLeft();
    // The last span shown was between 2 and 3 s.
    EXPECT_GE(kept, 2);
    EXPECT_LE(kept, 3);
    EXPECT_TRUE(Question().GetGameObject().ActiveSelf());
    EXPECT_EQ(Question().screenInfo.Get(), ScreenControllerUI::GetInstance()->Top());
    EXPECT_FALSE(Counting());
    EXPECT_FALSE(end->m_pressScreenToCancelAutoCombatText->GetGameObject().ActiveSelf());
    // While the question is open the countdown is stopped.
    Advance(10);
    EXPECT_EQ(0, Requests());

    if (GetParam().byBackKey)
        ScreenContract::RequestClose();
    else
        Question().OnNoPress();
    Step();
    EXPECT_FALSE(Question().GetGameObject().ActiveSelf());
    EXPECT_NE(Question().screenInfo.Get(), ScreenControllerUI::GetInstance()->Top());
    EXPECT_TRUE(Counting());
    EXPECT_TRUE(end->m_pressScreenToCancelAutoCombatText->GetGameObject().ActiveSelf());
    // With 2 seconds kept, nothing is asked for after 1.7 and one fight after 3.1. A countdown
    // restarted at 5 seconds would not have asked by then.
    Advance(kept - 0.3);
    EXPECT_EQ(0, Requests());
    Advance(1.4);
    EXPECT_EQ(1, Requests());
    // No summary was shown.
    EXPECT_FALSE(end->m_summaryText->GetGameObject().ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Answers, ChainResumeTest,
                         ::testing::Values(ResumeCase{"No", false}, ResumeCase{"BackKey", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Yes replaces the texts of the last fight and the counter with the summary, and brings up the way
// back.
TEST_F(AutoBattleChainTest, CancelThenYesEndsTheChainWithItsSummary) {
    BuildHud();
    Fight(true);
    end->OnCancelAutoCombatButtonPressed();
    Step();
    Question().OnYesPress();
    Step();
    EXPECT_FALSE(Question().GetGameObject().ActiveSelf());
    EXPECT_TRUE(end->m_summaryText->GetGameObject().ActiveSelf());
    EXPECT_FALSE(end->m_victoryText->GetGameObject().ActiveSelf());
    EXPECT_FALSE(end->m_resultText->GetGameObject().ActiveSelf());
    EXPECT_FALSE(end->m_autoCombatCountText->GetGameObject().ActiveSelf());
    EXPECT_FALSE(end->m_cancelAutoCombatScreen->ActiveSelf());
    EXPECT_TRUE(end->m_backAutoCombatButton->GetGameObject().ActiveInHierarchy());
    EXPECT_TRUE(end->m_combatEndBackHelper->GetGameObject().ActiveSelf());
    // Twice the countdown's length: the countdown has to be ended, not just paused behind the
    // summary.
    Advance(6);
    EXPECT_EQ(0, Requests());
}

// The next fight of the chain refused or never answered: the chain ends with
// its summary and the way back, and asks for nothing more.
TEST_F(AutoBattleChainTest, ARefusedNextFightEndsTheChainWithItsSummary) {
    // The refusal is an error whose map comes inside an array. The step lets the screen react
    // before the helper looks at it.
    NextFightEnds([this] {
        socket->Deliver(
            "s_send_error",
            Json::array({Json{{"message", "ERR_NOT_ENOUGH_ENERGY"}, {"error_code", 1}}}));
        Step();
    });
}

TEST_F(AutoBattleChainTest, ALostNextFightEndsTheChainWithItsSummary) {
    // No answer is delivered at all; one second past the request's own time limit has to be enough
    // to end the chain.
    NextFightEnds([this] { Advance(FightRequest::K_TIMEOUT_SECONDS + 1); });
}

// Gold adds up to 10 + 15 = 25 and the video gold to 30 + 20 = 50 in a single tile that keeps both
// video ids. Items are not merged, and the rewards of the lost second fight count as well.
TEST_F(AutoBattleChainTest, TheSummarySumsEveryFightWithOneVideoGoldTileAndEveryItemThenResets) {
    // With two fights the first still gets its countdown and the second does not, which is the
    // state the direct tap below needs.
    GlobalInfo::GetInstance().MaxNumberOfAutoCombatSequence = 2;
    GlobalInfo::GetInstance().VideoAdsEnabled = true;
    GlobalInfo::GetInstance().IsTutorialInProcess = false;
    // Set before the fights, so that the level-up popup is expected together with the summary.
    GameState::SetHasLeveledUp(true);
    BuildHud();
    Fight(true, false,
          Json{{"gold_reward", "10"},
               {"video_reward", {{"_id", "v1"}, {"reward_quantity", "30"}, {"is_free", "False"}}},
               {"gems_reward", "2"},
               {"energy_item_0_reward", "1"},
               {"item_id_reward", "x1"}});
    ASSERT_TRUE(Counting());
    Fight(false, false,
          Json{{"gold_reward", "15"},
               {"video_reward", {{"_id", "v2"}, {"reward_quantity", "20"}, {"is_free", "False"}}},
               {"energy_item_2_reward", "3"},
               {"item_id_reward", "x2"}});
    ASSERT_FALSE(Counting());
    // The fights above bring no experience, so the total is stored directly; it must appear as
    // "+20", without decimals.
    GameState::SetAutoCombatSequenceExperienceSummary(20.0f);
    // No countdown runs: a tap ends the chain at once, without the question.
    end->OnCancelAutoCombatButtonPressed();
    Step();
    EXPECT_FALSE(Question().GetGameObject().ActiveSelf());
    // The first gold tile is the plain sum and the second the video one. The energy item with
    // index 0 shows as pack 1 and that with index 2 as pack 3.
    EXPECT_EQ((std::vector<std::string>{"Gold:25", "Gold:50", "Gems:2", "EnergyPack1:1",
                                        "EnergyPack3:3", "Item:x1", "Item:x2"}),
              Tiles());
    // Position 1 is the video gold tile of the list above.
    const auto video = Showcase().m_rewards.at(1)->GetComponent<StackableItemButton>();
    ASSERT_TRUE(video);
    ASSERT_TRUE(video->videoRewardIdList.has_value());
    EXPECT_EQ((std::vector<std::string>{"v1", "v2"}), *video->videoRewardIdList);
    for (const auto& tile : Showcase().m_rewards) EXPECT_TRUE(tile->ActiveSelf());
    auto& experience = *end->m_experienceGO->GetComponent<ExperienceIncreasingText>();
    EXPECT_EQ("+20", experience.m_gainedExpText->GetText());
    EXPECT_TRUE(experience.m_gainedExpText->GetGameObject().ActiveSelf());
    EXPECT_TRUE(hud->m_popupLvlUpUI->m_canvas->ActiveSelf());

    // Showing the summary must clear every total. Otherwise the next chain would start with these
    // 25 gold and list the same items and videos again.
    EXPECT_EQ(0, GameState::GetAutoCombatSequenceGoldSummary());
    EXPECT_EQ(0, GameState::GetAutoCombatSequenceGemsSummary());
    EXPECT_EQ(0, GameState::GetAutoCombatSequenceEnergyItem0Summary());
    EXPECT_EQ(0, GameState::GetAutoCombatSequenceEnergyItem1Summary());
    EXPECT_EQ(0, GameState::GetAutoCombatSequenceEnergyItem2Summary());
    EXPECT_EQ(0, GameState::GetAutoCombatSequenceRewardVideoQuantitySummary());
    EXPECT_FLOAT_EQ(0.0f, GameState::GetAutoCombatSequenceExperienceSummary());
    EXPECT_TRUE(GameState::GetAutoCombatSequenceEquippableItemSummary().empty());
    EXPECT_TRUE(GameState::GetAutoCombatSequenceRewardVideoIdSummary().empty());
}

// The player leaves while the countdown runs. The five seconds afterwards exceed its three, so one
// that was left running would ask for a fight.
TEST_F(AutoBattleChainTest, LeavingByTheBackKeyDuringTheCountdownAsksForNoFight) {
    BuildHud();
    Fight(true);
    ASSERT_TRUE(Counting());
    end->m_combatEndBackHelper->Back();
    Step();
    EXPECT_FALSE(Counting());
    Advance(5);
    EXPECT_EQ(0, Requests());
}

TEST_F(AutoBattleChainTest, AChainWhoseRewardsNeverComeStopsEvenWhenTheyComeLate) {
    BuildHud();
    // The fight is ended directly because the Fight helper would deliver the rewards too.
    hud->EndCombat(true, false);
    Step();
    // By now the screen must have stopped waiting: the bottom buttons are there without any
    // rewards.
    Advance(15.5);
    EXPECT_TRUE(end->m_bottomButtons->ActiveSelf());
    EXPECT_FALSE(Counting());
    // Giving up on the rewards also clears the flag, and so the late rewards below find a chain
    // that may not go on.
    EXPECT_FALSE(GameState::GetCanDoAutoCombatSequenceNextFight());
    CoreManager::FightRewardsReceived.Invoke(
        Json{{"command", "s_send_fight_rewards"}, {"rewards", {{"gold_reward", "10"}}}});
    Step();
    EXPECT_FALSE(Counting());
    // Clears the commands sent so far, so that the last wait would show just a fight asked for
    // after the late rewards.
    TakeCommandNames();
    Advance(5);
    EXPECT_EQ(0, Requests());
    // The player still gets out through the summary.
    end->OnCancelAutoCombatButtonPressed();
    Step();
    EXPECT_TRUE(end->m_backAutoCombatButton->GetGameObject().ActiveInHierarchy());
}

}  // namespace
}  // namespace Korvane::Testing
