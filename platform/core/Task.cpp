/*
 * Holds the machinery that coroutine tasks share: timers, a queue of ready continuations and a
 * table of live coroutine frames. A timer or a TaskSource finishes a task state, Finish moves its
 * continuations to the queue, and RunTasks calls them later, which resumes the awaiting
 * coroutines. All of this sits in one static TaskSystem without locks, so it must stay on one
 * thread. ShutdownTasks destroys every live frame, while ReleaseOrphanedTasks destroys the waiting
 * ones whose owner is gone. The generation number keeps continuations from before a shutdown or
 * reset out of the queue.
 */
#include "platform/core/Task.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "platform/core/AsyncOperation.h"
#include "platform/core/EngineInternal.h"
#include "platform/core/Log.h"

namespace Platform {
namespace {

constexpr const char* kTag = "Task";

// A wait that RunTasks ends. A nonzero dueFrame selects frame counting, otherwise due decides.
struct Timer {
    double due = 0.0;      // scaled time, when dueFrame is 0
    int64_t dueFrame = 0;  // a frame number, for NextFrame
    std::shared_ptr<Detail::TaskState<void>> state;
    CancellationToken token;
    // Registration to undo when the timer is taken off the list; stays 0 when none was made.
    int callback = 0;
};

struct FrameRecord {
    Detail::TaskPromiseBase* promise = nullptr;
    uint64_t sequence = 0;  // creation order: frames are freed newest first
};

struct TaskSystem {
    // Continuations registered under an older engine run are dropped: their
    // frames were destroyed by Shutdown.
    unsigned generation = 1;
    // Continuations ready to run, emptied in batches by RunTasks.
    std::vector<std::function<void()>> queue;
    std::vector<Timer> timers;
    // Keyed by coroutine frame address. An address can be reused after a free, so the sequence
    // number tells frames apart.
    std::unordered_map<void*, FrameRecord> frames;
    uint64_t nextSequence = 1;
    // Set just before a lambda coroutine is called and taken by the promise being constructed.
    std::shared_ptr<const LifeToken> pendingOwner;
};

TaskSystem& System() {
    static TaskSystem system;
    return system;
}

// Frees the chosen frames, newest first, so an inner task goes before the
// frame that awaits it; a frame freed meanwhile (a local of another) is skipped.
template <class Pick>
void FreeFrames(Pick pick) {
    auto& system = System();
    // Only addresses and numbers are kept, because destroying a frame can erase other entries and
    // would break a walk over the map.
    std::vector<std::pair<uint64_t, void*>> chosen;
    for (const auto& [address, record] : system.frames)
        if (pick(*record.promise))
            chosen.emplace_back(record.sequence, address);
    std::sort(chosen.begin(), chosen.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [sequence, address] : chosen) {
        // If frame 7 was freed and frame 12 now sits at its address, the sequence differs and the
        // newer frame is left alone.
        auto it = system.frames.find(address);
        if (it == system.frames.end() || it->second.sequence != sequence)
            continue;
        // Erased before the destroy, so a nested call from a local's destructor cannot free the
        // same frame twice.
        system.frames.erase(it);
        std::coroutine_handle<>::from_address(address).destroy();
    }
}

// Stops exceptions here so that one failing continuation does not keep the rest of its batch from
// running. Both handlers fall through to LeaveCallback, which keeps the pair balanced.
void RunGuarded(const std::function<void()>& fn) {
    Internal::EnterCallback();
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error(kTag, std::string("continuation failed: ") + e.what());
    } catch (...) {
        Log::Error(kTag, "continuation failed");
    }
    Internal::LeaveCallback();
}

}  // namespace

