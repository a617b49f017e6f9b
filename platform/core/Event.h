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

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Platform {

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    int Add(Listener listener) {
        const int id = m_nextId++;
        m_listeners.push_back(std::make_shared<Entry>(Entry{id, std::move(listener), true}));
        return id;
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
        if (m_listeners.empty())
            return;
        const auto snapshot = m_listeners;
        for (const auto& e : snapshot) {
            if (e->alive && e->listener)
                e->listener(args...);
        }
    }

    size_t Count() const { return m_listeners.size(); }
    bool Empty() const { return m_listeners.empty(); }

private:
    struct Entry {
        int id;
        Listener listener;
        bool alive;
    };
    std::vector<std::shared_ptr<Entry>> m_listeners;
    int m_nextId = 1;
};

}  // namespace Platform
