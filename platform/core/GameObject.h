#pragma once
// A thing in a scene: a name, a tag and layer, an active flag, one Transform
// (its place in the hierarchy) and a list of components. The engine owns
// every game object; game code holds Ref<GameObject> and Ref<T> handles.
//
//   auto panel = GameObject::Create("Panel");            // in the active scene
//   auto title = GameObject::Create("Title", panel);     // a child
//   auto text  = title->AddComponent<Text>("Hello");
//   GameObject::Find("Panel/Title");                      // by name or path
//   Destroy(panel);                                       // end of frame, with children
//
// Active: ActiveSelf is the object's own flag; ActiveInHierarchy also needs
// every parent active. Inactive objects get no callbacks but Awake runs when
// they first become active. Objects made inside a ConstructionScope (scene
// builders, prefabs) are complete before any Awake runs, as when the engine
// loads a scene file.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentCast.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"

namespace Platform {

class GameObject final : public Object {
public:
    // Null (and logged) when the engine is not running or the parent is being destroyed.
    static Ref<GameObject> Create(std::string name, const Ref<GameObject>& parent = {});
    static Ref<GameObject> Create(std::string name, Transform* parent);

    const std::string& GetName() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& GetTag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_tag == tag; }
    int GetLayer() const { return m_layer; }
    void SetLayer(int layer) { m_layer = layer; }

    bool ActiveSelf() const { return m_activeSelf; }
    bool ActiveInHierarchy() const { return m_activeInHierarchy; }
    void SetActive(bool active);

    Transform& GetTransform() { return m_transform; }
    const Transform& GetTransform() const { return m_transform; }

    // A change in this object's hierarchy (an object added, removed,
    // activated or moved; a component added, enabled or removed; whatever a
    // layer above marks, as a layout input) stamps the hierarchy's root with
    // a number that only grows. Caches of a hierarchy (layouts) keep the
    // stamp they were made at and redo their work only when it moved on.
    void MarkHierarchyChanged();
    // The root's stamp (0: never changed since the root became one).
    uint64_t GetHierarchyStamp() const;
    // The newest stamp handed out anywhere.
    static uint64_t LatestHierarchyStamp();
    Scene GetScene() const { return Scene(m_scene); }
    bool IsPendingDestroy() const { return m_pendingDestroy; }

    // Adds a component built from args. Awake and OnEnable run at once when
    // the object is active (after the ConstructionScope, inside one). Null
    // on an object being destroyed.
    template <class T, class... Args>
    Ref<T> AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "T must derive from Platform::Component");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        if (!Attach(std::move(component)))
            return {};
        return Ref<T>(*raw);
    }

    // The first component of type T (or derived), skipping those being destroyed.
    template <class T>
    Ref<T> GetComponent() const {
        for (const auto& c : m_components) {
            if (auto* cast = ComponentCast<T>(c.get()); cast && !c->IsPendingDestroy())
                return Ref<T>(*cast);
        }
        return {};
    }
    template <class T>
    std::vector<Ref<T>> GetComponents() const {
        std::vector<Ref<T>> out;
        for (const auto& c : m_components) {
            if (auto* cast = ComponentCast<T>(c.get()); cast && !c->IsPendingDestroy())
                out.emplace_back(*cast);
        }
        return out;
    }
    // GetComponents without the list: visit(T&) for each in order until it
    // returns false. Components the visit adds are visited too.
    template <class T, class Visit>
    void ForEachComponent(Visit&& visit) const {
        for (size_t i = 0; i < m_components.size(); ++i) {
            Component* c = m_components[i].get();
            if (auto* cast = ComponentCast<T>(c); cast && !c->IsPendingDestroy())
                if (!visit(*cast))
                    return;
        }
    }
    // This object, then its parents upward.
    template <class T>
    Ref<T> GetComponentInParent() const {
        for (const Transform* t = &m_transform; t; t = t->GetParent()) {
            if (auto found = t->GetGameObject().GetComponent<T>())
                return found;
        }
        return {};
    }
    // This object, then its children depth first; inactive ones only if asked.
    template <class T>
    Ref<T> GetComponentInChildren(bool includeInactive = false) const {
        Ref<T> found;
        VisitSubtree(includeInactive, [&](const GameObject& object) {
            found = object.GetComponent<T>();
            return !found;
        });
        return found;
    }
    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<Ref<T>> out;
        VisitSubtree(includeInactive, [&](const GameObject& object) {
            for (auto& c : object.GetComponents<T>()) out.push_back(c);
            return true;
        });
        return out;
    }
    size_t ComponentCount() const { return m_components.size(); }

    // The first active object with that name; a name with '/' is a path from
    // an object down through its children ("Canvas/Panel/Title").
    static Ref<GameObject> Find(std::string_view nameOrPath);
    static Ref<GameObject> FindWithTag(std::string_view tag);
    static std::vector<Ref<GameObject>> FindGameObjectsWithTag(std::string_view tag);

    // Engine use only; game code calls GameObject::Create.
    explicit GameObject(std::string name);
    ~GameObject() override;

