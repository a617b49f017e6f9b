/*
 * Lets a source and its tokens share one CancelState, through which Cancel reaches the registered
 * callbacks. Cancellation is one-way: nothing here clears the flag.
 */
#include "platform/core/CancellationToken.h"

#include <algorithm>
#include <exception>

#include "platform/core/Log.h"
#include "platform/core/Task.h"

namespace Platform {

void CancellationToken::ThrowIfCancellationRequested() const {
    if (IsCancellationRequested())
        throw TaskCanceledError("canceled");
}

int CancellationToken::Register(std::function<void()> callback) const {
    if (!m_state || !callback)
        return 0;
    if (m_state->canceled) {
        callback();
        // 0 tells the caller there is nothing to unregister; real ids start at 1.
        return 0;
    }
    const int id = m_state->nextId++;
    m_state->callbacks.emplace_back(id, std::move(callback));
    return id;
}

void CancellationToken::Unregister(int id) const {
    if (!m_state || id == 0)
        return;
    auto& list = m_state->callbacks;
    list.erase(std::remove_if(list.begin(), list.end(), [&](auto& e) { return e.first == id; }),
               list.end());
}

void CancellationTokenSource::Cancel() {
    if (m_state->canceled)
        return;
    m_state->canceled = true;
    // Moving the list out lets callbacks call Register or Unregister without disturbing this loop.
    // Unregister therefore no longer stops a callback of the batch under way.
    auto callbacks = std::move(m_state->callbacks);
    m_state->callbacks.clear();
    for (auto& [id, callback] : callbacks) {
        try {
            callback();
        } catch (const std::exception& e) {
            Log::Error("Cancellation", std::string("callback failed: ") + e.what());
        } catch (...) {
            Log::Error("Cancellation", "callback failed");
        }
    }
}

}  // namespace Platform
