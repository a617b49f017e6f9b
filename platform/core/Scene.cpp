/*
 * Answers questions about scenes through integer handles. A Scene holds no pointer to its record:
 * each query looks the handle up again in the engine's list, so a Scene kept after its record is
 * removed gives empty or false answers instead of dangling.
 */
#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/EngineInternal.h"

namespace Platform {

Scene::Scene(int handle) : m_handle(handle) {
    // Copied so that GetName still has an answer after the record is removed.
    if (auto* record = Internal::FindScene(handle))
        m_name = record->name;
}

bool Scene::IsValid() const {
    return Internal::FindScene(m_handle) != nullptr;
}

bool Scene::IsLoaded() const {
    auto* record = Internal::FindScene(m_handle);
    return record && !record->persistent;
}

std::string Scene::GetName() const {
    auto* record = Internal::FindScene(m_handle);
    return record ? record->name : m_name;
}

std::vector<Ref<GameObject>> Scene::GetRootGameObjects() const {
    std::vector<Ref<GameObject>> out;
    if (auto* record = Internal::FindScene(m_handle)) {
        for (GameObject* root : record->roots)
            if (!root->IsPendingDestroy())
                out.emplace_back(*root);
    }
    return out;
}

size_t Scene::RootCount() const {
    // Includes roots pending destruction, which GetRootGameObjects leaves out.
    auto* record = Internal::FindScene(m_handle);
    return record ? record->roots.size() : 0;
}

namespace Internal {

SceneRecord* FindScene(int handle) {
    auto* e = Engine();
    // Handle 0 means no scene: CreateSceneRecord returns it when there is no engine.
    if (!e || handle == 0)
        return nullptr;
    for (auto& scene : e->scenes)
        if (scene->handle == handle)
            return scene.get();
    return nullptr;
}

// Persistent scenes are never matched; among equal names the earliest in the list wins.
SceneRecord* FindSceneByName(const std::string& name) {
    auto* e = Engine();
    if (!e)
        return nullptr;
    for (auto& scene : e->scenes)
        if (!scene->persistent && scene->name == name)
            return scene.get();
    return nullptr;
}

int CreateSceneRecord(std::string name, bool persistent, bool implicit) {
    auto* e = Engine();
    if (!e)
        return 0;
    // Each record has its own allocation, so pointers from FindScene survive growth of the vector.
    auto record = std::make_unique<SceneRecord>();
    record->handle = e->nextSceneHandle++;
    record->name = std::move(name);
    record->persistent = persistent;
    record->implicit = implicit;
    e->scenes.push_back(std::move(record));
    return e->scenes.back()->handle;
}

void RemoveSceneRecord(int handle) {
    auto* e = Engine();
    if (!e)
        return;
    auto& s = e->scenes;
    // Frees the record, so pointers to it from FindScene must not be used afterwards.
    s.erase(std::remove_if(s.begin(), s.end(), [&](auto& r) { return r->handle == handle; }),
            s.end());
}

}  // namespace Internal
}  // namespace Platform
