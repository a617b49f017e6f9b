// The results screen after an ordinary fight: its campaign buttons by
// outcome and node, the rewards the server sends (tiles, credits, the
// auto-battle summary), the experience count-up and flight, what happens
// when rewards never come, and the tutorial's progress on won nodes.

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "connection/CoreManager.h"
#include "fight/FightLoader.h"
#include "fight/ui/ExperienceIncreasingText.h"
#include "fight/ui/PopupLvlUpUI.h"
#include "fight/ui/ScrollerCombatRewardsShowcase.h"
#include "foundation/settings/GameState.h"
#include "items/InventoryItemButton.h"
#include "items/StackableItemButton.h"
#include "menu/AdsManager.h"
#include "platform/services/AdsService.h"
#include "platform/ui/Text.h"
#include "tests/fight/HudFixture.h"

namespace Korvane::Testing {
namespace {

// Ends fights through the HUD, feeds the results screen its server messages by hand and reads back
// buttons, tiles and player data. The usual path is Progress and Played for the campaign state,
// BuildHud, EndCombat to open the screen, then Rewards to raise the static event that the screen
// listens to. Settings come before EndCombat, because the choice of buttons depends on them. The
// bottom buttons appear once the rewards are shown or a wait has run out, so Step and Advance
// decide which state a check sees. A few tests pass data straight to the showcase and the
// experience text, without ending a fight.
class CombatResultsTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        // The tests about the tutorial overwrite these two values before they build the HUD.
        GameState::SetIsTutorialDone(true);
        GameState::SetLastCompletedTutorialBlock(6);
        GameState::SetLastCombatMode(ECombatMode::CAMPAIGN);
    }
    // Stores the node together with the map and chapter that the campaign data gives for it, so
    // the three settings agree. A node without data stores -1 for both.
    void Played(int node) {
        const auto data = CampaignDatabase::GetInstance().FindNode(node);
        GameState::SetLastNodePlayed(node);
        GameState::SetLastMapPlayed(data ? data->MapExcelId() : -1);
        GameState::SetLastChapterPlayed(data ? data->ChapterExcelId() : -1);
    }
    // Reached through the end screen, so BuildHud must have run before this is called.
    ScrollerCombatRewardsShowcase& Showcase() {
        return *end->m_combatRewardsShowcaseGO->GetComponent<ScrollerCombatRewardsShowcase>();
    }
    ExperienceIncreasingText& Experience() {
        return *end->m_experienceGO->GetComponent<ExperienceIncreasingText>();
    }
    // Tiles as "Gold:120", "Item:<id>".
    std::vector<std::string> Tiles() {
        std::vector<std::string> out;
        const auto& tiles = Showcase().m_rewards;
        for (size_t i = 0; i < tiles.size(); ++i) {
            const auto& tile = tiles[i];
            // A tile's component tells its kind. A stackable tile carries its currency and amount,
            // while an item's id is kept by the showcase under the tile's index: the item in sixth
            // place is looked up with 5. A tile with neither component is left out of the result.
            if (auto values = tile->GetComponent<StackableItemButton>())
                out.push_back(ScrollerCombatRewardsShowcase::TileName(values->Currency) + ":" +
                              std::to_string(values->currencyQuantity));
            else if (auto item = tile->GetComponent<InventoryItemButton>())
                out.push_back("Item:" + Showcase().m_rewardItemIds.at(i));
        }
        return out;
    }
    // Raises the event directly with the shape of the server's message, so no socket traffic is
    // needed.
    void Rewards(const Json& rewards) {
        CoreManager::FightRewardsReceived.Invoke(
            Json{{"command", "s_send_fight_rewards"}, {"rewards", rewards}});
    }
};

// A finished fight and the next button it must offer. The last three fields are alternatives:
// exactly one of them is true in each case.
struct RowCase {
    const char* name;
    bool won;
    int node;
    // How far the campaign is open. A lost node 3 still offers node 4 when this is 4, but not when
    // it is 3.
    int progress;
    bool next;
    bool plain;
    bool disabled;
};

