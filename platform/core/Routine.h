#pragma once
// Routines: resumable C++20 coroutines started on a component and owned by
// it. They stop when the component is destroyed or its object deactivated,
// or by handle; disabling the component alone does not stop them (a
// component that means to stops them in its OnDisable).
//
//   Routine Blink::Run() {
//       while (true) {
//           SetVisible(!IsVisible());
//           co_await WaitForSeconds(0.5f);                // scaled time
//       }
//   }
//   void Blink::OnEnable() { m_run = StartRoutine(Run()); }
//
// Waits: WaitForSeconds (scaled), WaitForSecondsRealtime, NextFrame,
// WaitForEndOfFrame, WaitForFixedUpdate, WaitUntil / WaitWhile (checked once a
// frame after Update), another routine's handle, an AsyncOperation, a Task.
// StartRoutine runs the body at once up to its first wait; frame waits
// resume in a later frame, never the one they began in. A routine that
// throws is logged and ends. Main thread only.
//
// A lambda routine is handed over whole, so its captures live as long as it
// runs: StartRoutine([this]() -> Routine { ... }). Calling the lambda and
// passing the result is refused (the closure would die first).

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

#include "platform/core/Object.h"
#include "platform/core/Task.h"

namespace Platform {

class AsyncOperation;
class Component;
class RoutineState;

namespace Detail {
// Set while Component::StartRoutine(callable) creates the routine it keeps.
bool& RoutineClosureKept();
struct KeptClosureScope {
    KeptClosureScope() { RoutineClosureKept() = true; }
    ~KeptClosureScope() { RoutineClosureKept() = false; }
    KeptClosureScope(const KeptClosureScope&) = delete;
    KeptClosureScope& operator=(const KeptClosureScope&) = delete;
};
}  // namespace Detail

struct WaitForSeconds {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
};
struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    float seconds;
};
struct NextFrame {};
struct WaitForEndOfFrame {};
struct WaitForFixedUpdate {};
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
};
struct WaitWhile {
    explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
};

// A started routine: stop it, ask whether it runs, or co_await it from another.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> state) : m_state(std::move(state)) {}
    bool IsRunning() const;
    void Stop() const;
    explicit operator bool() const { return IsRunning(); }
    const std::shared_ptr<RoutineState>& GetState() const { return m_state; }

private:
    std::shared_ptr<RoutineState> m_state;
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    // A routine never started is simply dropped.
    ~Routine();

    Handle Release() { return std::exchange(m_handle, {}); }

    // How a routine waits: what wakes it, and the condition checked then.
    enum class EWake { NONE, FRAME, FIXED_STEP, END_OF_FRAME };
    struct Wait {
        EWake wake = EWake::NONE;
        int64_t notBeforeFrame = 0;
        std::function<bool()> ready;     // null: ready when woken
        int64_t notBeforeFixedStep = 0;  // FIXED_STEP: the first step it may resume in
    };

    struct promise_type {
        RoutineState* state = nullptr;
        Wait wait;
        // A lambda called directly: its closure is a temporary that dies
        // while the routine still runs, so StartRoutine refuses it.
        bool refused = false;

        promise_type() = default;
        template <class First, class... Rest>
        explicit promise_type(First&, Rest&...)
            : refused(!Detail::RoutineClosureKept() && Detail::IsLambda<First>()) {}

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        struct Awaiter {
            promise_type* promise;
            Wait wait;
            bool await_ready() const { return false; }
            void await_suspend(Handle) { promise->wait = std::move(wait); }
            void await_resume() const {}
        };
        Awaiter await_transform(WaitForSeconds w);
        Awaiter await_transform(WaitForSecondsRealtime w);
        Awaiter await_transform(NextFrame);
        Awaiter await_transform(WaitForEndOfFrame);
        Awaiter await_transform(WaitForFixedUpdate);
        Awaiter await_transform(WaitUntil w);
        Awaiter await_transform(WaitWhile w);
        Awaiter await_transform(const RoutineHandle& other);
        Awaiter await_transform(const std::shared_ptr<AsyncOperation>& operation);

        // A task: resumes once it is done; gives its result or rethrows its fault.
        template <class T>
        auto await_transform(const Task<T>& task) {
            struct TaskAwaiter {
                promise_type* promise;
                std::shared_ptr<typename Task<T>::State> state;
                bool await_ready() const { return !state || state->IsDone(); }
                void await_suspend(Handle) {
                    state->MarkObserved();
                    auto s = state;
                    promise->wait = Wait{EWake::FRAME, 0, [s] { return s->IsDone(); }};
                }
                decltype(auto) await_resume() {
                    if (!state)
                        throw TaskCanceledError("no task");
                    state->MarkObserved();
                    state->Rethrow();
                    if constexpr (!std::is_void_v<T>)
                        return T(*state->value);
                }
            };
            return TaskAwaiter{this, task.GetState()};
        }
    };

private:
    explicit Routine(Handle handle) : m_handle(handle) {}
    Handle m_handle;
};

}  // namespace Platform
