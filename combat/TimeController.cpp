/*
 * Routes the game's scale changes through one registered scene component and steps its slow-motion
 * curve. The class-wide calls find that component or create it, and ApplyTimeScale drops changes
 * during a pause and refuses invalid scales. Update adds real time to the current phase, lets
 * EndPhase move the shared state on, then blends between the scale captured at the start and the
 * target. SetPause writes the engine's scale directly, because ApplyTimeScale does nothing while
 * isPaused is set.
 */
#include "combat/TimeController.h"

#include <cmath>
#include <string>

#include "foundation/sound/SoundManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace Korvane {
namespace {

constexpr const char* K_TAG = "TimeController";

// The one slot that holds the registered component. As a function-local static it is built on
// first use, so it does not depend on the order in which other statics are initialised.
Platform::Ref<TimeController>& InstanceRef() {
    static Platform::Ref<TimeController> instance;
    return instance;
}

// Zero is accepted, since a full stop is a valid scale. Negative values, NaN and infinities are
// logged and refused.
bool ValidScale(float scale) {
    if (std::isfinite(scale) && scale >= 0.0f)
        return true;
    Platform::Log::Error(K_TAG, "time scale refused: " + std::to_string(scale));
    return false;
}

bool ValidLength(float seconds) {
    return std::isfinite(seconds) && seconds >= 0.0f;
}

}  // namespace

TimeController* TimeController::Instance() {
    return InstanceRef().Get();
}

TimeController* TimeController::GetInstance() {
    if (TimeController* live = Instance())
        return live;
    if (!Platform::Engine::IsRunning()) {
        Platform::Log::Error(K_TAG, "no engine; the time scale cannot change");
        return nullptr;
    }
    auto object = Platform::GameObject::Create(K_OBJECT_NAME);
    // Awake registers it, if the object is active; make sure either way.
    auto controller = object->AddComponent<TimeController>();
    if (!Instance())
        InstanceRef() = controller;
    return Instance();
}

void TimeController::Awake() {
    InstanceRef() = Platform::Ref<TimeController>(*this);
}

void TimeController::OnDestroy() {
    // A component that is no longer the registered one must not clear its successor's registration
    // or stop its curve.
    if (InstanceRef() != this)
        return;
    InstanceRef().Reset();
    // The curve dies with its component; a state left running would refuse
    // every later slow motion.
    state = ETimeState::STOP;
}

void TimeController::SetTimeScale(float newTimeScale, bool maintain) {
    TimeController* controller = GetInstance();
    if (!controller || controller->isPaused)
        return;
    // Written after the pause check, so a call ignored during a pause leaves the flag alone. The
    // one-argument form uses whatever value was set last.
    maintainFixedDeltaTimeFactor = maintain;
    controller->ApplyTimeScale(newTimeScale);
}

void TimeController::SetTimeScale(float newTimeScale) {
    if (TimeController* controller = GetInstance())
        controller->ApplyTimeScale(newTimeScale);
}

Platform::Routine TimeController::SetTimeScale(float newTimeScale, bool maintain,
                                               float timeToWait) {
    // The arguments are taken by value, so the routine keeps its own copies through the wait.
    co_await Platform::WaitForSecondsRealtime(timeToWait);
    SetTimeScale(newTimeScale, maintain);
}

// With the flag set, the physics step follows the scale: 0.2 gives a step of 0.004 and 2 gives
// 0.04. The pause is tested first, so a bad scale passed during a pause is dropped without a log
// line.
void TimeController::ApplyTimeScale(float newTimeScale) {
    if (isPaused || !ValidScale(newTimeScale))
        return;
    Platform::Time::SetTimeScale(newTimeScale);
    // A step of 0 would stop the physics for good; at scale 0 no step runs anyway.
    if (maintainFixedDeltaTimeFactor && newTimeScale > 0.0f)
        Platform::Time::SetFixedDeltaTime(newTimeScale * fixedTimestepAtTimeScale1);
}

void TimeController::SetPause(bool pause) {
    TimeController* controller = GetInstance();
    if (!controller)
        return;
    if (pause) {
        // A second pause keeps the scale from before the first; storing 0
        // here would leave the game frozen when the pause is lifted.
        if (!controller->isPaused)
            controller->oldTimeScale = Platform::Time::TimeScale();
        controller->isPaused = true;
        Platform::Time::SetTimeScale(0.0f);
    } else {
        // Lifting applies oldTimeScale even when no pause came before; it is 1 until a pause or
        // SetOldTimeScale changes it.
        controller->isPaused = false;
        Platform::Time::SetTimeScale(controller->oldTimeScale);
    }
}

bool TimeController::IsPaused() {
    // Uses Instance, so merely asking does not create the component.
    const TimeController* controller = Instance();
    return controller && controller->isPaused;
}

// Only stores the value. A first pause overwrites it with the scale running then, so outside a
// pause the caller also has to set the scale itself.
void TimeController::SetOldTimeScale(float timeScale) {
    TimeController* controller = GetInstance();
    if (controller && ValidScale(timeScale))
        controller->oldTimeScale = timeScale;
}

