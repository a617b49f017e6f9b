#include "platform/services/ServiceCallbacks.h"

#include <cmath>
#include <exception>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Task.h"
#include "platform/core/Time.h"

namespace Platform {

struct ServiceCallbacks::State {
    std::string tag;
    // Cancel moves to a new generation; older deliveries then drop themselves.
    unsigned generation = 0;
    std::size_t pending = 0;
};

namespace {

// Real-time stamps are sums of frame steps; a hair of slack keeps a delivery
// due exactly at a frame boundary in that frame.
constexpr double kDueSlack = 1e-9;

void RunHook(const std::string& tag, const std::function<void()>& hook, const char* what) {
    if (!hook)
        return;
    try {
        hook();
    } catch (const std::exception& e) {
        Log::Error(tag, std::string(what) + " failed: " + e.what());
    } catch (...) {
        Log::Error(tag, std::string(what) + " failed");
    }
}

// Lives in the delivery's coroutine frame, so it settles the count and the
// dropped hook however the frame ends: delivered, canceled, owner gone, or
// destroyed by the engine's shutdown while waiting.
class Settlement {
public:
    Settlement(std::weak_ptr<ServiceCallbacks::State> state, unsigned generation, std::string tag,
               std::function<void()> dropped)
        : m_state(std::move(state)),
          m_generation(generation),
          m_tag(std::move(tag)),
          m_dropped(std::move(dropped)) {}
    Settlement(const Settlement&) = delete;
    Settlement& operator=(const Settlement&) = delete;
    ~Settlement() {
        Release();
        if (!m_delivered)
            RunHook(m_tag, m_dropped, "dropped delivery");
    }

    // The owner is alive and has not canceled since the post.
    bool Current() const {
        auto state = m_state.lock();
        return state && state->generation == m_generation;
    }
    void MarkDelivered() {
        m_delivered = true;
        Release();
    }
    const std::string& Tag() const { return m_tag; }

private:
    void Release() {
        if (m_released)
            return;
        m_released = true;
        auto state = m_state.lock();
        if (state && state->generation == m_generation && state->pending > 0)
            --state->pending;
    }

    std::weak_ptr<ServiceCallbacks::State> m_state;
    unsigned m_generation;
    std::string m_tag;
    std::function<void()> m_dropped;
    bool m_delivered = false;
    bool m_released = false;
};

Task<void> RunDelivery(double due, std::weak_ptr<ServiceCallbacks::State> state,
                       unsigned generation, std::string tag, std::function<void()> deliver,
                       std::function<void()> dropped) {
    Settlement settlement(std::move(state), generation, std::move(tag), std::move(dropped));
    while (true) {
        co_await Tasks::NextFrame();
        if (!settlement.Current())
            co_return;
        if (Time::RealtimeSinceStartup() + kDueSlack >= due)
            break;
    }
    settlement.MarkDelivered();
    RunHook(settlement.Tag(), deliver, "delivery");
}

}  // namespace

ServiceCallbacks::ServiceCallbacks(std::string tag) : m_state(std::make_shared<State>()) {
    m_state->tag = std::move(tag);
}

ServiceCallbacks::~ServiceCallbacks() = default;

bool ServiceCallbacks::Post(double delaySeconds, std::function<void()> deliver,
                            std::function<void()> dropped) {
    if (!Engine::IsRunning()) {
        Log::Error(m_state->tag, "answer dropped: the engine is not running");
        RunHook(m_state->tag, dropped, "dropped delivery");
        return false;
    }
    if (!std::isfinite(delaySeconds) || delaySeconds < 0.0)
        delaySeconds = 0.0;
    ++m_state->pending;
    RunDelivery(Time::RealtimeSinceStartup() + delaySeconds, m_state, m_state->generation,
                m_state->tag, std::move(deliver), std::move(dropped));
    return true;
}

void ServiceCallbacks::Cancel() {
    ++m_state->generation;
    m_state->pending = 0;
}

std::size_t ServiceCallbacks::Pending() const {
    return m_state->pending;
}

}  // namespace Platform
