// The member chest of the home page: a member claims it once (the claim
// sent, the chest opened, the widget locked for the next period); a player
// who is not a member is asked, reaches the membership offer, its terms and
// privacy pages, and closes it, with no claim sent.

#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/RoadFixture.h"

namespace E2E {
namespace {

using namespace std::chrono_literals;

constexpr const char* kChest = "HomeCanvas/MemberChest/";

class MemberChestRoadTest : public RoadTest {
protected:
    void Land(const std::string& id, int memberSeconds) {
        SignIn({{"id", id},
                {"password", "pw-" + id},
                {"is_customized", true},
                {"tutorial_done", true},
                {"member_remaining_time", memberSeconds}});
        WaitForMenu();
    }
    Json Claims() { return server.Control("member_chest", Json::object())["claims"]; }
    bool Visible(const std::string& path, double timeout_s = 20) {
        return Ok({{"cmd", "wait"}, {"path", path}, {"timeout_s", timeout_s}});
    }
    bool Logged(const std::string& text) {
        return client.WaitFor(
            [&](const Json&) { return client.LogText().find(text) != std::string::npos; }, 10s);
    }
};

TEST_F(MemberChestRoadTest, AMemberClaimsTheChestOnceAndWaitsForTheNext) {
    Land("5f0c0ffee0000000000000f1", 86400);
    ASSERT_TRUE(Click(std::string(kChest) + "ClaimButton", 20));
    ASSERT_TRUE(Visible("OpenChestScreen/TapArea"));
    ASSERT_TRUE(Visible(std::string(kChest) + "LockedButton"));
    ASSERT_TRUE(Visible(std::string(kChest) + "MemberInfo/TimeInfo/Countdown"));

    EXPECT_FALSE(Sent("c_get_member_chest_info").empty());
    const auto claims = Sent("c_claim_member_chest");
    ASSERT_EQ(claims.size(), 1u);
    EXPECT_EQ(claims[0], (Json{{"chest_excel_id", 20}}));
    const long long claimed = SentFrame("c_claim_member_chest");
    EXPECT_TRUE(PackReceivedAfter("s_chest_open", claimed));
    EXPECT_TRUE(PackReceivedAfter("s_update_member_chest_info", claimed));

    const Json seen = Claims();
    ASSERT_EQ(seen.size(), 1u) << seen.dump();
    EXPECT_TRUE(seen[0].value("granted", false));
    EXPECT_EQ(client.Lines("dialog_shown").size(), 0u);
}

TEST_F(MemberChestRoadTest, ANonMemberIsAskedAndReachesTheOfferItsTermsAndPrivacy) {
    Land("5f0c0ffee0000000000000f2", 0);
    ASSERT_TRUE(Click(std::string(kChest) + "ClaimButton", 20));
    ASSERT_TRUE(Click("NewMessageBox/Panel/OkButton", 10));
    ASSERT_TRUE(client.WaitFor(
        [](const Json& l) {
            return l.value("kind", "") == "membership_offer" && l.value("step", "") == "shown";
        },
        10s));
    ASSERT_TRUE(Click("SubscriptionCanvas/TermsButton", 10));
    EXPECT_TRUE(Logged("open url https://www.korvane.example/terms.html"));
    ASSERT_TRUE(Click("SubscriptionCanvas/PrivacyButton", 10));
    EXPECT_TRUE(Logged("open url https://www.korvane.example/privacy.html"));
    ASSERT_TRUE(Click("SubscriptionCanvas/CloseButton", 10));
    // Home again: the chest's own controls take taps.
    ASSERT_TRUE(Click(std::string(kChest) + "MoreInfoButton", 10));

    EXPECT_TRUE(Sent("c_claim_member_chest").empty());
    EXPECT_TRUE(Claims().empty());
}

}  // namespace
}  // namespace E2E
