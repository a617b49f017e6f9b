#pragma once
// Showing or hiding a screen part that may be missing (not built, or gone).

#include "platform/core/GameObject.h"

namespace Korvane {

// Sets the object active or inactive; nothing when it is null or destroyed.
inline void SetShown(const Platform::Ref<Platform::GameObject>& object, bool shown) {
    if (Platform::GameObject* o = object.Get())
        o->SetActive(shown);
}

}  // namespace Korvane
