#pragma once
// Templates ("prefabs") by key: a builder function registered under a key
// makes the object tree of a dialog, a list row or an effect; Instantiate
// makes a fresh copy under a parent. Our stand-in for prefab assets.
//
//   Prefabs::Register("GUIUtils/MessageBox", [](GameObject& root) { ...children... });
//   auto box = Prefabs::Instantiate("GUIUtils/MessageBox");          // scene top level
//   auto row = Prefabs::Instantiate("Rows/Item", &content->GetTransform());
//
// The root is created by Instantiate, named after the key's last segment,
// and the builder fills it. The whole tree is complete before any Awake or
// OnEnable runs, as when the engine loads a prefab. A builder that throws
// leaves nothing behind: the root is destroyed and null is returned.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"

namespace Platform {

class Prefabs {
public:
    using Builder = std::function<void(GameObject& root)>;

    // Replaces a builder registered under the same key.
    static void Register(std::string key, Builder builder);
    static void Unregister(std::string_view key);
    static bool Has(std::string_view key);
    static std::vector<std::string> Keys();
    static void Clear();

    // Null (and logged) for an unknown key or a failed builder. With
    // worldPositionStays false the copy takes the parent's space (local
    // position, rotation and scale as built).
    static Ref<GameObject> Instantiate(std::string_view key, Transform* parent = nullptr,
                                       bool worldPositionStays = false);
};

}  // namespace Platform
