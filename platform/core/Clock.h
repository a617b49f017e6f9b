#pragma once
// The engine's one source of time. The executable runs on RealClock; tests
// install a ManualClock and move it with Engine::Step(dt) (or Advance, to
// let real time pass without a frame, as in a long stay in the background).
//
//   auto clock = std::make_unique<Platform::ManualClock>();
//   clock->SetWallClock(...);   // optional: a fixed local date for the test
//   Platform::Engine::Init({std::move(clock)});
//
// Now() is monotonic seconds from an arbitrary origin; it stops while the
// device sleeps. BootNow() is seconds since boot and keeps counting through
// sleep, for durations that must include it (a stay in the background).
// WallNow() is the wall clock (what the player's phone shows), which may jump
// when the user changes it, so game rules never measure durations with it.

#include <chrono>

namespace Platform {

class Clock {
public:
    virtual ~Clock() = default;
    // Monotonic seconds.
    virtual double Now() const = 0;
    // Monotonic seconds that include the device's sleep; Now() for a clock
    // that has no sleep.
    virtual double BootNow() const { return Now(); }
    virtual std::chrono::system_clock::time_point WallNow() const = 0;
};

class RealClock final : public Clock {
public:
    double Now() const override;
    double BootNow() const override;
    std::chrono::system_clock::time_point WallNow() const override;
};

class ManualClock final : public Clock {
public:
    // Starts at 0 s, wall clock 2024-01-01 12:00:00 UTC: fixed so tests are repeatable.
    ManualClock();

    double Now() const override { return static_cast<double>(m_nanos) / 1e9; }
    double BootNow() const override { return static_cast<double>(m_nanos + m_sleptNanos) / 1e9; }
    std::chrono::system_clock::time_point WallNow() const override;

    // Moves every clock forward; negative or non-finite values are ignored.
    // Kept in whole nanoseconds, so steps add up without drift: 50 steps of
    // 0.1 s are exactly 5 s (each step is rounded to the nearest nanosecond).
    void Advance(double seconds);
    void SetWallClock(std::chrono::system_clock::time_point wall);
    // The device sleeps: the boot clock and the wall clock move, the
    // monotonic one does not.
    void Sleep(double seconds);

private:
    long long m_nanos = 0;
    long long m_sleptNanos = 0;
    std::chrono::system_clock::time_point m_wallAtZero;
};

}  // namespace Platform
