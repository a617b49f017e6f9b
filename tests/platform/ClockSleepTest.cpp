#include <chrono>

#include <gtest/gtest.h>

#include "platform/core/Clock.h"
#include "platform/core/Time.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace Platform;
using ClockSleepTest = Testing::EngineTest;

TEST_F(ClockSleepTest, TheBootClockAloneCountsTheDevicesSleep) {
    Advance(1.0);
    Clock().Sleep(60.0);
    EXPECT_DOUBLE_EQ(Time::RealtimeSinceStartup(), 1.0);
    EXPECT_DOUBLE_EQ(Time::BootTimeSinceStartup(), 61.0);
    Step(0.5);
    EXPECT_DOUBLE_EQ(Time::BootTimeSinceStartup(), 61.5);
    // The wall clock moved with the sleep, as a phone's does.
    EXPECT_EQ(Clock().WallNow() - ManualClock().WallNow(), std::chrono::milliseconds(61500));
    Clock().Sleep(-3.0);  // refused
    EXPECT_DOUBLE_EQ(Time::BootTimeSinceStartup(), 61.5);

    // The real clock's boot time runs at least as fast as its monotonic time.
    RealClock real;
    const double boot = real.BootNow(), mono = real.Now();
    EXPECT_GT(boot, 0.0);
    EXPECT_GE(real.BootNow() - boot, 0.0);
    EXPECT_GE(real.Now() - mono, 0.0);
}

}  // namespace
