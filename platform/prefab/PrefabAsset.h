#pragma once
// An object template ("prefab") loaded from a JSON asset: a hierarchy of
// objects with their components, read once and instantiated any number of
// times. Load by key with PrefabLoader (async on the frame, or at once).
//
// The file is the root object:
//
//   {"name": "Sword", "tag": "Untagged", "layer": 0, "active": true,
//    "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//    "components": [
//      {"type": "Rigidbody", "enabled": true, "fields": {"mass": 2.5}},
//      {"type": "PickableObject", "fields": {"m_handAnchor": {"ref": "Anchor"}}}],
//    "children": [{"name": "Anchor", "position": [0, -0.1, 0]}]}
//
// Every key is optional ("name" defaults to "GameObject"); "layer" is a number
// or a layer name known to LayerMask when the template loads. "rotation" is the
// local rotation as euler degrees [x, y, z], applied as Transform does (Z,
// then X, then Y). Paths are child names below the root ("Armature/Hips"),
// the root itself is ""; a name holding '/' makes the template invalid. Field
// values are described in ComponentTypes.h; an object whose only key is
// "ref" is a reference, one whose only key is "template" names a template.
//
// Faults never crash: broken JSON, a file that is not an object, a name with
// '/', too deep or too large a tree, a template cycle are refused (the load
// gives null, logged). A node key of the wrong kind, a reference that does not
// resolve, a component type nobody registered, a field the type does not
// have or a value of the wrong kind are logged and skipped; an unregistered
// type is kept aside as an UnregisteredComponent with its raw fields, and the
// asset keeps its data, so instantiating it after the type is registered
// makes the real component.

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json_fwd.hpp>

#include "platform/core/GameObject.h"
#include "platform/prefab/ComponentTypes.h"

namespace Platform {

struct PrefabComponent {
    std::string type;
    bool enabled = true;
    // A JSON object; never null.
    std::shared_ptr<const PrefabJson> fields;
};

struct PrefabNode {
    std::string name = "GameObject";
    bool active = true;
    std::string tag = "Untagged";
    int layer = 0;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    // Index of the parent node; -1 for the root (node 0).
    int parent = -1;
    std::vector<size_t> children;
    // From the root: "" for the root, "Armature/Hips" below it.
    std::string path;
    std::vector<PrefabComponent> components;
};

struct PrefabInstantiateOptions {
    Transform* parent = nullptr;
    // With a parent: false keeps the template's local values under it, true
    // keeps the template's values as world values.
    bool worldPositionStays = false;
    // Overrides the root's own active flag; an inactive instance gets no
    // Awake until it is activated.
    std::optional<bool> active;
    // Instantiates the subtree of this node instead of the whole template.
    std::string node;
};

class PrefabAsset {
public:
    PrefabAsset(std::string key, std::vector<PrefabNode> nodes);
    ~PrefabAsset();
    PrefabAsset(const PrefabAsset&) = delete;
    PrefabAsset& operator=(const PrefabAsset&) = delete;

    // The key it was loaded by ("" for a clone's or a test's own template).
    const std::string& Key() const { return m_key; }
    size_t NodeCount() const { return m_nodes.size(); }
    const PrefabNode& Node(size_t index) const { return m_nodes[index]; }
    const PrefabNode& Root() const { return m_nodes[0]; }
    // The first node on that path (duplicate names: the first sibling).
    std::optional<size_t> FindNode(std::string_view path) const;
    // The first component of that type name on a node, or null.
    const PrefabComponent* FindComponent(size_t node, std::string_view type) const;

    // Templates named by {"template": key} values, loaded with this one.
    PrefabAssetPtr Dependency(std::string_view key) const;
    const std::vector<PrefabAssetPtr>& Dependencies() const { return m_dependencies; }
    // Type names of its components that are not registered now.
    std::vector<std::string> UnregisteredTypes() const;

    // Builds the hierarchy inside one ConstructionScope: objects, then
    // components with their plain fields, then references; Awake and
    // OnEnable run after all of them, as for a scene. The root is named
    // "<name>(Clone)". Null (logged) when the engine cannot make objects or
    // options.node is not a node of the template.
    Ref<GameObject> Instantiate(const PrefabInstantiateOptions& options = {}) const;

    // Engine use (the loader and clones).
    void SetDependencies(std::vector<PrefabAssetPtr> dependencies);
    void SetExternals(std::vector<Ref<GameObject>> externals);
    const std::vector<Ref<GameObject>>& Externals() const { return m_externals; }
    struct SharedValue {
        std::type_index type;
        std::shared_ptr<void> value;
    };
    void SetShared(std::vector<SharedValue> shared) { m_shared = std::move(shared); }
    const std::vector<SharedValue>& Shared() const { return m_shared; }

private:
    void LogOnce(std::string message) const;

    std::string m_key;
    std::vector<PrefabNode> m_nodes;
    std::vector<PrefabAssetPtr> m_dependencies;
    // Objects outside a cloned hierarchy that its references point to.
    std::vector<Ref<GameObject>> m_externals;
    // Values a clone shares with its original.
    std::vector<SharedValue> m_shared;
    // A template instantiated often reports each fault once.
    mutable std::set<std::string> m_logged;
};

}  // namespace Platform
