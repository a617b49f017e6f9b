// The home quest widget: its first request, the states the active quest and
// the ad allowance give it, the ad wait, the see-ad press with and without
// an ad, and the model's pushes.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/ui/Countdown.h"
#include "menu/SubscriptionUI.h"
#include "platform/services/AdsService.h"
#include "platform/services/NotificationService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/quests/QuestsHomeUI.h"
#include "progression/quests/QuestsSlotsData.h"
#include "tests/quests/QuestsFixture.h"

namespace QuestsTest {
namespace {

using Korvane::EQuestHomeStates;

// Drives the home quest widget through the fixture: server replies go in, and the tests read back
// its state, its buttons and the commands it sent. SetUp builds the whole screen and then drains
// the command queue into firstCommands, so later checks count commands sent after start-up. Most
// tests deliver an active quest, let frames or time pass, and press a button through its onClick
// event. The widget shares its quest with the model, so some checks read both.
class QuestsHomeTest : public QuestsFixture {
protected:
    void SetUp() override {
        QuestsFixture::SetUp();
        BuildScreen();
        firstCommands = TakeCommandNames();
    }

    Korvane::QuestsHomeUI& Home() { return *quests.home; }
    // ActiveInHierarchy is used so that a button under an inactive parent counts as hidden. An
    // unset reference counts as hidden too.
    static bool Shown(const Platform::Ref<Platform::Button>& b) {
        return b && b->GetGameObject().ActiveInHierarchy();
    }

