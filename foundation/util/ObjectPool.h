#pragma once
// Pools that let screens and the fighter AI reuse objects instead of making
// and dropping them every time.
//
//   ObjectPool<ActionEvent> events(4);         // four made ahead
//   ActionEvent* e = events.Get();             // reset before it is handed out
//   events.Release(e);
//
// ObjectPool owns every object it made, handed out or free, so a caller that
// forgets to release leaks nothing; a handed-out object lives as long as the
// pool. Releasing an object that is already free is refused and logged: two
// users would otherwise be handed the same object.

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/core/Log.h"

namespace Korvane {

class IObjectPoolable {
public:
    // Puts the object back into its initial state.
    virtual void Reset() = 0;

protected:
    ~IObjectPoolable() = default;
};

template <class T>
class ObjectPool {
    static_assert(std::is_base_of_v<IObjectPoolable, T>, "T must implement IObjectPoolable");

public:
    explicit ObjectPool(int initValue = 0) {
        for (int i = 0; i < initValue; ++i) objects.push_back(Make());
    }
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    T* Get() {
        if (objects.empty())
            objects.push_back(Make());
        T* item = objects.back();
        objects.pop_back();
        item->Reset();
        return item;
    }

    void Release(T* item) {
        if (!item)
            return;
        if (std::find(objects.begin(), objects.end(), item) != objects.end()) {
            Platform::Log::Error("ObjectPool",
                                 "an object already free was released again; ignored");
            return;
        }
        objects.push_back(item);
    }

    size_t FreeCount() const { return objects.size(); }
    size_t MadeCount() const { return m_owned.size(); }

private:
    T* Make() {
        m_owned.push_back(std::make_unique<T>());
        return m_owned.back().get();
    }

    // The free objects.
    std::vector<T*> objects;
    std::vector<std::unique_ptr<T>> m_owned;
};

}  // namespace Korvane
