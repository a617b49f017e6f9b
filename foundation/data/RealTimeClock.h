#pragma once
// The real-time clock the character record reads: seconds since the
// application started, never scaled or paused. Regenerating stocks and the
// membership end are stored as moments on this clock.
//
// The engine sets the source once at start-up (its real time since start-up);
// tests set a manual source and step it. Without a source the clock counts
// from the first call on the process's steady clock.
//
//   RealTimeClock::SetSource([&] { return manualSeconds; });
//   float now = RealTimeClock::Now();

#include <functional>

namespace Korvane::RealTimeClock {

using Source = std::function<double()>;

// An empty source restores the built-in steady clock.
void SetSource(Source source);

// Seconds on the real-time clock, in the single precision the stock timers use.
float Now();

}  // namespace Korvane::RealTimeClock