    std::vector<std::string> firstCommands;
};

// The state stays NONE until a reply arrives. Hiding and showing the widget again must not send a
// second request.
TEST_F(QuestsHomeTest, ItAsksForTheActiveQuestOnceWhenFirstStarted) {
    EXPECT_EQ(firstCommands, std::vector<std::string>{"c_get_active_character_quest"});
    EXPECT_EQ(Home().CurrentState(), EQuestHomeStates::NONE);
    Home().GetGameObject().SetActive(false);
    Step();
    Home().GetGameObject().SetActive(true);
    Step();
    EXPECT_TRUE(TakeCommands().empty());
}

TEST_F(QuestsHomeTest, StatesFromTheActiveQuest) {
    struct Case {
        const char* name;
        bool member;
        Json active;
        EQuestHomeStates state;
        bool seeQuests, seeAd, collect;
    };
    // Both rows with no quest expect the default look. The row with 3 ads watched has 5400 - 2700
    // s left, 900 s taken off for each ad, and its allowance is spent, so it gets the same layout
    // as a member's quest.
    const Case cases[] = {
        {"no quest", false, nullptr, EQuestHomeStates::STANDARD, true, false, false},
        {"no map", false, "none", EQuestHomeStates::STANDARD, true, false, false},
        {"a member's running quest", true, Active(2, 1, 3000),
         EQuestHomeStates::ACTIVE_QUEST_WITHOUT_ADS, true, false, false},
        {"a non-member with ads", false, Active(2, 1, 3000),
         EQuestHomeStates::ACTIVE_QUEST_WITH_ADS, false, true, false},
        {"a non-member with none left", false, Active(2, 1, 5400 - 2700, 3),
         EQuestHomeStates::ACTIVE_QUEST_WITHOUT_ADS, true, false, false},
        {"a quest past its end", false, Active(2, 1, 0), EQuestHomeStates::ACTIVE_QUEST_COMPLETED,
         false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetMember(c.member);
        // A marker id that none of the replies carries. Finding 2 or -1 afterwards proves that
        // this delivery overwrote it.
        quests.model->activeCharacterQuest.id = 42;
        DeliverActive(c.active);
        Step();
        EXPECT_EQ(Home().CurrentState(), c.state);
        EXPECT_EQ(Shown(Home()._seeQuestsButton), c.seeQuests);
        EXPECT_EQ(Shown(Home()._seeAdButton), c.seeAd);
        EXPECT_EQ(Shown(Home()._collectRewardButton), c.collect);
        // The model on its own keeps its quest when the reply is not a map, so the -1 has to come
        // from the widget's empty copy.
        EXPECT_EQ(quests.model->activeCharacterQuest.id, c.active.is_object() ? 2 : -1)
            << "the widget writes its copy into the model";
        // The widget shows the quest's name in capitals and its own preview picture; without a
        // quest both fall back to defaults.
        if (c.active.is_object()) {
            EXPECT_EQ(Home()._titleText->GetText(), "BANDIT ROAD");
            EXPECT_EQ(Home()._backgroundImage->GetSprite(),
                      "GUI Previews/Quests/quests_image_2.png");
        } else {
            EXPECT_EQ(Home()._titleText->GetText(), "QUESTS");
            EXPECT_EQ(Home()._backgroundImage->GetSprite(), "GUI/Quests/HomeDefault");
        }
    }
}

// The quest has 3 s left and 4.5 s pass in quarter-second frames. No reply arrives in between, so
// the widget's own countdown has to make the change.
TEST_F(QuestsHomeTest, TheCountdownsEndSwitchesToCollect) {
    DeliverActive(Active(2, 1, 3));
    EXPECT_EQ(Home().CurrentState(), EQuestHomeStates::ACTIVE_QUEST_WITH_ADS);
    Advance(4.5, 0.25);
    EXPECT_EQ(Home().CurrentState(), EQuestHomeStates::ACTIVE_QUEST_COMPLETED);
    EXPECT_TRUE(Shown(Home()._collectRewardButton));
    EXPECT_FALSE(Shown(Home()._seeAdButton));
}

TEST_F(QuestsHomeTest, NoAdsLeftUntilTheNextPeriodUnlocks) {
    // 3 ads just watched on a 5 h quest: the next 3 unlock 10800 s after launch.
    Json quest = Active(2, 1, 18000 - 2700, 3);
    // Overrides the fixture's duration, because the unlock time is worked out from the quest's
    // length.
    quest["quest_duration"] = 18000;
    DeliverActive(quest);
    EXPECT_EQ(Home().CurrentState(), EQuestHomeStates::ACTIVE_QUEST_WITHOUT_ADS);
    // 10790 s is 10 s short of the unlock at 10800 s. The next 20 s reach 10810 s and cross it,
    // which makes 3 ads available again.
    Advance(10790, 5.0);
    EXPECT_EQ(Home().CurrentState(), EQuestHomeStates::ACTIVE_QUEST_WITHOUT_ADS);
    Advance(20, 1.0);
    EXPECT_EQ(Home().CurrentState(), EQuestHomeStates::ACTIVE_QUEST_WITH_ADS);
    EXPECT_EQ(Home().AvailableAdsToSee(), 3);
}

TEST_F(QuestsHomeTest, SeeAdWithAnAdSendsItAndReschedulesTheNotification) {
    DeliverActive(Active(2, 1, 3000));
    Step();
    Home()._seeAdButton->onClick.Invoke();
    // The command is read after a frame, once the ad has had time to report its outcome.
    Step();
    EXPECT_EQ(TakeCommandNames(), std::vector<std::string>{"c_add_ad_viewed_on_quest_character"});
    EXPECT_TRUE(Home().CanSeeWaitForAd());
    const auto scheduled = Platform::Notifications::Instance().Scheduled();
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0].id, 9000);
    EXPECT_EQ(scheduled[0].channelId, "quests_channel");
}

// With no ad ready the view still counts: the command goes out within the press itself, without a
// frame passing, and the subscription offer opens in place of the ad.
TEST_F(QuestsHomeTest, SeeAdWithNoAdReadyCountsItAndOpensTheOffer) {
    Platform::Ads::Local()->GetOptions().rewardedReady = false;
    DeliverActive(Active(2, 1, 3000));
    Home()._seeAdButton->onClick.Invoke();
    EXPECT_EQ(TakeCommandNames(), std::vector<std::string>{"c_add_ad_viewed_on_quest_character"});
    EXPECT_EQ(quests.subscription->ShownCount(), 1);
    EXPECT_EQ(quests.subscription->GetComponent<Korvane::SubscriptionUiRewardAd>()->EnabledCount(),
              1);
    EXPECT_EQ(ads->RewardedAdsShown(), 0);
}

TEST_F(QuestsHomeTest, TheModelsPushStartsTheAdWaitAndItsEndResetsTheWidget) {
    // The screen listens too once opened; its model pushes to the widget.
    quests.canvas->GetGameObject().SetActive(true);
    Step();
    DeliverSlots(Json::array({Quest(1), Quest(2), Quest(3)}));
    DeliverActive(Active(2, 1, 3000));
    EXPECT_EQ(Home().CurrentState(), EQuestHomeStates::ACTIVE_QUEST_WITH_ADS);
    EXPECT_TRUE(Home().IsAdWaitRunning()) << "a quest that just began";
    EXPECT_EQ(Home()._waitForSeeAdText->GetText(), "5");
    // The wait lasts 5 s, so 5.5 s leaves room for the frame that ends it.
    Advance(5.5, 0.25);
    EXPECT_FALSE(Home().IsAdWaitRunning());
    EXPECT_TRUE(Shown(Home()._seeAdButton));
    // Ending the quest must clear the widget's own copy and its ad wait, not just the model's
    // quest.
    DeliverEnded(1);
    EXPECT_EQ(Home().CurrentState(), EQuestHomeStates::STANDARD);
    EXPECT_TRUE(Home().ActiveCharacterQuest().IsEmpty());
    EXPECT_FALSE(Home().CanSeeWaitForAd());
}

TEST_F(QuestsHomeTest, SeeQuestsOpensTheScreenAndHidesThePlayer) {
    // A null reply gives the state in which the see-quests button is the one on show.
    DeliverActive(nullptr);
    Home()._seeQuestsButton->onClick.Invoke();
    EXPECT_TRUE(quests.canvas->GetGameObject().ActiveSelf());
    EXPECT_FALSE(player->ActiveSelf());
}

}  // namespace
}  // namespace QuestsTest