float TimeController::RealDeltaTime() {
    // The unscaled frame time: dividing the scaled one by the scale gives the
    // same, except at scale 0, where a hold at 0 would then never end.
    return Platform::Time::UnscaledDeltaTime();
}

void TimeController::ChangeTimeScaleOverTime(float timeScale, float fadeTime, bool maintain) {
    if (TimeController* controller = GetInstance())
        controller->StartSlowMotion(timeScale, fadeTime, 0, 0, maintain, true);
}

void TimeController::ChangeTimeScaleOverTime(float timeScale, float fadeIn, float hold,
                                             float fadeOut, bool maintain) {
    if (TimeController* controller = GetInstance())
        controller->StartSlowMotion(timeScale, fadeIn, hold, fadeOut, maintain, false);
}

// All checks come before the first write, so a refused call leaves a running curve and its
// settings untouched.
void TimeController::StartSlowMotion(float timeScale, float fadeIn, float hold, float fadeOut,
                                     bool maintain, bool fadeInOnly) {
    if (state != ETimeState::STOP) {
        Platform::Log::Error(
            K_TAG, "Se ha intentado ejecutar ChangeTimeScaleOverTime mientras otro estaba activo");
        return;
    }
    if (!ValidScale(timeScale))
        return;
    if (!ValidLength(fadeIn) || !ValidLength(hold) || !ValidLength(fadeOut)) {
        Platform::Log::Error(K_TAG, "slow motion refused: a phase length is not a duration");
        return;
    }
    maintainFixedDeltaTimeFactor = maintain;
    onlyFadeIn = fadeInOnly;
    // The scale to fade from, and the one a full curve returns to.
    baseTimeScale = Platform::Time::TimeScale();
    targetTimeScale = timeScale;
    fadeInTime = fadeIn;
    inTime = hold;
    fadeOutTime = fadeOut;
    currentTimeToChangeState = 0;
    state = ETimeState::FADE_IN;
    maxTimeOfCurrentState = fadeInTime;
}

void TimeController::StopChangeTimeScaleOverTime() {
    TimeController* controller = Instance();
    if (controller && state != ETimeState::STOP)
        controller->StopAtRestingScale();
}

void TimeController::StopAtRestingScale() {
    state = ETimeState::STOP;
    // For a curve from 1 to 0.2, a fade-only run rests at 0.2 and a full run goes back to 1, even
    // when stopped halfway.
    const float resting = onlyFadeIn ? targetTimeScale : baseTimeScale;
    if (Platform::Time::TimeScale() != resting)
        ApplyTimeScale(resting);
}

// Only moves the state and its length on; Update applies the scale that belongs to the new phase.
void TimeController::EndPhase() {
    switch (state) {
        case ETimeState::FADE_IN:
            if (onlyFadeIn) {
                StopAtRestingScale();
            } else {
                state = ETimeState::IN;
                maxTimeOfCurrentState = inTime;
            }
            break;
        case ETimeState::IN:
            state = ETimeState::FADE_OUT;
            maxTimeOfCurrentState = fadeOutTime;
            if (SoundManager* sound = SoundManager::GetInstance())
                sound->PlayFX(K_SLOW_MOTION_OUT_SOUND, false, 1.0f, EVolumeType::CombatFX);
            break;
        case ETimeState::FADE_OUT:
            StopAtRestingScale();
            break;
        case ETimeState::STOP:
            break;
    }
}

void TimeController::Update() {
    if (isPaused || state == ETimeState::STOP)
        return;
    // With 0.49 s of a 0.5 s hold passed, a frame of 0.016 s gives 0.506, so the hold ends. The
    // surplus 0.006 s is dropped and the fade out starts at 0.
    float t = currentTimeToChangeState + RealDeltaTime();
    // A phase of length 0 passes within the same frame.
    while (state != ETimeState::STOP && t >= maxTimeOfCurrentState) {
        EndPhase();
        t = 0;
    }
    currentTimeToChangeState = t;
    if (state == ETimeState::STOP || !(maxTimeOfCurrentState > 0.0f))
        return;
    // The loop has left t below the phase length, so f stays under 1. Fading from 1 to 0.2 over
    // 0.1 s, t = 0.05 gives f = 0.5 and a scale of 0.6.
    const float f = t / maxTimeOfCurrentState;
    switch (state) {
        case ETimeState::FADE_IN:
            ApplyTimeScale(baseTimeScale * (1 - f) + targetTimeScale * f);
            break;
        case ETimeState::IN:
            // The fade stops short of f = 1, so this write brings the scale exactly to the target.
            // It repeats on each frame of the hold and overrides scales set elsewhere meanwhile.
            ApplyTimeScale(targetTimeScale);
            break;
        case ETimeState::FADE_OUT:
            ApplyTimeScale(targetTimeScale * (1 - f) + baseTimeScale * f);
            break;
        case ETimeState::STOP:
            break;
    }
}

}  // namespace Korvane
