#pragma once
// Frame time as game code reads it, kept by the engine's frame loop.
//
//   transform.Translate(velocity * Time::DeltaTime());
//   if (Time::RealtimeSinceStartup() - m_shownAt > 5) ...
//
// Scaled time (DeltaTime, TimeSinceStart, TimeSinceLevelLoad) follows the time
// scale and stops at scale 0; unscaled and real time do not. Inside
// FixedUpdate, DeltaTime() is the fixed step. Real time comes from the
// engine's clock, so it also moves while no frame runs (the app in the
// background). All values reset with Engine::Init.

#include <chrono>
#include <cstdint>
#include <ctime>

namespace Platform::Time {

float DeltaTime();
float UnscaledDeltaTime();

float TimeScale();
// Negative and non-finite scales are refused (logged); 0 pauses scaled time.
void SetTimeScale(float scale);

// The fixed step, 0.02 s unless set; values <= 0 or above 1 s are refused.
float FixedDeltaTime();
void SetFixedDeltaTime(float seconds);
// The longest frame the game sees, 1/3 s unless set (values <= 0 refused).
// A longer frame moves scaled and unscaled time, and so the fixed steps, by
// this much only; RealtimeSinceStartup and real-time waits see the whole gap.
float MaximumDeltaTime();
void SetMaximumDeltaTime(float seconds);
// Scaled time at the start of the current (or last) fixed step.
double FixedTime();
bool InFixedStep();

// Frames begun since Init; the first frame is 1.
int64_t FrameCount();

// Scaled seconds since Init, since the last single scene load, and unscaled.
double TimeSinceStart();
double TimeSinceLevelLoad();
double UnscaledTime();

// Seconds of the engine clock since Init, never scaled or paused.
double RealtimeSinceStartup();
// Seconds since Init that also count while the device sleeps (the boot
// clock): for how long the app was away.
double BootTimeSinceStartup();

// The wall clock, as UTC unix time and as local calendar time.
std::chrono::system_clock::time_point WallClock();
int64_t UnixTimeSeconds();
int64_t UnixTimeMillis();
std::tm LocalTime();
std::tm UtcTime();

}  // namespace Platform::Time
