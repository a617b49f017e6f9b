#pragma once
// A multicast event with listener ids, for engine notifications (scene loaded,
// application paused) and any static event game code needs.
//
//   Event<Scene, ELoadSceneMode> loaded;
//   int id = loaded.Add([](Scene s, ELoadSceneMode) { ... });
//   loaded.Invoke(scene, ELoadSceneMode::SINGLE);
//   loaded.Remove(id);
//
// Invoke calls the listeners present when it began, in the order added; one
// removed meanwhile is skipped, one added meanwhile waits for the next Invoke.
// Re-entrant; main thread only.
//
// A listener added with an owner (a component, any engine Object) is dropped
// once the owner is destroyed, so a subscriber that never unsubscribes is not
// called after it is gone:
//
//   loaded.Add(*this, [this](Scene s, ELoadSceneMode) { Refresh(s); });

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Object.h"

namespace Platform {

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    int Add(Listener listener) { return Insert(std::move(listener), nullptr); }
    int Add(const Object& owner, Listener listener) {
        return Insert(std::move(listener), owner.GetLifeToken());
    }
    // A null or destroyed owner: nothing is added, 0 returned.
    template <class T>
    int Add(const Ref<T>& owner, Listener listener) {
        T* object = owner.Get();
        return object ? Add(*object, std::move(listener)) : 0;
    }

    void Remove(int id) {
        auto it = std::find_if(m_listeners.begin(), m_listeners.end(),
                               [&](const auto& e) { return e->id == id; });
        if (it == m_listeners.end())
            return;
        (*it)->alive = false;
        m_listeners.erase(it);
    }

    void Clear() {
        for (auto& e : m_listeners) e->alive = false;
        m_listeners.clear();
    }

    void Invoke(Args... args) const {
        DropGone();
        if (m_listeners.empty())
            return;
        const auto snapshot = m_listeners;
        for (const auto& e : snapshot) {
            // An owner destroyed by an earlier listener of this call counts too.
            if (e->alive && e->listener && e->OwnerAlive())
                e->listener(args...);
        }
    }

    size_t Count() const {
        DropGone();
        return m_listeners.size();
    }
    bool Empty() const { return Count() == 0; }

private:
    struct Entry {
        int id;
        Listener listener;
        bool alive;
        std::shared_ptr<const LifeToken> owner;  // null: no owner
        bool OwnerAlive() const { return !owner || owner->alive; }
    };

    int Insert(Listener listener, std::shared_ptr<const LifeToken> owner) {
        const int id = m_nextId++;
        m_listeners.push_back(
            std::make_shared<Entry>(Entry{id, std::move(listener), true, std::move(owner)}));
        return id;
    }
    // Listeners whose owner is gone are released here, with what they captured.
    void DropGone() const {
        std::erase_if(m_listeners, [](const auto& e) {
            if (e->OwnerAlive())
                return false;
            e->alive = false;
            return true;
        });
    }

    mutable std::vector<std::shared_ptr<Entry>> m_listeners;
    int m_nextId = 1;
};

}  // namespace Platform
