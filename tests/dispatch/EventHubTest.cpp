// The raising rules of the hub's events: synchronous, in order of
// attachment, duplicates twice, detaching one attachment, nothing without
// listeners, one firing unchanged by attaching or detaching during it, and a
// faulty listener not stopping the others.

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "connection/CoreManager.h"
#include "connection/ServerEvent.h"
#include "platform/core/Log.h"
#include "tests/dispatch/DispatchFixture.h"
#include "tests/dispatch/EventRecorder.h"

namespace DispatchTest {
namespace {

using Korvane::ServerEvent;

TEST(ServerEventTest, ListenersRunInAttachmentOrderAndDuplicatesRunTwice) {
    ServerEvent<int> event("Test");
    std::vector<std::string> calls;
    auto first = [&](int v) { calls.push_back("first " + std::to_string(v)); };
    event.Add(first);
    event.Add([&](int v) { calls.push_back("second " + std::to_string(v)); });
    event.Add(first);
    event.Invoke(7);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 7", "second 7", "first 7"}));
}

TEST(ServerEventTest, RemovingDetachesOneAttachmentAndAnUnknownIdNothing) {
    ServerEvent<> event("Test");
    int calls = 0;
    const int a = event.Add([&] { ++calls; });
    event.Add([&] { ++calls; });
    event.Remove(a);
    event.Remove(a);
    event.Remove(12345);
    event.Invoke();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(event.Count(), 1u);
}

TEST(ServerEventTest, RaisingWithoutListenersDoesNothing) {
    ServerEvent<const std::string&> event("Test");
    Platform::LogCapture log;
    event.Invoke("nobody");
    EXPECT_TRUE(event.Empty());
    EXPECT_TRUE(log.Entries().empty());
}

// Attached during a raise: waits for the next raise. Detached during a raise
// (a screen closing): not called any more, even in that raise.
TEST(ServerEventTest, OneRaiseIsNotChangedByAttachingDuringIt) {
    ServerEvent<> event("Test");
    std::vector<std::string> calls;
    int late = 0;
    int victim = 0;
    event.Add([&] {
        calls.push_back("a");
        if (!late)
            late = event.Add([&] { calls.push_back("late"); });
        event.Remove(victim);
    });
    victim = event.Add([&] { calls.push_back("victim"); });
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "a", "late"}));
}

TEST(ServerEventTest, RaisingAgainFromAListenerIsAllowed) {
    ServerEvent<int> event("Test");
    std::vector<int> seen;
    event.Add([&](int depth) {
        seen.push_back(depth);
        if (depth < 2)
            event.Invoke(depth + 1);
    });
    event.Invoke(0);
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
}

TEST(ServerEventTest, AThrowingListenerIsReportedAndTheRestStillRun) {
    ServerEvent<> event("OnSomething");
    Platform::LogCapture log;
    int after = 0;
    event.Add([] { throw std::runtime_error("boom"); });
    event.Add([] { throw 42; });
    event.Add([&] { ++after; });
    EXPECT_NO_THROW(event.Invoke());
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(log.Contains("listener of OnSomething failed: boom"));
    EXPECT_TRUE(log.Contains("listener of OnSomething failed: unknown exception"));
}

TEST(ServerEventTest, AnEmptyListenerIsHarmless) {
    ServerEvent<> event("Test");
    event.Add(nullptr);
    EXPECT_NO_THROW(event.Invoke());
}

class EventHubTest : public DispatchFixture {};

// 26 map replies, 10 list-tab replies, 26 typed replies, 27 notifications and
// 28 record changes; each member reports its own name.
TEST_F(EventHubTest, TheHubHasTheHundredAndSeventeenEvents) {
    EventRecorder recorder(*core);
    EXPECT_EQ(recorder.EventCount(), 117u);
    EXPECT_EQ(recorder.Misnamed(), std::vector<std::string>{});
}

// The hands event lives on the CoreManager instance, the others class-wide.
TEST_F(EventHubTest, TheHandsSlotEventIsRaisedOnTheInstance) {
    int onInstance = 0;
    const int id = core->OnCharacterEquippedHandsUpdatedEvent.Add([&] { ++onInstance; });
    DeliverSubcommands(Json::array({Sub("s_update_equipped_hands", {{"handsEqObj", "g-1"}})}));
    core->OnCharacterEquippedHandsUpdatedEvent.Remove(id);
    EXPECT_EQ(onInstance, 1);
}

// The socket replies that only pass their map raise their events too.
TEST_F(EventHubTest, ThePasswordByEmailSocketReplyRaisesItsEvent) {
    EventRecorder recorder(*core);
    socket->Deliver("s_send_password_by_email", Json::array({Json{{"result", "sent"}}}));
    EXPECT_EQ(recorder.raised,
              std::vector<std::string>{"SendPasswordByEmailDone({\"result\":\"sent\"})"});
}

}  // namespace
}  // namespace DispatchTest
