#pragma once
// Awaitable tasks: C++20 coroutines that produce a result (or a fault) later,
// all on the main thread. A task starts at once and runs until its first
// co_await; continuations run in the frame's task pass, never inline, so
// completing a task never re-enters the code that completed it.
//
//   Task<int> CountChests(CancellationToken token) {
//       co_await Tasks::Delay(250, token);          // scaled milliseconds
//       co_return 3;
//   }
//   Task<void> Screen::Refresh() {                  // a member of a component
//       auto [a, b] = ...; auto all = co_await Tasks::WhenAll({LoadA(), LoadB()});
//   }
//
// Faults: an exception in a task body ends the task as faulted; co_await or
// Result() on it rethrows, and a fault nobody looked at is logged when the
// task is forgotten. A canceled task rethrows TaskCanceledError.
//
// Ownership: a task written as a member function of a Component (or any
// engine Object), or with one among its parameters (the first counts),
// belongs to that object. When the owner is destroyed the task's frame is
// freed at once, with its locals, even while it waits for something that
// never completes; it ends as canceled and is never resumed.
//
// A lambda coroutine is bound explicitly, so that its captures live exactly
// as long as its frame; called directly without an owner it is refused
// (logged, canceled, its body never runs):
//
//   Tasks::Run(*this, [this]() -> Task<void> { co_await ...; Refresh(); });
//   [](Panel& self) -> Task<void> { ... }(*this);   // the owner as a parameter
//
// A free function or static member with no engine object among its
// parameters (a service call, an asset load) belongs to the engine and runs
// until it ends or Engine::Shutdown, which ends every unfinished task.
//
// Routines (Routine.h) can co_await a Task too.
//
// Await in a statement of its own (`const bool ok = co_await t; if (!ok) ...`):
// with g++ 12 a co_await inside a condition or an && / || chain whose task
// really waits resumes the caller too early, and the caller ends faulted
// ("task still running"). Keep temporaries with destructors (a lambda holding a
// Ref, a string) out of the awaited expression too: g++ 12 may destroy them
// twice. Name them in a statement before the co_await.

#include <concepts>
#include <coroutine>
#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/CancellationToken.h"
#include "platform/core/Object.h"

namespace Platform {

class AsyncOperation;

enum class ETaskStatus { RUNNING, COMPLETED, FAULTED, CANCELED };

class TaskCanceledError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace Detail {

class TaskStateBase {
public:
    TaskStateBase() = default;
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;
    ~TaskStateBase();

    ETaskStatus Status() const { return m_status; }
    bool IsDone() const { return m_status != ETaskStatus::RUNNING; }
    // Queued for the task pass when done (at once if already done).
    void AddContinuation(std::function<void()> continuation);
    // False when already done.
    bool Finish(ETaskStatus status, std::exception_ptr error = nullptr);
    // Rethrows the fault or cancellation; nothing on success.
    void Rethrow();
    std::string ErrorMessage();
    void MarkObserved() { m_observed = true; }

private:
    ETaskStatus m_status = ETaskStatus::RUNNING;
    std::exception_ptr m_error;
    bool m_observed = false;
    std::vector<std::pair<unsigned, std::function<void()>>> m_continuations;
};

template <class T>
class TaskState : public TaskStateBase {
public:
    std::optional<T> value;
};
template <>
class TaskState<void> : public TaskStateBase {};

class TaskPromiseBase;

// Book-keeping of live task frames, so an owner's destruction and Shutdown can end them.
void RegisterFrame(void* address, TaskPromiseBase* promise);
void UnregisterFrame(void* address);
bool EngineRunning();
// The owner Tasks::Run hands to the coroutine it is creating (taken once).
std::shared_ptr<const LifeToken> TakePendingOwner();
void SetPendingOwner(std::shared_ptr<const LifeToken> owner);
void LogRefusedLambda(const char* what);
// Alive and not being destroyed (logged when not).
bool CanOwnTasks(const Object& owner);

// True for a lambda's closure type (read from the type's name, which the
// compiler gives every closure): a coroutine whose first argument is one is
// a lambda, and its captures live in that closure, not in the frame.
bool IsLambdaType(const std::type_info& type);
template <class T>
bool IsLambda() {
    static const bool lambda = IsLambdaType(typeid(T));
    return lambda;
}

class TaskPromiseBase {
public:
    TaskPromiseBase() { m_owner = TakePendingOwner(); }
    // The first engine object among the parameters (`this` of a member comes
    // first) owns the task; else the owner Tasks::Run names; a lambda with
    // neither is refused. Pointer overloads decide "is an Object".
    template <class First, class... Rest>
    explicit TaskPromiseBase(First& first, Rest&... rest) {
        std::shared_ptr<const LifeToken> pending = TakePendingOwner();
        BindFirst(std::addressof(first), std::addressof(rest)...);
        if (!m_owner)
            m_owner = std::move(pending);
        if (!m_owner && IsLambda<First>()) {
            m_refused = true;
            LogRefusedLambda("task");
        }
    }
    ~TaskPromiseBase() { *m_frameAlive = false; }

