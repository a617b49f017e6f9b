/*
 * Runs coroutines for components from their first step to their end. StartKeptRoutine wraps the
 * frame in a RoutineState, lists it with its owner and in Running(), then resumes it at once. Each
 * wait is stored in the promise, and RunRoutines resumes the routines whose wake kind, earliest
 * frame or step, and condition all match. A started routine ends in Finish, which frees the frame
 * and drops the owner's entry; the Running() entry stays until RunRoutines sweeps it.
 */
#include "platform/core/Routine.h"

#include <algorithm>

#include "platform/core/AsyncOperation.h"
#include "platform/core/EngineInternal.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace Platform {

// Shared by the owner's list, Running() and any RoutineHandle, so a handle can still ask about a
// routine whose frame is gone. The promise points back here with a raw pointer, which holds
// because Finish destroys the frame while the state still exists.
class RoutineState {
public:
    Routine::Handle frame;
    // The lambda the frame belongs to, freed after the frame.
    std::shared_ptr<void> kept;
    Ref<Component> owner;
    bool running = false;
    bool stopRequested = false;
    bool finished = false;
};

namespace {

constexpr const char* kTag = "Routine";
// Summed frame times carry rounding; a wait ends when within this of its time.
constexpr double kTimeSlack = 1e-7;

std::vector<std::shared_ptr<RoutineState>>& Running() {
    static std::vector<std::shared_ptr<RoutineState>> list;
    return list;
}

// Takes effect once per routine: finished is set and the frame handle taken out before destroy(),
// because destructors of the body's locals may call back into Stop. The caller must hold a
// shared_ptr to the state, since the erase below drops one. Running() is left alone because
// RunRoutines may be walking it by index.
void Finish(RoutineState& state) {
    if (state.finished)
        return;
    state.finished = true;
    if (state.frame) {
        auto frame = std::exchange(state.frame, {});
        frame.destroy();
    }
    state.kept.reset();
    if (Component* owner = state.owner.Get()) {
        auto& list = ComponentAccess::Routines(*owner);
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&](const auto& p) { return p.get() == &state; }),
                   list.end());
    }
}

void Stop(RoutineState& state) {
    if (state.finished)
        return;
    // Stopped from inside its own body: end it once it suspends.
    if (state.running) {
        // Resume reads this flag when the body next suspends; destroying a coroutine that is not
        // suspended is undefined behaviour.
        state.stopRequested = true;
        return;
    }
    Finish(state);
}

void Resume(const std::shared_ptr<RoutineState>& state) {
    if (state->finished || state->running || !state->frame)
        return;
    state->running = true;
    Internal::EnterCallback();
    state->frame.resume();
    Internal::LeaveCallback();
    state->running = false;
    // A body that returned or threw is done() here, as unhandled_exception returns normally into
    // the final suspend; one stopped from inside ends even if it has just asked for another wait.
    if (state->stopRequested || !state->frame || state->frame.done())
        Finish(*state);
}

Routine::EWake ToWake(Internal::ERoutineWake wake) {
    switch (wake) {
        case Internal::ERoutineWake::FRAME:
            return Routine::EWake::FRAME;
        case Internal::ERoutineWake::FIXED_STEP:
            return Routine::EWake::FIXED_STEP;
        case Internal::ERoutineWake::END_OF_FRAME:
            return Routine::EWake::END_OF_FRAME;
    }
    return Routine::EWake::NONE;
}

// In frame 10 this gives 11, so a FRAME pass later in frame 10 passes the wait over.
int64_t NextFrameNumber() {
    return Time::FrameCount() + 1;
}

}  // namespace

// Routine ----------------------------------------------------------------

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (m_handle)
            m_handle.destroy();
        m_handle = std::exchange(other.m_handle, {});
    }
    return *this;
}

Routine::~Routine() {
    if (m_handle)
        m_handle.destroy();
}

void Routine::promise_type::unhandled_exception() {
    std::string where = "a routine";
    if (state) {
        if (Component* owner = state->owner.Get())
            where = "a routine of " + owner->TypeName();
    }
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(kTag, where + " failed: " + e.what());
    } catch (...) {
        Log::Error(kTag, where + " failed");
    }
}

using Awaiter = Routine::promise_type::Awaiter;
using Wait = Routine::Wait;
using EWake = Routine::EWake;

// The end time is fixed when the wait begins: 0.5 seconds from time 2.0 ends at 2.5. A zero or
// negative wait still lasts until the next frame, as the frame bound applies apart from the time.
Awaiter Routine::promise_type::await_transform(WaitForSeconds w) {
    const double until = Time::TimeSinceStart() + w.seconds;
    return {this, Wait{EWake::FRAME, NextFrameNumber(),
                       [until] { return Internal::TimeData().time + kTimeSlack >= until; }}};
}

Awaiter Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    const double until = Time::RealtimeSinceStartup() + w.seconds;
    return {this, Wait{EWake::FRAME, NextFrameNumber(),
                       [until] { return Time::RealtimeSinceStartup() + kTimeSlack >= until; }}};
}

Awaiter Routine::promise_type::await_transform(NextFrame) {
    return {this, Wait{EWake::FRAME, NextFrameNumber(), nullptr}};
}

Awaiter Routine::promise_type::await_transform(WaitForEndOfFrame) {
    return {this, Wait{EWake::END_OF_FRAME, 0, nullptr}};
}

