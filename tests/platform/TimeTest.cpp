/*
 * Checks how game time, unscaled time, real time, fixed steps and the wall clock move when a test
 * drives the frames by hand. Step runs one frame of a given length, Advance covers a longer span
 * in frames, and Clock().Advance lets time pass with no frame at all. FixedCounter and Waiter sit
 * on game objects and record what the fixed steps and the timed waits saw, which the tests then
 * compare with worked-out values.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "tests/support/EngineTest.h"

using namespace Platform;

namespace {

using TimeTest = Testing::EngineTest;

// Element i of times and deltas belongs to the same fixed step, since both grow once per
// FixedUpdate.
class FixedCounter : public Component {
public:
    int steps = 0;
    float seenDelta = 0;
    float nextDelta = 0;  // set as the fixed step inside the next FixedUpdate
    std::vector<double> times;
    std::vector<float> deltas;

protected:
    void FixedUpdate() override {
        ++steps;
        seenDelta = Time::DeltaTime();
        times.push_back(Time::FixedTime());
        deltas.push_back(seenDelta);
        // Runs after this step is recorded and clears itself, so the change is made once and shows
        // from the following step on.
        if (nextDelta > 0) {
            Time::SetFixedDeltaTime(nextDelta);
            nextDelta = 0;
        }
    }
};

class Waiter : public Component {
public:
    bool realDone = false;
    bool scaledDone = false;
    // The flag is set only when the wait resumes, so it tells whether two seconds have passed on
    // the chosen clock.
    Routine Wait(bool real) {
        if (real) {
            co_await WaitForSecondsRealtime(2.0f);
            realDone = true;
        } else {
            co_await WaitForSeconds(2.0f);
            scaledDone = true;
        }
    }
};

}  // namespace

TEST_F(TimeTest, ManualStepsAddUpWithoutDrift) {
    // 0.1 has no exact binary form, so a plain running sum can miss 5.0; the exact comparison
    // demands that it does not.
    for (int i = 0; i < 50; ++i) Step(0.1);
    EXPECT_EQ(Time::RealtimeSinceStartup(), 5.0);
    EXPECT_EQ(Time::FrameCount(), 50);
    Advance(180.0);
    EXPECT_GE(Time::RealtimeSinceStartup(), 185.0);
    EXPECT_LT(Time::RealtimeSinceStartup(), 185.0 + 1e-8);
}

TEST_F(TimeTest, ScaledUnscaledAndRealTimeDivergeAsTheyShould) {
    Time::SetTimeScale(0.5f);
    // Eight frames of 0.25 s at half scale: 1.0 s of game time, 0.125 s per frame.
    Advance(2.0, 0.25);
    EXPECT_DOUBLE_EQ(Time::TimeSinceStart(), 1.0);
    EXPECT_DOUBLE_EQ(Time::UnscaledTime(), 2.0);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.125f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.25f);
    // Real time also passes without frames (a stay in the background).
    Clock().Advance(600.0);
    EXPECT_DOUBLE_EQ(Time::RealtimeSinceStartup(), 602.0);
    EXPECT_DOUBLE_EQ(Time::UnscaledTime(), 2.0);

    // A negative scale and a zero fixed step are refused with one warning each, and the values
    // from before stay.
    LogCapture log;
    Time::SetTimeScale(-1.0f);
    Time::SetFixedDeltaTime(0.0f);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.5f);
    EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 0.02f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
}

TEST_F(TimeTest, FixedStepsFollowScaledTime) {
    auto counter = GameObject::Create("Physics")->AddComponent<FixedCounter>();
    // The float 0.1f lies slightly above the double 0.1 each frame adds, so a strict comparison
    // could hold a due step back.
    Time::SetFixedDeltaTime(0.1f);
    Step(0.1);
    Step(0.1);
    Step(0.1);
    EXPECT_EQ(counter->steps, 3);  // rounding of 0.1 + 0.1 + 0.1 loses no step
    EXPECT_FLOAT_EQ(counter->seenDelta, 0.1f);
    Step(0.3);
    EXPECT_EQ(counter->steps, 6);  // a long frame catches up
    Time::SetTimeScale(0.0f);
    Step(0.3);
    EXPECT_EQ(counter->steps, 6);  // paused
}

TEST_F(TimeTest, WallClockFromTheManualClock) {
    using namespace std::chrono;
    Clock().SetWallClock(system_clock::time_point(seconds(1'700'000'000)));
    EXPECT_EQ(Time::UnixTimeSeconds(), 1'700'000'000);
    // The frame moves the wall clock too: 1.5 s adds 1500 ms.
    Step(1.5);
    EXPECT_EQ(Time::UnixTimeMillis(), 1'700'000'001'500);
    EXPECT_EQ(Time::UtcTime().tm_year, 2023 - 1900);
}

TEST_F(TimeTest, AStallIsCappedForTheGameButNotForRealTime) {
    struct Case {
        const char* name;
        float cap;  // 0: the default
        double dt;
        // Whole steps of 0.02 s that fit in the game time: 0.25 gives 12.5, so 12; 1/3 gives
        // 16.67, so 16.
        int steps;
        double gameSeconds;
    };
    const Case cases[] = {
        {"short frame untouched", 0.0f, 0.25, 12, 0.25},
        {"stall, default cap of 1/3 s", 0.0f, 5.0, 16, 1.0 / 3.0},
        {"stall, cap set lower", 0.1f, 5.0, 5, 0.1},
        {"cap above the frame", 10.0f, 5.0, 250, 5.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh engine and clock for each case, so that neither real time nor a lowered cap
        // carries over.
        Engine::Shutdown();
        Engine::Init({std::make_unique<ManualClock>()});
        auto counter = GameObject::Create("Physics")->AddComponent<FixedCounter>();
        if (c.cap > 0)
            Time::SetMaximumDeltaTime(c.cap);
        Step(0.0);  // Start
        Step(c.dt);
        EXPECT_EQ(counter->steps, c.steps);
        EXPECT_NEAR(Time::TimeSinceStart(), c.gameSeconds, 1e-6);
        EXPECT_NEAR(Time::UnscaledDeltaTime(), c.gameSeconds, 1e-6);
        EXPECT_DOUBLE_EQ(Time::RealtimeSinceStartup(), c.dt);
    }
    // NaN fails every ordered comparison, so it needs its own case beside zero.
    LogCapture log;
    Time::SetMaximumDeltaTime(0.0f);
    Time::SetMaximumDeltaTime(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
}

TEST_F(TimeTest, RealTimeWaitsSeeTheWholeStall) {
    auto host = GameObject::Create("Host")->AddComponent<Waiter>();
    Step();
    host->StartRoutine(host->Wait(true));
    host->StartRoutine(host->Wait(false));
    Step(3.0);
    EXPECT_TRUE(host->realDone);
    EXPECT_FALSE(host->scaledDone);  // the game saw 1/3 s of it
    // Game time goes from 1/3 s to about 2.33 s, past the two seconds waited for.
    Advance(2.0);
    EXPECT_TRUE(host->scaledDone);
}

TEST_F(TimeTest, FixedStepFollowingTheTimeScaleLosesAndDoublesNoStep) {
    // Slow motion keeps the physics step at scale x 0.02, changed every frame.
    auto counter = GameObject::Create("Physics")->AddComponent<FixedCounter>();
    Step(0.0);
    const float scales[] = {1.0f, 0.15f, 0.5f, 0.9f, 0.3f, 0.15f};
    for (int frame = 0; frame < 60; ++frame) {
        const float scale = scales[frame % 6];
        Time::SetTimeScale(scale);
        // A frame adds scale / 60 and a step takes scale x 0.02, so each frame is worth 0.83 steps
        // at any scale; the hard part is time left over from a frame with another step length.
        Time::SetFixedDeltaTime(scale * 0.02f);
        Step(1.0 / 60.0);
    }
    for (size_t i = 1; i < counter->times.size(); ++i) {
        SCOPED_TRACE(i);
        // Each step starts one step of its own length after the one before.
        EXPECT_NEAR(counter->times[i] - counter->times[i - 1], counter->deltas[i], 1e-6);
    }
    // Fixed time has followed scaled time: no step ahead of it, none left due.
    EXPECT_LE(Time::FixedTime(), Time::TimeSinceStart() + 1e-6);
    EXPECT_GT(Time::FixedTime() + Time::FixedDeltaTime(), Time::TimeSinceStart());

    // One real second at 0.15 is 0.15 s of game time, or 50 steps of 0.003; leftover time may
    // shift that by one.
    counter->steps = 0;
    Time::SetTimeScale(0.15f);
    Time::SetFixedDeltaTime(0.003f);
    Advance(1.0);
    EXPECT_NEAR(counter->steps, 50, 1);
}

TEST_F(TimeTest, AFixedStepChangedInsideFixedUpdateCountsFromTheNextStep) {
    auto counter = GameObject::Create("Physics")->AddComponent<FixedCounter>();
    // A frame of no length runs no fixed step, so deltas holds just those of the next frame.
    Step(0.0);
    counter->nextDelta = 0.01f;  // set during the first step
    Step(0.04);
    // 0.02 (the step that changed it), then 0.01 + 0.01.
    ASSERT_EQ(counter->deltas.size(), 3u);
    EXPECT_FLOAT_EQ(counter->deltas[0], 0.02f);
    EXPECT_FLOAT_EQ(counter->deltas[1], 0.01f);
    EXPECT_FLOAT_EQ(counter->deltas[2], 0.01f);
}
