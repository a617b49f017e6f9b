// The quests screen built as in the menu scene, against the real
// dispatcher: the cards' layouts, the actions with and without an ad, the
// outcomes of a collected quest, the level gate, expired offers, reopening
// and the completion notification.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "connection/notifications/LocalNotifications.h"
#include "foundation/ui/Countdown.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/MessageBoxUI.h"
#include "foundation/ui/ServerWait.h"
#include "foundation/ui/YesNoBoxUI.h"
#include "items/CurrencyObtained.h"
#include "items/StackableItemButton.h"
#include "menu/SubscriptionUI.h"
#include "platform/services/AdsService.h"
#include "platform/services/NotificationService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/quests/QuestCardUI.h"
#include "progression/quests/QuestsManager.h"
#include "progression/quests/QuestsSlotsData.h"
#include "tests/quests/QuestsFixture.h"

namespace QuestsTest {
namespace {

using Korvane::QuestCardUI;

// The Shown overloads ask the same question of a button, another component or a game object: is it
// set, and active along with its parents? An object needs its own overload because it is asked
// directly, while a component is asked through its game object.
bool Shown(const Platform::Ref<Platform::Button>& button) {
    return button && button->GetGameObject().ActiveInHierarchy();
}

template <class T>
bool Shown(const Platform::Ref<T>& component) {
    return component && component->GetGameObject().ActiveInHierarchy();
}

bool Shown(const Platform::Ref<Platform::GameObject>& object) {
    return object && object->ActiveInHierarchy();
}

// Plays the server and the player against a fully built quests screen. Open shows the canvas and
// answers its requests, after which a test clicks a card, reads the commands sent and delivers the
// reply. Several tests loop over cases on one screen, so they hide the canvas before each Open and
// end a leftover quest where the next case needs none.
class QuestsScreenTest : public QuestsFixture {
protected:
    void SetUp() override {
        QuestsFixture::SetUp();
        BuildScreen();
    }

    // Opens the screen and answers its requests: three offers, then the
    // active quest; the pictures load in the next frames.
    void Open(const Json& active = nullptr, const Json& slots = Json()) {
        quests.canvas->GetGameObject().SetActive(true);
        Step();
        // The offers go first because the cards are made when the active-quest reply comes in. A
        // null slots argument stands for the default three offers, so an explicit null reply can't
        // be delivered through Open.
        DeliverSlots(slots.is_null() ? Json::array({Quest(1), Quest(2), Quest(3)}) : slots);
        DeliverActive(active);
        Step();
        Step();
        // Opening sends requests of its own; dropping them here lets tests expect an exact number
        // of commands.
        TakeCommands();
    }

    QuestCardUI& Card(size_t i) {
        const auto& cards = quests.manager->QuestCards();
        // EXPECT_LT records the failure but does not stop, so the at() below throws on a bad index
        // instead of reading past the end.
        EXPECT_LT(i, cards.size());
        return *cards.at(i);
    }

    // Checks what a real tap needs, because invoking onClick directly would not show that the
    // button was hidden or disabled. A failed ASSERT leaves just this helper, and the calling test
    // runs on.
    static void Click(const Platform::Ref<Platform::Button>& button) {
        ASSERT_TRUE(button);
        ASSERT_TRUE(button->GetGameObject().ActiveInHierarchy())
            << button->GetGameObject().GetName();
        ASSERT_TRUE(button->IsInteractable()) << button->GetGameObject().GetName();
        button->onClick.Invoke();
    }

