/*
 * Checks the queue through which the services give their delayed answers. Post takes a delay, an
 * answer and optionally a drop hook: the answer runs in a later frame once the delay is over, or
 * the hook runs if the answer can no longer come. The tests cover timing, order, cancelling,
 * engine shutdown and answers that throw.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/services/ServiceCallbacks.h"
#include "tests/services/ServicesTest.h"

using namespace Platform;

namespace {

using ServiceCallbacksTest = Testing::ServicesTest;

TEST_F(ServiceCallbacksTest, AnswersInALaterFrameNeverInsideTheCall) {
    ServiceCallbacks callbacks("Test");
    int delivered = 0;
    ASSERT_TRUE(callbacks.Post(0.0, [&] { ++delivered; }));
    EXPECT_EQ(delivered, 0);
    EXPECT_EQ(callbacks.Pending(), 1u);
    Step();
    EXPECT_EQ(delivered, 1);
    EXPECT_EQ(callbacks.Pending(), 0u);

    // Posted while delivering: the frame after.
    callbacks.Post(0.0, [&] { callbacks.Post(0.0, [&] { delivered += 10; }); });
    Step();
    EXPECT_EQ(delivered, 1);
    Step();
    EXPECT_EQ(delivered, 11);
}

TEST_F(ServiceCallbacksTest, DelaysRunInRealTimeWhileGameTimeStands) {
    ServiceCallbacks callbacks("Test");
    // Stops game time altogether. The delay of 0.5 s still ends between 0.45 and 0.55 s, so it
    // does not depend on the scale.
    Time::SetTimeScale(0.0f);
    bool delivered = false;
    callbacks.Post(0.5, [&] { delivered = true; });
    Advance(0.45);
    EXPECT_FALSE(delivered);
    Advance(0.1);
    EXPECT_TRUE(delivered);

    // Time spent in the background counts, but the answer waits for a frame.
    delivered = false;
    callbacks.Post(30.0, [&] { delivered = true; });
    // Moves the clock without running a frame. The answer is then overdue but still waits for
    // Step.
    Clock().Advance(60.0);
    EXPECT_FALSE(delivered);
    Step();
    EXPECT_TRUE(delivered);
}

TEST_F(ServiceCallbacksTest, SoonestFirstAndInPostingOrderWhenDueTogether) {
    ServiceCallbacks callbacks("Test");
    std::string order;
    callbacks.Post(0.2, [&] { order += 'A'; });
    callbacks.Post(0.1, [&] { order += 'B'; });
    callbacks.Post(0.1, [&] { order += 'C'; });
    // A negative delay and one that is not a number both count as due at once, so D and E come in
    // the first frame in the order they were posted. B and C share 0.1 s and keep their order,
    // ahead of A at 0.2 s.
    callbacks.Post(-3.0, [&] { order += 'D'; });
    callbacks.Post(std::numeric_limits<double>::quiet_NaN(), [&] { order += 'E'; });
    Step();
    EXPECT_EQ(order, "DE");
    Advance(0.3);
    EXPECT_EQ(order, "DEBCA");
}

// Both ways of dropping must behave alike: no answer is delivered and each hook runs once, which
// gives 2. One post is due at once and the other after a second, so neither kind slips through.
TEST_F(ServiceCallbacksTest, CancelAndAGoneOwnerDropWithTheirHook) {
    struct Case {
        const char* name;
        bool destroyOwner;
    };
    for (const Case c : {Case{"cancel", false}, Case{"owner gone", true}}) {
        auto callbacks = std::make_unique<ServiceCallbacks>("Test");
        int delivered = 0;
        int dropped = 0;
        callbacks->Post(
            0.0, [&] { ++delivered; }, [&] { ++dropped; });
        callbacks->Post(
            1.0, [&] { ++delivered; }, [&] { ++dropped; });
        if (c.destroyOwner) {
            callbacks.reset();
        } else {
            callbacks->Cancel();
            EXPECT_EQ(callbacks->Pending(), 0u) << c.name;
        }
        // Goes past both delays to show that nothing is delivered late and no hook runs twice.
        Advance(2.0);
        EXPECT_EQ(delivered, 0) << c.name;
        EXPECT_EQ(dropped, 2) << c.name;

        // A cancel is not a shutdown: later posts are delivered.
        if (callbacks) {
            callbacks->Post(
                0.0, [&] { ++delivered; }, [&] { ++dropped; });
            Step();
            EXPECT_EQ(delivered, 1) << c.name;
            // A delivered answer does not run its hook, so the count stays at 2.
            EXPECT_EQ(dropped, 2) << c.name;
        }
    }
}

TEST_F(ServiceCallbacksTest, EngineShutdownDropsWhatIsPending) {
    ServiceCallbacks callbacks("Test");
    int delivered = 0;
    int dropped = 0;
    callbacks.Post(
        5.0, [&] { ++delivered; }, [&] { ++dropped; });
    Step();
    // Shutdown runs the hook during the call, and the queue is empty afterwards.
    Engine::Shutdown();
    EXPECT_EQ(dropped, 1);
    EXPECT_EQ(callbacks.Pending(), 0u);

    // With no engine nothing would ever answer: refused at once.
    EXPECT_FALSE(callbacks.Post(
        0.0, [&] { ++delivered; }, [&] { ++dropped; }));
    EXPECT_EQ(dropped, 2);
    EXPECT_TRUE(LogContains("the engine is not running"));

    Engine::Init({std::make_unique<ManualClock>()});
    // Runs well past the 5 s of the first post: a new engine does not bring back what was dropped.
    // The same queue object does take new posts.
    Advance(10.0);
    EXPECT_EQ(delivered, 0);
    ASSERT_TRUE(callbacks.Post(0.0, [&] { ++delivered; }));
    Step();
    EXPECT_EQ(delivered, 1);
}

// The throwing answer is posted first, so the second one is delivered only if the exception is
// caught for each answer separately. The failed one is not tried again, which leaves nothing
// pending.
TEST_F(ServiceCallbacksTest, AFailingAnswerIsLoggedAndTheOthersStillCome) {
    ServiceCallbacks callbacks("Test");
    int delivered = 0;
    callbacks.Post(0.0, [] { throw std::runtime_error("bad reply"); });
    callbacks.Post(0.0, [&] { ++delivered; });
    Step();
    EXPECT_EQ(delivered, 1);
    EXPECT_TRUE(LogContains("delivery failed: bad reply"));
    EXPECT_EQ(callbacks.Pending(), 0u);
}

}  // namespace
