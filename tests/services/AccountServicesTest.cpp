// The game-service sign-in, the crash reporter and the ads consent settings.
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "platform/services/AdsConsentService.h"
#include "platform/services/CrashReporter.h"
#include "platform/services/GameSignInService.h"
#include "tests/services/ServicesTest.h"

using namespace Platform;

namespace {

using GameSignInTest = Testing::ServicesTest;
using CrashReporterTest = Testing::ServicesTest;
using AdsConsentTest = Testing::ServicesTest;

// Time moves only in the steps the test makes: no answer after 0.25 s, one after a further 0.1 s,
// so the delay lies between 0.25 and 0.35 s. The player id is derived from the device id, which is
// why it can be the same after a restart.
TEST_F(GameSignInTest, SignsInAfterTheDelayWithTheSamePlayerIdAtEveryStart) {
    auto& service = GameSignIn::Instance();
    service.Activate();
    EXPECT_TRUE(GameSignIn::Local()->IsActivated());
    std::vector<SignInResult> answers;
    // The answers are collected in a list and not in a single variable, so a continuation that ran
    // twice would show as a size of 2.
    service.Authenticate().ContinueWith(
        [&](const Task<SignInResult>& t) { answers.push_back(t.Result()); });
    Advance(0.25);
    EXPECT_TRUE(answers.empty());
    EXPECT_FALSE(service.IsAuthenticated());
    Advance(0.1);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0].Ok());
    const std::string playerId = answers[0].playerId;
    EXPECT_TRUE(std::regex_match(playerId, std::regex("g[0-9]{20}"))) << playerId;
    EXPECT_EQ(playerId,
              LocalGameSignInService::PlayerIdForDevice(Application::DeviceUniqueIdentifier()));
    EXPECT_EQ(service.PlayerId(), playerId);
    EXPECT_TRUE(LogContains("signed in as " + playerId));

    // Signed in already: the next attempt answers in the next frame.
    auto again = service.Authenticate();
    Step();
    ASSERT_TRUE(again.IsCompleted());
    EXPECT_EQ(again.Result().playerId, playerId);

    Restart();
    auto later = GameSignIn::Instance().Authenticate();
    Advance(0.5);
    ASSERT_TRUE(later.IsCompleted());
    EXPECT_EQ(later.Result().playerId, playerId);
    // Rules out an id that is stable merely because it is the same for all devices.
    EXPECT_NE(LocalGameSignInService::PlayerIdForDevice("another device"), playerId);
}

TEST_F(GameSignInTest, AFailedSignInGivesItsStatusAndNoPlayer) {
    const ESignInStatus failures[] = {ESignInStatus::CANCELED, ESignInStatus::NETWORK_ERROR,
                                      ESignInStatus::INTERNAL_ERROR};
    for (const auto status : failures) {
        // A fresh local service for each status. Without it the failing outcome set in one round
        // would still apply in the next, and that round's first sign-in, which has to succeed,
        // would fail. The reference to the service is taken after the reset, since the previous
        // object has been replaced.
        GameSignIn::SetService(nullptr);
        auto& local = *GameSignIn::Local();
        local.GetOptions().playerId = "g00000000000000000042";
        auto first = local.Authenticate();
        Advance(0.5);
        ASSERT_TRUE(first.IsCompleted());
        ASSERT_TRUE(local.IsAuthenticated());
        EXPECT_EQ(first.Result().playerId, "g00000000000000000042");

        // The failure follows a successful sign-in on purpose, so there is a player to clear. It
        // also shows that a changed outcome is honoured although the service is already signed in,
        // where a repeated attempt would otherwise give the known player.
        local.GetOptions().outcome = status;
        auto failed = local.Authenticate();
        Advance(0.5);
        ASSERT_TRUE(failed.IsCompleted()) << SignInStatusName(status);  // a status, not a fault
        EXPECT_EQ(failed.Result().status, status);
        EXPECT_EQ(failed.Result().playerId, "");
        EXPECT_FALSE(local.IsAuthenticated());
        EXPECT_EQ(local.PlayerId(), "");
        EXPECT_TRUE(LogContains(std::string("sign-in failed: ") + SignInStatusName(status)));
    }
    EXPECT_STREQ(SignInStatusName(ESignInStatus::CANCELED), "Canceled");
}

// The service is replaced while the attempt is still waiting. One second is well past the sign-in
// delay, so the task must really have ended as cancelled and is not merely unanswered, and the
// late answer must not sign in the new service.
TEST_F(GameSignInTest, AReplacedServiceCancelsTheAttempt) {
    auto attempt = GameSignIn::Instance().Authenticate();
    GameSignIn::SetService(nullptr);
    Advance(1.0);
    EXPECT_TRUE(attempt.IsCanceled());
    EXPECT_FALSE(GameSignIn::Instance().IsAuthenticated());
}

