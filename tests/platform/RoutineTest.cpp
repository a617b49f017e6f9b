/*
 * Drives coroutine routines frame by frame and checks when they resume, what stops them and what
 * they may wait on. The fixture creates one object with a component that hosts the routines, and
 * each Step or Advance call moves the engine's clock. A routine's body runs up to its first wait
 * inside StartRoutine, so the counts and logs below start from that first run. Order within a
 * frame is read from a log shared by the component's callbacks and its routines.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "tests/support/EngineTest.h"

using namespace Platform;

namespace {

// Global, so SetUp must clear it or entries of an earlier test would show up in the order checks.
std::vector<std::string> g_log;

class Host : public Component {
public:
    int ticks = 0;
    // Negative means the wait has not ended yet; tests put it back to -1 before reusing the
    // routine.
    double resumedAt = -1;

    Routine Ticker() {
        while (true) {
            ++ticks;
            co_await NextFrame();
        }
    }
    Routine WaitScaled(float seconds) {
        co_await WaitForSeconds(seconds);
        resumedAt = Time::RealtimeSinceStartup();
    }
    // The result is written through the pointer after the wait, so the target has to outlive the
    // routine.
    Routine WaitReal(float seconds, double* out) {
        co_await WaitForSecondsRealtime(seconds);
        *out = Time::RealtimeSinceStartup();
    }
    Routine Sequence() {
        g_log.push_back("begin@" + std::to_string(Time::FrameCount()));
        co_await NextFrame();
        g_log.push_back("next@" + std::to_string(Time::FrameCount()));
        co_await WaitForEndOfFrame();
        g_log.push_back("end@" + std::to_string(Time::FrameCount()));
        co_await WaitForFixedUpdate();
        g_log.push_back("fixed@" + std::to_string(Time::FrameCount()) +
                        (Time::InFixedStep() ? " in step" : ""));
    }

protected:
    void Update() override { g_log.push_back("update@" + std::to_string(Time::FrameCount())); }
    void LateUpdate() override { g_log.push_back("late@" + std::to_string(Time::FrameCount())); }
};

class RoutineTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_log.clear();
        m_object = GameObject::Create("Host");
        m_host = m_object->AddComponent<Host>();
        Step();  // Start has run
        // Drops the entries of the frame that ran Start. That frame was number 1, which is why the
        // tests below expect their own first frame to be 2.
        g_log.clear();
    }
    Ref<GameObject> m_object;
    Ref<Host> m_host;
};

}  // namespace

// Both waits ask for 2 seconds at half speed. The real one ends after 2.0 real seconds, and the
// scaled one needs 2.0 / 0.5 = 4.0, reached by 2.0 + 1.75 + 0.25.
TEST_F(RoutineTest, ScaledWaitFollowsTimeScaleAndRealWaitDoesNot) {
    Time::SetTimeScale(0.5f);
    const double start = Time::RealtimeSinceStartup();
    double realAt = -1;
    m_host->StartRoutine(m_host->WaitScaled(2.0f));
    m_host->StartRoutine(m_host->WaitReal(2.0f, &realAt));

    Advance(2.0, 0.25);
    EXPECT_DOUBLE_EQ(realAt - start, 2.0);  // real time: not stretched
    Advance(1.75, 0.25);
    EXPECT_LT(m_host->resumedAt, 0);  // 1.875 scaled seconds so far
    Step(0.25);
    EXPECT_DOUBLE_EQ(m_host->resumedAt - start, 4.0);

    // At scale 0 scaled waits never end; real ones still do.
    Time::SetTimeScale(0.0f);
    m_host->resumedAt = -1;
    realAt = -1;
    m_host->StartRoutine(m_host->WaitScaled(0.1f));
    m_host->StartRoutine(m_host->WaitReal(0.1f, &realAt));
    Advance(1.0, 0.25);
    EXPECT_LT(m_host->resumedAt, 0);
    EXPECT_GT(realAt, 0);
}

TEST_F(RoutineTest, DestroyedObjectStopsItsRoutinesAndHandlesReadNull) {
    RoutineHandle ticker = m_host->StartRoutine(m_host->Ticker());
    EXPECT_EQ(m_host->ticks, 1);  // ran to its first wait at once
    Step();
    Step();
    // One tick from the start itself and one from each of the two frames.
    EXPECT_EQ(m_host->ticks, 3);
    EXPECT_TRUE(ticker.IsRunning());

    Destroy(m_object);
    Step();  // it still ticks in the frame Destroy was called
    EXPECT_FALSE(m_object);
    EXPECT_FALSE(m_host);
    EXPECT_FALSE(ticker.IsRunning());
    for (int i = 0; i < 5; ++i) Step();  // a dangling resume would crash under the sanitizers
}

// Each case starts a ticking routine, applies one change and looks at whether the routine
// survives. Disabling the component leaves it running; deactivating the object or its parent, or
// destroying the component, ends it.
TEST_F(RoutineTest, RoutinesFollowTheObjectNotTheEnabledFlag) {
    struct Case {
        const char* name;
        std::function<void(GameObject& parent, GameObject& object, Host& host)> act;
        bool running;
    };
    const std::vector<Case> cases{
        {"component disabled", [](GameObject&, GameObject&, Host& h) { h.SetEnabled(false); },
         true},
        {"disabled and enabled again",
         [](GameObject&, GameObject&, Host& h) {
             h.SetEnabled(false);
             h.SetEnabled(true);
         },
         true},
        {"object deactivated", [](GameObject&, GameObject& o, Host&) { o.SetActive(false); },
         false},
        {"parent deactivated", [](GameObject& p, GameObject&, Host&) { p.SetActive(false); },
         false},
        {"disabled, then object deactivated",
         [](GameObject&, GameObject& o, Host& h) {
             h.SetEnabled(false);
             o.SetActive(false);
         },
         false},
        {"component destroyed", [](GameObject&, GameObject&, Host& h) { Destroy(h); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto parent = GameObject::Create("Parent");
        auto object = GameObject::Create("Child", parent);
        auto host = object->AddComponent<Host>();
        Step();
        RoutineHandle ticker = host->StartRoutine(host->Ticker());
        c.act(*parent, *object, *host);
        Step();
        Step();
        EXPECT_EQ(ticker.IsRunning(), c.running);
        // Null in the case that destroyed the component, which then has no ticks to look at.
        if (auto* h = host.Get()) {
            // The change comes before the first step, so a stopped routine keeps its single tick
            // from the start, while a running one gets 1 + 2 = 3.
            EXPECT_EQ(h->ticks, c.running ? 3 : 1);
        }
        // Active again: a stopped routine stays stopped.
        parent->SetActive(true);
        // Both levels are switched back on, as the object counts as active only when its parent is
        // active too.
        object->SetActive(true);
        Step();
        EXPECT_EQ(ticker.IsRunning(), c.running);
        // Takes the child and its component along, so the next case begins without them.
        Destroy(parent);
        Step();
    }
}

TEST_F(RoutineTest, DisabledComponentMayStartRoutinesOnlyOnAnActiveObject) {
    m_host->SetEnabled(false);
    RoutineHandle started = m_host->StartRoutine(m_host->Ticker());
    EXPECT_TRUE(started.IsRunning());
    Step();
    EXPECT_EQ(m_host->ticks, 2);  // resumed although the component gets no Update
    // Frame 2 is the one just stepped; an entry for it would mean that the disabled component was
    // updated after all.
    EXPECT_TRUE(std::find(g_log.begin(), g_log.end(), "update@2") == g_log.end());

    LogCapture log;
    m_object->SetActive(false);
    // Deactivation stops routines at once, with no step in between.
    EXPECT_FALSE(started.IsRunning());
    EXPECT_EQ(m_host->RunningRoutineCount(), 0u);
    EXPECT_FALSE(m_host->StartRoutine(m_host->Ticker()).IsRunning());
    // Enabling the component does not help while its object is inactive: the object's state
    // decides.
    m_host->SetEnabled(true);
    EXPECT_FALSE(m_host->StartRoutine(m_host->Ticker()).IsRunning());
    EXPECT_TRUE(log.Contains("cannot start a routine"));
    // Activated again first, so that the refusal below can only come from the pending destroy. The
    // handle still reaches the component here because no frame has ended since.
    m_object->SetActive(true);
    Destroy(m_object);
    EXPECT_FALSE(m_host->StartRoutine(m_host->Ticker()).IsRunning());  // being destroyed
}

TEST_F(RoutineTest, WaitsResumeAtTheirPlaceInTheFrame) {
    m_host->StartRoutine(m_host->Sequence());
    // Started between frames 1 and 2. Frame 2 has a fixed step before the
    // routine asks for one, so the wait ends in frame 3's step.
    Step(0.01);
    Step(0.02);
    // A next-frame wait resumes between Update and LateUpdate, an end-of-frame wait after
    // LateUpdate, and a fixed wait inside the fixed step, ahead of that frame's Update.
    const std::vector<std::string> expected{"begin@1", "update@2",        "next@2",   "late@2",
                                            "end@2",   "fixed@3 in step", "update@3", "late@3"};
    EXPECT_EQ(g_log, expected);
}

// One outer routine goes through five kinds of wait in turn, and every finished wait adds a line
// to steps. The test opens each wait from outside and counts the frames until the line appears.
TEST_F(RoutineTest, WaitsOnConditionsRoutinesOperationsAndTasks) {
    bool open = false;
    std::vector<std::string> steps;
    auto inner = [&]() -> Routine {
        co_await NextFrame();
        co_await NextFrame();
        steps.push_back("inner done");
    };
    // The builder is empty because only the end of the load matters here.
    SceneManager::Register("next", [](Scene) {});
    TaskSource<int> answer;
    auto outer = [&]() -> Routine {
        co_await WaitUntil([&] { return open; });
        steps.push_back("opened");
        co_await WaitWhile([&] { return open; });
        steps.push_back("closed");
        // The lambda is passed uncalled, so the engine can keep it alive together with the
        // routine.
        co_await m_host->StartRoutine(inner);
        steps.push_back("after inner");
        co_await SceneManager::LoadSceneAsync("next", ELoadSceneMode::ADDITIVE);
        steps.push_back("scene loaded");
        const int value = co_await answer.GetTask();
        steps.push_back("answer " + std::to_string(value));
    };
    m_host->StartRoutine(outer);
    Step();
    EXPECT_TRUE(steps.empty());
    open = true;
    Step();
    open = false;
    Step();
    EXPECT_EQ(steps, (std::vector<std::string>{"opened", "closed"}));
    // The inner routine started in the step that logged "closed", so its two frame waits use up
    // this step and the next.
    Step();
    Step();
    EXPECT_EQ(steps.back(), "inner done");
    Step();  // the outer routine notices in the next routine pass
    EXPECT_EQ(steps.back(), "after inner");
    // Spare frames, since an asynchronous load takes several to finish.
    for (int i = 0; i < 5; ++i) Step();
    EXPECT_EQ(steps.back(), "scene loaded");
    answer.TrySetResult(42);
    Step();
    EXPECT_EQ(steps.back(), "answer 42");
}

TEST_F(RoutineTest, StopByHandleFromInsideAndFaults) {
    // Declared before the lambda that captures it, and filled in only when StartRoutine returns.
    // The lambda has to wait once before calling Stop, because its first stretch runs while this
    // handle is still empty.
    RoutineHandle self;
    int after = 0;
    auto selfStopping = [&]() -> Routine {
        co_await NextFrame();
        self.Stop();
        co_await NextFrame();  // ended here, never resumed
        ++after;
    };
    self = m_host->StartRoutine(selfStopping);
    RoutineHandle other = m_host->StartRoutine(m_host->Ticker());
    m_host->StopRoutine(other);
    EXPECT_FALSE(other.IsRunning());
    Step();
    Step();
    EXPECT_FALSE(self.IsRunning());
    EXPECT_EQ(after, 0);

    LogCapture log;
    auto faulty = []() -> Routine {
        co_await NextFrame();
        // The exception ends this routine alone, and its text goes to the log.
        throw std::runtime_error("bad data");
    };
    RoutineHandle bad = m_host->StartRoutine(faulty);
    Step();
    EXPECT_FALSE(bad.IsRunning());
    EXPECT_TRUE(log.Contains("bad data"));
    EXPECT_TRUE(m_host);  // its owner carries on
}

TEST_F(RoutineTest, ALambdaRoutineKeepsItsCapturesAndACalledOneIsRefused) {
    auto label = std::make_shared<std::string>("kept");
    std::weak_ptr<std::string> watch = label;
    std::string seen;
    // The lambda is a temporary here: the routine must hold it.
    RoutineHandle kept = m_host->StartRoutine([label, &seen]() -> Routine {
        co_await NextFrame();
        co_await NextFrame();
        seen = *label;
    });
    // The copy captured by the lambda is now the string's only owner, so watch tells whether the
    // routine still holds its captures.
    label.reset();
    Step();
    EXPECT_FALSE(watch.expired());
    Step();
    EXPECT_EQ(seen, "kept");
    EXPECT_FALSE(kept.IsRunning());
    EXPECT_TRUE(watch.expired());  // let go with the routine

    LogCapture log;
    int ran = 0;
    auto called = [&ran]() -> Routine {
        ++ran;
        co_await NextFrame();
    };
    // Calling the lambda hands over a bare routine without the closure it refers to. It is refused
    // before the body starts, which is why ran stays 0.
    EXPECT_FALSE(m_host->StartRoutine(called()).IsRunning());
    EXPECT_EQ(ran, 0);
    EXPECT_TRUE(log.Contains("refused a lambda routine"));
}
