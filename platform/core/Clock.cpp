/*
 * Supplies monotonic, boot and wall time from the system, or from counters moved by hand.
 * ManualClock derives all three from two nanosecond totals, running and slept time, so they stay
 * consistent.
 */
#include "platform/core/Clock.h"

#include <time.h>

#include <cmath>

namespace Platform {

double RealClock::Now() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double RealClock::BootNow() const {
    timespec now{};
    // If the boot clock cannot be read, the result falls back to time without sleep.
    if (::clock_gettime(CLOCK_BOOTTIME, &now) != 0)
        return Now();
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

std::chrono::system_clock::time_point RealClock::WallNow() const {
    return std::chrono::system_clock::now();
}

ManualClock::ManualClock()
    : m_wallAtZero(std::chrono::system_clock::time_point(std::chrono::seconds(1704110400))) {}

std::chrono::system_clock::time_point ManualClock::WallNow() const {
    using namespace std::chrono;
    return m_wallAtZero +
           duration_cast<system_clock::duration>(nanoseconds(m_nanos + m_sleptNanos));
}

void ManualClock::Advance(double seconds) {
    // Beyond a century per step is a caller's mistake; refuse rather than overflow.
    if (!std::isfinite(seconds) || seconds <= 0.0 || seconds > 3.2e9)
        return;
    // At the limit, 3.2e9 s is 3.2e18 ns, which still fits a long long (about 9.2e18).
    m_nanos += std::llround(seconds * 1e9);
}

void ManualClock::SetWallClock(std::chrono::system_clock::time_point wall) {
    using namespace std::chrono;
    // Takes off the time already elapsed, so WallNow returns wall right away: after 5 s the zero
    // point lies at wall minus 5 s.
    m_wallAtZero =
        wall - duration_cast<system_clock::duration>(nanoseconds(m_nanos + m_sleptNanos));
}

void ManualClock::Sleep(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0 || seconds > 3.2e9)
        return;
    m_sleptNanos += std::llround(seconds * 1e9);
}

}  // namespace Platform
