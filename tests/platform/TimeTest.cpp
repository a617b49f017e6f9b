#include <gtest/gtest.h>

#include <chrono>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "tests/support/EngineTest.h"

using namespace Platform;

namespace {

using TimeTest = Testing::EngineTest;

class FixedCounter : public Component {
public:
    int steps = 0;
    float seenDelta = 0;

protected:
    void FixedUpdate() override {
        ++steps;
        seenDelta = Time::DeltaTime();
    }
};

}  // namespace

TEST_F(TimeTest, ManualStepsAddUpWithoutDrift) {
    for (int i = 0; i < 50; ++i) Step(0.1);
    EXPECT_EQ(Time::RealtimeSinceStartup(), 5.0);
    EXPECT_EQ(Time::FrameCount(), 50);
    Advance(180.0);
    EXPECT_GE(Time::RealtimeSinceStartup(), 185.0);
    EXPECT_LT(Time::RealtimeSinceStartup(), 185.0 + 1e-8);
}

TEST_F(TimeTest, ScaledUnscaledAndRealTimeDivergeAsTheyShould) {
    Time::SetTimeScale(0.5f);
    Advance(2.0, 0.25);
    EXPECT_DOUBLE_EQ(Time::TimeSinceStart(), 1.0);
    EXPECT_DOUBLE_EQ(Time::UnscaledTime(), 2.0);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.125f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.25f);
    // Real time also passes without frames (a stay in the background).
    Clock().Advance(600.0);
    EXPECT_DOUBLE_EQ(Time::RealtimeSinceStartup(), 602.0);
    EXPECT_DOUBLE_EQ(Time::UnscaledTime(), 2.0);

    LogCapture log;
    Time::SetTimeScale(-1.0f);
    Time::SetFixedDeltaTime(0.0f);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.5f);
    EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 0.02f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
}

TEST_F(TimeTest, FixedStepsFollowScaledTime) {
    auto counter = GameObject::Create("Physics")->AddComponent<FixedCounter>();
    Time::SetFixedDeltaTime(0.1f);
    Step(0.1);
    Step(0.1);
    Step(0.1);
    EXPECT_EQ(counter->steps, 3);  // rounding of 0.1 + 0.1 + 0.1 loses no step
    EXPECT_FLOAT_EQ(counter->seenDelta, 0.1f);
    Step(1.0);
    EXPECT_EQ(counter->steps, 13);  // a long frame catches up
    Time::SetTimeScale(0.0f);
    Step(1.0);
    EXPECT_EQ(counter->steps, 13);  // paused
}

TEST_F(TimeTest, WallClockFromTheManualClock) {
    using namespace std::chrono;
    Clock().SetWallClock(system_clock::time_point(seconds(1'700'000'000)));
    EXPECT_EQ(Time::UnixTimeSeconds(), 1'700'000'000);
    Step(1.5);
    EXPECT_EQ(Time::UnixTimeMillis(), 1'700'000'001'500);
    EXPECT_EQ(Time::UtcTime().tm_year, 2023 - 1900);
}