    // Gives an empty text when no box is open or the box has no text, so "" in a case table means
    // that no message is expected.
    std::string LastMessageText() const {
        auto box = Korvane::MessageBox::messageBox;
        return box && box->m_text ? box->m_text->GetText() : "";
    }
};

TEST_F(QuestsScreenTest, CreationAsksForEverySlotThenForTheActiveQuest) {
    quests.canvas->GetGameObject().SetActive(true);
    Step();
    const std::vector<Json> sent = TakeCommands();
    ASSERT_FALSE(sent.empty());
    // Only the last command is checked, as building the screen has already queued others, such as
    // the home widget's request.
    EXPECT_EQ(sent.back()["command"], "c_get_current_server_quests");
    EXPECT_EQ(sent.back()["data"], Json::object());
    DeliverSlots(Json::array({Quest(1), Quest(2), Quest(3)}));
    EXPECT_EQ(TakeCommandNames(), std::vector<std::string>{"c_get_active_character_quest"});
    EXPECT_FALSE(quests.manager->AreQuestsCardsInitialized()) << "cards follow the active quest";
    DeliverActive(nullptr);
    ASSERT_EQ(quests.manager->QuestCards().size(), 3u);
    // Card names count from 0, like slots, so the third card is QuestCard2.
    EXPECT_EQ(Card(2).GetGameObject().GetName(), "QuestCard2");
}

TEST_F(QuestsScreenTest, TheCardsLayoutByStateMembershipAndAds) {
    struct Case {
        const char* name;
        bool member;
        Json active;
        // Card 1, then card 0.
        bool launch, launchNoSubs, inactive, cancel, seeAd, offerCountdown, frame;
        bool otherInactive;
    };
    // The active quest sits in slot 1, so card 1 shows it and card 0 stands for the others, whose
    // launch buttons turn inactive while a quest runs. A non-member gets cancel once no ads are
    // left; a member gets it from the start.
    const Case cases[] = {
        {"no quest, member", true, nullptr, true, false, false, false, false, true, false, false},
        {"no quest, non-member", false, nullptr, false, true, false, false, false, true, false,
         false},
        {"running, non-member, ads allowed", false, Active(2, 1, 3000), false, false, false, false,
         true, false, true, true},
        // 3 ads just watched on a fresh quest: the allowance is used up.
        {"running, non-member, no ads left", false, Active(2, 1, 5400 - 2700, 3), false, false,
         false, true, false, false, true, true},
        {"running, member", true, Active(2, 1, 3000), false, false, false, true, false, false, true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetMember(c.member);
        // Open shows the canvas again, so each case goes through a real opening with its own
        // membership.
        quests.canvas->GetGameObject().SetActive(false);
        Open(c.active);
        QuestCardUI& card = Card(1);
        EXPECT_EQ(Shown(card.launchButton), c.launch);
        EXPECT_EQ(Shown(card.launchButtonNoSubs), c.launchNoSubs);
        EXPECT_EQ(Shown(card.launchButtonInactive), c.inactive);
        EXPECT_EQ(Shown(card.cancelButton), c.cancel);
        // A quest that just began starts with the ad wait, which covers for the button, so either
        // of the two counts as the see-ad layout.
        EXPECT_EQ(Shown(card.seeAdButton) || card.IsAdWaitRunning(), c.seeAd);
        EXPECT_EQ(Shown(card._countdown), c.offerCountdown);
        EXPECT_EQ(Shown(card._frameActive), c.frame);
        EXPECT_EQ(Shown(card.collectRewardButton) || Shown(card.collectRewardNoSubsButton), false);
        EXPECT_EQ(Shown(Card(0).launchButtonInactive), c.otherInactive);
        if (!c.active.is_null()) {
            EXPECT_EQ(card._countdownText->GetText(), "In progress");
            // Status 3 is neither success nor defeat: it clears the quest without opening a reward
            // or defeat box.
            DeliverEnded(3);  // back to no quest for the next case
        }
    }
}

TEST_F(QuestsScreenTest, ACardShowsTheQuestsValues) {
    Json pack = Quest(2);
    pack["risk"] = 0.07;
    pack["reward_currency_id"] = 9;  // EnergyPack2
    // 90000 s is 25 hours. The text keeps counting hours past 24 instead of turning to days, and
    // the player is no member here, so the length is not halved.
    pack["quest_duration"] = 90000;
    Open(nullptr, Json::array({Quest(1), pack}));
    QuestCardUI& card = Card(1);
    EXPECT_EQ(card._questNameText->GetText(), "Bandit Road");
    EXPECT_EQ(card._durationText->GetText(), "25:00 hours");
    EXPECT_EQ(card._riskText->GetText(), "Risk: 7%");
    EXPECT_EQ(card._riskImage->GetSprite(), "GUI/Quests/risk_middle");
    EXPECT_EQ(card._currencyAmountText->GetText(), "1050");
    EXPECT_EQ(card._image->GetSprite(), "GUI Previews/Quests/quests_image_2.png");
    // The other card keeps the fixture's own risk, which falls in the low band, while 7% falls in
    // the middle one.
    EXPECT_EQ(Card(0)._riskImage->GetSprite(), "GUI/Quests/risk_low");
}

TEST_F(QuestsScreenTest, LaunchDependsOnMembershipAndTheAd) {
    struct Case {
        const char* name;
        bool member;
        bool adReady;
        bool adSucceeds;
        bool launched;
        int adsShown;
        int offersShown;
    };
    // An ad that fails blocks the launch, but one that isn't ready does not: the quest starts and
    // the subscription offer is shown. In that last row adSucceeds has no effect, since no ad
    // plays.
    const Case cases[] = {
        {"member: at once, no ad", true, true, true, true, 0, 0},
        {"non-member watches the ad first", false, true, true, true, 1, 0},
        {"non-member whose ad fails", false, true, false, false, 1, 0},
        {"non-member with no ad ready", false, false, true, true, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetMember(c.member);
        auto& adOptions = Platform::Ads::Local()->GetOptions();
        adOptions.rewardedReady = c.adReady;
        adOptions.outcome = c.adSucceeds ? Platform::LocalAdsService::EOutcome::WATCHED
                                         : Platform::LocalAdsService::EOutcome::CLOSED_EARLY;
        // The ad and offer counters keep growing across the cases, so each case compares against
        // its starting values.
        const int adsBefore = ads->RewardedAdsShown();
        const int offersBefore = quests.subscription->ShownCount();
        quests.canvas->GetGameObject().SetActive(false);
        Open();
        QuestCardUI& card = Card(1);
        Click(c.member ? card.launchButton : card.launchButtonNoSubs);
        // Membership decides which of the two launch buttons a card uses, so it is enough that one
        // of them is disabled.
        EXPECT_FALSE(Card(0).launchButtonNoSubs->IsInteractable() &&
                     Card(0).launchButton->IsInteractable())
            << "the other cards wait";
        // Gives the ad a frame to report back before the commands are read.
        Step();
        std::vector<Json> launches;
        // Other commands may be queued too, so the launches are picked out by name.
        for (const Json& sent : TakeCommands())
            if (sent["command"] == "c_start_new_quest_on_character")
                launches.push_back(sent["data"]);
        EXPECT_EQ(launches.size(), c.launched ? 1u : 0u);
        if (c.launched) {
            // Both values come from the clicked card: quest 2 is its offer and slot 1 is its place
            // in the row.
            EXPECT_EQ(launches[0], Json({{"quest_definition_id", 2}, {"slot", 1}}));
        }
        EXPECT_EQ(ads->RewardedAdsShown() - adsBefore, c.adsShown);
        EXPECT_EQ(quests.subscription->ShownCount() - offersBefore, c.offersShown);
        if (!c.launched) {
            EXPECT_EQ(LastMessageText(), "The video could not be shown. Try again later.");
            EXPECT_TRUE(Card(0).launchButtonNoSubs->IsInteractable()) << "usable again";
            EXPECT_TRUE(card.launchButtonNoSubs->IsInteractable());
        }
    }
}

// A launch, a collect or a cancel the server refuses or never answers: the
// cards take taps again (no button left loading), the quest as it was.
TEST_F(QuestsScreenTest, ARefusedOrLostActionGivesTheCardsTheirButtonsBack) {
    // A member launches and collects without an ad, so the server's answer is the one thing the
    // buttons wait for.
    SetMember(true);
    const struct {
        const char* name;
        std::function<void()> end;
    } ends[] = {
        {"refused",
         [this] {
             socket->Deliver(
                 "s_send_error",
                 Json::array({Json{{"message", "ERR_NOT_ENOUGH_CURRENCY"}, {"error_code", 1}}}));
             Step();
         }},
        {"lost", [this] { Advance(Korvane::ServerWait::K_DEFAULT_TIMEOUT_SECONDS + 1); }},
    };
    for (const auto& e : ends) {
        SCOPED_TRACE(e.name);
        quests.canvas->GetGameObject().SetActive(false);
        Open();
        Click(Card(1).launchButton);
        Step();
        // These must hold first: if the click had not disabled the buttons, finding them usable
        // later would prove nothing.
        ASSERT_FALSE(Card(1).launchButton->IsInteractable());
        ASSERT_FALSE(Card(0).launchButton->IsInteractable());
        e.end();
        // Clears any message box the failure left, so that it can't affect the checks or the next
        // round.
        Korvane::MessageBox::CloseMessageBox();
        Step();
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_TRUE(Shown(Card(i).launchButton)) << i;
            EXPECT_TRUE(Card(i).launchButton->IsInteractable()) << i;
        }

        // The second half repeats the check for a collect, on a quest that ended a second ago.
        quests.canvas->GetGameObject().SetActive(false);
        Open(Active(2, 1, -1));
        Click(Card(1).collectRewardButton);
        Step();
        ASSERT_FALSE(Card(1).collectRewardButton->IsInteractable());
        e.end();
        Korvane::MessageBox::CloseMessageBox();
        Step();
        EXPECT_TRUE(Shown(Card(1).collectRewardButton));
        EXPECT_TRUE(Card(1).collectRewardButton->IsInteractable());
        // Drops this round's commands so that they don't reach the next one.
        TakeCommands();
    }
}

// The quest is already over when the reply arrives, so no countdown runs out on screen and the
// layout has to come from the reply alone. Members and non-members get different collect buttons.
TEST_F(QuestsScreenTest, AQuestPastItsEndShowsTheCollectLayoutAtOnce) {
    for (const bool member : {false, true}) {
        SCOPED_TRACE(member);
        SetMember(member);
        quests.canvas->GetGameObject().SetActive(false);
        Open(Active(2, 1, -1));  // ended a second ago
        QuestCardUI& card = Card(1);
        EXPECT_EQ(Shown(card.collectRewardButton), member);
        EXPECT_EQ(Shown(card.collectRewardNoSubsButton), !member);
        EXPECT_FALSE(Shown(card.cancelButton));
        EXPECT_FALSE(Shown(card.seeAdButton));
        EXPECT_EQ(card._countdownText->GetText(), "Completed");
        // Clears the quest without a pop-up, so the next round starts from none.
        DeliverEnded(3);
    }
}

TEST_F(QuestsScreenTest, CollectingAndTheOutcomes) {
    struct Case {
        const char* name;
        Json status;
        bool defeatShown;
        int rewardsShown;
        const char* message;
    };
    // The status decides the outcome: 1 pays the reward, 2 shows the defeat box, another number
    // does neither, and a missing one reports an error and keeps the quest so that it can be
    // collected again.
    const Case cases[] = {
        {"success: the reward pop-up", 1, false, 1, ""},
        {"defeat: the defeat box, no reward", 2, true, 0, ""},
        {"another status: nothing", 3, false, 0, ""},
        {"no status: the error, the quest kept", nullptr, false, 0,
         "The quest could not be collected. Try again."},
    };
    SetMember(true);
    // The instance is held as an interface, and the test needs the concrete pop-up to read its
    // item. The assertion stops the test if the cast fails.
    auto* popUp =
        dynamic_cast<Korvane::CurrencyObtained*>(Korvane::ICurrencyObtained::GetInstance());
    ASSERT_NE(popUp, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The message box is a static reference, and the pop-ups stay open once shown. Without
        // this reset a box from the previous case would pass for this one's.
        Korvane::MessageBox::messageBox = {};
        refs->newMessageBox->GetGameObject().SetActive(false);
        popUp->GetGameObject().SetActive(false);
        quests.canvas->GetGameObject().SetActive(false);
        Open(Active(2, 1, -1));  // ended a second ago
        Click(Card(1).collectRewardButton);
        EXPECT_FALSE(Card(1).collectRewardButton->IsInteractable()) << "loading";
        // Read with no frame in between: a member's collect is sent within the click, with no ad
        // before it.
        const std::vector<Json> sent = TakeCommands();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0]["data"], Json({{"has_been_completed", true}}));
        DeliverEnded(c.status);
        EXPECT_EQ(refs->newMessageBox->GetGameObject().ActiveSelf(), c.defeatShown);
        if (c.defeatShown) {
            EXPECT_EQ(refs->newMessageBox->titleText->GetText(), "Defeat");
        }
        EXPECT_EQ(popUp->GetGameObject().ActiveSelf() ? 1 : 0, c.rewardsShown);
        if (c.rewardsShown) {
            EXPECT_EQ(popUp->stackableItem->currencyQuantity, 250);
            EXPECT_EQ(popUp->stackableItem->Currency, Korvane::Currency::Gold);
        }
        // The defeat box is reached through refs and does not count as a message, so its row
        // expects an empty text.
        EXPECT_EQ(LastMessageText(), c.message);
        // The quest survives an unreadable end, so the case finishes it with status 3, and the
        // check that it is empty then holds for each row.
        if (c.status.is_null()) {
            EXPECT_TRUE(Card(1).collectRewardButton->IsInteractable()) << "the loading ended";
            EXPECT_FALSE(quests.model->activeCharacterQuest.IsEmpty());
            DeliverEnded(3);
        }
        EXPECT_TRUE(quests.model->activeCharacterQuest.IsEmpty());
    }
}

TEST_F(QuestsScreenTest, CancelAsksFirst) {
    SetMember(true);
    Open(Active(2, 1, 3000));
    QuestCardUI& card = Card(1);
    Click(card.cancelButton);
    ASSERT_TRUE(refs->yesNoBox->GetGameObject().ActiveSelf());
    // Answering no must send nothing and leave the button usable, which the second click relies
    // on.
    refs->yesNoBox->OnNoPressed();
    EXPECT_TRUE(card.cancelButton->IsInteractable());
    EXPECT_TRUE(TakeCommands().empty());
    Click(card.cancelButton);
    refs->yesNoBox->OnYesPressed();
    const std::vector<Json> sent = TakeCommands();
    ASSERT_EQ(sent.size(), 1u);
    // Cancelling sends the same field as collecting does, with false in place of true.
    EXPECT_EQ(sent[0]["data"], Json({{"has_been_completed", false}}));
}

TEST_F(QuestsScreenTest, ASeenAdWaitsFiveSecondsOnTheButton) {
    SetMember(false);
    Open(Active(2, 1, 3000));
    QuestCardUI& card = Card(1);
    EXPECT_TRUE(card.IsAdWaitRunning()) << "a quest that just began waits too";
    // The first wait has to run out before the see-ad button can be clicked. The extra half second
    // covers the frame in which it ends.
    Advance(5.5);
    ASSERT_FALSE(card.IsAdWaitRunning());
    Click(card.seeAdButton);
    EXPECT_FALSE(card.seeAdButton->IsInteractable()) << "loading while the ad plays";
    Step();
    EXPECT_EQ(TakeCommandNames(), std::vector<std::string>{"c_add_ad_viewed_on_quest_character"});
    // The server's answer to the ad: one ad viewed and 900 s less to go, from 3000 to 2100. The
    // new count starts the next wait.
    DeliverActive(Active(2, 1, 2100, 1));
    ASSERT_TRUE(card.IsAdWaitRunning());
    std::vector<std::string> shown;
    for (int i = 0; i < 5; ++i) {
        // Each label is read before its second passes, which gives 5 down to 1 and no 0.
        shown.push_back(card._waitForSeeAdText->GetText());
        EXPECT_FALSE(Shown(card.seeAdButton));
        Advance(1.0);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1"}));
    // One more frame lets the wait end after its fifth second.
    Step();
    EXPECT_FALSE(card.IsAdWaitRunning());
    EXPECT_TRUE(Shown(card.seeAdButton));
    EXPECT_TRUE(card.seeAdButton->IsInteractable());
}

TEST_F(QuestsScreenTest, AMembersAdWaitNeverShowsTheSeeAdButton) {
    SetMember(false);
    Open(Active(2, 1, 3000));
    QuestCardUI& card = Card(1);
    ASSERT_TRUE(card.IsAdWaitRunning());
    // The membership changes while the wait is running. When the wait ends after 5 s it must not
    // bring back the see-ad button, because a member's layout has cancel in its place.
    SetMember(true);
    DeliverActive(Active(2, 1, 3000));
    Advance(6.0);
    EXPECT_FALSE(Shown(card.seeAdButton));
    EXPECT_TRUE(Shown(card.cancelButton));
}

TEST_F(QuestsScreenTest, TheLevelGateCoversTheCardsAboveThePlayer) {
    // The third argument is the level an offer needs. Level 10 is open and 11 is blocked, so the
    // player is at 10 and a level equal to the player's is enough.
    Open(nullptr, Json::array({Quest(1, 3600, 10), Quest(2, 3600, 11), Quest(3, 3600, 1)}));
    EXPECT_FALSE(Shown(Card(0)._blockedQuest));
    EXPECT_TRUE(Shown(Card(1)._blockedQuest));
    EXPECT_FALSE(Shown(Card(2)._blockedQuest));
}

TEST_F(QuestsScreenTest, AnExpiredOfferAsksForItsSlot) {
    SetMember(true);
    // The second offer runs out after 2 s and the first after an hour, so exactly one request is
    // expected, for slot 1.
    Open(nullptr, Json::array({Quest(1, 3600), Quest(2, 2)}));
    // Small frames of 0.1 s let the countdown reach its end as it would in play, with about a
    // second to spare.
    Advance(3.1, 0.1);
    EXPECT_FALSE(Shown(Card(1)._countdown));
    EXPECT_FALSE(Shown(Card(1).launchButton));
    const std::vector<Json> sent = TakeCommands();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["data"], Json({{"slot", 1}}));
}

TEST_F(QuestsScreenTest, ReopeningAsksAgainOnlyAfterAMembershipChange) {
    Open();
    // The order of the rounds matters: the first reopens with nothing changed, the second after
    // the player becomes a member. Offers are read with the membership of the moment, so a change
    // makes the ones on screen out of date.
    for (const bool change : {false, true}) {
        SCOPED_TRACE(change);
        quests.canvas->GetGameObject().SetActive(false);
        if (change)
            SetMember(true);
        // Opened by hand, because Open would drop the very commands being counted.
        quests.canvas->GetGameObject().SetActive(true);
        Step();
        EXPECT_EQ(TakeCommandNames().size(), change ? 1u : 0u);
    }
}

TEST_F(QuestsScreenTest, TheCompletionNotificationFollowsTheActiveQuest) {
    auto& service = Platform::Notifications::Instance();
    Open(Active(2, 1, 600));
    auto scheduled = service.Scheduled();
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0].id, 9000);
    EXPECT_EQ(scheduled[0].channelId, "quests_channel");
    EXPECT_EQ(scheduled[0].text, "A quest is complete. Collect your reward!");
    // The quest had 600 s left on delivery and Open then ran two frames, so the time left is a
    // little under that; the tolerance of 1.5 s absorbs the frames.
    EXPECT_NEAR(
        std::chrono::duration<double>(scheduled[0].fireTime - Platform::Time::WallClock()).count(),
        599.0, 1.5);
    DeliverEnded(1);
    Json next = Quest(5);
    next["slot"] = 1;
    // A one-slot update fills slot 1 again and raises the fill event. That must not schedule a
    // notification while no quest is active.
    DeliverSlots(Json::array({next}));
    EXPECT_TRUE(service.Scheduled().empty()) << "no quest, no notification";
}

TEST_F(QuestsScreenTest, ANewerFillWinsOverAnOlderPictureAndAMissingPictureStillSetsTheTexts) {
    Open();
    QuestCardUI& card = Card(0);
    (void)card.UpdateValues(*Korvane::QuestData::Parse(Quest(3), Korvane::QuestData::EKeys::OFFER,
                                                       false, Platform::Time::WallClock()),
                            false);
    (void)card.UpdateValues(*Korvane::QuestData::Parse(Quest(77), Korvane::QuestData::EKeys::OFFER,
                                                       false, Platform::Time::WallClock()),
                            false);
    Step();
    Step();
    EXPECT_EQ(card.id(), 77);
    // Quest 77 has no translated name, so the text key itself is shown.
    EXPECT_EQ(card._questNameText->GetText(), "#quest_name_77") << "the newest quest's texts";
    // Picture 1 is the one Open gave this card for quest 1.
    EXPECT_EQ(card._image->GetSprite(), "GUI Previews/Quests/quests_image_1.png")
        << "quest 3's late picture is dropped; 77 has none, the old one stays";
}

}  // namespace
}  // namespace QuestsTest
