#pragma once
// The only owner of the game's time scale: the fight speeds, the pause, the
// slow motion at the end of a fight, the special attacks' and the tutorial's
// slow-downs. Keeps the physics step proportional to the scale when asked,
// remembers the scale to restore after a pause, ignores every change while
// paused, and runs one slow-motion curve at a time (fade in, hold, fade out)
// in real time, with a sound when the hold ends.
//
//   TimeController::SetOldTimeScale(2); TimeController::SetTimeScale(2);  // speed button
//   TimeController::ChangeTimeScaleOverTime(0.2f, 0.1f, 0.5f, 0.3f, true);
//   StartRoutine(TimeController::SetTimeScale(1, true, 1.5f));           // later, real time
//
// The component belongs to the current scene and is made on demand by every
// class operation; the slow-motion state and the physics-step flag are
// class-wide and outlive it. Main thread only.

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace Korvane {

class TimeController : public Platform::Component {
public:
    enum class ETimeState : int { FADE_IN = 0, IN = 1, FADE_OUT = 2, STOP = 3 };

    static constexpr const char* K_OBJECT_NAME = "TimeController";
    static constexpr const char* K_SLOW_MOTION_OUT_SOUND = "SLOW_MOTION_OUT_FX";
    // The physics step at time scale 1.
    static constexpr float fixedTimestepAtTimeScale1 = 0.02f;

    // The instance, made in the current scene when there is none; null only
    // when the engine is not running.
    static TimeController* GetInstance();
    // The live instance without making one.
    static TimeController* Instance();

    // Ignored while paused. Negative and non-finite scales are refused.
    static void SetTimeScale(float newTimeScale, bool maintainFixedDeltaTimeFactor);
    static void SetTimeScale(float newTimeScale);
    // Waits timeToWait real seconds, then the two-argument form (still
    // ignored if the game is paused by then). The caller runs it.
    static Platform::Routine SetTimeScale(float newTimeScale, bool maintainFixedDeltaTimeFactor,
                                          float timeToWait);
    // Pausing keeps the scale to restore and stops the game's time; lifting
    // the pause restores it. The physics step is left alone.
    static void SetPause(bool pause);
    static bool IsPaused();
    // The scale a lifted pause restores (the fight speed buttons set it).
    static void SetOldTimeScale(float timeScale);
    // The last frame's length in real seconds, whatever the scale.
    static float RealDeltaTime();

    // A slow motion that only fades to timeScale and stays there.
    static void ChangeTimeScaleOverTime(float timeScale, float fadeTime,
                                        bool maintainFixedDeltaTimeFactor);
    // Fades to timeScale, holds, and fades back to the scale it started from.
    // Refused (logged) while another runs. Phase lengths are real seconds.
    static void ChangeTimeScaleOverTime(float timeScale, float fadeIn, float inTime, float fadeOut,
                                        bool maintainFixedDeltaTimeFactor);
    // Ends a running slow motion at once at its resting scale.
    static void StopChangeTimeScaleOverTime();

    static ETimeState GetState() { return state; }
    static bool GetMaintainFixedDeltaTimeFactor() { return maintainFixedDeltaTimeFactor; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ApplyTimeScale(float newTimeScale);
    void StartSlowMotion(float timeScale, float fadeIn, float inTime, float fadeOut, bool maintain,
                         bool fadeInOnly);
    void EndPhase();
    void StopAtRestingScale();

    bool isPaused = false;
    float oldTimeScale = 1;
    float baseTimeScale = 1;
    float targetTimeScale = 1;
    float fadeInTime = 0;
    float inTime = 0;
    float fadeOutTime = 0;
    float maxTimeOfCurrentState = 1;
    float currentTimeToChangeState = 0;
    bool onlyFadeIn = false;

    static inline ETimeState state = ETimeState::STOP;
    static inline bool maintainFixedDeltaTimeFactor = true;
};

}  // namespace Korvane
