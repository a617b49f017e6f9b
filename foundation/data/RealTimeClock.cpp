#include "foundation/data/RealTimeClock.h"

#include <chrono>

namespace Korvane::RealTimeClock {
namespace {

Source& CurrentSource() {
    static Source source;
    return source;
}

double SteadySeconds() {
    using Clock = std::chrono::steady_clock;
    static const Clock::time_point start = Clock::now();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

void SetSource(Source source) {
    CurrentSource() = std::move(source);
}

float Now() {
    const Source& source = CurrentSource();
    return static_cast<float>(source ? source() : SteadySeconds());
}

}  // namespace Korvane::RealTimeClock
