#pragma once
// The event of a widget (a button's click, a toggle's change, a slider's
// value): a list of listeners called in order when it is invoked.
//
//   button->onClick.AddListener([this] { OnOkPressed(); });
//   button->onClick.AddPersistentListener(...);   // scene builders and templates
//   button->onClick.GetPersistentEventCount();     // listeners set in the builder
//
// Persistent listeners stand for the ones stored with a scene: a builder or
// template adds them, RemoveAllListeners leaves them, and screens can ask how
// many there are (a close action set in the scene replaces the default). Run-
// time listeners come after them and are removed by id or all at once.
//
// An event is a value: copying it copies the listeners, so a widget's event
// can be saved and given back, or replaced by a prepared one. Invoke calls
// the listeners present when it begins; listeners added or removed meanwhile
// count from the next Invoke. A listener given an owner is skipped once the
// owner is destroyed. A listener that throws is logged and the rest still run.

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Object.h"

namespace Platform {

using ListenerId = int;

namespace Internal {
inline ListenerId NextListenerId() {
    static ListenerId next = 0;
    return ++next;
}
}  // namespace Internal

template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    ListenerId AddListener(Listener listener) { return Add(m_runtime, std::move(listener), {}); }
    // Skipped once owner is destroyed: a listener never calls into a dead object.
    ListenerId AddListener(const Object& owner, Listener listener) {
        return Add(m_runtime, std::move(listener), owner.GetLifeToken());
    }
    ListenerId AddPersistentListener(Listener listener) {
        return Add(m_persistent, std::move(listener), {});
    }
    ListenerId AddPersistentListener(const Object& owner, Listener listener) {
        return Add(m_persistent, std::move(listener), owner.GetLifeToken());
    }

    // Removes a run-time or persistent listener; false when it is not there.
    bool RemoveListener(ListenerId id) { return Remove(m_runtime, id) || Remove(m_persistent, id); }
    // Removes the run-time listeners; the persistent ones stay, as in a scene.
    void RemoveAllListeners() { m_runtime.reset(); }
    // Removes every listener, persistent ones included.
    void Clear() {
        m_runtime.reset();
        m_persistent.reset();
    }

    int GetPersistentEventCount() const { return Count(m_persistent); }
    int GetRuntimeListenerCount() const { return Count(m_runtime); }
    int GetListenerCount() const { return Count(m_persistent) + Count(m_runtime); }

    void Invoke(Args... args) const {
        // Snapshots: the lists are never changed in place, only replaced.
        const auto persistent = m_persistent;
        const auto runtime = m_runtime;
        if (persistent)
            Call(*persistent, args...);
        if (runtime)
            Call(*runtime, args...);
    }

private:
    struct Entry {
        ListenerId id;
        Listener listener;
        std::shared_ptr<const LifeToken> owner;
    };
    using List = std::vector<Entry>;

    static ListenerId Add(std::shared_ptr<const List>& list, Listener listener,
                          std::shared_ptr<const LifeToken> owner) {
        if (!listener)
            return 0;
        auto next = list ? std::make_shared<List>(*list) : std::make_shared<List>();
        const ListenerId id = Internal::NextListenerId();
        next->push_back(Entry{id, std::move(listener), std::move(owner)});
        list = std::move(next);
        return id;
    }
    static bool Remove(std::shared_ptr<const List>& list, ListenerId id) {
        if (!list || id == 0)
            return false;
        for (size_t i = 0; i < list->size(); ++i) {
            if ((*list)[i].id != id)
                continue;
            auto next = std::make_shared<List>(*list);
            next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
            list = next->empty() ? nullptr : std::shared_ptr<const List>(std::move(next));
            return true;
        }
        return false;
    }
    static int Count(const std::shared_ptr<const List>& list) {
        return list ? static_cast<int>(list->size()) : 0;
    }
    static void Call(const List& list, const Args&... args) {
        for (const Entry& entry : list) {
            if (entry.owner && !entry.owner->alive)
                continue;
            try {
                entry.listener(args...);
            } catch (const std::exception& e) {
                Log::Error("UIEvent", std::string("listener failed: ") + e.what());
            } catch (...) {
                Log::Error("UIEvent", "listener failed");
            }
        }
    }

    std::shared_ptr<const List> m_persistent;
    std::shared_ptr<const List> m_runtime;
};

}  // namespace Platform