    // Refused: the frame is freed before its body runs.
    struct StartAwaiter {
        bool refused;
        bool await_ready() const noexcept { return !refused; }
        void await_suspend(std::coroutine_handle<> handle) const noexcept { handle.destroy(); }
        void await_resume() const noexcept {}
    };
    StartAwaiter initial_suspend() noexcept { return {m_refused}; }
    std::suspend_never final_suspend() noexcept { return {}; }

    bool OwnerGone() const { return m_owner && !m_owner->alive; }
    // Waiting, with its owner gone: safe to free (its frame is not on the stack).
    bool IsOrphaned() const { return m_suspended && OwnerGone(); }

    // How an awaited task resumes this one: never once the frame was freed
    // (with its owner), and not at all once the owner is gone.
    template <class Promise>
    std::function<void()> Resumer(std::coroutine_handle<Promise> handle) {
        m_suspended = true;
        return [handle, alive = m_frameAlive]() {
            if (!*alive)
                return;
            TaskPromiseBase& self = handle.promise();
            if (self.OwnerGone()) {
                handle.destroy();
                return;
            }
            self.m_suspended = false;
            handle.resume();
        };
    }

protected:
    bool TryBind(const Object* owner) {
        m_owner = owner->GetLifeToken();
        return true;
    }
    template <class T>
    bool TryBind(const Ref<T>* owner) {
        if (T* object = owner->Get()) {
            m_owner = object->GetLifeToken();
            return true;
        }
        return false;
    }
    bool TryBind(const volatile void*) { return false; }
    template <class... Ptrs>
    void BindFirst(Ptrs... ptrs) {
        (TryBind(ptrs) || ...);
    }

    void Register(void* address) {
        m_address = address;
        RegisterFrame(address, this);
    }
    void Unregister() {
        if (m_address)
            UnregisterFrame(m_address);
    }
    static void Fail(TaskStateBase& state, std::exception_ptr error);

    std::shared_ptr<const LifeToken> m_owner;
    void* m_address = nullptr;
    bool m_refused = false;
    bool m_suspended = false;
    std::shared_ptr<bool> m_frameAlive = std::make_shared<bool>(true);
};

}  // namespace Detail

template <class T = void>
class Task {
public:
    using State = Detail::TaskState<T>;
    using ValueType = T;

    struct promise_type : Detail::TaskPromiseBase {
        using Detail::TaskPromiseBase::TaskPromiseBase;
        std::shared_ptr<State> state = std::make_shared<State>();

        Task get_return_object() {
            Register(std::coroutine_handle<promise_type>::from_promise(*this).address());
            return Task(state);
        }
        template <class U>
        void return_value(U&& value) {
            state->value.emplace(std::forward<U>(value));
            state->Finish(ETaskStatus::COMPLETED);
        }
        void unhandled_exception() { Fail(*state, std::current_exception()); }
        ~promise_type() {
            // Destroyed before finishing: the owner went, or the engine shut down.
            if (!state->IsDone())
                state->Finish(ETaskStatus::CANCELED,
                              std::make_exception_ptr(TaskCanceledError("task stopped")));
            Unregister();
        }
    };

    Task() = default;
    explicit Task(std::shared_ptr<State> state) : m_state(std::move(state)) {}

    bool IsValid() const { return m_state != nullptr; }
    ETaskStatus Status() const { return m_state ? m_state->Status() : ETaskStatus::CANCELED; }
    bool IsDone() const { return !m_state || m_state->IsDone(); }
    bool IsCompleted() const { return Status() == ETaskStatus::COMPLETED; }
    bool IsFaulted() const { return Status() == ETaskStatus::FAULTED; }
    bool IsCanceled() const { return Status() == ETaskStatus::CANCELED; }
    // The fault's message ("" when none); counts as looking at the fault.
    std::string ErrorMessage() const { return m_state ? m_state->ErrorMessage() : "no task"; }

