/*
 * Holds completion callbacks until the operation ends and runs later ones at once, logging
 * exceptions so that one failing callback does not stop the others.
 */
#include "platform/core/AsyncOperation.h"

#include <exception>

#include "platform/core/Log.h"

namespace Platform {

namespace {
void Call(const std::function<void()>& callback) {
    try {
        callback();
    } catch (const std::exception& e) {
        Log::Error("AsyncOperation", std::string("completion callback failed: ") + e.what());
    } catch (...) {
        Log::Error("AsyncOperation", "completion callback failed");
    }
}
}  // namespace

void AsyncOperation::OnCompleted(std::function<void()> callback) {
    if (!callback)
        return;
    if (m_done) {
        Call(callback);
        return;
    }
    m_callbacks.push_back(std::move(callback));
}

void AsyncOperation::Complete(bool failed) {
    if (m_done)
        return;
    // The flags change first, so callbacks see the final state and one that calls OnCompleted
    // again is served at once. Failure leaves the progress where it stood.
    m_done = true;
    m_failed = failed;
    if (!failed)
        m_progress = 1.0f;
    auto callbacks = std::move(m_callbacks);
    m_callbacks.clear();
    for (auto& callback : callbacks) Call(callback);
}

}  // namespace Platform
