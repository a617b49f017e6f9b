// The member chest and the membership offer as the menu scene builds them:
// the offer's 3D chest wears the member chest's look, its terms and privacy
// buttons open only their https pages, its close and more-info buttons and
// the forced wait share the close button; the chest's own buttons reach it.

#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "foundation/data/CharacterManager.h"
#include "foundation/util/Constants.h"
#include "items/ConfigurableChest.h"
#include "menu/MemberChestUI.h"
#include "menu/SubscriptionUI.h"
#include "platform/anim/Animator.h"
#include "platform/core/Application.h"
#include "platform/core/Time.h"
#include "platform/ui/UITree.h"
#include "tests/menu/MenuFixture.h"

namespace MenuTest {
namespace {

using Json = nlohmann::ordered_json;
namespace UITree = Platform::UITree;

// Works the member chest and the membership offer through the interface that the menu scene
// builds, finding objects by path and clicking them as a player would. SetUp starts the menu and
// keeps pointers to both screens. What the chest shows depends on two inputs, the membership set
// by SetMember and the record passed in by Fill. The offer in turn takes its chest's look from
// that record each time it opens.
class MembershipSceneTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        // Emptied before the menu starts, so the addresses counted later come from this test.
        Platform::Application::ClearOpenedUrls();
        StartMenu();
        chest = menu->m_memberChestUI.Get();
        offer = menu->m_subscriptionScreen.Get();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use both
        // pointers unchecked.
        ASSERT_NE(chest, nullptr);
        ASSERT_NE(offer, nullptr);
    }
    void SetMember(bool member) {
        // The expiry is in seconds since startup: an hour ahead makes a member, and zero lies in
        // the past.
        CharacterManager::Player.SubscriptionExpirationTime =
            member ? static_cast<float>(Platform::Time::RealtimeSinceStartup()) + 3600.0f : 0.0f;
    }
    void Fill(const char* image, int seconds) {
        // The record carries its numbers and its flag as strings, so the chest has to parse them;
        // this is what lets a test pass a picture that is no number.
        chest->FillChestInfo(Json{{"id", "member_chest_1"},
                                  {"excel_id", "20"},
                                  {"num_items", "3"},
                                  {"text_1", "#chests"},
                                  {"text_2", "#chests"},
                                  {"image", image},
                                  {"items_type", "0"},
                                  {"first_time_member_chest", "False"},
                                  {"seconds_to_chest_available", std::to_string(seconds)},
                                  {"content", Json::array()}});
        Step();
    }
    bool Shown(const char* path) {
        auto object = UITree::Find(path);
        // True only if the object and all its parents are active. A path that finds nothing counts
        // as not shown.
        return object && object->ActiveInHierarchy();
    }
    MemberChestUI* chest = nullptr;
    SubscriptionUI* offer = nullptr;
};

TEST_F(MembershipSceneTest, TheOffersChestWearsTheMemberChestsLookEachTimeItOpens) {
    // Picture numbers count from one and looks from zero: "3" gives look 2 and "5" gives look 4.
    for (const auto& [image, look] : {std::pair{"3", 2}, std::pair{"5", 4}}) {
        SCOPED_TRACE(image);
        Fill(image, 0);
        offer->Show();
        EXPECT_EQ(offer->configurableChest->CurrentChest(), look);
        EXPECT_TRUE(offer->chestAnimator->GetBool("SubscriptionReset"));
        // Closed between the passes, so the second one checks a fresh opening and not an offer
        // still on screen.
        ASSERT_TRUE(UITree::Click("SubscriptionCanvas/CloseButton"));
        Step();
        EXPECT_FALSE(offer->GetGameObject().ActiveSelf());
    }
    // A record whose picture does not parse keeps the last look.
    Fill("x", 0);
    offer->Show();
    // Still 4, the look left by picture "5" in the second pass.
    EXPECT_EQ(offer->configurableChest->CurrentChest(), 4);
}

