// The shop's chests tab: sections and pooled rows, the slot's buy button and
// ad gate, a slot record that breaks off, what a purchase sends and
// schedules, and the tutorial's mark on a slot.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "connection/notifications/LocalNotifications.h"
#include "fight/TutorialManager.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/data/GlobalInfo.h"
#include "foundation/ui/SignalBus.h"
#include "foundation/ui/Signals.h"
#include "menu/shop/BuyButton.h"
#include "menu/shop/ShopChestsSectionSlot.h"
#include "menu/shop/ShopSectionChests.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/services/NotificationService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "tests/shop/PurchasesFixture.h"
#include "tests/support/TutorialOverlay.h"

namespace Korvane::Testing {
namespace {

// One chest record as the server sends it, with every number as text. Tests change a single key
// afterwards to vary or break it. A max of -1 stands for no purchase limit.
Json Slot(const std::string& id, int price, int max, int current) {
    return Json{{"id", id},
                {"excel_id", "1"},
                {"slot", "0"},
                {"num_items", "3"},
                {"text_1", "#chest_title"},
                {"text_2", "#chest_subtitle"},
                {"text_3", "#chest_line_3"},
                {"text_4", "#chest_line_4"},
                {"price", std::to_string(price)},
                {"currency_id", "2"},
                {"max_purchases", std::to_string(max)},
                {"current_user_purchases", std::to_string(current)},
                {"remaining_seconds", "3600"},
                {"image", "0"},
                {"items_type", "0"},
                {"content", Json::array()}};
}

// The id becomes the key in Contents(), so the slots of Section(1, ...) are found under
// Contents().at(1).
Json Section(int id, Json slots) {
    return Json{{"section_id", std::to_string(id)},
                {"section_literal", "#chests"},
                {"section_slots", std::move(slots)}};
}

class ShopChestsTest : public PurchasesFixture {
protected:
    void SetUp() override {
        PurchasesFixture::SetUp();
        // The player and GlobalInfo outlive a single test, so each value that decides which button
        // shows or whether a purchase goes through is set again here. The 1000 gems are far above
        // the highest price used below, 25.
        CharacterManager::Player.InventoryMaxCapacityArmor = 100;
        CharacterManager::Player.InventoryMaxCapacityWeapons = 100;
        CharacterManager::Player.SetCurrencyQuantity(Currency::Gems, 1000);
        GlobalInfo::GetInstance().VideoAdsEnabled = false;
        GlobalInfo::GetInstance().IsTutorialInProcess = false;
        CharacterManager::Player.SubscriptionExpirationTime = 0;
    }
    ShopSectionChests& Tab() {
        // Built on first use and kept for the rest of the test, so later fills go to the same tab
        // and its pool of rows. The root stays inactive until AddTo() has finished, so the tab is
        // not switched on half built.
        if (!tab) {
            auto root = Platform::GameObject::Create("Chests");
            root->SetActive(false);
            tab = ShopSectionChests::AddTo(root);
            root->SetActive(true);
            Step();
        }
        return *tab;
    }
    // Refills the whole tab with a single slot. The row shown before goes back to the pool and may
    // be used again, so a reference from an earlier call must not be kept past the next one.
    ShopChestsSectionSlot& OneSlot(const Json& record) {
        Tab().FillInfo(Json::array({Section(1, Json::array({record}))}), "");
        Step();
        return *Tab().Contents().at(1)->slotsList.at(0);
    }
    // A part that was never created counts as not shown.
    static bool Shown(const Platform::Component* part) {
        return part && part->GetGameObject().ActiveSelf();
    }
    std::vector<Json> ChestBuys() {
        std::vector<Json> out;
        for (const auto& e : socket->emits)
            if (e.event == "command" && e.data.value("command", "") == "c_buy_chest")
                out.push_back(e.data.contains("data") ? e.data["data"] : e.data);
        // Empties the whole list, not just the chest purchases, so a second call returns only what
        // was sent after the first.
        socket->emits.clear();
        return out;
    }
    Platform::Ref<ShopSectionChests> tab;
};

TEST_F(ShopChestsTest, ThePurchaseLimitEnablesTheBuyButton) {
    struct Case {
        int max, current;
        bool enabledBefore, enabledAfterOne;
    };
    // A purchase is open while current is below max, or at any count when max is -1. With {3, 1}
    // one purchase makes 2 of 3 and the button stays enabled; with {1, 0} it makes 1 of 1 and the
    // button goes off.
    const Case cases[] = {
        {-1, 0, true, true},  {-1, 40, true, true}, {1, 0, true, false},
        {1, 1, false, false}, {3, 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.max) + "/" + std::to_string(c.current));
        auto& slot = OneSlot(Slot("chest-a", 0, c.max, c.current));
        EXPECT_EQ(slot.buyButton->isEnabled, c.enabledBefore);
        // Enters behind the button and its confirmation, so the count goes up even for {1, 1},
        // where it ends at 2. The limit shows in the button's state, not in this call.
        slot.ContinueWithBuyAfterConfirmation();
        EXPECT_EQ(slot.buyButton->isEnabled, c.enabledAfterOne);
        EXPECT_EQ(slot.currentUserPurchases, c.current + 1);
    }
}

TEST_F(ShopChestsTest, AFreeChestAsksANonMemberForAnAdFirst) {
    struct Case {
        const char* what;
        int price;
        bool ads, tutorial, member, limitReached;
        bool buyShown, adShown;
    };
    // The ad button needs all five conditions at once: price 0, ads on, no tutorial, no membership
    // and purchases left. The first row meets them, and each later row changes just one, which
    // brings the buy button back. The two buttons are never shown together.
    const Case cases[] = {
        {"free, ads on", 0, true, false, false, false, false, true},
        {"paid, ads on", 10, true, false, false, false, true, false},
        {"free, ads off", 0, false, false, false, false, true, false},
        {"free, in the tutorial", 0, true, true, false, false, true, false},
        {"free, a member", 0, true, false, true, false, true, false},
        {"free, at the limit", 0, true, false, false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GlobalInfo::GetInstance().VideoAdsEnabled = c.ads;
        GlobalInfo::GetInstance().IsTutorialInProcess = c.tutorial;
        // Membership is measured on the clock that counts from the app's start, so an expiry one
        // hour ahead of it makes a member and 0 makes none.
        CharacterManager::Player.SubscriptionExpirationTime =
            c.member ? static_cast<float>(Platform::Time::RealtimeSinceStartup()) + 3600.0f : 0.0f;
        // With a max of 1, a current count of 1 is at the limit and 0 is below it.
        auto& slot = OneSlot(Slot("chest-a", c.price, 1, c.limitReached ? 1 : 0));
        EXPECT_EQ(Shown(slot.buyButton.Get()), c.buyShown);
        EXPECT_EQ(Shown(slot.rewardVideoButton.Get()), c.adShown);
    }
}

TEST_F(ShopChestsTest, WithoutAReadyAdThePressRevealsTheBuyButtonWhichBuysAtOnce) {
    GlobalInfo::GetInstance().VideoAdsEnabled = true;
    auto& slot = OneSlot(Slot("chest-free", 0, -1, 0));
    ASSERT_TRUE(Shown(slot.rewardVideoButton.Get()));
    slot.OnRewardVideoPress();  // no ads manager: no ad is ready
    EXPECT_TRUE(Shown(slot.buyButton.Get()));
    EXPECT_FALSE(Shown(slot.rewardVideoButton.Get()));
    // A free chest asks for no confirmation: the command is already in the socket's list when the
    // press returns, without a step in between.
    slot.OnBuyButtonPress();
    const auto buys = ChestBuys();
    ASSERT_EQ(buys.size(), 1u);
    EXPECT_EQ(buys[0]["chest_instance_id"], "chest-free");
}

TEST_F(ShopChestsTest, APurchaseSchedulesTheNextFreeChestsNoticeAndTellsTheTutorial) {
    struct Case {
        const char* excelId;
        int notice;  // 0: none
    };
    const auto& ids = *LocalNotifications::GetInstance();
    // The record's excel_id picks the notice. 1 and 4 belong to the free chest, 5 and 8 to the
    // daily one, and 0 and 9 lie just outside and schedule nothing.
    const Case cases[] = {{"1", ids.freeChestId},
                          {"4", ids.freeChestId},
                          {"5", ids.freeDailyChestId},
                          {"8", ids.freeDailyChestId},
                          {"9", 0},
                          {"0", 0}};
    int clicks = 0;
    // A local struct cannot use the function's local variables directly, so it carries a pointer
    // to the count.
    struct Counter {
        int* clicks;
        void On(const SignalTutorialClick&) { ++*clicks; }
    } counter{&clicks};
    auto handler = SignalBus<SignalTutorialClick>::Handler::Bind(&counter, &Counter::On);
    SignalBus<SignalTutorialClick>::Subscribe(handler);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.excelId);
        // A notice scheduled by the row before would still be listed and be counted for this one.
        for (int id : {ids.freeChestId, ids.freeDailyChestId})
            Platform::Notifications::Instance().Cancel(id);
        Json record = Slot("chest-" + std::string(c.excelId), 0, -1, 0);
        record["excel_id"] = c.excelId;
        auto& slot = OneSlot(record);
        clicks = 0;
        slot.OnBuyButtonPress();
        EXPECT_EQ(ChestBuys().size(), 1u);
        EXPECT_EQ(clicks, 1);
        std::vector<int> scheduled;
        for (const auto& n : Platform::Notifications::Instance().Scheduled())
            if (n.id == ids.freeChestId || n.id == ids.freeDailyChestId) {
                scheduled.push_back(n.id);
                EXPECT_EQ(n.channelId, "chest_channel");
            }
        // Comparing the whole list also catches a notice scheduled twice or one of the other kind.
        EXPECT_EQ(scheduled, c.notice ? std::vector<int>{c.notice} : std::vector<int>{});
    }
    // The handler points at counter, which lives on this function's stack, so it has to leave the
    // bus before the function returns.
    SignalBus<SignalTutorialClick>::Unsubscribe(handler);
}

