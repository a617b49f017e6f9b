/*
 * Serves the time from one process-wide replaceable function, falling back to the engine's clock
 * while that function is empty.
 */
#include "foundation/data/RealTimeClock.h"

#include "platform/core/Time.h"

namespace Korvane::RealTimeClock {
namespace {

Source& CurrentSource() {
    // Built on first use, so a call during static initialization finds it ready.
    static Source source;
    return source;
}

}  // namespace

void SetSource(Source source) {
    CurrentSource() = std::move(source);
}

float Now() {
    const Source& source = CurrentSource();
    return static_cast<float>(source ? source() : Platform::Time::RealtimeSinceStartup());
}

}  // namespace Korvane::RealTimeClock
