/*
 * Checks the local push service, which plays the part of a real one: it issues tokens, reports the
 * state of its dependencies, deletes tokens and delivers messages. Requests return a Task at once,
 * and the answer comes in a later frame, so the tests run frames before they look at the result.
 * The options of the local service choose delays and failures. The log is checked too, because
 * neither tokens nor message contents may appear in it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Trace.h"
#include "platform/services/PushService.h"
#include "tests/services/ServicesTest.h"

using namespace Platform;

namespace {

// Push gives the local service behind the singleton, where the tests change options and simulate
// messages. PushMessaging::Instance is the interface that callers use.
class PushServiceTest : public Testing::ServicesTest {
protected:
    static LocalPushService& Push() { return *PushMessaging::Local(); }

    // Runs frames until the task is done or seconds have passed.
    template <class T>
    void RunUntilDone(const Task<T>& task, double seconds = 5.0) {
        // Gives up quietly after about 300 frames with the default of 5 s, so callers must check
        // the state of the task themselves.
        for (double t = 0; t < seconds && !task.IsDone(); t += 1.0 / 60.0) Step();
    }
};

TEST_F(PushServiceTest, TheTokenComesAfterTheDelayAndStaysForTheRun) {
    auto first = PushMessaging::Instance().RequestToken();
    // The token is due between 0.45 and 0.55 s after the request.
    Advance(0.45);
    EXPECT_FALSE(first.IsDone());
    Advance(0.1);
    ASSERT_TRUE(first.IsCompleted());
    const std::string token = first.Result();
    EXPECT_GE(token.size(), 100u);
    // Finds the first character outside the allowed set; npos means there is none.
    EXPECT_EQ(token.find_first_not_of(
                  "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_:"),
              std::string::npos);

    // Known now: the next request answers in the next frame, with the same token.
    auto again = PushMessaging::Instance().RequestToken();
    EXPECT_FALSE(again.IsDone());
    Step();
    ASSERT_TRUE(again.IsCompleted());
    EXPECT_EQ(again.Result(), token);
    EXPECT_TRUE(Push().HasToken());
}

TEST_F(PushServiceTest, TheTokenNeverReachesTheLog) {
    TraceCapture trace;
    // Changes the running service, so it applies to the request made next. Even with no delay the
    // answer waits for a frame.
    Push().GetOptions().tokenDelaySeconds = 0.0;
    auto request = PushMessaging::Instance().RequestToken();
    RunUntilDone(request);
    ASSERT_TRUE(request.IsCompleted());
    const std::string token = request.Result();
    // Deleting and asking again puts the log lines of those steps under the check below as well.
    // The token looked for is still the first one.
    PushMessaging::Instance().DeleteToken();
    RunUntilDone(PushMessaging::Instance().RequestToken());

    EXPECT_TRUE(LogContains("token ready (" + std::to_string(token.size()) + " characters)"));
    for (const auto& entry : Logged().Entries()) {
        EXPECT_EQ(entry.message.find(token), std::string::npos) << entry.message;
        // Not even a recognisable piece of it.
        EXPECT_EQ(entry.message.find(token.substr(30, 16)), std::string::npos) << entry.message;
    }
    EXPECT_FALSE(trace.Contains(token.substr(30, 16)));
}

TEST_F(PushServiceTest, ATokenThatNeverComesLeavesTheRequestOpen) {
    Push().GetOptions().token = LocalPushService::ETokenOutcome::NEVER;
    auto request = PushMessaging::Instance().RequestToken();
    // Two minutes pass and the task is neither completed nor faulted, so callers cannot count on
    // ever getting an answer.
    Advance(120.0, 0.5);
    EXPECT_FALSE(request.IsDone());
    EXPECT_FALSE(Push().HasToken());
}

TEST_F(PushServiceTest, FailuresFaultTheRequest) {
    struct Case {
        const char* name;
        EPushDependencyStatus dependencies;
        LocalPushService::ETokenOutcome token;
        const char* error;
    };
    // In the last two cases the token outcome is DELIVERED, so the failure can come only from the
    // dependencies.
    const Case cases[] = {
        {"request fails", EPushDependencyStatus::AVAILABLE, LocalPushService::ETokenOutcome::FAILED,
         "push token request failed"},
        {"service missing", EPushDependencyStatus::UNAVAILABLE_MISSING,
         LocalPushService::ETokenOutcome::DELIVERED,
         "push service unavailable: UnavailableMissing"},
        {"update required", EPushDependencyStatus::UNAVAILABLE_UPDATE_REQUIRED,
         LocalPushService::ETokenOutcome::DELIVERED,
         "push service unavailable: UnavailableUpdateRequired"},
    };
    for (const auto& c : cases) {
        // A new service for each case, so no token or open request carries over from the one
        // before.
        PushMessaging::SetService(std::make_unique<LocalPushService>(
            LocalPushService::Options{c.dependencies, c.token, 0.5, false}));
        auto status = PushMessaging::Instance().CheckDependencies();
        auto request = PushMessaging::Instance().RequestToken();
        RunUntilDone(request);
        // The check itself succeeds even when the service is unavailable: the status is its
        // result. Only the token request faults.
        ASSERT_TRUE(status.IsCompleted()) << c.name;
        EXPECT_EQ(status.Result(), c.dependencies) << c.name;
        ASSERT_TRUE(request.IsFaulted()) << c.name;
        EXPECT_EQ(request.ErrorMessage(), c.error) << c.name;
        EXPECT_FALSE(Push().HasToken()) << c.name;
    }
}

TEST_F(PushServiceTest, DeletionMakesTheNextTokenNewUnlessItFails) {
    Push().GetOptions().tokenDelaySeconds = 0.0;
    auto first = PushMessaging::Instance().RequestToken();
    RunUntilDone(first);
    const std::string token = first.Result();

    // A failed deletion faults its task and leaves the token in place.
    Push().GetOptions().deleteFails = true;
    auto failedDelete = PushMessaging::Instance().DeleteToken();
    RunUntilDone(failedDelete);
    ASSERT_TRUE(failedDelete.IsFaulted());
    EXPECT_EQ(failedDelete.ErrorMessage(), "push token deletion failed");
    EXPECT_TRUE(Push().HasToken());

    Push().GetOptions().deleteFails = false;
    auto deleted = PushMessaging::Instance().DeleteToken();
    EXPECT_TRUE(Push().HasToken());  // deleted in a later frame, not inside the call
    RunUntilDone(deleted);
    ASSERT_TRUE(deleted.IsCompleted());
    EXPECT_FALSE(Push().HasToken());

    auto second = PushMessaging::Instance().RequestToken();
    RunUntilDone(second);
    ASSERT_TRUE(second.IsCompleted());
    // The old token must not come back after a deletion.
    EXPECT_NE(second.Result(), token);
}

TEST_F(PushServiceTest, AReplacedServiceOrAStoppedEngineCancelsWhatWasOwed) {
    auto request = PushMessaging::Instance().RequestToken();
    auto status = PushMessaging::Instance().CheckDependencies();
    // Drops the service while two answers are still owed. Their tasks end as canceled and do not
    // stay open for ever.
    PushMessaging::SetService(nullptr);
    Step();
    EXPECT_TRUE(request.IsCanceled());
    EXPECT_TRUE(status.IsCanceled());

    auto pending = PushMessaging::Instance().RequestToken();
    // This time the engine goes down with the request open, and no further frame is needed to see
    // the cancellation.
    Restart();
    EXPECT_TRUE(pending.IsCanceled());
}

// The handler runs in the next frame and not inside SimulateMessage. The log names the sender and
// the number of entries but not their values, so the 4711 must not be found.
TEST_F(PushServiceTest, MessagesArriveInALaterFrame) {
    std::vector<PushMessage> received;
    PushMessaging::Instance().MessageReceived().Add(
        [&](const PushMessage& m) { received.push_back(m); });
    Push().SimulateMessage({"sender-1", {{"kind", "chest"}, {"secret_code", "4711"}}});
    EXPECT_TRUE(received.empty());
    Step();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].from, "sender-1");
    EXPECT_EQ(received[0].data.at("kind"), "chest");
    EXPECT_TRUE(LogContains("message from sender-1 (2 data entries)"));
    EXPECT_FALSE(LogContains("4711"));
}

}  // namespace