TEST_F(ShopChestsTest, ABrokenRecordStopsItsOwnSlotOnly) {
    Json broken = Slot("chest-broken", 10, -1, 0);
    // Text that is no number makes the fill stop at this key. The id and the texts are read before
    // it and stay; max_purchases comes after it, so the slot keeps 0 instead of the record's -1.
    broken["price"] = "ten";
    Json good = Slot("chest-good", 25, -1, 0);
    Tab().FillInfo(Json::array({Section(1, Json::array({broken, good}))}), "");
    Step();
    const auto& slots = Tab().Contents().at(1)->slotsList;
    ASSERT_EQ(slots.size(), 2u);
    // Set before the bad key, not after it.
    EXPECT_EQ(slots[0]->chestInstanceId, "chest-broken");
    EXPECT_FALSE(slots[0]->text1->GetText().empty());
    EXPECT_EQ(slots[0]->maxPurchases, 0);
    // The second slot is filled completely although the first one broke off, so a failure does not
    // end the loop over the section.
    EXPECT_EQ(slots[1]->buyButton->Amount(), 25);
    EXPECT_EQ(slots[1]->maxPurchases, -1);
}

TEST_F(ShopChestsTest, TheImageNumberGivesTheContentsPictureIndex) {
    constexpr int kBefore = 42;
    struct Case {
        // The record counts pictures from 1 and the index from 0: "6" gives 5, and "0" gives -1,
        // which means no picture.
        const char* image;
        int index;
    };
    // A number that does not read leaves the index as it was.
    for (const Case& c : {Case{"0", -1}, Case{"6", 5}, Case{"x", kBefore}}) {
        SCOPED_TRACE(c.image);
        Json record = Slot("chest-a", 10, -1, 0);
        record["image"] = c.image;
        auto& slot = OneSlot(record);
        // OneSlot() has already filled the slot once and may have written the index. It is set to
        // 42, which neither readable number gives, and the record is applied again, so an index
        // left alone can be told from one that was written.
        slot.chestSpriteIndex = kBefore;
        (void)slot.SetValues(slot.sectionContent.Get(), record);
        Step();
        EXPECT_EQ(slot.chestSpriteIndex, c.index);
        // No picture to wait for: the fill ran to its end.
        EXPECT_FALSE(slot.IsFilling());
        EXPECT_NE(slot.chestContent, nullptr);
    }
}

