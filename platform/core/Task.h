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
// engine Object), or whose first parameter is one, belongs to that object:
// once it is destroyed the task is not resumed again; it ends as canceled
// instead of touching a dead `this`.
// Engine::Shutdown ends every unfinished task the same way.
//
// Routines (Routine.h) can co_await a Task too.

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

// Book-keeping of live task frames, so Shutdown can end them.
void RegisterFrame(void* address);
void UnregisterFrame(void* address);
bool EngineRunning();

class TaskPromiseBase {
public:
    TaskPromiseBase() = default;
    // The coroutine's first parameter (`this` of a member) binds the task to
    // it when it is an engine object. Lambdas are incomplete inside their own
    // body, so the test is overload resolution, which needs no complete type.
    template <class Self, class... Args>
    explicit TaskPromiseBase(Self& self, Args&&...) {
        BindOwner(std::addressof(self));
    }

    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_never final_suspend() noexcept { return {}; }

    // How an awaited task resumes this one: not at all once the owner is gone.
    template <class Promise>
    std::function<void()> Resumer(std::coroutine_handle<Promise> handle) {
        return [handle, owner = m_owner]() {
            if (owner && !owner->alive) {
                handle.destroy();
                return;
            }
            handle.resume();
        };
    }

protected:
    void BindOwner(const Object* owner) { m_owner = owner->GetLifeToken(); }
    void BindOwner(const volatile void*) {}
    void Register(void* address) {
        m_address = address;
        RegisterFrame(address);
    }
    void Unregister() {
        if (m_address)
            UnregisterFrame(m_address);
    }
    static void Fail(TaskStateBase& state, std::exception_ptr error);

    std::shared_ptr<const LifeToken> m_owner;
    void* m_address = nullptr;
};

}  // namespace Detail

template <class T = void>
class Task {
public:
    using State = Detail::TaskState<T>;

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
