#pragma once
// Showing or hiding a screen part that may be missing (not built, or gone).

#include <concepts>

#include "platform/core/GameObject.h"

namespace Korvane {

// A part named by a component or the transform of its object.
template <class T>
concept OnGameObject = requires(const T& part) {
    { part.GetGameObject() } -> std::same_as<Platform::GameObject&>;
};

// Sets the object active or inactive; nothing when it is null or destroyed.
inline void SetShown(Platform::GameObject* object, bool shown) {
    if (object)
        object->SetActive(shown);
}

inline void SetShown(const Platform::Ref<Platform::GameObject>& object, bool shown) {
    SetShown(object.Get(), shown);
}

template <OnGameObject T>
void SetShown(const T* part, bool shown) {
    if (part)
        part->GetGameObject().SetActive(shown);
}

template <OnGameObject T>
void SetShown(const Platform::Ref<T>& part, bool shown) {
    SetShown(static_cast<const T*>(part.Get()), shown);
}

// Whether the part is there and set active itself (its parents aside).
inline bool IsShown(const Platform::GameObject* object) {
    return object && object->ActiveSelf();
}

inline bool IsShown(const Platform::Ref<Platform::GameObject>& object) {
    return IsShown(object.Get());
}

template <OnGameObject T>
bool IsShown(const Platform::Ref<T>& part) {
    const T* p = part.Get();
    return p && p->GetGameObject().ActiveSelf();
}

}  // namespace Korvane