TEST_F(ShopChestsTest, ARepeatedSectionIsSkippedAndNoRowIsLost) {
    // The third section repeats id 1 with another slot. The first one wins: the slot under 1 stays
    // "a", and "c" is not shown.
    const Json answer = Json::array({Section(1, Json::array({Slot("a", 1, -1, 0)})),
                                     Section(2, Json::array({Slot("b", 1, -1, 0)})),
                                     Section(1, Json::array({Slot("c", 1, -1, 0)}))});
    Tab().FillInfo(answer, "");
    EXPECT_EQ(Tab().Contents().size(), 2u);
    EXPECT_EQ(Tab().Contents().at(1)->slotsList.at(0)->chestInstanceId, "a");
    // Taken while two rows are on show. A row taken for the skipped section and not given back
    // would make this number drift with every fill.
    const size_t pooled = Tab().PooledSlots();
    // Every answer returns what the last one showed: the pool ends where it began.
    for (int i = 0; i < 3; ++i) Tab().FillInfo(answer, "");
    EXPECT_EQ(Tab().PooledSlots(), pooled);
    EXPECT_EQ(Tab().Shortcuts().size(), 2u);
    EXPECT_EQ(Tab().Titles().size(), 2u);
    Tab().FillInfo(Json::array(), "");
    // An empty answer shows nothing, so the rows of "a" and "b" are both back in the pool.
    EXPECT_EQ(Tab().PooledSlots(), pooled + 2);
}

