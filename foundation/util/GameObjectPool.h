#pragma once
// A pool of scene objects made from one template, reused as the rows of a
// server-filled list. Free instances wait inactive under the holder they were
// released to; the pool never destroys an instance (they go with their
// scene). A taken instance belongs to the caller until released.
//
//   GameObjectPool<OpponentRow> rows(*rowTemplate, 8, &holder->GetTransform());
//   auto row = rows.Get(); row->GetTransform().SetParent(&list);
//   row->GetGameObject().SetActive(true); rows.Release(row, &holder->GetTransform());
//
// A template without the component yields nothing: the copy is destroyed and
// Get returns a null handle. Releasing an instance already free is refused
// and logged. The template may also be a registered prefab key (Prefabs.h):
// UI rows are built by their prefab builder rather than copied.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/prefab/ObjectCloner.h"
#include "platform/ui/Prefabs.h"

namespace Korvane {

template <class T>
class GameObjectPool {
public:
    GameObjectPool(Platform::GameObject& templateObject, int initValue,
                   Platform::Transform* initParentTransform)
        : m_template(Platform::Ref<Platform::GameObject>(&templateObject)) {
        for (int i = 0; i < initValue; ++i) MakeInstance(initParentTransform);
    }
    GameObjectPool(std::string prefabKey, int initValue, Platform::Transform* initParentTransform)
        : m_prefabKey(std::move(prefabKey)) {
        for (int i = 0; i < initValue; ++i) MakeInstance(initParentTransform);
    }

    // A free instance's component, still inactive; null when the template
    // yields none.
    Platform::Ref<T> Get() {
        DropDestroyed();
        if (items.empty())
            MakeInstance(nullptr);
        if (items.empty())
            return {};
        Platform::Ref<T> item = items.back();
        items.pop_back();
        return item;
    }

    void Release(const Platform::Ref<T>& item, Platform::Transform* newParentTransform) {
        if (!item)
            return;
        if (std::find(items.begin(), items.end(), item) != items.end()) {
            Platform::Log::Error("GameObjectPool",
                                 "an instance already free was released again; ignored");
            return;
        }
        item->GetTransform().SetParent(newParentTransform, false);
        item->GetGameObject().SetActive(false);
        items.push_back(item);
    }

    size_t FreeCount() const { return items.size(); }

private:
    void MakeInstance(Platform::Transform* parent) {
        if (!m_prefabKey.empty()) {
            Place(Platform::Prefabs::Instantiate(m_prefabKey), parent);
            return;
        }
        Platform::GameObject* original = m_template.Get();
        if (!original) {
            Platform::Log::Error("GameObjectPool", "the template is gone; no instance made");
            return;
        }
        Place(Platform::ObjectCloner::Clone(*original), parent);
    }

    void Place(const Platform::Ref<Platform::GameObject>& copy, Platform::Transform* parent) {
        if (!copy)
            return;
        auto component = copy->GetComponent<T>();
        if (!component) {
            Platform::Destroy(copy);
            return;
        }
        Release(component, parent);
    }

    // Instances destroyed with their scene are forgotten.
    void DropDestroyed() {
        std::erase_if(items, [](const Platform::Ref<T>& item) { return !item; });
    }

    Platform::Ref<Platform::GameObject> m_template;
    std::string m_prefabKey;
    // The free instances' components.
    std::vector<Platform::Ref<T>> items;
};

}  // namespace Korvane