class CampaignRowsTest : public CombatResultsTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(CampaignRowsTest, TheNextButtonsFollowTheOutcomeAndTheNode) {
    const RowCase& c = GetParam();
    Progress(c.progress);
    Played(c.node);
    BuildHud();
    hud->EndCombat(c.won, false);
    Step();
    EXPECT_TRUE(end->campaignButtonsLayout->ActiveSelf());
    EXPECT_TRUE(end->m_backButton->ActiveSelf());
    EXPECT_TRUE(end->m_replayNodeButton->ActiveSelf());
    EXPECT_EQ(c.next, end->m_nextNodeButton->ActiveSelf());
    EXPECT_EQ(c.plain, end->m_nextNodeNoEnergyButton->ActiveSelf());
    EXPECT_EQ(c.disabled, end->m_nextNodeNoEnergyDisabledButton->ActiveSelf());
    // Back and replay keep the first two places of the layout whatever the outcome; only what
    // follows them changes.
    EXPECT_EQ(end->m_transformsConditional[0],
              end->m_backButton->GetTransform().GetLocalPosition());
    EXPECT_EQ(end->m_transformsConditional[1],
              end->m_replayNodeButton->GetTransform().GetLocalPosition());
    // The report went with the winner; the loading wheel waits for rewards.
    EXPECT_EQ(c.won ? ECharacterType::PLAYER : ECharacterType::ENEMY,
              CombatDataManager::GetInstance()->LastFightWinner);
    EXPECT_TRUE(end->m_loadingWheel->ActiveSelf());
    EXPECT_FALSE(end->m_bottomButtons->ActiveSelf());
}