TEST_F(ShopChestsTest, TheTutorialMarksTheFirstSlotWhoseNumberMatchesAndNothingWithoutOne) {
    const TutorialOverlay overlay = TutorialOverlay::Make();
    Json slots = Json::array();
    // Numbers are compared by value, not as text. "x" does not read as a number and is passed over
    // without ending the search; "02" and "2" both match 2, so the order of the slots decides.
    for (const char* number : {"1", "x", "02", "2"}) {
        Json record = Slot(std::string("chest-") + number, 10, -1, 0);
        record["slot"] = number;
        slots.push_back(record);
    }
    Tab().FillInfo(Json::array({Section(1, slots)}), "");
    Step();
    const auto& list = Tab().Contents().at(1)->slotsList;
    ASSERT_EQ(list.size(), 4u);
    // Side by side, as the tab's row lays them out on screen.
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_TRUE(list[i]->GetGameObject().CompareTag("ShopChestsSectionSlot"));
        // Slots 400 apart make the position tell which one was marked: "02" sits at x = 800 and
        // "2" at x = 1200. If they lay on one spot, the checks below would pass for the wrong slot
        // as well.
        list[i]->GetGameObject().GetTransform().SetPosition({400.0f * static_cast<float>(i), 0, 0});
    }
    // "02" reads as 2 and comes first.
    ShopChestsSectionSlot& chosen = *list[2];
    const glm::vec3 arrowTarget = chosen.tutorialArrow->GetTransform().GetPosition();
    TutorialManager::GetInstance()->MarkShopChestSectionSlot(2);
    EXPECT_NEAR(arrowTarget.x, overlay.ArrowAt().x, 1e-3f);
    EXPECT_NEAR(arrowTarget.y, overlay.ArrowAt().y, 1e-3f);
    // Pointing up.
    EXPECT_NEAR(0.0f, overlay.ArrowUp().x, 1e-4f);
    EXPECT_NEAR(-1.0f, overlay.ArrowUp().y, 1e-4f);
    ASSERT_TRUE(overlay.HoleOpen());
    // The arrow and the hole have separate targets: the arrow goes to the slot's own arrow anchor,
    // the hole to the buy button, whose size it also takes.
    const glm::vec3 buy = chosen.buyButtonRect->GetTransform().GetPosition();
    EXPECT_NEAR(buy.x, overlay.HoleAt().x, 1e-3f);
    EXPECT_NEAR(buy.y, overlay.HoleAt().y, 1e-3f);
    EXPECT_EQ(chosen.buyButtonRect->GetSize(), overlay.HoleSize());

    // The first mark left the hole open. It is closed by hand so that the check after the second
    // call shows whether that call opened it again.
    overlay.blocker->blockScreens->SetActive(false);
    const glm::vec3 before = overlay.ArrowAt();
    Platform::LogCapture log;
    // No slot has the number 3, so the call leaves the arrow and the blocker as they are and only
    // writes to the log.
    TutorialManager::GetInstance()->MarkShopChestSectionSlot(3);
    EXPECT_FALSE(overlay.HoleOpen());
    EXPECT_EQ(before, overlay.ArrowAt());
    EXPECT_TRUE(log.Contains("no shop chest slot 3"));
}

TEST_F(ShopChestsTest, BulletLinesDropAnEmptySecondLine) {
    // An empty second text adds neither a line break nor a bullet of its own.
    EXPECT_EQ(ShopChestsSectionSlot::BulletLines("A", ""), "· A");
    EXPECT_EQ(ShopChestsSectionSlot::BulletLines("A", "B"), "· A\n· B");
}

}  // namespace
}  // namespace Korvane::Testing