Awaiter Routine::promise_type::await_transform(WaitForFixedUpdate) {
    // The next step, also when asked from inside a step (FixedUpdate or a
    // fixed-step routine): one wait is always one physics step.
    return {this, Wait{EWake::FIXED_STEP, 0, nullptr, Internal::TimeData().fixedStepCount + 1}};
}

Awaiter Routine::promise_type::await_transform(WaitUntil w) {
    return {this, Wait{EWake::FRAME, NextFrameNumber(), std::move(w.predicate)}};
}

Awaiter Routine::promise_type::await_transform(WaitWhile w) {
    auto predicate = std::move(w.predicate);
    return {this, Wait{EWake::FRAME, NextFrameNumber(),
                       [predicate] { return !predicate || !predicate(); }}};
}

// Waits for finished, so a routine that was stopped or threw releases its waiter just as one that
// returned. With a frame bound of 0, the waiter can resume in the same frame if a FRAME pass
// reaches it after the other has finished.
Awaiter Routine::promise_type::await_transform(const RoutineHandle& other) {
    auto state = other.GetState();
    return {this, Wait{EWake::FRAME, 0, [state] { return !state || state->finished; }}};
}

Awaiter Routine::promise_type::await_transform(const std::shared_ptr<AsyncOperation>& operation) {
    auto op = operation;
    return {this, Wait{EWake::FRAME, 0, [op] { return !op || op->IsDone(); }}};
}

// RoutineHandle ----------------------------------------------------------

bool RoutineHandle::IsRunning() const {
    return m_state && !m_state->finished;
}

void RoutineHandle::Stop() const {
    if (m_state)
        Platform::Stop(*m_state);
}

// Component --------------------------------------------------------------

bool& Detail::RoutineClosureKept() {
    static bool kept = false;
    return kept;
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return StartKeptRoutine(std::move(routine), nullptr);
}

RoutineHandle Component::StartKeptRoutine(Routine routine, std::shared_ptr<void> kept) {
    // After Release no Routine destructor frees the frame, so each refusal below has to destroy it
    // itself.
    Routine::Handle frame = routine.Release();
    if (!frame)
        return {};
    if (frame.promise().refused) {
        Detail::LogRefusedLambda("routine");
        frame.destroy();
        return {};
    }
    auto* e = Internal::Engine();
    // A disabled component may start routines while its object is active.
    const bool canRun = e && !e->shuttingDown && IsAlive() && m_gameObject && !m_pendingDestroy &&
                        m_gameObject->ActiveInHierarchy();
    if (!canRun) {
        Log::Warning(kTag, "cannot start a routine on " + TypeName() +
                               ": its object is inactive or being destroyed");
        frame.destroy();
        return {};
    }
    auto state = std::make_shared<RoutineState>();
    state->frame = frame;
    state->kept = std::move(kept);
    state->owner = Ref<Component>(*this);
    frame.promise().state = state.get();
    // Both lists get the state before the first resume, so a body that calls StopAllRoutines at
    // once is found there and ends at its first suspension.
    m_routines.push_back(state);
    Running().push_back(state);
    Resume(state);
    return RoutineHandle(state);
}

void Component::StopRoutine(const RoutineHandle& routine) {
    const auto& state = routine.GetState();
    if (!state || state->owner.Get() != this)
        return;
    Platform::Stop(*state);
}

void Component::StopAllRoutines() {
    Internal::StopRoutinesOf(*this);
}

namespace Internal {

void StopRoutinesOf(Component& component) {
    // Walks a copy, because Finish erases from the component's own list; the copy also keeps each
    // state alive through its Finish.
    auto routines = ComponentAccess::Routines(component);
    for (auto& state : routines) Platform::Stop(*state);
}

void RunRoutines(ERoutineWake wake) {
    auto& list = Running();
    if (list.empty())
        return;
    const EWake kind = ToWake(wake);
    const int64_t frame = Time::FrameCount();
    const int64_t fixedStep = Internal::TimeData().fixedStepCount;
    // Routines started during this pass wait for the next one.
    const size_t count = list.size();
    // Uses indexes and a copied shared_ptr, because a resumed body can start routines and make the
    // vector reallocate; the second size check covers a list that shrinks under the loop.
    for (size_t i = 0; i < count && i < list.size(); ++i) {
        std::shared_ptr<RoutineState> state = list[i];
        if (state->finished || state->running || !state->frame)
            continue;
        auto& wait = state->frame.promise().wait;
        if (wait.wake != kind || wait.notBeforeFrame > frame || wait.notBeforeFixedStep > fixedStep)
            continue;
        bool ready = true;
        if (wait.ready) {
            try {
                ready = wait.ready();
            } catch (const std::exception& ex) {
                Log::Error(kTag, std::string("wait condition failed: ") + ex.what());
                Platform::Stop(*state);
                continue;
            } catch (...) {
                Log::Error(kTag, "wait condition failed");
                Platform::Stop(*state);
                continue;
            }
        }
        if (!ready)
            continue;
        // Cleared before resuming, since the body's next co_await writes its new wait into this
        // same field.
        wait = Wait{};
        Resume(state);
    }
    // Finished entries go only after the walk, so indexes do not shift during it.
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& s) { return s->finished; }),
               list.end());
}

void ShutdownRoutines() {
    // Moved out first, so whatever frame destructors do to Running() cannot disturb this loop.
    auto list = std::move(Running());
    Running().clear();
    for (auto& state : list) {
        state->running = false;
        Finish(*state);
    }
}

void ResetRoutines() {
    ShutdownRoutines();
}

}  // namespace Internal
}  // namespace Platform