    // The result; rethrows a fault or cancellation. Throws std::logic_error
    // while the task is still running (the main thread cannot wait for it).
    decltype(auto) Result() const {
        if (!m_state)
            throw TaskCanceledError("no task");
        if (!m_state->IsDone())
            throw std::logic_error("Task::Result before the task finished");
        m_state->MarkObserved();
        m_state->Rethrow();
        if constexpr (!std::is_void_v<T>)
            return static_cast<const T&>(*m_state->value);
    }

    // Called in a task pass once done, with this task.
    void ContinueWith(std::function<void(const Task&)> continuation) const {
        if (!m_state)
            return;
        m_state->MarkObserved();
        Task self = *this;
        m_state->AddContinuation([self, c = std::move(continuation)] { c(self); });
    }

    // co_await inside another task.
    struct Awaiter {
        std::shared_ptr<State> state;
        bool await_ready() const { return !state || state->IsDone(); }
        template <class Promise>
        void await_suspend(std::coroutine_handle<Promise> handle) {
            state->MarkObserved();
            // The owner went while the body ran: free the frame now rather
            // than leave it waiting for something that may never come.
            if (handle.promise().OwnerGone()) {
                handle.destroy();
                return;
            }
            state->AddContinuation(handle.promise().Resumer(handle));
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
    Awaiter operator co_await() const { return Awaiter{m_state}; }

    const std::shared_ptr<State>& GetState() const { return m_state; }

private:
    std::shared_ptr<State> m_state;
};

template <>
struct Task<void>::promise_type : Detail::TaskPromiseBase {
    using Detail::TaskPromiseBase::TaskPromiseBase;
    std::shared_ptr<State> state = std::make_shared<State>();

    Task get_return_object() {
        Register(std::coroutine_handle<promise_type>::from_promise(*this).address());
        return Task(state);
    }
    void return_void() { state->Finish(ETaskStatus::COMPLETED); }
    void unhandled_exception() { Fail(*state, std::current_exception()); }
    ~promise_type() {
        if (!state->IsDone())
            state->Finish(ETaskStatus::CANCELED,
                          std::make_exception_ptr(TaskCanceledError("task stopped")));
        Unregister();
    }
};

// Completes a task from outside: a socket reply, a store callback.
template <class T = void>
class TaskSource {
public:
    TaskSource() : m_state(std::make_shared<Detail::TaskState<T>>()) {}

    Task<T> GetTask() const { return Task<T>(m_state); }
    bool IsDone() const { return m_state->IsDone(); }

