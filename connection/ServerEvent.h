#pragma once
// One event of the screen event hub: the static members of CoreManager that
// handlers raise after storing what they store, and that screens, loaders and
// fighters attach to while they are shown or alive.
//
//   int id = CoreManager::OnLevelUpdatedEvent.Add([] { RefreshLevel(); });
//   CoreManager::OnLevelUpdatedEvent.Remove(id);      // when hidden
//
// Raising is synchronous: the listeners attached when the raise began run in
// the order they were attached, before Invoke returns; one removed meanwhile
// is skipped (its screen may be going away), one added meanwhile waits for
// the next raise. Adding the same function twice attaches it twice and each
// Remove detaches one attachment; removing an unknown id does nothing. A raise
// with no listener does nothing. Arguments are passed by reference, so every
// listener of one raise sees the same decoded message.
//
// A listener that throws is reported on the error log and the remaining
// listeners still run: a fault in one screen never stops the server's
// message from reaching the others, nor the dispatch of the rest of a pack.
// Main thread only.

#include <cstddef>
#include <exception>
#include <functional>
#include <utility>

#include "platform/core/Event.h"

namespace Korvane {

namespace ServerEventDetail {
// Logs a listener's fault; what is null for a non-standard exception.
void ReportListenerFault(const char* eventName, const char* what);
}  // namespace ServerEventDetail

template <class... Args>
class ServerEvent {
public:
    using Listener = std::function<void(Args...)>;

    explicit ServerEvent(const char* name) : m_name(name) {}
    ServerEvent(const ServerEvent&) = delete;
    ServerEvent& operator=(const ServerEvent&) = delete;

    // Attaches a listener; the id detaches it again.
    int Add(Listener listener) {
        return m_event.Add([name = m_name, listener = std::move(listener)](Args... args) {
            if (!listener)
                return;
            try {
                listener(args...);
            } catch (const std::exception& e) {
                ServerEventDetail::ReportListenerFault(name, e.what());
            } catch (...) {
                ServerEventDetail::ReportListenerFault(name, nullptr);
            }
        });
    }
    void Remove(int id) { m_event.Remove(id); }
    // Detaches every listener; for tests and a full restart.
    void Clear() { m_event.Clear(); }

    // Raising belongs to CoreManager.
    void Invoke(Args... args) const { m_event.Invoke(args...); }

    size_t Count() const { return m_event.Count(); }
    bool Empty() const { return m_event.Empty(); }
    const char* Name() const { return m_name; }

private:
    const char* m_name;
    Platform::Event<Args...> m_event;
};

}  // namespace Korvane