TEST_F(CrashReporterTest, KeepsAndLogsTheUserId) {
    auto& reporter = CrashReporting::Instance();
    EXPECT_EQ(reporter.UserId(), "");
    reporter.SetUserId("5f1c2a");
    EXPECT_EQ(reporter.UserId(), "5f1c2a");
    EXPECT_TRUE(LogContains("user id set to 5f1c2a"));
    reporter.SetReportUncaughtExceptionsAsFatal(true);
    EXPECT_TRUE(reporter.ReportsUncaughtExceptionsAsFatal());
    reporter.SetUserId("");
    EXPECT_TRUE(LogContains("user id cleared"));

    // Server-made ids of any size or bytes: kept cut to the limit, logged printable.
    reporter.SetUserId(std::string("bad\nid\x01") + std::string(5000, 'x'));
    // The id is 7 bytes plus 5000, so 5007 in all, and is kept at exactly the limit.
    EXPECT_EQ(reporter.UserId().size(), LocalCrashReporter::kMaxUserIdBytes);
    // The newline and the \x01 byte each become one question mark in the log.
    EXPECT_TRUE(LogContains("user id set to bad?id?xxx"));
    // Checks all messages captured so far, not just the last: a raw newline would break one entry
    // into two lines, and the length bound shows that the long id is shortened when logged.
    for (const auto& entry : Logged().Entries()) {
        EXPECT_EQ(entry.message.find('\n'), std::string::npos);
        EXPECT_LT(entry.message.size(), 200u);
    }
}

// Each case runs its steps on a new service and compares the three resulting settings. For a child
// audience, consent ends as DENIED and sale as OPT_OUT_SALE, whatever was asked and in whichever
// order.
TEST_F(AdsConsentTest, AChildsAnswerIsAlwaysTheRestrictiveOne) {
    using A = EAdsAudience;
    using C = EAdsUserConsent;
    using S = EAdsSaleOfData;
    struct Case {
        const char* name;
        std::function<void(AdsConsentService&)> steps;
        AdsConsentSettings expected;
    };
    const Case cases[] = {
        {"adult",
         [](AdsConsentService& s) {
             s.Apply({A::NOT_CHILDREN, C::ACCEPTED, S::OPT_IN_SALE});
         },
         {A::NOT_CHILDREN, C::ACCEPTED, S::OPT_IN_SALE}},
        {"child",
         [](AdsConsentService& s) {
             s.Apply({A::CHILDREN, C::ACCEPTED, S::OPT_IN_SALE});
         },
         {A::CHILDREN, C::DENIED, S::OPT_OUT_SALE}},
        {"child answered after the opt-in",
         [](AdsConsentService& s) {
             // The permissive answers are stored before the audience is known, so SetAudience has
             // to overwrite them; filtering later calls would not be enough.
             s.SetUserConsent(C::ACCEPTED);
             s.SetSaleOfData(S::OPT_IN_SALE);
             s.SetAudience(A::CHILDREN);
         },
         {A::CHILDREN, C::DENIED, S::OPT_OUT_SALE}},
        {"adult after child keeps restrictive until set again",
         [](AdsConsentService& s) {
             // The refused answers are not remembered: changing the audience back to adult does
             // not revive ACCEPTED, which has to be given again.
             s.Apply({A::CHILDREN, C::ACCEPTED, S::OPT_IN_SALE});
             s.SetAudience(A::NOT_CHILDREN);
         },
         {A::NOT_CHILDREN, C::DENIED, S::OPT_OUT_SALE}},
        {"adult after child, set again",
         [](AdsConsentService& s) {
             s.Apply({A::CHILDREN, C::ACCEPTED, S::OPT_IN_SALE});
             // The new audience and the answers arrive in one call, so the answers must be judged
             // by the new audience and not by the child setting still stored.
             s.Apply({A::NOT_CHILDREN, C::ACCEPTED, S::OPT_IN_SALE});
         },
         {A::NOT_CHILDREN, C::ACCEPTED, S::OPT_IN_SALE}},
        {"nothing asked", [](AdsConsentService&) {}, {A::UNSET, C::UNSET, S::UNSET}},
    };
    for (const auto& c : cases) {
        // Drops the settings of the previous case; otherwise the last case, which takes no steps,
        // could not find all three values UNSET.
        AdsConsent::SetService(nullptr);
        c.steps(AdsConsent::Instance());
        const auto settings = AdsConsent::Instance().Settings();
        EXPECT_EQ(settings.audience, c.expected.audience) << c.name;
        EXPECT_EQ(settings.userConsent, c.expected.userConsent) << c.name;
        EXPECT_EQ(settings.saleOfData, c.expected.saleOfData) << c.name;
    }
    // The log gathers over all cases, so these lines may come from any of the child cases. They
    // show that a refused opt-in is reported and not just changed silently.
    EXPECT_TRUE(LogContains("sale of data opt-in to sale refused for a child audience"));
    EXPECT_TRUE(LogContains("audience children"));
}

}  // namespace