private:
    friend struct GameObjectAccess;
    bool Attach(std::unique_ptr<Component> component);
    // Visits this object and its descendants depth first until visit returns false.
    void VisitSubtree(bool includeInactive,
                      const std::function<bool(const GameObject&)>& visit) const;

    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
    bool m_pendingDestroy = false;
    bool m_pendingActivation = false;
    int m_scene = 0;
    size_t m_index = 0;
    uint64_t m_hierarchyStamp = 0;
    Transform m_transform{*this};
    std::vector<std::unique_ptr<Component>> m_components;
};

// Destroys at the end of the frame (or, with a delay, at the end of the
// first frame at least that many scaled seconds later). Destroying an object
// destroys its children and components. Null or dead handles are ignored.
void Destroy(const Ref<GameObject>& object, float delaySeconds = 0.0f);
void Destroy(GameObject& object, float delaySeconds = 0.0f);
void Destroy(const Ref<Component>& component, float delaySeconds = 0.0f);
void Destroy(Component& component, float delaySeconds = 0.0f);

// Keeps a root object (and its children) across single scene loads; a child
// is not moved alone: its root is kept, with a warning.
void DontDestroyOnLoad(GameObject& object);
void DontDestroyOnLoad(const Ref<GameObject>& object);

namespace Internal {
// Every component in creation order (null entries are being removed).
const std::vector<Component*>& ComponentRegistry();
}  // namespace Internal

// The components of type T on active objects (any object when asked), in
// creation order, skipping those being destroyed.
template <class T>
std::vector<Ref<T>> FindObjectsOfType(bool includeInactive = false) {
    std::vector<Ref<T>> out;
    const auto& registry = Internal::ComponentRegistry();
    for (size_t i = 0; i < registry.size(); ++i) {
        Component* c = registry[i];
        if (!c || c->IsPendingDestroy())
            continue;
        if (!includeInactive && !c->GetGameObject().ActiveInHierarchy())
            continue;
        if (auto* cast = ComponentCast<T>(c))
            out.emplace_back(*cast);
    }
    return out;
}

template <class T>
Ref<T> FindObjectOfType(bool includeInactive = false) {
    const auto& registry = Internal::ComponentRegistry();
    for (size_t i = 0; i < registry.size(); ++i) {
        Component* c = registry[i];
        if (!c || c->IsPendingDestroy())
            continue;
        if (!includeInactive && !c->GetGameObject().ActiveInHierarchy())
            continue;
        if (auto* cast = ComponentCast<T>(c))
            return Ref<T>(*cast);
    }
    return {};
}

// While alive, Awake/OnEnable of new or activated objects wait until the
// outermost scope ends; then they run in creation order. Scene builders and
// prefab builders run inside one.
class ConstructionScope {
public:
    ConstructionScope();
    ~ConstructionScope();
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;
};

template <class T>
Ref<T> Component::GetComponent() const {
    return m_gameObject->GetComponent<T>();
}
template <class T>
Ref<T> Component::GetComponentInParent() const {
    return m_gameObject->GetComponentInParent<T>();
}
template <class T>
Ref<T> Component::GetComponentInChildren(bool includeInactive) const {
    return m_gameObject->GetComponentInChildren<T>(includeInactive);
}

}  // namespace Platform