    template <class U = T>
    requires(!std::is_void_v<U>) bool TrySetResult(U value) {
        if (m_state->IsDone())
            return false;
        m_state->value.emplace(std::move(value));
        return m_state->Finish(ETaskStatus::COMPLETED);
    }
    template <class U = T>
    requires std::is_void_v<U>
    bool TrySetResult() { return m_state->Finish(ETaskStatus::COMPLETED); }
    bool TrySetError(std::string message) {
        return m_state->Finish(ETaskStatus::FAULTED,
                               std::make_exception_ptr(std::runtime_error(std::move(message))));
    }
    bool TrySetException(std::exception_ptr error) {
        return m_state->Finish(ETaskStatus::FAULTED, std::move(error));
    }
    bool TrySetCanceled() {
        return m_state->Finish(ETaskStatus::CANCELED,
                               std::make_exception_ptr(TaskCanceledError("canceled")));
    }

private:
    std::shared_ptr<Detail::TaskState<T>> m_state;
};

namespace Tasks {

// Done after that many milliseconds of scaled game time (at once for <= 0);
// canceled when the token is.
Task<void> Delay(double milliseconds, CancellationToken token = {});
// Done at the next frame's task pass.
Task<void> NextFrame();
Task<void> FromResult();
template <class T>
Task<T> FromResult(T value) {
    TaskSource<T> source;
    source.TrySetResult(std::move(value));
    return source.GetTask();
}
// Done when the scene operation is; faulted when it failed.
Task<void> FromOperation(const std::shared_ptr<AsyncOperation>& operation);

namespace RunDetail {

template <class T>
struct IsTaskType : std::false_type {};
template <class T>
struct IsTaskType<Task<T>> : std::true_type {};

// The frame that keeps the lambda (and so its captures) alive while the
// lambda's own coroutine runs; both belong to the owner.
struct PendingOwnerScope {
    explicit PendingOwnerScope(const Object& owner) {
        Platform::Detail::SetPendingOwner(owner.GetLifeToken());
    }
    ~PendingOwnerScope() { Platform::Detail::SetPendingOwner(nullptr); }
    PendingOwnerScope(const PendingOwnerScope&) = delete;
    PendingOwnerScope& operator=(const PendingOwnerScope&) = delete;
};
template <class T, class F>
requires(!std::is_void_v<T>) Task<T> RunOwned(const Object& owner, F callable) {
    Task<T> inner = [&] {
        PendingOwnerScope scope(owner);
        return callable();
    }();
    co_return co_await inner;
}
template <class T, class F>
requires std::is_void_v<T> Task<void> RunOwned(const Object& owner, F callable) {
    Task<void> inner = [&] {
        PendingOwnerScope scope(owner);
        return callable();
    }();
    co_await inner;
}

}  // namespace RunDetail

// Runs a lambda coroutine bound to owner (a component, a game object): it
// ends, freed, when the owner is destroyed, and the lambda is kept until
// then. Refused (logged, canceled) for an owner being destroyed.
template <class F>
requires RunDetail::IsTaskType<std::invoke_result_t<F&>>::value auto Run(const Object& owner,
                                                                         F callable)
    -> std::invoke_result_t<F&> {
    using T = typename std::invoke_result_t<F&>::ValueType;
    if (!Platform::Detail::CanOwnTasks(owner)) {
        TaskSource<T> refused;
        refused.TrySetCanceled();
        return refused.GetTask();
    }
    return RunDetail::RunOwned<T>(owner, std::move(callable));
}
// A null or destroyed owner: refused.
template <class U, class F>
requires RunDetail::IsTaskType<std::invoke_result_t<F&>>::value auto Run(const Ref<U>& owner,
                                                                         F callable)
    -> std::invoke_result_t<F&> {
    if (U* object = owner.Get())
        return Run(static_cast<const Object&>(*object), std::move(callable));
    TaskSource<typename std::invoke_result_t<F&>::ValueType> refused;
    refused.TrySetCanceled();
    return refused.GetTask();
}

// Done when every task is. Faulted with the first fault (in list order) when
// any faulted, else canceled when any was, else completed (with the results
// in list order).
Task<void> WhenAll(std::vector<Task<void>> tasks);

namespace Joins {

// Completes when every task is: with the first fault in list order, else
// canceled when any was, else through succeed(tasks, source).
template <class T, class R, class Succeed>
Task<R> JoinAll(std::vector<Task<T>> tasks, Succeed succeed) {
    struct Join {
        std::vector<Task<T>> tasks;
        size_t left = 0;
        TaskSource<R> source;
    };
    auto join = std::make_shared<Join>();
    join->tasks = std::move(tasks);
    join->left = join->tasks.size();
    auto finish = [join, succeed] {
        for (auto& t : join->tasks) {
            if (!t.IsFaulted())
                continue;
            try {
                t.Result();
            } catch (...) {
                join->source.TrySetException(std::current_exception());
            }
            return;
        }
        for (auto& t : join->tasks) {
            if (!t.IsCanceled())
                continue;
            join->source.TrySetCanceled();
            return;
        }
        succeed(join->tasks, join->source);
    };
    if (join->left == 0) {
        finish();
        return join->source.GetTask();
    }
    for (auto& t : join->tasks) {
        t.ContinueWith([join, finish](const Task<T>&) {
            if (--join->left == 0)
                finish();
        });
    }
    return join->source.GetTask();
}

}  // namespace Joins

template <class T>
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
    return Joins::JoinAll<T, std::vector<T>>(
        std::move(tasks), [](std::vector<Task<T>>& done, TaskSource<std::vector<T>>& source) {
            std::vector<T> results;
            results.reserve(done.size());
            for (auto& t : done) results.push_back(t.Result());
            source.TrySetResult(std::move(results));
        });
}

}  // namespace Tasks
}  // namespace Platform
