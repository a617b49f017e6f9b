/*
 * Keeps one process-wide time record that the frame loop advances and the getters read. ResetTime
 * clears it and notes where the clock stands, then BeginFrameTime adds one capped step per frame
 * to the running sums. Real and boot time are not summed: they are read from the clock on demand,
 * less the origin noted at reset. Nothing here locks the record.
 */
#include "platform/core/Time.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/EngineInternal.h"
#include "platform/core/Log.h"

namespace Platform {
namespace Internal {

TimeState& TimeData() {
    static TimeState state;
    return state;
}

// Also puts the scale, fixed step and maximum delta back to their defaults. The clock is kept as a
// bare pointer, so it must outlive its use here. With null, real and boot time read 0 and
// WallClock falls back to the system clock.
void ResetTime(const Clock* clock) {
    TimeState& t = TimeData();
    t = TimeState{};
    t.clock = clock;
    t.realOrigin = clock ? clock->Now() : 0.0;
    t.bootOrigin = clock ? clock->BootNow() : 0.0;
}

void BeginFrameTime(double dt) {
    TimeState& t = TimeData();
    // A NaN added to the running sums would stay in them for good, and a negative step would run
    // time backwards.
    if (!std::isfinite(dt) || dt < 0.0)
        dt = 0.0;
    ++t.frameCount;
    // A stall (a debugger, a slow disk, the app in the background) must not
    // run every game timer and hundreds of fixed steps through in one frame;
    // only the engine clock, and so real time, sees the whole gap.
    dt = std::min(dt, t.maxDelta);
    // With a maximum of 1/3 s and scale 0.5, a 2 s gap gives an unscaled delta of 0.333 and a
    // delta of 0.167.
    t.unscaledDelta = dt;
    t.delta = dt * t.timeScale;
    t.time += t.delta;
    t.unscaledTime += dt;
    t.levelLoadTime += t.delta;
}

void ResetLevelLoadTime() {
    TimeData().levelLoadTime = 0.0;
}

}  // namespace Internal

namespace Time {
namespace {
Internal::TimeState& T() {
    return Internal::TimeData();
}
}  // namespace

float DeltaTime() {
    return static_cast<float>(T().inFixedStep ? T().fixedDelta : T().delta);
}
float UnscaledDeltaTime() {
    return static_cast<float>(T().unscaledDelta);
}

float TimeScale() {
    return static_cast<float>(T().timeScale);
}

void SetTimeScale(float scale) {
    // NaN compares false with everything, so the range test alone would let it through.
    if (!std::isfinite(scale) || scale < 0.0f) {
        Log::Warning("Time", "refused time scale " + std::to_string(scale));
        return;
    }
    T().timeScale = scale;
}

float FixedDeltaTime() {
    return static_cast<float>(T().fixedDelta);
}

// 0.02f is about 0.01999999955 as a double; it rounds to 20000 microseconds and is stored as 0.02.
void SetFixedDeltaTime(float seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0f || seconds > 1.0f) {
        Log::Warning("Time", "refused fixed step " + std::to_string(seconds));
        return;
    }
    // Whole microseconds: a float 0.02 would otherwise drift against frame
    // times and lose a step now and then.
    T().fixedDelta = std::round(static_cast<double>(seconds) * 1e6) / 1e6;
}

float MaximumDeltaTime() {
    return static_cast<float>(T().maxDelta);
}

void SetMaximumDeltaTime(float seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0f) {
        Log::Warning("Time", "refused maximum delta " + std::to_string(seconds));
        return;
    }
    T().maxDelta = seconds;
}

double FixedTime() {
    return T().fixedTime;
}
bool InFixedStep() {
    return T().inFixedStep;
}
int64_t FrameCount() {
    return T().frameCount;
}
double TimeSinceStart() {
    return T().inFixedStep ? T().fixedTime : T().time;
}
double TimeSinceLevelLoad() {
    return T().levelLoadTime;
}
double UnscaledTime() {
    return T().unscaledTime;
}

double RealtimeSinceStartup() {
    const auto& t = T();
    return t.clock ? t.clock->Now() - t.realOrigin : 0.0;
}

double BootTimeSinceStartup() {
    const auto& t = T();
    return t.clock ? t.clock->BootNow() - t.bootOrigin : 0.0;
}

std::chrono::system_clock::time_point WallClock() {
    const auto& t = T();
    return t.clock ? t.clock->WallNow() : std::chrono::system_clock::now();
}

int64_t UnixTimeSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(WallClock().time_since_epoch()).count();
}

int64_t UnixTimeMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(WallClock().time_since_epoch()).count();
}

std::tm LocalTime() {
    const std::time_t now = static_cast<std::time_t>(UnixTimeSeconds());
    std::tm out{};
    // The _r form fills the caller's struct instead of a static one shared by the process.
    localtime_r(&now, &out);
    return out;
}

std::tm UtcTime() {
    const std::time_t now = static_cast<std::time_t>(UnixTimeSeconds());
    std::tm out{};
    gmtime_r(&now, &out);
    return out;
}

}  // namespace Time
}  // namespace Platform
