/*
 * Checks the life of coroutine tasks: how they finish, fail, get canceled and end with their
 * owner. Tasks start running when they are called, and one that is waiting resumes only in the
 * engine's task pass, so a test completes or cancels something and then steps to see the effect.
 * Lambda tasks must be tied to an owner component, whose destruction cancels them and frees their
 * frame, while free functions belong to the engine and last until shutdown.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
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

class Owner : public Component {};

class TaskTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        m_owner = GameObject::Create("Owner")->AddComponent<Owner>();
    }
    Ref<Owner> m_owner;
};

// Counts its destruction: a frame's locals go when the frame is freed.
struct FreedProbe {
    int* freed;
    ~FreedProbe() { ++*freed; }
};

Task<int> DelayedValue(int value, double ms, CancellationToken token = {}) {
    co_await Tasks::Delay(ms, token);
    co_return value;
}

Task<int> Failing() {
    co_await Tasks::Delay(10);
    throw std::runtime_error("server sent garbage");
}

// Awaits one after the other, but both tasks are already running when they arrive, so the sum
// takes as long as the slower one and not the two together.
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
    // The longer delay is 1000 scaled ms, which at half speed takes 2.0 real seconds: 1.75 is too
    // short, and 0.25 more completes it.
    Task<int> sum = Sum(DelayedValue(2, 1000), DelayedValue(3, 500));
    Advance(1.75, 0.25);  // 875 scaled ms
    EXPECT_FALSE(sum.IsDone());
    Step(0.25);
    ASSERT_TRUE(sum.IsCompleted());
    EXPECT_EQ(sum.Result(), 5);
    // A zero delay is complete from the start and needs no step.
    EXPECT_TRUE(Tasks::Delay(0).IsCompleted());
    EXPECT_THROW(DelayedValue(1, 10).Result(), std::logic_error);  // still running
}

TEST_F(TaskTest, CompletionFromOutsideResumesInTheNextTaskPass) {
    TaskSource<std::string> reply;
    std::vector<std::string> order;
    // The body runs to its first await inside Run, so "waiting" is logged before "set".
    Task<void> task = Tasks::Run(*m_owner, [&]() -> Task<void> {
        order.push_back("waiting");
        const std::string text = co_await reply.GetTask();
        order.push_back("got " + text);
    });
    reply.TrySetResult("ok");
    order.push_back("set");
    // Only the first result counts; a second one is turned down and leaves "ok" in place.
    EXPECT_FALSE(reply.TrySetResult("again"));
    Step();
    EXPECT_EQ(order, (std::vector<std::string>{"waiting", "set", "got ok"}));
    EXPECT_TRUE(task.IsCompleted());
}

TEST_F(TaskTest, FaultsPropagateAndUnobservedOnesAreLogged) {
    // The Owner parameter is never read in the body. It is there to tie the lambda's task to a
    // component, without which the task would be refused.
    auto catcher = [](Owner&, Task<int> inner) -> Task<std::string> {
        try {
            co_await inner;
        } catch (const std::exception& e) {
            co_return std::string("caught ") + e.what();
        }
        co_return std::string("no fault");
    };
    Task<std::string> caught = catcher(*m_owner, Failing());
    Task<int> direct = Failing();
    // 100 ms, enough for the 10 ms delay before the exception.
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
    // The inputs finish in the order 2, 3, 1, yet the results keep the order of the list. At 250
    // ms the 300 ms delay is still open; at 350 ms everything is done.
    Task<std::vector<int>> all =
        Tasks::WhenAll<int>({DelayedValue(1, 300), DelayedValue(2, 100), DelayedValue(3, 200)});
    Advance(0.25);
    EXPECT_FALSE(all.IsDone());
    Advance(0.1);
    EXPECT_EQ(all.Result(), (std::vector<int>{1, 2, 3}));

    CancellationTokenSource cts;
    Task<std::vector<int>> canceled =
        Tasks::WhenAll<int>({DelayedValue(1, 100), DelayedValue(2, 5000, cts.Token())});
    // One input faults and the other is canceled: the fault is what the combined task reports.
    Task<std::vector<int>> faulted =
        Tasks::WhenAll<int>({Failing(), DelayedValue(2, 5000, cts.Token())});
    Step();
    cts.Cancel();
    Advance(0.2);
    EXPECT_TRUE(canceled.IsCanceled());
    EXPECT_TRUE(faulted.IsFaulted());
    EXPECT_EQ(faulted.ErrorMessage(), "server sent garbage");
    // With nothing to wait for it is complete at once; otherwise an awaiter would never resume.
    EXPECT_TRUE(Tasks::WhenAll(std::vector<Task<void>>{}).IsCompleted());
}

TEST_F(TaskTest, CancellationEndsDelaysAndAwaitersSeeIt) {
    CancellationTokenSource cts;
    bool sawCancel = false;
    CancellationToken token = cts.Token();
    Task<void> task = Tasks::Run(*m_owner, [&]() -> Task<void> {
        try {
            // Far longer than the one second that passes below, so only the cancellation can end
            // it.
            co_await Tasks::Delay(60'000, token);
        } catch (const TaskCanceledError&) {
            sawCancel = true;
            // Passed on so that the task itself ends as canceled; swallowing the exception would
            // let it complete normally.
            throw;
        }
    });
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
    // The counter lives in the test and not in the panel, so it can still be read after the panel
    // is gone.
    panel->resumed = &resumed;
    Task<void> refresh = panel->Refresh();
    Advance(0.15);
    EXPECT_EQ(resumed, 1);
    Destroy(object);
    // The second delay would have ended about 200 ms after the start. This runs well past that
    // point, so a wrong resume would raise the count to 2.
    Advance(0.5);
    EXPECT_EQ(resumed, 1);
    EXPECT_TRUE(refresh.IsCanceled());
}

TEST_F(TaskTest, ShutdownEndsUnfinishedTasks) {
    Task<int> pending = DelayedValue(7, 60'000);
    TaskSource<int> never;
    auto waiter = [](Ref<Owner>, Task<int> t) -> Task<int> { co_return co_await t; };
    // Waits on a source that has no result yet, so only the shutdown can end it.
    Task<int> chained = waiter(m_owner, never.GetTask());
    Engine::Shutdown();
    EXPECT_TRUE(pending.IsCanceled());
    EXPECT_TRUE(chained.IsCanceled());
    // Completing after shutdown resumes nothing.
    never.TrySetResult(1);
    // The engine is started again so that a frame can run and show any late resume.
    Engine::Init({std::make_unique<ManualClock>()});
    Step();
    EXPECT_TRUE(chained.IsCanceled());
}

TEST_F(TaskTest, ALambdaTaskOutlivingItsOwnerIsFreedWithItAndNeverResumed) {
    // Every way a lambda task gets its owner; each waits for a reply that
    // comes only after the owner is gone.
    struct Case {
        const char* name;
        std::function<Task<void>(Owner&, TaskSource<int>&, int& freed, int& resumed)> start;
    };
    const std::vector<Case> cases{
        {"Tasks::Run",
         [](Owner& owner, TaskSource<int>& reply, int& freed, int& resumed) {
             auto big =
                 std::make_unique<std::vector<int>>(1000, 7);  // captured: asan sees a misuse
             // The closure owns the vector, so reading it after the closure is freed would be
             // caught. The reference captures refer to the caller's variables, which outlive this
             // function.
             return Tasks::Run(owner, [&, big = std::move(big)]() -> Task<void> {
                 FreedProbe probe{&freed};
                 co_await reply.GetTask();
                 resumed += (*big)[999];
             });
         }},
        {"owner as a parameter",
         [](Owner& owner, TaskSource<int>& reply, int& freed, int& resumed) {
             // The lambda object is a temporary that is gone after this statement. It therefore
             // captures nothing and gets everything as parameters, which the coroutine frame
             // keeps.
             return [](Owner&, Task<int> wait, int* f, int* r) -> Task<void> {
                 FreedProbe probe{f};
                 co_await wait;
                 ++*r;
             }(owner, reply.GetTask(), &freed, &resumed);
         }},
        {"nested in an owned task",
         [](Owner& owner, TaskSource<int>& reply, int& freed, int& resumed) {
             return Tasks::Run(owner, [&]() -> Task<void> {
                 FreedProbe probe{&freed};
                 // Two tasks hang on the same owner, the outer one waiting for the inner one.
                 // Neither increment may happen, and the probe in the outer frame shows that this
                 // frame was freed too.
                 co_await Tasks::Run(owner, [&]() -> Task<void> {
                     co_await reply.GetTask();
                     ++resumed;
                 });
                 ++resumed;
             });
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto owner = GameObject::Create("Panel")->AddComponent<Owner>();
        TaskSource<int> reply;
        int freed = 0;
        int resumed = 0;
        Task<void> task = c.start(*owner, reply, freed, resumed);
        Step();
        EXPECT_FALSE(task.IsDone());
        Destroy(owner->GetGameObject());
        Step();
        EXPECT_EQ(freed, 1);  // at the destroy, not at Shutdown
        EXPECT_TRUE(task.IsCanceled());
        // The reply arrives after the owner is gone. The two steps after it give both levels of
        // the nested case a chance to resume wrongly.
        reply.TrySetResult(1);
        Step();
        Step();
        EXPECT_EQ(resumed, 0);
    }
}

TEST_F(TaskTest, ALambdaTaskWithoutOwnerIsRefusedAndAGoingOwnerRefusesToo) {
    LogCapture log;
    int ran = 0;
    auto unbound = [&ran]() -> Task<int> {
        ++ran;
        co_return 1;
    };
    // Called directly with no owner among its parameters, so it comes back canceled and its body
    // never starts.
    Task<int> refused = unbound();
    EXPECT_TRUE(refused.IsCanceled());
    EXPECT_EQ(ran, 0);
    EXPECT_TRUE(log.Contains("refused a lambda task"));

    Destroy(m_owner);
    // The component can still be reached until the frame ends, so dereferencing the handle works
    // here, but an owner on its way out takes no new tasks.
    Task<int> late = Tasks::Run(*m_owner, unbound);
    EXPECT_TRUE(late.IsCanceled());
    Step();
    // After the step the handle is null, so it is passed as it is and not dereferenced.
    EXPECT_TRUE(Tasks::Run(m_owner, unbound).IsCanceled());  // a null handle
    EXPECT_EQ(ran, 0);

    // Free functions belong to the engine and run as before.
    EXPECT_FALSE(DelayedValue(1, 10).IsDone());
}
