// Ads run each action at most once, whatever the service reports and in
// whatever order; the membership offer's wording follows the road in force;
// the forced wait goes on across enables until its end.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "connection/notifications/LocalNotifications.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/data/GlobalInfo.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/ui/Countdown.h"
#include "menu/AdsManager.h"
#include "menu/MemberChestUI.h"
#include "menu/SubscriptionUI.h"
#include "menu/shop/XsollaManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/services/AdsService.h"
#include "platform/services/NotificationService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "tests/shop/PurchasesFixture.h"

namespace Korvane::Testing {
namespace {

using Outcome = Platform::LocalAdsService::EOutcome;

// Runs the ads manager against the local ads service, whose options decide what an ad does.
// Actions are recorded as tags in ran, so a test can check which of a pair ran, in what order and
// how often.
class AdsTest : public PurchasesFixture {
protected:
    void SetUp() override {
        PurchasesFixture::SetUp();
        // Clears any service left by another test before the manager exists. Options() relies on
        // the local service being in place after this.
        Platform::Ads::SetService(nullptr);
        ads = AdsManager::Create().Get();
        Step();
    }
    void TearDown() override {
        Platform::Ads::SetService(nullptr);
        PurchasesFixture::TearDown();
    }
    Platform::LocalAdsService::Options& Options() { return Platform::Ads::Local()->GetOptions(); }
    // Shows a rewarded ad whose actions append "<tag>+" or "<tag>-".
    void ShowRewarded(const std::string& tag) {
        // The tag is captured by value because the actions run in later steps, when the parameter
        // is already gone.
        ads->ShowRewardedAd(
            "Chest", [this, tag] { ran.push_back(tag + "+"); },
            [this, tag] { ran.push_back(tag + "-"); });
    }
    AdsManager* ads = nullptr;
    std::vector<std::string> ran;
};

// A rewarded ad has two actions, one for success and one for failure. Exactly one of them may run,
// whichever events the service reports and however many.
TEST_F(AdsTest, ARewardedAdRunsOneActionOnceForEachOutcome) {
    struct Case {
        const char* what;
        bool ready;
        Outcome outcome;
        std::vector<std::string> ran;
    };
    // In the first row two events arrive, the reward and then the close. The reward uses up the
    // pair, so the close adds no "a-" and ran ends as just {"a+"}. The last row would be watched
    // if shown, but an ad that is not loaded must end in the failure action.
    const Case cases[] = {
        {"watched: reward, then close", true, Outcome::WATCHED, {"a+"}},
        {"closed early", true, Outcome::CLOSED_EARLY, {"a-"}},
        {"fails to show", true, Outcome::FAILS_TO_SHOW, {"a-"}},
        {"not loaded", false, Outcome::WATCHED, {"a-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ran.clear();
        Options().rewardedReady = c.ready;
        Options().outcome = c.outcome;
        EXPECT_EQ(ads->RewardedAdLoaded(), c.ready);
        ShowRewarded("a");
        EXPECT_TRUE(ran.empty());  // the service answers later
        // Several steps rather than one, so that a reward and its close can both arrive and a
        // wrongly repeated action would show up in ran.
        for (int i = 0; i < 3; ++i) Step();
        EXPECT_EQ(ran, c.ran);
    }
}

TEST_F(AdsTest, ASecondShowReplacesThePendingPairAndLateEventsRunNothing) {
    ShowRewarded("first");
    ShowRewarded("second");
    for (int i = 0; i < 3; ++i) Step();
    // Neither action of the first pair runs, not even its failure action: a replaced pair is
    // dropped silently. The single show result goes to the second pair.
    EXPECT_EQ(ran, std::vector<std::string>{"second+"});
    // Events with nothing pending: nothing runs.
    AdsCAS& cas = *ads->adsCas;
    cas.ReceivedAdRewardEvent();
    cas.RewardedAdClosedEvent();
    cas.RewardedAdFailedToLoad(2);
    EXPECT_EQ(ran, std::vector<std::string>{"second+"});
}

// An interstitial has one callback for all of its ends, good or bad, because the caller just needs
// to know that it can go on.
TEST_F(AdsTest, AnInterstitialsCallbackRunsOnceForTheFirstEnd) {
    using End = std::function<void(AdsCAS&)>;
    const std::vector<std::pair<const char*, End>> ends = {
        {"closed", [](AdsCAS& c) { c.InterstitialAdClosedEvent(); }},
        {"failed to show", [](AdsCAS& c) { c.InterstitialAdFailedToShow("x"); }},
        {"failed to load", [](AdsCAS& c) { c.InterstitialAdFailedToLoad(3); }},
    };
    for (const auto& [what, end] : ends) {
        SCOPED_TRACE(what);
        int calls = 0;
        Options().interstitialReady = false;  // the service reports nothing by itself
        ads->adsCas->ShowInterstitialAd([&calls] { ++calls; });
        // A click is not an end: the ad is still showing, so the callback has to stay pending.
        ads->adsCas->InterstitialAdClicked();
        EXPECT_EQ(calls, 0);
        end(*ads->adsCas);
        // Replays all three ends, including the one just reported. The callback therefore sees
        // four ends in total and must count only the first.
        for (const auto& [other, later] : ends) later(*ads->adsCas);
        for (int i = 0; i < 3; ++i) Step();
        EXPECT_EQ(calls, 1);
    }
}

// A service may answer from inside its show call; the action must still run.
class AnsweringAds : public Platform::AdsService {
public:
    // The listener is a plain pointer that the service does not own; Detach has to clear it before
    // the listener goes away.
    void Initialize(Platform::IAdsListener* l) override { listener = l; }
    void Detach(Platform::IAdsListener* l) override {
        // Only the current listener can detach itself, so a late detach by an earlier one does not
        // cut off its successor.
        if (listener == l)
            listener = nullptr;
    }
    bool IsReady(Platform::EAdKind) const override { return true; }
    void Show(Platform::EAdKind kind) override {
        if (!listener)
            return;
        if (kind == Platform::EAdKind::INTERSTITIAL) {
            listener->OnInterstitialFailedToShow("at once");
        } else {
            // Reward and close both arrive before Show returns. A manager that stored its actions
            // only after calling Show would have nothing to run here, and the close must not run
            // the failure action after the reward.
            listener->OnRewardEarned();
            listener->OnRewardedClosed();
        }
    }
    Platform::IAdsListener* listener = nullptr;
};

class AnsweringAdsTest : public PurchasesFixture {
protected:
    void TearDown() override {
        Platform::Ads::SetService(nullptr);
        PurchasesFixture::TearDown();
    }
};

TEST_F(AnsweringAdsTest, AServiceAnsweringInsideTheShowStillRunsTheAction) {
    // Installed before the manager is created, so that the manager registers its listener with
    // this service and not with the local one.
    Platform::Ads::SetService(std::make_unique<AnsweringAds>());
    AdsManager* ads = AdsManager::Create().Get();
    Step();
    std::vector<std::string> ran;
    ads->ShowInterstitialAd("Combat", [&ran] { ran.push_back("closed"); });
    ads->ShowRewardedAd(
        "Chest", [&ran] { ran.push_back("rewarded"); }, [&ran] { ran.push_back("failed"); });
    // No step lies between the shows and this check, so both actions must have run inside the show
    // calls themselves.
    EXPECT_EQ(ran, (std::vector<std::string>{"closed", "rewarded"}));
}

// Builds the membership offer and its forced wait by hand on one object, with only the widgets
// these tests read.
class SubscriptionTest : public PurchasesFixture {
protected:
    void SetUp() override {
        PurchasesFixture::SetUp();
        auto root = Platform::GameObject::Create("Offer");
        // Inactive while the fields below are filled, so the components do not start work on
        // widgets that are still null.
        root->SetActive(false);
        offer = root->AddComponent<SubscriptionUI>().Get();
        wait = root->AddComponent<SubscriptionUiRewardAd>().Get();
        // Kept disabled so that activating the object does not start a wait; the wait test first
        // sets its length and then enables it.
        wait->SetEnabled(false);
        offer->monthButtonGO = Platform::GameObject::Create("Month", root);
        offer->alreadyMemberButtonGO = Platform::GameObject::Create("Member", root);
        offer->monthTitle = Platform::UIFactory::CreateText("Title", root, "", 30);
        offer->monthPrice = Platform::UIFactory::CreateText("Price", root, "", 30);
        offer->legalInfoText = Platform::UIFactory::CreateText("Legal", root, "", 30);
        wait->_loadingImage = Platform::UIFactory::CreateImage("Loading", root, "", {10, 10});
        wait->_closeButton = Platform::UIFactory::CreateButton("Close", root, "", "", {10, 10});
        wait->_timeLeftText = Platform::UIFactory::CreateText("Left", root, "", 30);
        web = XsollaManager::Create().Get();
        Step();
    }
    static std::string Text(const char* key) {
        return Localization::LocalizationManager::GetLocalizedValue(key);
    }
    SubscriptionUI* offer = nullptr;
    SubscriptionUiRewardAd* wait = nullptr;
    XsollaManager* web = nullptr;
};

TEST_F(SubscriptionTest, TheTrialWordingFollowsTheRoadInForce) {
    web->retrievedInAppPrices["subs_monthly"] = "4.99 EUR";
    struct Case {
        const char* store;
        bool storeTrial;
        bool boughtBefore;
        bool trialShown;
        const char* price;
    };
    // Under google_play the trial follows the store's flag; under xsolla it depends on whether the
    // player ever bought a subscription. In each row the input that should be ignored points the
    // other way: in the first, boughtBefore alone would hide the trial that storeTrial allows.
    const Case cases[] = {
        {"google_play", true, true, true, "0.99 USD"},
        {"google_play", false, false, false, "0.99 USD"},
        {"xsolla", false, false, true, "4.99 EUR"},
        {"xsolla", true, true, false, "4.99 EUR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.store) + (c.trialShown ? " trial" : ""));
        // All three inputs are set before Show, which works out the wording anew each time on the
        // same widgets.
        GlobalInfo::GetInstance().StoreToUse = c.store;
        GlobalInfo::GetInstance().AvailableSubscriptionTrial = c.storeTrial;
        CharacterManager::Player.HasBoughtAnySubscription = c.boughtBefore;
        offer->Show();
        std::string price = Text(c.trialShown ? "#month_subscription_price_free_trial"
                                              : "#month_subscription_price");
        // Fills the price into the localized template as the offer does. The text must contain
        // "@1": without it find gives npos and replace throws.
        price.replace(price.find("@1"), 2, c.price);
        EXPECT_EQ(offer->monthPrice->GetText(), price);
        EXPECT_NE(offer->monthTitle->GetText(), "");
        EXPECT_TRUE(offer->monthButtonGO->ActiveSelf());
        EXPECT_FALSE(offer->alreadyMemberButtonGO->ActiveSelf());
        // Expected in every row, under xsolla as well.
        EXPECT_NE(offer->legalInfoText->GetText().find("Google Play"), std::string::npos);
    }
}

TEST_F(SubscriptionTest, TheForcedWaitGoesOnAcrossEnablesAndEndsWithTheCloseButton) {
    wait->_secondsToWait = 10.0f;
    offer->GetGameObject().SetActive(true);
    wait->SetEnabled(true);
    Advance(4.0, 0.5);
    EXPECT_FALSE(wait->_closeButton->GetGameObject().ActiveSelf());
    // 10 seconds minus the 4 that have passed leaves 6, shown as a whole number.
    EXPECT_EQ(wait->_timeLeftText->GetText(), "6");
    // Enabled again before its end: the same end, not a new wait.
    wait->SetEnabled(false);
    wait->SetEnabled(true);
    // 4 + 6.5 = 10.5 seconds since the first enable, just past the end. Had the second enable
    // restarted the wait, 3.5 seconds would remain and the button would still be hidden.
    Advance(6.5, 0.5);
    EXPECT_TRUE(wait->_closeButton->GetGameObject().ActiveSelf());
    EXPECT_FALSE(wait->_loadingImage->GetGameObject().ActiveSelf());
    // The component switches itself off at its end, which is what lets a later enable begin a new
    // wait.
    EXPECT_FALSE(wait->IsEnabled());
    // After its end a new wait of the full length.
    wait->SetEnabled(true);
    // 9 of the new 10 seconds. If the old end still counted, the component would already have
    // switched itself off.
    Advance(9.0, 0.5);
    EXPECT_TRUE(wait->IsEnabled());
    // No time to wait: it ends at once.
    wait->SetEnabled(false);
    wait->_secondsToWait = 0.0f;
    wait->SetEnabled(true);
    Step();
    EXPECT_FALSE(wait->IsEnabled());
    EXPECT_TRUE(wait->_closeButton->GetGameObject().ActiveSelf());
}

// Feeds server records to the member chest widget and checks what it shows, which notification it
// schedules and what a claim sends.
class MemberChestTest : public PurchasesFixture {
protected:
    void SetUp() override {
        PurchasesFixture::SetUp();
        CharacterManager::Player.InventoryMaxCapacityArmor = 100;
        CharacterManager::Player.InventoryMaxCapacityWeapons = 100;
        auto root = Platform::GameObject::Create("MemberChest");
        chest = root->AddComponent<MemberChestUI>().Get();
        // Goes through the addresses of the four fields so that each gets its own placeholder
        // object; the tests only look at whether these are active.
        for (auto* part : {&chest->noMemberInfo, &chest->memberInfo, &chest->timeInfo,
                           &chest->memberLockedButton})
            *part = Platform::GameObject::Create("Part", root);
        chest->memberAvailableButton =
            Platform::UIFactory::CreateButton("Claim", root, "", "", {10, 10});
        auto countdown = Platform::UIFactory::CreateText("Countdown", root, "", 20);
        // The countdown sits on the object of the text it writes to.
        chest->timeCountdown = countdown->GetGameObject().AddComponent<Countdown>();
        chest->timeCountdown->countdownText = countdown;
        chest->text1 = Platform::UIFactory::CreateText("Title", root, "", 20);
        chest->text2 = Platform::UIFactory::CreateText("Subtitle", root, "", 20);
        Step();
    }
    // The server sends numbers and booleans as strings, so Record(3600, true) carries "3600" and
    // "True". The widget has to parse them.
    static Json Record(int seconds, bool firstTime, const char* image = "2") {
        return Json{{"id", "member-1"},
                    {"excel_id", "7"},
                    {"num_items", "2"},
                    {"text_1", "#chests"},
                    {"text_2", "#chests"},
                    {"image", image},
                    {"items_type", "0"},
                    {"first_time_member_chest", firstTime ? "True" : "False"},
                    {"seconds_to_chest_available", std::to_string(seconds)},
                    {"content", Json::array()}};
    }
    void SetMember(bool member) {
        // Membership is an expiry on the clock that counts from startup, not a calendar date. An
        // hour ahead makes a member; zero has already passed, so it means no membership.
        CharacterManager::Player.SubscriptionExpirationTime =
            member ? static_cast<float>(Platform::Time::RealtimeSinceStartup()) + 3600.0f : 0.0f;
    }
    // Looks the notification up by the member chest's own id, so others that happen to be
    // scheduled do not count. Empty when there is none.
    static std::optional<Platform::LocalNotification> Notice() {
        const int id = LocalNotifications::GetInstance()->memberChestId;
        for (const auto& n : Platform::Notifications::Instance().Scheduled())
            if (n.id == id)
                return n;
        return std::nullopt;
    }
    MemberChestUI* chest = nullptr;
};

TEST_F(MemberChestTest, TheWidgetFollowsMembershipAndTheCountdown) {
    struct Case {
        const char* what;
        bool member, firstTime;
        int seconds;
        bool claim, locked, time, noMember, notice;
        const char* trigger;
    };
    // A player who is not a member and never had a chest sees the membership info in place of the
    // time; one who had a chest before sees the time. Both get the "beMember" trigger. The
    // claimable row comes first, before any other row has scheduled a notification.
    const Case cases[] = {
        {"member, claimable", true, false, 0, true, false, false, false, false, "claim"},
        {"member, waiting", true, false, 3600, false, true, true, false, true, "wait"},
        {"not a member, first time", false, true, 3600, false, true, false, true, true, "beMember"},
        {"not a member, had one", false, false, 3600, false, true, true, false, true, "beMember"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before the record is filled in, since FillChestInfo decides the display from the
        // membership at that moment.
        SetMember(c.member);
        chest->FillChestInfo(Record(c.seconds, c.firstTime));
        EXPECT_EQ(chest->memberAvailableButton->GetGameObject().ActiveSelf(), c.claim);
        EXPECT_EQ(chest->memberLockedButton->ActiveSelf(), c.locked);
        EXPECT_EQ(chest->timeInfo->ActiveSelf(), c.time);
        EXPECT_EQ(chest->noMemberInfo->ActiveSelf(), c.noMember);
        EXPECT_EQ(chest->memberInfo->ActiveSelf(), !c.noMember);
        EXPECT_EQ(chest->LastTrigger(), c.trigger);
        const auto notice = Notice();
        // Has to stop the test on a mismatch, as the lines below read the notification's fields.
        ASSERT_EQ(notice.has_value(), c.notice);
        if (notice) {
            EXPECT_EQ(notice->text, Localization::LocalizationManager::GetLocalizedValue(
                                        "#member_chest_available"));
            EXPECT_EQ(notice->channelId, "chest_channel");
            const auto in = std::chrono::duration_cast<std::chrono::seconds>(
                                notice->fireTime - Platform::Time::WallClock())
                                .count();
            // A little time passes between scheduling and this check, and the cast drops
            // fractions, so 3599 is a normal result. Hence the tolerance of 2 seconds.
            EXPECT_NEAR(static_cast<double>(in), 3600.0, 2.0);
        }
    }
}

TEST_F(MemberChestTest, TheImageNumberGivesTheIndexAndAClaimSendsTheChestOnce) {
    // Image numbers count from one and the index from zero, so "6" gives 5. "0" and text that is
    // no number both leave -1, meaning no sprite.
    for (const auto& [image, index] :
         std::vector<std::pair<const char*, int>>{{"6", 5}, {"0", -1}, {"x", -1}}) {
        SCOPED_TRACE(image);
        // Reset for each row; otherwise the 5 from the first row could remain and hide what the
        // later ones do.
        chest->chestSpriteIndex = -1;
        chest->FillChestInfo(Record(0, false, image));
        EXPECT_EQ(chest->chestSpriteIndex, index);
    }
    SetMember(true);
    // Drops what setup and the fills above sent, so that only the emits of the button press are
    // counted.
    socket->emits.clear();
    chest->OnClaimButtonPress();
    std::vector<Json> claims;
    // Accepts the payload either nested under "data" or directly in the event, so the check does
    // not depend on how the command is wrapped.
    for (const auto& e : socket->emits)
        if (e.event == "command" && e.data.value("command", "") == "c_claim_member_chest")
            claims.push_back(e.data.contains("data") ? e.data["data"] : e.data);
    ASSERT_EQ(claims.size(), 1u);
    // The record held the id as the string "7"; the claim must send it as a number.
    EXPECT_EQ(claims[0]["chest_excel_id"], 7);
    // The button is locked as soon as the claim goes out, so the player cannot press it again
    // while the answer is pending.
    EXPECT_FALSE(chest->memberAvailableButton->GetInteractable());
}

}  // namespace
}  // namespace Korvane::Testing
