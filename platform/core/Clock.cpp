#include "platform/core/Clock.h"

#include <cmath>

namespace Platform {

double RealClock::Now() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::chrono::system_clock::time_point RealClock::WallNow() const {
    return std::chrono::system_clock::now();
}

ManualClock::ManualClock()
    : m_wallAtZero(std::chrono::system_clock::time_point(std::chrono::seconds(1704110400))) {}

std::chrono::system_clock::time_point ManualClock::WallNow() const {
    using namespace std::chrono;
    return m_wallAtZero + duration_cast<system_clock::duration>(nanoseconds(m_nanos));
}

void ManualClock::Advance(double seconds) {
    // Beyond a century per step is a caller's mistake; refuse rather than overflow.
    if (!std::isfinite(seconds) || seconds <= 0.0 || seconds > 3.2e9)
        return;
    m_nanos += std::llround(seconds * 1e9);
}

void ManualClock::SetWallClock(std::chrono::system_clock::time_point wall) {
    using namespace std::chrono;
    m_wallAtZero = wall - duration_cast<system_clock::duration>(nanoseconds(m_nanos));
}

}  // namespace Platform