namespace Detail {

TaskStateBase::~TaskStateBase() {
    // Only faults are reported; a cancellation nobody read is dropped quietly.
    if (m_status == ETaskStatus::FAULTED && !m_observed)
        Log::Error(kTag, "a faulted task was never looked at: " + ErrorMessage());
}

// Never calls the continuation itself. For a finished task it goes to the queue, or is dropped
// when the engine is not running; otherwise it waits with the current generation until Finish.
void TaskStateBase::AddContinuation(std::function<void()> continuation) {
    auto& system = System();
    if (IsDone()) {
        if (EngineRunning())
            system.queue.push_back(std::move(continuation));
        return;
    }
    m_continuations.emplace_back(system.generation, std::move(continuation));
}

// The first finish wins, so a delay that was canceled stays canceled when its timer later tries to
// complete it.
bool TaskStateBase::Finish(ETaskStatus status, std::exception_ptr error) {
    if (IsDone() || status == ETaskStatus::RUNNING)
        return false;
    m_status = status;
    m_error = std::move(error);
    auto& system = System();
    auto continuations = std::move(m_continuations);
    m_continuations.clear();
    for (auto& [generation, continuation] : continuations) {
        // A continuation stored under generation 1 is dropped once a shutdown has made it 2, since
        // the frame it would resume was destroyed.
        if (generation == system.generation && EngineRunning())
            system.queue.push_back(std::move(continuation));
    }
    return true;
}

void TaskStateBase::Rethrow() {
    if (m_status == ETaskStatus::COMPLETED)
        return;
    if (m_status == ETaskStatus::RUNNING)
        throw std::logic_error("task still running");
    // Serves faults and also cancellations that carry an exception; the line below covers a finish
    // given none.
    if (m_error)
        std::rethrow_exception(m_error);
    throw TaskCanceledError("canceled");
}

std::string TaskStateBase::ErrorMessage() {
    m_observed = true;
    if (!m_error)
        return m_status == ETaskStatus::CANCELED ? "canceled" : "";
    try {
        std::rethrow_exception(m_error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

void RegisterFrame(void* address, TaskPromiseBase* promise) {
    auto& system = System();
    // The promise pointer stays valid because the promise's destructor unregisters the frame.
    system.frames[address] = FrameRecord{promise, system.nextSequence++};
}
void UnregisterFrame(void* address) {
    // Does nothing when FreeFrames has already erased the entry.
    System().frames.erase(address);
}
std::shared_ptr<const LifeToken> TakePendingOwner() {
    // Emptied as it is read, so coroutines started later from inside the lambda do not inherit its
    // owner.
    return std::exchange(System().pendingOwner, nullptr);
}

void SetPendingOwner(std::shared_ptr<const LifeToken> owner) {
    System().pendingOwner = std::move(owner);
}

void LogRefusedLambda(const char* what) {
    Log::Error(kTag, std::string("refused a lambda ") + what +
                         " with no owner: its captures would outlive nothing that holds "
                         "them; pass the lambda to Tasks::Run(owner, ...) or "
                         "Component::StartRoutine, or give it the owner as a parameter");
}

bool IsLambdaType(const std::type_info& type) {
    int status = 0;
    // The returned buffer comes from malloc, hence the free below, which also accepts the null of
    // a failed demangle.
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    const bool lambda = status == 0 && readable && std::strstr(readable, "{lambda(") != nullptr;
    std::free(readable);
    return lambda;
}

// Components and game objects are also refused while their destruction is pending; other objects
// only need to be alive.
bool CanOwnTasks(const Object& owner) {
    bool ok = owner.IsAlive();
    if (auto* component = dynamic_cast<const Component*>(&owner))
        ok = ok && !component->IsPendingDestroy();
    else if (auto* object = dynamic_cast<const GameObject*>(&owner))
        ok = ok && !object->IsPendingDestroy();
    if (!ok)
        Log::Warning(kTag, "refused a task for an owner that is being destroyed");
    return ok;
}

bool EngineRunning() {
    auto* e = Internal::Engine();
    return e && !e->shuttingDown;
}

// An exception_ptr cannot be inspected directly, so it is rethrown to learn its type. A
// TaskCanceledError that escapes a body ends that task as canceled too, which passes cancellation
// up a chain of awaits.
void TaskPromiseBase::Fail(TaskStateBase& state, std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const TaskCanceledError&) {
        state.Finish(ETaskStatus::CANCELED, error);
    } catch (...) {
        state.Finish(ETaskStatus::FAULTED, error);
    }
}

}  // namespace Detail

namespace Tasks {

Task<void> Delay(double milliseconds, CancellationToken token) {
    auto state = std::make_shared<Detail::TaskState<void>>();
    // Tested before the duration, so a canceled token wins even over a zero delay.
    if (token.IsCancellationRequested()) {
        state->Finish(ETaskStatus::CANCELED,
                      std::make_exception_ptr(TaskCanceledError("canceled")));
        return Task<void>(state);
    }
    // Written as a negation so that NaN also finishes at once instead of making a timer that never
    // comes due.
    if (!(milliseconds > 0.0)) {
        state->Finish(ETaskStatus::COMPLETED);
        return Task<void>(state);
    }
    Timer timer;
    // At scaled time 10.0, a delay of 250 is due at 10.25.
    timer.due = Internal::TimeData().time + milliseconds / 1000.0;
    timer.state = state;
    timer.token = token;
    if (token.CanBeCanceled()) {
        // Weak, so a long-lived token does not keep the state alive. After a cancellation the
        // timer entry stays until the next RunTasks removes it.
        std::weak_ptr<Detail::TaskState<void>> weak = state;
        timer.callback = token.Register([weak] {
            if (auto s = weak.lock())
                s->Finish(ETaskStatus::CANCELED,
                          std::make_exception_ptr(TaskCanceledError("canceled")));
        });
    }
    System().timers.push_back(std::move(timer));
    return Task<void>(state);
}

Task<void> NextFrame() {
    auto state = std::make_shared<Detail::TaskState<void>>();
    Timer timer;
    // Asked for in frame 41, it is due in 42, so a task pass still to come in frame 41 does not
    // finish it.
    timer.dueFrame = Internal::TimeData().frameCount + 1;
    timer.state = state;
    System().timers.push_back(std::move(timer));
    return Task<void>(state);
}

Task<void> FromResult() {
    TaskSource<void> source;
    source.TrySetResult();
    return source.GetTask();
}

Task<void> FromOperation(const std::shared_ptr<AsyncOperation>& operation) {
    TaskSource<void> source;
    if (!operation) {
        source.TrySetError("no operation");
        return source.GetTask();
    }
    // A strong pointer here would let the operation keep itself alive through its own listener.
    std::weak_ptr<AsyncOperation> weak = operation;
    operation->OnCompleted([source, weak]() mutable {
        auto op = weak.lock();
        if (op && op->Failed()) {
            source.TrySetError("scene operation failed: " + op->SceneName());
        } else {
            source.TrySetResult();
        }
    });
    return source.GetTask();
}

// The lambda runs only when every task completed; an empty list completes at once.
Task<void> WhenAll(std::vector<Task<void>> tasks) {
    return Joins::JoinAll<void, void>(
        std::move(tasks),
        [](std::vector<Task<void>>&, TaskSource<void>& source) { source.TrySetResult(); });
}

}  // namespace Tasks

namespace Internal {

void RunTasks() {
    auto& system = System();
    if (!system.timers.empty()) {
        const auto& time = TimeData();
        std::vector<Timer> due;
        auto& timers = system.timers;
        for (auto it = timers.begin(); it != timers.end();) {
            // Timers already canceled count as ready so that they leave the list. The small
            // tolerance keeps rounding from costing a frame: 0.24999995 is accepted for 0.25.
            const bool ready =
                it->state->IsDone() ||
                (it->dueFrame ? time.frameCount >= it->dueFrame : time.time + 1e-7 >= it->due);
            if (ready) {
                due.push_back(std::move(*it));
                it = timers.erase(it);
            } else {
                ++it;
            }
        }
        // Earlier deadlines finish first and ties keep the order they were asked in. Frame timers
        // have due at 0, so they lead.
        std::stable_sort(due.begin(), due.end(),
                         [](const Timer& a, const Timer& b) { return a.due < b.due; });
        for (auto& timer : due) {
            timer.token.Unregister(timer.callback);
            timer.state->Finish(ETaskStatus::COMPLETED);
        }
    }
    // Continuations may finish more tasks; their continuations run in this pass too.
    for (int round = 0; !system.queue.empty(); ++round) {
        // Stops a chain that feeds itself from hanging the frame; the queue is kept for the next
        // pass.
        if (round == 100000) {
            Log::Error(kTag, "task continuations keep queuing more; the rest waits a frame");
            break;
        }
        // Moved out because a running continuation can append to the queue, which would upset a
        // loop over it. Additions form the next round.
        auto batch = std::move(system.queue);
        system.queue.clear();
        for (auto& continuation : batch) RunGuarded(continuation);
    }
}

void ShutdownTasks() {
    auto& system = System();
    // Raised before frames are destroyed: each destroyed promise finishes its task as canceled,
    // and the older continuations waiting on it are then dropped.
    ++system.generation;
    system.queue.clear();
    system.timers.clear();
    // Ending a frame can end others' (its locals go); newest first.
    while (!system.frames.empty()) FreeFrames([](const Detail::TaskPromiseBase&) { return true; });
    // Destructors of the freed locals may have queued work since the first clear.
    system.queue.clear();
    system.pendingOwner.reset();
}

void ReleaseOrphanedTasks() {
    if (System().frames.empty())
        return;
    // Only suspended frames qualify, because destroying one that is still on the call stack would
    // pull it from under its own running code.
    FreeFrames([](const Detail::TaskPromiseBase& promise) { return promise.IsOrphaned(); });
}

// Unlike ShutdownTasks, this leaves the coroutine frames and the pending owner untouched.
void ResetTasks() {
    auto& system = System();
    ++system.generation;
    system.queue.clear();
    system.timers.clear();
}

}  // namespace Internal
}  // namespace Platform
