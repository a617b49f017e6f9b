#pragma once
// The real-time clock the character record reads: seconds since the
// application started, never scaled or paused. Regenerating stocks and the
// membership end are stored as moments on this clock.
//
// By default it reads the engine's real time since start-up
// (Platform::Time::RealtimeSinceStartup, 0 before the engine runs); a test
// without an engine sets a manual source and steps it.
//
//   RealTimeClock::SetSource([&] { return manualSeconds; });
//   float now = RealTimeClock::Now();

#include <functional>

namespace Korvane::RealTimeClock {

using Source = std::function<double()>;

// An empty source restores the engine's clock.
void SetSource(Source source);

// Seconds on the real-time clock, in the single precision the stock timers use.
float Now();

}  // namespace Korvane::RealTimeClock
