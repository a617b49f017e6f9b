#pragma once
// Reconnection delays: min * 2^attempt, capped at max, spread by a
// randomisation factor so that many clients dropped together do not all come
// back in the same instant. The same formula as the reference Socket.IO
// clients, so server operators see the same behaviour.

#include <chrono>
#include <functional>

namespace Platform::Net {

class Backoff {
public:
    using Milliseconds = std::chrono::milliseconds;
    // Uniform in [0, 1).
    using RandomSource = std::function<double()>;

    Backoff(Milliseconds min, Milliseconds max, double randomization, double factor = 2.0);

    // The delay before the next attempt; counts the attempt.
    Milliseconds Duration();
    void Reset() { m_attempts = 0; }
    int Attempts() const { return m_attempts; }

    // Bounds of the delay of attempt n (0-based), for callers that check.
    Milliseconds LowerBound(int attempt) const;
    Milliseconds UpperBound(int attempt) const;

    // Tests pass a fixed source; the default is a seeded engine.
    void SetRandomSource(RandomSource source) { m_random = std::move(source); }

private:
    double Base(int attempt) const;

    Milliseconds m_min;
    Milliseconds m_max;
    double m_randomization;
    double m_factor;
    int m_attempts = 0;
    RandomSource m_random;
};

}  // namespace Platform::Net
