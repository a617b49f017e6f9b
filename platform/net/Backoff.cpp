/*
 * Computes growing, randomised delays between reconnection attempts. Duration takes the
 * exponential value from Base, spreads it, caps it and counts the attempt; Reset starts the growth
 * again. LowerBound and UpperBound use the same Base without counting or drawing a random number.
 */
#include "platform/net/Backoff.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace Platform::Net {

// Each member is limited using those before it, so max is never below min and a factor below 1
// cannot shrink the delays.
Backoff::Backoff(Milliseconds min, Milliseconds max, double randomization, double factor)
    : m_min(std::max(min, Milliseconds{0})),
      m_max(std::max(max, m_min)),
      m_randomization(std::clamp(randomization, 0.0, 1.0)),
      m_factor(factor < 1.0 ? 1.0 : factor) {
    m_random = [engine = std::mt19937_64{std::random_device{}()}]() mutable {
        return std::uniform_real_distribution<double>(0.0, 1.0)(engine);
    };
}

double Backoff::Base(int attempt) const {
    // Uncapped, as the reference randomises before it caps; the exponent is
    // bounded so that the value stays finite.
    return static_cast<double>(m_min.count()) * std::pow(m_factor, std::min(attempt, 64));
}

Backoff::Milliseconds Backoff::Duration() {
    const int attempt = m_attempts;
    // Stops counting long before the int could overflow.
    if (m_attempts < 1 << 30)
        ++m_attempts;
    double ms = Base(attempt);
    if (m_randomization > 0.0) {
        const double r = std::clamp(m_random ? m_random() : 0.5, 0.0, 0.999999);
        // With min 1000, factor 2 and randomization 0.5, attempt 1 has a base of 2000. A draw of
        // 0.25 gives a deviation of 250 and an even digit 2, so the delay is 1750 ms.
        const double deviation = std::floor(r * m_randomization * ms);
        // The reference picks the sign from the same draw.
        ms = (static_cast<int>(std::floor(r * 10)) & 1) == 0 ? ms - deviation : ms + deviation;
    }
    ms = std::min(ms, static_cast<double>(m_max.count()));
    return Milliseconds{static_cast<Milliseconds::rep>(std::max(ms, 0.0))};
}

Backoff::Milliseconds Backoff::LowerBound(int attempt) const {
    const double ms = Base(attempt);
    const double low =
        std::min(std::ceil(ms - m_randomization * ms), static_cast<double>(m_max.count()));
    return Milliseconds{static_cast<Milliseconds::rep>(std::max(low, 0.0))};
}

Backoff::Milliseconds Backoff::UpperBound(int attempt) const {
    const double ms = Base(attempt);
    const double high = std::min(ms + m_randomization * ms, static_cast<double>(m_max.count()));
    return Milliseconds{static_cast<Milliseconds::rep>(high)};
}

}  // namespace Platform::Net
