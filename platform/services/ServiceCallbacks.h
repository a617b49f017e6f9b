#pragma once
// How the local platform services answer: on the main thread, in the task
// pass of a later frame, after a given stretch of real time. A real service
// answers from its own thread and the engine hops the answer to the main
// loop; here the hop is all there is, so a caller always sees its answer in a
// later frame, never inside the call that asked for it.
//
//   ServiceCallbacks m_callbacks{"Push"};
//   m_callbacks.Post(0.5, [source]() mutable { source.TrySetResult(token); },
//                    [source]() mutable { source.TrySetCanceled(); });
//
// Real time (the engine clock) is used, not game time: a paused fight or a
// time scale of 0 does not hold back a push token. A delivery is dropped,
// and its `dropped` hook runs instead, after Cancel or once the
// ServiceCallbacks is gone (the service was replaced), both noticed in the
// next frame, and when the engine shuts down. Main thread only.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace Platform {

class ServiceCallbacks {
public:
    explicit ServiceCallbacks(std::string tag);
    ~ServiceCallbacks();
    ServiceCallbacks(const ServiceCallbacks&) = delete;
    ServiceCallbacks& operator=(const ServiceCallbacks&) = delete;

    // Runs deliver in the first frame at least delaySeconds of real time from
    // now (0, negative or not finite: the next frame). Returns false, logs and
    // runs dropped at once when the engine is not running, since nothing
    // would ever deliver it. dropped must only settle the caller's own state
    // (cancel a task source); it may run while the engine shuts down.
    bool Post(double delaySeconds, std::function<void()> deliver,
              std::function<void()> dropped = {});

    // Drops every pending delivery.
    void Cancel();
    std::size_t Pending() const;

    struct State;

private:
    std::shared_ptr<State> m_state;
};

}  // namespace Platform
