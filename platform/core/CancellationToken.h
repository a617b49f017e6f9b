#pragma once
// Cooperative cancellation for tasks: the owner of a source cancels, work
// holding a token notices (polls IsCancellationRequested, or registers a
// callback, as Tasks::Delay does).
//
//   CancellationTokenSource cts;
//   Task<void> wait = Tasks::Delay(5000, cts.Token());
//   cts.Cancel();            // wait ends as canceled at the next frame's task pass
//
// Callbacks run synchronously inside Cancel, once; one registered after the
// cancel runs at once. A default token can never be canceled.

#include <functional>
#include <memory>
#include <vector>

namespace Platform {

namespace Detail {
struct CancelState {
    bool canceled = false;
    int nextId = 1;
    std::vector<std::pair<int, std::function<void()>>> callbacks;
};
}  // namespace Detail

class CancellationToken {
public:
    CancellationToken() = default;
    static CancellationToken None() { return {}; }

    bool CanBeCanceled() const { return m_state != nullptr; }
    bool IsCancellationRequested() const { return m_state && m_state->canceled; }
    // Throws TaskCanceledError when canceled: ends the task that awaits this.
    void ThrowIfCancellationRequested() const;

    // Returns an id for Unregister (0 for a token that cannot be canceled).
    int Register(std::function<void()> callback) const;
    void Unregister(int id) const;

private:
    friend class CancellationTokenSource;
    explicit CancellationToken(std::shared_ptr<Detail::CancelState> state)
        : m_state(std::move(state)) {}
    std::shared_ptr<Detail::CancelState> m_state;
};

class CancellationTokenSource {
public:
    CancellationTokenSource() : m_state(std::make_shared<Detail::CancelState>()) {}

    CancellationToken Token() const { return CancellationToken(m_state); }
    bool IsCancellationRequested() const { return m_state->canceled; }
    void Cancel();

private:
    std::shared_ptr<Detail::CancelState> m_state;
};

}  // namespace Platform
