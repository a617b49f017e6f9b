#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Task.h"
#include "platform/core/Time.h"
#include "tests/support/EngineTest.h"

using namespace Platform;

namespace {

using TaskTest = Testing::EngineTest;

Task<int> DelayedValue(int value, double ms, CancellationToken token = {}) {
    co_await Tasks::Delay(ms, token);
    co_return value;
}

Task<int> Failing() {
    co_await Tasks::Delay(10);
    throw std::runtime_error("server sent garbage");
}

Task<int> Sum(Task<int> a, Task<int> b) {
    const int x = co_await a;
    const int y = co_await b;
    co_return x + y;
}

class Panel : public Component {
public:
    int* resumed = nullptr;
    Task<void> Refresh() {
        co_await Tasks::Delay(100);
        ++*resumed;  // touches this: must never run once the panel is gone
        co_await Tasks::Delay(100);
        ++*resumed;
    }
};

}  // namespace

TEST_F(TaskTest, DelaysRunInScaledMillisecondsAndResultsFlow) {
    Time::SetTimeScale(0.5f);
    Task<int> sum = Sum(DelayedValue(2, 1000), DelayedValue(3, 500));
    Advance(1.75, 0.25);  // 875 scaled ms
    EXPECT_FALSE(sum.IsDone());
    Step(0.25);
    ASSERT_TRUE(sum.IsCompleted());
    EXPECT_EQ(sum.Result(), 5);
    EXPECT_TRUE(Tasks::Delay(0).IsCompleted());
    EXPECT_THROW(DelayedValue(1, 10).Result(), std::logic_error);  // still running
}

TEST_F(TaskTest, CompletionFromOutsideResumesInTheNextTaskPass) {
    TaskSource<std::string> reply;
    std::vector<std::string> order;
    auto waiter = [&]() -> Task<void> {
        order.push_back("waiting");
        const std::string text = co_await reply.GetTask();
        order.push_back("got " + text);
    };
    Task<void> task = waiter();
    reply.TrySetResult("ok");
    order.push_back("set");
    EXPECT_FALSE(reply.TrySetResult("again"));
    Step();
    EXPECT_EQ(order, (std::vector<std::string>{"waiting", "set", "got ok"}));
    EXPECT_TRUE(task.IsCompleted());
}

TEST_F(TaskTest, FaultsPropagateAndUnobservedOnesAreLogged) {
    auto catcher = [](Task<int> inner) -> Task<std::string> {
        try {
            co_await inner;
        } catch (const std::exception& e) {
            co_return std::string("caught ") + e.what();
        }
        co_return std::string("no fault");
    };
    Task<std::string> caught = catcher(Failing());
    Task<int> direct = Failing();
    Advance(0.1);
    EXPECT_EQ(caught.Result(), "caught server sent garbage");
    EXPECT_TRUE(direct.IsFaulted());
    EXPECT_THROW(direct.Result(), std::runtime_error);

    LogCapture log;
    {
        Task<int> forgotten = Failing();
        Advance(0.1);
    }
    EXPECT_TRUE(log.Contains("never looked at"));
}

TEST_F(TaskTest, WhenAllGathersInOrderAndReportsFaultsAndCancels) {
    Task<std::vector<int>> all =
        Tasks::WhenAll<int>({DelayedValue(1, 300), DelayedValue(2, 100), DelayedValue(3, 200)});
    Advance(0.25);
    EXPECT_FALSE(all.IsDone());
    Advance(0.1);
    EXPECT_EQ(all.Result(), (std::vector<int>{1, 2, 3}));

    CancellationTokenSource cts;
    Task<std::vector<int>> canceled =
        Tasks::WhenAll<int>({DelayedValue(1, 100), DelayedValue(2, 5000, cts.Token())});
    Task<std::vector<int>> faulted =
        Tasks::WhenAll<int>({Failing(), DelayedValue(2, 5000, cts.Token())});
    Step();
    cts.Cancel();
    Advance(0.2);
    EXPECT_TRUE(canceled.IsCanceled());
    EXPECT_TRUE(faulted.IsFaulted());
    EXPECT_EQ(faulted.ErrorMessage(), "server sent garbage");
    EXPECT_TRUE(Tasks::WhenAll(std::vector<Task<void>>{}).IsCompleted());
}

TEST_F(TaskTest, CancellationEndsDelaysAndAwaitersSeeIt) {
    CancellationTokenSource cts;
    bool sawCancel = false;
    auto waiter = [&](CancellationToken token) -> Task<void> {
        try {
            co_await Tasks::Delay(60'000, token);
        } catch (const TaskCanceledError&) {
            sawCancel = true;
            throw;
        }
    };
    Task<void> task = waiter(cts.Token());
    Advance(1.0);
    cts.Cancel();
    EXPECT_FALSE(sawCancel);  // continuations wait for the task pass
    Step();
    EXPECT_TRUE(sawCancel);
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_TRUE(Tasks::Delay(10, cts.Token()).IsCanceled());  // already canceled
}

TEST_F(TaskTest, MemberTaskOfADestroyedComponentIsNotResumed) {
    int resumed = 0;
    auto object = GameObject::Create("Panel");
    auto panel = object->AddComponent<Panel>();
    panel->resumed = &resumed;
    Task<void> refresh = panel->Refresh();
    Advance(0.15);
    EXPECT_EQ(resumed, 1);
    Destroy(object);
    Advance(0.5);
    EXPECT_EQ(resumed, 1);
    EXPECT_TRUE(refresh.IsCanceled());
}

TEST_F(TaskTest, ShutdownEndsUnfinishedTasks) {
    Task<int> pending = DelayedValue(7, 60'000);
    TaskSource<int> never;
    auto waiter = [](Task<int> t) -> Task<int> { co_return co_await t; };
    Task<int> chained = waiter(never.GetTask());
    Engine::Shutdown();
    EXPECT_TRUE(pending.IsCanceled());
    EXPECT_TRUE(chained.IsCanceled());
    // Completing after shutdown resumes nothing.
    never.TrySetResult(1);
    Engine::Init({std::make_unique<ManualClock>()});
    Step();
    EXPECT_TRUE(chained.IsCanceled());
}