TEST_F(MembershipSceneTest, TermsAndPrivacyOpenTheirHttpsPages) {
    offer->Show();
    Step();
    ASSERT_TRUE(UITree::Click("SubscriptionCanvas/TermsButton"));
    ASSERT_TRUE(UITree::Click("SubscriptionCanvas/PrivacyButton"));
    const auto& urls = Platform::Application::OpenedUrls();
    // Fatal on a wrong count, because the two entries are indexed next. The order follows the
    // clicks: terms, then privacy.
    ASSERT_EQ(urls.size(), 2u);
    EXPECT_EQ(urls[0], Constants::TERMS_OF_USE_LINK);
    EXPECT_EQ(urls[1], Constants::PRIVACY_POLICY_LINK);
    // Searching backwards from position 0 can match at the very start only, which makes this a
    // prefix test.
    for (const std::string& url : urls) EXPECT_EQ(url.rfind("https://", 0), 0u) << url;
    // The offer stays up.
    EXPECT_TRUE(offer->GetGameObject().ActiveSelf());
}

TEST_F(MembershipSceneTest, MoreInfoAndTheForcedWaitHoldBackTheCloseButton) {
    offer->Show();
    Step();
    ASSERT_TRUE(UITree::Click("SubscriptionCanvas/MoreInfoButton"));
    EXPECT_TRUE(Shown("SubscriptionCanvas/MoreInfoWindow"));
    EXPECT_FALSE(Shown("SubscriptionCanvas/CloseButton"));
    ASSERT_TRUE(UITree::Click("SubscriptionCanvas/MoreInfoWindow/CloseButton"));
    EXPECT_FALSE(Shown("SubscriptionCanvas/MoreInfoWindow"));
    EXPECT_TRUE(Shown("SubscriptionCanvas/CloseButton"));

    auto* wait = offer->GetComponent<SubscriptionUiRewardAd>().Get();
    ASSERT_NE(wait, nullptr);
    // The length is set before the component is enabled, so the countdown runs for 2 s. While it
    // runs, the loading image stands in for the close button.
    wait->_secondsToWait = 2.0f;
    wait->SetEnabled(true);
    Step();
    EXPECT_FALSE(Shown("SubscriptionCanvas/CloseButton"));
    EXPECT_TRUE(Shown("SubscriptionCanvas/LoadingImage"));
    // Past the 2 s wait, so the button must be back and the image gone.
    Advance(2.5, 0.25);
    EXPECT_TRUE(Shown("SubscriptionCanvas/CloseButton"));
    EXPECT_FALSE(Shown("SubscriptionCanvas/LoadingImage"));
}

TEST_F(MembershipSceneTest, TheHomePagesChestShowsItsStateAndItsButtonsReachTheirActions) {
    SetMember(true);
    // A member with an hour left sees the locked button and the countdown, not the claim button.
    Fill("2", 3600);
    EXPECT_TRUE(Shown("HomeCanvas/MemberChest/LockedButton"));
    EXPECT_FALSE(Shown("HomeCanvas/MemberChest/ClaimButton"));
    EXPECT_TRUE(Shown("HomeCanvas/MemberChest/MemberInfo/TimeInfo/Countdown"));
    EXPECT_EQ(chest->LastTrigger(), "wait");

    // Membership changes before the record is filled in again, because the trigger is checked
    // right after Fill. With no time left, it is the missing membership that selects "beMember".
    SetMember(false);
    Fill("2", 0);
    EXPECT_EQ(chest->LastTrigger(), "beMember");
    // Not a member: the claim asks first and sends nothing.
    ASSERT_TRUE(UITree::Click("HomeCanvas/MemberChest/ClaimButton"));
    Step();
    EXPECT_TRUE(Shown("NewMessageBox"));
    // The claim stops at the question: the offer has not been shown yet, and its count rises to 1
    // after the box's button is clicked.
    EXPECT_EQ(offer->ShownCount(), 0);
    ASSERT_TRUE(UITree::Click("NewMessageBox/Panel/OkButton"));
    Step();
    EXPECT_EQ(offer->ShownCount(), 1);
    EXPECT_TRUE(offer->GetGameObject().ActiveSelf());
}

}  // namespace
}  // namespace MenuTest
