#pragma once
// A loaded scene as a small value: a handle that stays safe to keep after the
// scene is unloaded (it then reads as not loaded, with no objects). Loading
// and unloading are SceneManager's.

#include <string>
#include <vector>

#include "platform/core/Object.h"

namespace Platform {

class GameObject;

class Scene {
public:
    Scene() = default;
    // Keeps the name, so a scene passed to an unloaded listener still tells it.
    explicit Scene(int handle);

    int GetHandle() const { return m_handle; }
    // Names a scene that is loaded now (or the engine's keep-alive scene).
    bool IsValid() const;
    bool IsLoaded() const;
    // The name it had when this value was made, once unloaded.
    std::string GetName() const;
    std::vector<Ref<GameObject>> GetRootGameObjects() const;
    size_t RootCount() const;

    bool operator==(const Scene& other) const { return m_handle == other.m_handle; }

private:
    int m_handle = 0;
    std::string m_name;
};

}  // namespace Platform