// Node 23 is the last, so the disabled button shows even after a win. Node 11 ends its map and
// gets the plain button instead of the usual next one. After a loss, the progress alone decides
// between next and disabled.
INSTANTIATE_TEST_SUITE_P(
    Cases, CampaignRowsTest,
    ::testing::Values(RowCase{"WonLastNode", true, 23, 23, false, false, true},
                      RowCase{"WonMidMap", true, 3, 4, true, false, false},
                      RowCase{"WonMapFinisher", true, 11, 12, false, true, false},
                      RowCase{"LostLastNode", false, 23, 23, false, false, true},
                      RowCase{"LostNextAvailable", false, 3, 4, true, false, false},
                      RowCase{"LostNextLocked", false, 3, 3, false, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CombatResultsTest, ANodeTheCampaignLacksOffersOnlyTheWayBack) {
    Progress(3);
    // Set directly and not through Played, which would also write -1 for the map and the chapter.
    // With no data for node 99 there is nothing to replay and nothing that follows.
    GameState::SetLastNodePlayed(99);
    BuildHud();
    hud->EndCombat(true, false);
    Step();
    EXPECT_TRUE(end->m_backButton->ActiveSelf());
    EXPECT_FALSE(end->m_replayNodeButton->ActiveSelf());
    EXPECT_FALSE(end->m_nextNodeButton->ActiveSelf());
    EXPECT_FALSE(end->m_nextNodeNoEnergyButton->ActiveSelf());
    EXPECT_FALSE(end->m_nextNodeNoEnergyDisabledButton->ActiveSelf());
}

TEST_F(CombatResultsTest, RewardsBecomeTilesInOrderAndCurrenciesAreCreditedAtOnce) {
    Progress(4);
    Played(3);
    // Starting amounts other than 0 show that rewards are added to what the player has and do not
    // replace it.
    CharacterManager::Player.SetGold(100);
    CharacterManager::Player.SetGems(5);
    CharacterManager::Player.SetMedals(1);
    GlobalInfo::GetInstance().VideoAdsEnabled = true;
    BuildHud();
    hud->EndCombat(true, false);
    Step();
    // The keys are sent in another order than the tiles expected below, so that order can only
    // come from the showcase.
    Rewards({{"medals_reward", "3"},
             {"item_id_reward", "not-owned-id"},
             {"energy_item_2_reward", "1"},
             {"energy_item_0_reward", "2"},
             {"gems_reward", "4"},
             {"video_reward", {{"_id", "v1"}, {"reward_quantity", "50"}, {"is_free", "True"}}},
             {"gold_reward", "120"}});
    Step();
    // The free video reward stands as gold right after the plain gold. Pack names count from 1 and
    // the keys from 0: energy_item_0 is EnergyPack1 and energy_item_2 is EnergyPack3.
    EXPECT_EQ((std::vector<std::string>{"Gold:120", "Gold:50", "Gems:4", "EnergyPack1:2",
                                        "EnergyPack3:1", "Item:not-owned-id", "Medals:3"}),
              Tiles());
    // 100 + 120 + 50 = 270, so the free video reward is paid at once along with the gold. Gems go
    // from 5 to 9 and medals from 1 to 4.
    EXPECT_EQ(270, CharacterManager::Player.Gold());
    EXPECT_EQ(9, CharacterManager::Player.Gems());
    EXPECT_EQ(4, CharacterManager::Player.Medals());
    EXPECT_EQ(0, CharacterManager::Player.EnergyPack1()) << "packs are not credited";
    // Index 5 is the item's place in the tile order checked above.
    auto item = Showcase().m_rewards[5]->GetComponent<InventoryItemButton>();
    EXPECT_EQ(item->m_inventoryItem, nullptr) << "an item not owned leaves its tile empty";
    // No experience: tiles and buttons at once.
    for (const auto& tile : Showcase().m_rewards) EXPECT_TRUE(tile->ActiveSelf());
    EXPECT_TRUE(end->m_bottomButtons->ActiveSelf());
    EXPECT_FALSE(end->m_loadingWheel->ActiveSelf());
    // Outside a chain no summary is kept.
    EXPECT_EQ(0, GameState::GetAutoCombatSequenceGoldSummary());
}

// A rewards value as it could arrive, with the tiles and the gold it must lead to when the player
// starts with 100.
struct ValueCase {
    const char* name;
    Json rewards;
    std::vector<std::string> tiles;
    int gold;
};

class RewardValuesTest : public CombatResultsTest,
                         public ::testing::WithParamInterface<ValueCase> {};

TEST_P(RewardValuesTest, ServerValuesThatDoNotFitNeverFaultTheScreen) {
    const ValueCase& c = GetParam();
    Progress(4);
    Played(3);
    CharacterManager::Player.SetGold(100);
    BuildHud();
    hud->EndCombat(true, false);
    Step();
    // This message has no command field, so the screen has to work from the rewards alone.
    CoreManager::FightRewardsReceived.Invoke(Json{{"rewards", c.rewards}});
    Step();
    EXPECT_EQ(c.tiles, Tiles());
    EXPECT_EQ(c.gold, CharacterManager::Player.Gold());
    // The buttons must appear even when nothing in the message could be used, or the player could
    // not leave the screen.
    EXPECT_TRUE(end->m_bottomButtons->ActiveSelf());
}

// Values that are unreadable, not finite or zero give no tile and leave the gold at 100, and
// unreadable gold does not stop the gems beside it. The huge amount is held at the largest int,
// and so is the sum with the 100 already owned, which would otherwise overflow. A plain number
// works like a text: 100 + 7 = 107.
INSTANTIATE_TEST_SUITE_P(
    Cases, RewardValuesTest,
    ::testing::Values(
        ValueCase{"NotAMap", Json::array({1, 2}), {}, 100},
        ValueCase{"ATextForRewards", "gold", {}, 100},
        ValueCase{"Unparsable", {{"gold_reward", "lots"}, {"gems_reward", "2"}}, {"Gems:2"}, 100},
        ValueCase{"NotFinite", {{"gold_reward", "nan"}}, {}, 100},
        ValueCase{"Huge",
                  {{"gold_reward", "99999999999999999999"}},
                  {"Gold:" + std::to_string(std::numeric_limits<int>::max())},
                  std::numeric_limits<int>::max()},
        ValueCase{"ANumber", {{"gold_reward", 7}}, {"Gold:7"}, 107},
        ValueCase{"ZeroGold", {{"gold_reward", "0"}}, {}, 100}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CombatResultsTest, InAChainEveryRewardReachesTheSummaryZeroGoldIncluded) {
    GameState::SetIsAutoCombatSequence(true);
    // An earlier fight's share of the summary, there to show that this fight adds to it.
    GameState::SetAutoCombatSequenceGoldSummary(40);
    GlobalInfo::GetInstance().VideoAdsEnabled = true;
    BuildHud();
    Showcase().SetRewardsData(
        Json{{"rewards",
              {{"gold_reward", "0"},
               {"video_reward", {{"_id", "v9"}, {"reward_quantity", "30"}, {"is_free", "False"}}},
               {"energy_item_1_reward", "2"},
               {"item_id_reward", "x1"},
               {"experience_reward", "12.5"}}}});
    // The experience text is given its data by a call of its own, as the showcase does not pass it
    // on.
    Experience().SetExperienceData(Json{{"rewards", {{"experience_reward", "12.5"}}}});
    // 40 + 0 stays 40: zero gold gets no tile, yet it must not wipe the earlier sum. The video's
    // 30 is kept in its own summary and not mixed in here.
    EXPECT_EQ(40, GameState::GetAutoCombatSequenceGoldSummary());
    EXPECT_EQ(2, GameState::GetAutoCombatSequenceEnergyItem1Summary());
    EXPECT_EQ((std::vector<std::string>{"v9"}),
              GameState::GetAutoCombatSequenceRewardVideoIdSummary());
    EXPECT_EQ(30, GameState::GetAutoCombatSequenceRewardVideoQuantitySummary());
    EXPECT_EQ((std::vector<std::string>{"x1"}),
              GameState::GetAutoCombatSequenceEquippableItemSummary());
    // Both parts received the 12.5, so a sum of 25 would mean that it was counted twice.
    EXPECT_FLOAT_EQ(12.5f, GameState::GetAutoCombatSequenceExperienceSummary());
    // A non-member's video reward has no tile in a chain.
    EXPECT_EQ((std::vector<std::string>{"EnergyPack2:2", "Item:x1"}), Tiles());
}

TEST_F(CombatResultsTest, ExperienceCountsUpFliesAndOnlyThenTheButtonsShow) {
    Progress(4);
    Played(3);
    BuildHud();
    hud->EndCombat(true, false);
    Step();
    int ends = 0;
    // Counts how often the end is raised, since a second time would repeat what follows it. The
    // event is static, so the listener on a local variable is removed at the end of the test.
    const int id = ExperienceIncreasingText::OnAnimationEnd.Add([&] { ++ends; });
    Rewards({{"experience_reward", "85"}, {"gold_reward", "10"}});
    Step();
    // Three moments are read. At 0.5 s the number is still climbing, at 1.1 s it has reached +85,
    // and at 2.3 s the flight is over and the end has been raised once.
    Advance(0.5);
    EXPECT_FALSE(end->m_bottomButtons->ActiveSelf());
    // Only "not finished" is checked, because the number on show at this moment depends on the
    // frame length.
    EXPECT_NE("+85", Experience().m_gainedExpText->GetText());
    EXPECT_FALSE(Showcase().m_rewards[0]->ActiveSelf()) << "tiles wait for the experience";
    Advance(0.6);
    EXPECT_EQ("+85", Experience().m_gainedExpText->GetText());
    Advance(1.2);
    EXPECT_EQ(1, ends);
    EXPECT_TRUE(end->m_bottomButtons->ActiveSelf());
    EXPECT_TRUE(Showcase().m_rewards[0]->ActiveSelf());
    // The copied text is hidden again once the animation is over.
    EXPECT_FALSE(Experience().m_copyText->GetGameObject().ActiveSelf());
    ExperienceIncreasingText::OnAnimationEnd.Remove(id);
}

// One level-up, in or outside a chain, and whether its popup must open.
struct LevelUpCase {
    const char* name;
    bool chain;
    bool popup;
};

class LevelUpTest : public CombatResultsTest, public ::testing::WithParamInterface<LevelUpCase> {};

TEST_P(LevelUpTest, ALevelUpIsRecordedAndShownOutsideAChainOnly) {
    const LevelUpCase& c = GetParam();
    GameState::SetIsAutoCombatSequence(c.chain);
    CharacterManager::Player.Level = 7;
    // The player's level equals the arena's entry level, which is what makes this level-up record
    // the arena as unlocked too.
    GlobalInfo::GetInstance().ArenaMinEnterLevel = 7;
    BuildHud();
    // Raised before the experience arrives, so the level-up has to be remembered until the
    // animation has run.
    CoreManager::OnCharacterHasLeveledUp.Invoke();
    Experience().SetExperienceData(Json{{"rewards", {{"experience_reward", "300"}}}});
    // The call starts the animation and returns its length, which tells a caller how long to wait.
    EXPECT_FLOAT_EQ(ExperienceIncreasingText::K_ANIMATION_SECONDS,
                    Experience().AnimateGainedExperience());
    Advance(1.8);
    // Both records are made in a chain as well; the popup is the only difference between the two
    // cases.
    EXPECT_TRUE(GameState::GetHasLeveledUp());
    EXPECT_TRUE(GameState::GetShowArenaUnlocked());
    EXPECT_EQ(c.popup, hud->m_popupLvlUpUI->m_canvas->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Cases, LevelUpTest,
                         ::testing::Values(LevelUpCase{"Single", false, true},
                                           LevelUpCase{"Chain", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CombatResultsTest,
       WithoutRewardsTheButtonsShowAfterFifteenSecondsAndALateMessageStillFills) {
    Progress(4);
    Played(3);
    BuildHud();
    hud->EndCombat(false, false);
    Step();
    // 14.5 s is still inside the wait and the further second takes it to 15.5 s, so the switch is
    // pinned to the second around 15.
    Advance(14.5);
    EXPECT_TRUE(end->m_loadingWheel->ActiveSelf());
    EXPECT_FALSE(end->m_bottomButtons->ActiveSelf());
    Advance(1);
    EXPECT_FALSE(end->m_loadingWheel->ActiveSelf());
    EXPECT_TRUE(end->m_bottomButtons->ActiveSelf());
    // Running out of time shows the buttons but does not end the subscription. The late tile is
    // active at once, since there is no experience for it to wait for.
    Rewards({{"gold_reward", "20"}});
    Step();
    EXPECT_EQ((std::vector<std::string>{"Gold:20"}), Tiles());
    EXPECT_TRUE(Showcase().m_rewards[0]->ActiveSelf());
}

TEST_F(CombatResultsTest,
       AnExperienceAnimationThatNeverEndsIsNotWaitedForPastItsLengthAndTwoSeconds) {
    Progress(4);
    Played(3);
    BuildHud();
    hud->EndCombat(true, false);
    Step();
    Rewards({{"experience_reward", "40"}});
    // The showcase goes: its end is never raised.
    Platform::Destroy(end->m_experienceGO);
    // The limit is the animation's length plus 2 s. It must fall between the two moments checked,
    // 3.2 s and 3.7 s, because the end event that would normally release the buttons cannot come.
    Advance(3.2);
    EXPECT_FALSE(end->m_bottomButtons->ActiveSelf());
    Advance(0.5);
    EXPECT_TRUE(end->m_bottomButtons->ActiveSelf());
}

// Repeat and next hold the block screen and the end buttons while the fight
// is asked for; a refusal or the loader's time-out gives them back, and the
// player can ask again. The fight itself keeps them held for the scene change.
TEST_F(CombatResultsTest, AFightAskedFromTheResultsGivesTheButtonsBackWhenItDoesNotCome) {
    Progress(4);
    Played(3);
    // Plenty of energy, so that a repeat is not held back on this side and the request really goes
    // out.
    CharacterManager::Player.MaxEnergy = 500;
    CharacterManager::Player.SetEnergy(500);
    BuildHud();
    hud->EndCombat(true, false);
    Step();
    // A reward without experience brings the buttons up at once, so they can be pressed.
    Rewards({{"gold_reward", "5"}});
    Step();
    // Pairs a way to ask for a fight with a way for it to fail. The four pairs run on the same
    // screen one after another, so a button left held by one of them makes the next one fail.
    struct Case {
        const char* name;
        std::function<void()> press;
        std::function<void()> end;
    };
    // Delivered through the socket, so the refusal takes the path of a real server message down to
    // the screen.
    const auto refuse = [this] {
        socket->Deliver("s_send_error", Json::array({Json{{"message", "ERR_NOT_ENOUGH_ENERGY"},
                                                          {"error_code", 1},
                                                          {"must_reboot", false}}}));
    };
    // No answer comes, and 15.5 s is long enough for the loader to give up.
    const auto lose = [this] { Advance(15.5); };
    const auto repeat = [this] { end->OnRepeatButtonPressed(); };
    const auto next = [this] { end->OnNextButtonPressed(); };
    const Case cases[] = {{"repeat refused", repeat, refuse},
                          {"repeat lost", repeat, lose},
                          {"next refused", next, refuse},
                          {"next lost", next, lose}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Unacknowledged commands go again every 5 s: count what is new.
        const size_t before = Sent("c_try_to_fight_campaign_node").size();
        c.press();
        EXPECT_EQ(before + 1, Sent("c_try_to_fight_campaign_node").size());
        EXPECT_TRUE(end->m_blockScreen->ActiveSelf());
        EXPECT_FALSE(end->m_repeatButton->GetInteractable());
        c.end();
        Step();
        EXPECT_FALSE(end->m_blockScreen->ActiveSelf());
        EXPECT_TRUE(end->m_repeatButton->GetInteractable());
        EXPECT_TRUE(end->m_nextButton->GetInteractable());
        // The loader must leave this off after a failure, so that the next request does not start
        // with a setting from the last one.
        EXPECT_FALSE(end->GetFightLoader()->UseCombatControllerFighter());
    }
}

struct BlockCase {
    const char* name;
    int node;
    bool won;
    // The last completed block after the fight, which starts out as 1.
    int block;
};

class TutorialBlocksTest : public CombatResultsTest,
                           public ::testing::WithParamInterface<BlockCase> {};

TEST_P(TutorialBlocksTest, WinsOnTheTutorialsNodesRecordItsBlocks) {
    const BlockCase& c = GetParam();
    GameState::SetIsTutorialDone(false);
    // Starting from 1 makes "nothing recorded" visible: a loss, or a win on a node without a
    // block, leaves the 1 in place.
    GameState::SetLastCompletedTutorialBlock(1);
    Progress(3);
    Played(c.node);
    BuildHud();
    hud->EndCombat(c.won, false);
    Step();
    EXPECT_TRUE(end->tutorialButtonsLayout->ActiveSelf());
    // A win offers the way back and a loss offers the replay, never both.
    EXPECT_EQ(c.won, end->m_tutorialBackButton->ActiveSelf());
    EXPECT_EQ(!c.won, end->m_tutorialReplayNodeButton->ActiveSelf());
    // The first fight's way on to creation stands over these: not shown.
    EXPECT_FALSE(end->m_tutorialCustomizeButton->ActiveSelf());
    // The block is read only after the rewards have been handled, by which time a win must have
    // been recorded.
    Rewards({{"gold_reward", "5"}});
    Step();
    EXPECT_EQ(c.block, GameState::GetLastCompletedTutorialBlock());
}

// Winning node 0 records block 2 and winning node 2 records block 4. Node 1 has no block of its
// own, so the value stays at 1, as it does after the loss on node 0.
INSTANTIATE_TEST_SUITE_P(Cases, TutorialBlocksTest,
                         ::testing::Values(BlockCase{"WonNode0", 0, true, 2},
                                           BlockCase{"WonNode2", 2, true, 4},
                                           BlockCase{"WonNode1", 1, true, 1},
                                           BlockCase{"LostNode0", 0, false, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CombatResultsTest, TheFirstTutorialFightShowsItsTextsAndRecordsBlockZeroWithoutAReport) {
    GameState::SetIsTutorialDone(false);
    GameState::SetLastCompletedTutorialBlock(-1);
    CharacterManager::Enemy.NameVisible = "Brakka";
    BuildHud();
    hud->EndCombat(true, false);
    Step();
    EXPECT_EQ(0, GameState::GetLastCompletedTutorialBlock());
    EXPECT_EQ(ECombatEndLayout::TUTORIAL, end->combatEndLayout);
    EXPECT_TRUE(end->m_tutorialCustomizeButton->ActiveSelf());
    // This fight sends no report, so no rewards will follow and there is nothing for the wheel to
    // wait for.
    EXPECT_FALSE(end->m_loadingWheel->ActiveSelf());
    EXPECT_EQ("You defeated Brakka!", end->m_resultText->GetText());
    // Rewards are not listened for any more.
    Rewards({{"gold_reward", "5"}});
    Step();
    EXPECT_TRUE(Tiles().empty());
}

TEST_F(CombatResultsTest, TheOpponentsNameShowsAsTypedInTheResult) {
    Progress(4);
    Played(3);
    // The name holds rich-text tags. If they were read as markup they would be missing from the
    // displayed text, so comparing that text shows that they are printed as plain characters.
    CharacterManager::Enemy.NameVisible = "<size=300>Evil</size>";
    BuildHud();
    hud->EndCombat(false, false);
    Step();
    EXPECT_EQ("<size=300>Evil</size> defeated you.", end->m_resultText->GetDisplayedText());
}

TEST_F(CombatResultsTest, ADestroyedScreenDropsItsServerSubscriptions) {
    // Counted before the HUD exists, so subscribers that have nothing to do with the screen do not
    // matter.
    const size_t before = CoreManager::FightRewardsReceived.Count();
    BuildHud();
    EXPECT_GT(CoreManager::FightRewardsReceived.Count(), before);
    Platform::Destroy(end->GetGameObject());
    Step();
    EXPECT_EQ(before, CoreManager::FightRewardsReceived.Count());
    // Raised once more with the screen gone: a listener left behind would now run on a destroyed
    // object.
    Rewards({{"gold_reward", "5"}});
    Step();
}

// Leaving the results screen gives an interstitial its chance: the repeat
// request waits for the ad's end, whatever that end is, and no ad shows
// when none is due or none is loaded.
struct AdCase {
    const char* name;
    // Only 0 and 1 are used, so whether an ad is due does not depend on chance.
    float chance;
    bool loaded;
    Platform::LocalAdsService::EOutcome outcome;
    int shown;
};

class InterstitialTest : public CombatResultsTest, public ::testing::WithParamInterface<AdCase> {
protected:
    // The ad service is shared by the whole process, so it is reset before the next test can meet
    // these options.
    void TearDown() override {
        Platform::Ads::SetService(nullptr);
        CombatResultsTest::TearDown();
    }
    // Taking the names also empties the list, so a second call counts only what was sent since the
    // first.
    int Requests() {
        int n = 0;
        for (const std::string& name : TakeCommandNames())
            n += name == "c_try_to_fight_campaign_node";
        return n;
    }
};

TEST_P(InterstitialTest, ARepeatWaitsForAnInterstitialThatIsDueAndLoaded) {
    const AdCase& c = GetParam();
    // The number of ads shown is compared as an absolute count, so the test begins by resetting
    // the service.
    Platform::Ads::SetService(nullptr);
    Platform::Ads::Local()->GetOptions().interstitialReady = c.loaded;
    Platform::Ads::Local()->GetOptions().outcome = c.outcome;
    AdsManager::Create();
    GlobalInfo::GetInstance().AdCombatProbability = c.chance;
    CharacterData& player = CharacterManager::Player;
    // Energy and inventory room to spare, so that neither can keep the repeat from being sent and
    // the ad is the only thing to wait for.
    player.MaxEnergy = 500;
    player.SetEnergy(500);
    player.InventoryMaxCapacityArmor = 10;
    player.InventoryMaxCapacityWeapons = 10;
    Progress(4);
    Played(3);
    BuildHud();
    hud->EndCombat(true, false);
    Step();
    Rewards({{"gold_reward", "20"}});
    Step();
    // Throws away the commands sent so far, which leaves Requests to count only what follows the
    // press.
    TakeCommandNames();

    end->OnRepeatButtonPressed();
    EXPECT_EQ(c.shown, Platform::Ads::Local()->Shown());
    // Without an ad the request may go out at once, so the moment in between is checked only when
    // one was shown.
    if (c.shown) {
        EXPECT_EQ(0, Requests()) << "the request waits for the ad";
        EXPECT_FALSE(end->m_repeatButton->GetInteractable()) << "no second press under the ad";
    }
    // A few frames let the ad come to its end. Exactly one request must follow in the four cases,
    // whether the ad was watched, failed to show or never started.
    for (int i = 0; i < 3; ++i) Step();
    EXPECT_EQ(1, Requests());
}

using Outcome = Platform::LocalAdsService::EOutcome;
// An ad that fails to show still counts as 1, because the service was asked for it, and the
// request must follow all the same. One that is due but not loaded counts as 0, like one that is
// not due.
INSTANTIATE_TEST_SUITE_P(
    Cases, InterstitialTest,
    ::testing::Values(AdCase{"NeverDue", 0.0f, true, Outcome::WATCHED, 0},
                      AdCase{"DueAndClosed", 1.0f, true, Outcome::WATCHED, 1},
                      AdCase{"DueAndFailsToShow", 1.0f, true, Outcome::FAILS_TO_SHOW, 1},
                      AdCase{"DueNoneLoaded", 1.0f, false, Outcome::WATCHED, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Korvane::Testing
