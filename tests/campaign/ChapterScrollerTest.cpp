// The chapter scroller: its cards, their opening and closing on the manual
// clock, and the return after a campaign fight.

#include <gtest/gtest.h>

#include "foundation/localization/LocalizationManager.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/campaign/RewardIcon.h"
#include "tests/campaign/CampaignFixture.h"

namespace CampaignTest {
namespace {

using Localization::LocalizationManager;

// The shape gives 6 nodes per chapter and 30 in all: map ids are chapter * 3 + order, and map m
// holds nodes 2m and 2m + 1.
class ChapterScrollerTest : public CampaignFixture {
protected:
    void BeforeCampaign() override { shape = {5, 3, 2}; }
    float X(size_t card) { return Card(card).GetGameObject().GetTransform().GetLocalPosition().x; }
    float FrameWidth(size_t card) { return Card(card).m_frame->GetSizeDelta().x; }
    float ContentWidth() { return Campaign().m_content->GetSizeDelta().x; }
};

// Card 2 is expected at the template's x + 920 + 125, and the content at 250 + 2300 + 55 = 2605
// wide. Card index 2 reads chapter III, as the shown number starts from one.
TEST_F(ChapterScrollerTest, ACardPerChapterFourHundredSixtyApart) {
    StartCampaign();
    ASSERT_EQ(5u, Campaign().ChapterBlocks().size());
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(Campaign().m_templatePosition.x + 460.0f * i + 125.0f, X(i));
        EXPECT_TRUE(Card(i).IsFolded());
        ASSERT_EQ(3u, Card(i).Maps().size());
        // Side by side, so each can be pressed.
        EXPECT_LT(Card(i).Maps()[0]->GetGameObject().GetTransform().GetLocalPosition().x,
                  Card(i).Maps()[1]->GetGameObject().GetTransform().GetLocalPosition().x);
    }
    EXPECT_FLOAT_EQ(250.0f + 460.0f * 5 + 55.0f, ContentWidth());
    EXPECT_EQ("GUI Previews/gui_campaignNode_09.png", ChapterBlockUI::PictureKey(9));
    EXPECT_EQ(LocalizationManager::GetLocalizedValue("#CHAPTER") + " III",
              Card(2).m_chapter->GetText());
    // A map card: the boss portrait is its map's last node.
    EXPECT_EQ("GUI Previews/Portraits/enemy_portrait_7.png", MapBlockUI::PortraitKey(3, 2));
    // The percentage is printed unrounded from the float, and the name passed in lower case comes
    // out in capitals.
    EXPECT_EQ("<b>33.333336%</b> X", MapBlockUI::ProgressLine(1.0f / 3.0f * 100.0f, "x"));
}

// With nothing completed only node 0 is available, which leaves map 0 playable and map 1 locked.
// The catalogue gives each map a single reward, hence one visible icon and a content just 110
// wide.
TEST_F(ChapterScrollerTest, TheFirstMapIsSelectedWithItsRewards) {
    StartCampaign();
    ChapterBlockUI& card = Card(0);
    ASSERT_NE(nullptr, card.ActiveMap());
    EXPECT_EQ(0, card.ActiveMap()->MapIndex());
    EXPECT_TRUE(card.ActiveMap()->m_glow->ActiveSelf());
    EXPECT_FALSE(card.Maps()[1]->m_glow->ActiveSelf());
    EXPECT_TRUE(card.m_rewardsArray[0]->GetGameObject().ActiveSelf());
    EXPECT_FALSE(card.m_rewardsArray[1]->GetGameObject().ActiveSelf());
    EXPECT_EQ(4, card.m_rewardsArray[0]->ShownType());
    EXPECT_FLOAT_EQ(110.0f, card.m_rewardsContent->GetSizeDelta().x);
    // Map 0 is available: playable; a locked map is not.
    EXPECT_TRUE(card.m_playButton->GetInteractable());
    // A locked map can still be pressed: the glow leaves map 0, and the play button goes dead
    // instead of staying tied to the earlier choice.
    card.Maps()[1]->OnBossButtonPressed();
    EXPECT_TRUE(card.Maps()[1]->IsLocked);
    EXPECT_FALSE(card.m_playButton->GetInteractable());
    EXPECT_FALSE(card.Maps()[0]->m_glow->ActiveSelf());
}

// The widening and the press lock end at different times. At 0.075 s the frame is between its
// folded 447 and its open 1388, by 0.175 s it is fully open, yet at 0.475 s the lock still holds.
TEST_F(ChapterScrollerTest, OpeningTakesAFifteenthOfASecondAndLocksPressesForPointFiveFive) {
    StartCampaign();
    Campaign().Show(true);
    Step();
    // Read while every card is folded, so the push of 935 given to the cards behind the opened one
    // can be measured against it.
    const float later = X(3);
    Card(1).OnImageButtonPressed();
    Advance(0.075);
    EXPECT_GT(FrameWidth(1), 447.0f);
    EXPECT_LT(FrameWidth(1), 1388.0f);
    Advance(0.1);
    EXPECT_FLOAT_EQ(1388.0f, FrameWidth(1));
    EXPECT_FLOAT_EQ(1280.5f, Card(1).m_panel->GetSizeDelta().x);
    EXPECT_FLOAT_EQ(later + 935.0f, X(3));
    EXPECT_FLOAT_EQ(250.0f + 920.0f + 460.0f * 5 + 55.0f, ContentWidth());
    EXPECT_FLOAT_EQ(-460.0f, Campaign().ContentEndPos());
    // Still locked: a press does nothing.
    Advance(0.3);
    EXPECT_TRUE(Campaign().IsAnyChapterBeingAnimated());
    Card(1).OnImageButtonPressed();
    Step();
    EXPECT_FALSE(Card(1).IsFolded());
    Advance(0.1);
    EXPECT_FALSE(Campaign().IsAnyChapterBeingAnimated());
}

// The wait of 0.6 s lets the first opening's lock run out, otherwise the second press would be
// ignored. After 0.2 s both cards are folded and card 4 is back at its start; after 0.55 s card 3
// is opening. The final shift is a single 935, as only one card is open.
TEST_F(ChapterScrollerTest, PressingAnotherCardClosesTheOpenOneAndOpensItHalfASecondLater) {
    StartCampaign();
    Campaign().Show(true);
    Step();
    const float start = X(4);
    Card(1).OnImageButtonPressed();
    Advance(0.6);
    Card(3).OnImageButtonPressed();
    Advance(0.2);
    EXPECT_TRUE(Card(1).IsFolded());
    EXPECT_TRUE(Card(3).IsFolded());
    EXPECT_FLOAT_EQ(start, X(4));
    Advance(0.35);
    EXPECT_FALSE(Card(3).IsFolded());
    Advance(0.2);
    EXPECT_FLOAT_EQ(start + 935.0f, X(4));
    EXPECT_FLOAT_EQ(-460.0f * 3, Campaign().ContentEndPos());
}

// Card i otherwise centres at -460 * i, which would be -1840 here. The last one ends at -1485,
// only 105 past card 3's -1380. The target is read right after the press, before any time passes.
TEST_F(ChapterScrollerTest, TheLastCardCentresFurther) {
    StartCampaign();
    Campaign().Show(true);
    Step();
    Card(4).OnImageButtonPressed();
    EXPECT_FLOAT_EQ(-105.0f - 460.0f * 3, Campaign().ContentEndPos());
    Advance(1.0);
    EXPECT_FALSE(Campaign().IsCentering());
}

// The return after a fight.
struct BypassCase {
    // Becomes the test's name suffix, so it may hold only letters, digits and underscores and must
    // be unique in the list.
    const char* name;
    bool bypass;
    // May lie beyond the five cards; the ids derived from it then name no map or node in the
    // catalogue.
    int chapter;
    int order;  // of the map last played
    bool chapterDone;
    int openChapter;  // -1: none
    int selected;     // map position selected in it
};

// Each case plays back the state a finished fight leaves behind. It has to be in GameState before
// the menu is built, which is why it is written in BeforeCampaign.
class BypassTest : public ChapterScrollerTest, public ::testing::WithParamInterface<BypassCase> {
protected:
    void BeforeCampaign() override {
        ChapterScrollerTest::BeforeCampaign();
        // Nodes 0 to 28 are completed and 29, the very last, is available, so no locked map
        // affects which one gets selected.
        completed = 29;
        const BypassCase& c = GetParam();
        GameState::SetLastCombatMode(ECombatMode::CAMPAIGN);
        GameState::SetMustBypassToChapterSelection(c.bypass);
        GameState::SetLastChapterPlayed(c.chapter);
        GameState::SetLastOrderMapPlayed(c.order);
        // For chapter 2 and order 2 this gives map 8 and, below, node 17: the second node of that
        // map and the last of its chapter.
        GameState::SetLastMapPlayed(c.chapter * 3 + c.order);
        GameState::SetLastNodePlayed((c.chapter * 3 + c.order) * 2 + 1);
        GameState::SetChapterWasCompletedLastFight(c.chapterDone);
    }
};

// The state must be used up whatever the outcome, even when no chapter opens; the checks after the
// branch therefore run for each case. Left in place, it would send the next visit to the menu
// through the same return.
TEST_P(BypassTest, TheReturnOpensTheChapterToGoOnWith) {
    const BypassCase& c = GetParam();
    StartCampaign();
    Advance(1.0);
    const ChapterBlockUI* open = Campaign().OpenNode();
    if (c.openChapter < 0) {
        EXPECT_EQ(nullptr, open);
    } else {
        ASSERT_NE(nullptr, open);
        EXPECT_EQ(c.openChapter, open->ChapterIndex());
        ASSERT_NE(nullptr, open->ActiveMap());
        EXPECT_EQ(c.selected, open->ActiveMap()->MapIndex());
        EXPECT_TRUE(Campaign().GetGameObject().ActiveSelf());
        // The last map is not reopened.
        EXPECT_FALSE(Campaign().m_mapCanvas->ActiveSelf());
    }
    EXPECT_EQ(ECombatMode::NONE, GameState::GetLastCombatMode());
    EXPECT_FALSE(GameState::GetMustBypassToChapterSelection());
    EXPECT_EQ(-1, GameState::GetLastMapPlayed());
    EXPECT_EQ(-1, GameState::GetLastChapterPlayed());
    EXPECT_FALSE(GameState::GetChapterWasCompletedLastFight());
}

// A finished chapter leads to the first map of the next one (2 to 3), a finished map to the next
// position (1 to 2). After the last chapter there is no card 5, so chapter 4 opens at its first
// map.
INSTANTIATE_TEST_SUITE_P(
    Cases, BypassTest,
    ::testing::Values(BypassCase{"EndOfChapterTwoOpensChapterThreeMapZero", true, 2, 2, true, 3, 0},
                      BypassCase{"EndOfMapOrderOneOpensPositionTwo", true, 1, 1, false, 1, 2},
                      BypassCase{"TheLastNodeIsCapped", true, 4, 2, true, 4, 0},
                      BypassCase{"AChapterBeyondTheCardsOpensNothing", true, 7, 0, false, -1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Map 1 holds nodes 2 and 3. Node 2 was played and is not its map's last, so neither the map nor
// the chapter has ended and the bypass flag is not set here.
class ReturnToMapTest : public ChapterScrollerTest {
protected:
    void BeforeCampaign() override {
        ChapterScrollerTest::BeforeCampaign();
        completed = 3;
        GameState::SetLastCombatMode(ECombatMode::CAMPAIGN);
        GameState::SetLastChapterPlayed(0);
        GameState::SetLastOrderMapPlayed(1);
        GameState::SetLastMapPlayed(1);
        GameState::SetLastNodePlayed(2);
    }
};

// Unlike the bypass cases, the return goes past the chapter cards to the map itself. Blocks count
// from the map's first node, so block 0 is node 2.
TEST_F(ReturnToMapTest, ANodeThatEndsNothingReopensItsMap) {
    StartCampaign();
    Advance(0.5);
    ASSERT_TRUE(Campaign().m_mapCanvas->ActiveSelf());
    ASSERT_TRUE(Map().ShownMap());
    EXPECT_EQ(1, Map().ShownMap()->ExcelId());
    EXPECT_EQ(EMenuSection::FIGHT, menu->m_currentMenuSection);
    EXPECT_EQ(ECombatMode::NONE, GameState::GetLastCombatMode());
    // Node 2 (block 0) is completed, node 3 (block 1) is next.
    EXPECT_TRUE(Map().m_nodeBlocks[0]->m_completedImageGO->ActiveSelf());
    EXPECT_TRUE(Map().m_nodeBlocks[1]->m_button->GetInteractable());
}

}  // namespace
}  // namespace CampaignTest
