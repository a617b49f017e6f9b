/*
 * Runs the life of game objects and their components, from creation through activation to freeing.
 * The engine state owns the objects and each object owns its components; RefreshObject and
 * RefreshComponent turn changes of activity into Awake, OnEnable and OnDisable, while Start waits
 * in a queue for RunStartPass. Destroying only marks and queues, and FlushDestroys later runs the
 * last callbacks and frees the memory. Callbacks can change the hierarchy under a running loop, so
 * loops that trigger them hold Refs and look each one up again before use.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/EngineInternal.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace Platform {

using CA = ComponentAccess;
using GA = GameObjectAccess;

GameObject::GameObject(std::string name) : m_name(std::move(name)) {}
GameObject::~GameObject() = default;

namespace {
uint64_t g_latestHierarchyStamp = 0;
}

// Stamps only the root, so one change marks the whole tree without visiting it. All trees share
// the counter: with the latest stamp at 7, a change in one tree sets its root to 8 while the other
// roots keep theirs.
void GameObject::MarkHierarchyChanged() {
    GameObject& root = m_transform.GetRoot().GetGameObject();
    root.m_hierarchyStamp = ++g_latestHierarchyStamp;
}

uint64_t GameObject::GetHierarchyStamp() const {
    const Transform* t = &m_transform;
    while (const Transform* parent = t->GetParent()) t = parent;
    return t->GetGameObject().m_hierarchyStamp;
}

uint64_t GameObject::LatestHierarchyStamp() {
    return g_latestHierarchyStamp;
}

Ref<GameObject> GameObject::Create(std::string name, const Ref<GameObject>& parent) {
    GameObject* p = parent.Get();
    return Create(std::move(name), p ? &p->GetTransform() : nullptr);
}

Ref<GameObject> GameObject::Create(std::string name, Transform* parent) {
    auto* e = Internal::Engine();
    if (!e || e->shuttingDown) {
        Log::Error("GameObject", "cannot create \"" + name + "\": the engine is not running");
        return {};
    }
    if (parent && parent->GetGameObject().IsPendingDestroy()) {
        Log::Warning("GameObject",
                     "refused to create \"" + name + "\" below an object being destroyed");
        return {};
    }
    auto object = std::make_unique<GameObject>(std::move(name));
    GameObject* raw = object.get();
    raw->m_index = e->objects.size();
    e->objects.push_back(std::move(object));
    if (parent) {
        raw->m_scene = GA::SceneHandle(parent->GetGameObject());
        // The parent link must be in place before MarkHierarchyChanged, which climbs it to find
        // the root to stamp. The parent's active state can be copied without a RefreshObject
        // because the new object has no components or children yet.
        raw->m_transform.m_parent = parent;
        parent->m_children.push_back(&raw->m_transform);
        raw->m_activeInHierarchy = parent->GetGameObject().ActiveInHierarchy();
        raw->MarkHierarchyChanged();
    } else {
        raw->m_scene = e->buildScene ? e->buildScene : e->activeScene;
        if (auto* record = Internal::FindScene(raw->m_scene))
            record->roots.push_back(raw);
    }
    return Ref<GameObject>(*raw);
}

// Takes ownership either way: a refused component is freed as the call ends. On success Awake and
// OnEnable may already have run, so the owner, registry slot and order are all set before
// RefreshComponent.
bool GameObject::Attach(std::unique_ptr<Component> component) {
    auto* e = Internal::Engine();
    if (!e || e->shuttingDown || m_pendingDestroy || !IsAlive()) {
        Log::Warning("GameObject", "refused to add " + component->TypeName() + " to \"" + m_name +
                                       "\": the object is being destroyed");
        return false;
    }
    Component* c = component.get();
    CA::Owner(*c) = this;
    CA::RegistryIndex(*c) = e->components.size();
    CA::ExecutionOrder(*c) = Internal::ExecutionOrderOf(*c);
    CA::Sequence(*c) = e->nextSequence++;
    e->components.push_back(c);
    m_components.push_back(std::move(component));
    MarkHierarchyChanged();
    Internal::RefreshComponent(*c);
    return true;
}

void GameObject::SetActive(bool active) {
    if (m_activeSelf == active)
        return;
    m_activeSelf = active;
    Internal::RefreshObject(*this);
}

void GameObject::VisitSubtree(bool includeInactive,
                              const std::function<bool(const GameObject&)>& visit) const {
    // Depth first with an explicit stack: deep hierarchies must not overflow it.
    std::vector<const GameObject*> stack{this};
    while (!stack.empty()) {
        const GameObject* object = stack.back();
        stack.pop_back();
        // Skipping an object leaves out its whole subtree, because its children are never pushed.
        // A false from visit is stronger and ends the entire walk.
        if (object->m_pendingDestroy)
            continue;
        if (!includeInactive && !object->m_activeInHierarchy)
            continue;
        if (!visit(*object))
            return;
        // Children are pushed last to first so that the first is popped next: for children A and
        // B, B goes on before A, and A's whole subtree is visited before B.
        const auto& children = object->m_transform.Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back(&(*it)->GetGameObject());
    }
}

namespace {

// Every active object of every loaded scene, depth first, until visit returns false.
void VisitActiveObjects(const std::function<bool(const GameObject&)>& visit) {
    auto* e = Internal::Engine();
    if (!e)
        return;
    bool go = true;
    for (const auto& scene : e->scenes) {
        for (GameObject* root : scene->roots) {
            bool stopped = false;
            std::vector<const GameObject*> stack{root};
            while (!stack.empty() && !stopped) {
                const GameObject* object = stack.back();
                stack.pop_back();
                if (object->IsPendingDestroy() || !object->ActiveInHierarchy())
                    continue;
                if (!visit(*object))
                    stopped = true;
                const auto& children = object->GetTransform().Children();
                for (auto it = children.rbegin(); it != children.rend(); ++it)
                    stack.push_back(&(*it)->GetGameObject());
            }
            if (stopped) {
                go = false;
                break;
            }
        }
        if (!go)
            break;
    }
}

}  // namespace

// Splits at the first slash: "Arm/Hand/Ring" looks for active objects named Arm and asks the
// Transform of each for "Hand/Ring". A leading slash accepts only parentless objects for the first
// name. If the rest is not found or is inactive, the search goes on to the next object with the
// first name.
Ref<GameObject> GameObject::Find(std::string_view nameOrPath) {
    if (nameOrPath.empty())
        return {};
    const bool rootOnly = nameOrPath.front() == '/';
    if (rootOnly)
        nameOrPath.remove_prefix(1);
    const size_t slash = nameOrPath.find('/');
    const std::string_view first = nameOrPath.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : nameOrPath.substr(slash + 1);
    Ref<GameObject> found;
    VisitActiveObjects([&](const GameObject& object) {
        if (object.GetName() != first)
            return true;
        if (rootOnly && object.GetTransform().GetParent())
            return true;
        if (rest.empty()) {
            found = Ref<GameObject>(const_cast<GameObject&>(object));
            return false;
        }
        if (Transform* t = object.GetTransform().Find(rest);
            t && t->GetGameObject().ActiveInHierarchy()) {
            found = Ref<GameObject>(t->GetGameObject());
            return false;
        }
        return true;
    });
    return found;
}

Ref<GameObject> GameObject::FindWithTag(std::string_view tag) {
    Ref<GameObject> found;
    // Inactive objects are not visited, so a tagged object is found only while it is active; the
    // first match ends the walk.
    VisitActiveObjects([&](const GameObject& object) {
        if (object.GetTag() != tag)
            return true;
        found = Ref<GameObject>(const_cast<GameObject&>(object));
        return false;
    });
    return found;
}

std::vector<Ref<GameObject>> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<Ref<GameObject>> out;
    VisitActiveObjects([&](const GameObject& object) {
        if (object.GetTag() == tag)
            out.emplace_back(const_cast<GameObject&>(object));
        return true;
    });
    return out;
}

namespace {

// GameObject or Component: now, or queued until its delay has passed.
template <class T>
void DestroyAfter(T& object, float delaySeconds) {
    auto* e = Internal::Engine();
    if (!e || !object.IsAlive())
        return;
    if (delaySeconds > 0.0f) {
        // A delay of 2.5 seconds asked for at 10 seconds is due at 12.5. Until then the object is
        // not marked as pending and stays in use. The raw pointer may go stale meanwhile, so the
        // life token with its alive flag is stored beside it.
        e->delayedDestroys.push_back(
            {Time::TimeSinceStart() + delaySeconds, &object, object.GetLifeToken()});
        return;
    }
    Internal::RequestDestroy(object);
}

}  // namespace

void Destroy(GameObject& object, float delaySeconds) {
    DestroyAfter(object, delaySeconds);
}

void Destroy(const Ref<GameObject>& object, float delaySeconds) {
    if (auto* o = object.Get())
        Destroy(*o, delaySeconds);
}

void Destroy(Component& component, float delaySeconds) {
    DestroyAfter(component, delaySeconds);
}

void Destroy(const Ref<Component>& component, float delaySeconds) {
    if (auto* c = component.Get())
        Destroy(*c, delaySeconds);
}

void DontDestroyOnLoad(GameObject& object) {
    auto* e = Internal::Engine();
    if (!e || !object.IsAlive() || object.IsPendingDestroy())
        return;
    // Scenes list only root objects, so keeping a child means moving its whole tree to the
    // persistent scene.
    Transform& root = object.GetTransform().GetRoot();
    if (&root != &object.GetTransform()) {
        Log::Warning("GameObject", "DontDestroyOnLoad on child \"" + object.GetName() +
                                       "\": keeping its root \"" + root.GetGameObject().GetName() +
                                       "\"");
    }
    Internal::MoveRootToScene(root.GetGameObject(), e->persistentScene);
}

void DontDestroyOnLoad(const Ref<GameObject>& object) {
    if (auto* o = object.Get())
        DontDestroyOnLoad(*o);
}

// While a scope is open, RefreshComponent queues objects instead of running callbacks. Scopes nest
// and only the outermost one releases the queue, so callbacks first run when everything has been
// put together.
ConstructionScope::ConstructionScope() {
    if (auto* e = Internal::Engine())
        ++e->constructionDepth;
}

ConstructionScope::~ConstructionScope() {
    auto* e = Internal::Engine();
    if (!e || e->constructionDepth == 0)
        return;
    if (--e->constructionDepth > 0)
        return;
    // The batch is moved out first because a callback may open a scope of its own, which fills and
    // drains pendingActivation. Each object's flag is cleared before its refresh so that it can be
    // queued again.
    while (!e->pendingActivation.empty()) {
        auto pending = std::move(e->pendingActivation);
        e->pendingActivation.clear();
        for (auto& ref : pending) {
            GameObject* object = ref.Get();
            if (!object)
                continue;
            GA::PendingActivation(*object) = false;
            std::vector<Ref<Component>> components;
            for (auto& c : GA::Components(*object)) components.emplace_back(*c);
            for (auto& c : components)
                if (auto* live = c.Get())
                    Internal::RefreshComponent(*live);
        }
    }
}

namespace Internal {

// Entries can be null between the removal of a component and the compaction at the end of
// FlushDestroys.
const std::vector<Component*>& ComponentRegistry() {
    static const std::vector<Component*> empty;
    auto* e = Engine();
    return e ? e->components : empty;
}

void EnterCallback() {
    if (auto* e = Engine())
        ++e->callbackDepth;
}
void LeaveCallback() {
    if (auto* e = Engine(); e && e->callbackDepth > 0)
        --e->callbackDepth;
}
// A frame, a callback or a construction scope further up the call stack may be holding plain
// pointers to objects, so memory may be freed at once only when none of them is running.
bool CanFreeNow() {
    auto* e = Engine();
    return e && !e->inFrame && e->callbackDepth == 0 && e->constructionDepth == 0;
}

// Builds text such as: Start of Spinner on "Cube" failed: message. The owner is looked up only for
// a living component, and without a component the text names the engine instead.
void ReportFault(const char* what, const Component* component, const char* message) {
    std::string where = component ? component->TypeName() : std::string("engine");
    if (component && component->IsAlive()) {
        if (GameObject* owner = CA::Owner(const_cast<Component&>(*component)))
            where += " on \"" + owner->GetName() + "\"";
    }
    Log::Error("Engine", std::string(what) + " of " + where + " failed: " + message);
}

// Brings a component into line with its flags and runs no lifecycle callback when they already
// agree. On an active object a disabled component gets Awake but not OnEnable; on an inactive
// object it gets neither.
void RefreshComponent(Component& c) {
    auto* e = Engine();
    if (!e || !c.IsAlive())
        return;
    GameObject& object = c.GetGameObject();
    if (e->constructionDepth > 0) {
        if (!GA::PendingActivation(object)) {
            GA::PendingActivation(object) = true;
            e->pendingActivation.emplace_back(object);
        }
        return;
    }
    const bool pending = CA::PendingDestroy(c);
    if (object.ActiveInHierarchy() && !pending && !CA::Awoken(c)) {
        // Set before the call so that a nested refresh, for instance from SetActive inside Awake,
        // does not run Awake twice.
        CA::Awoken(c) = true;
        Guarded("Awake", &c, [&] { CA::Awake(c); });
        if (!c.IsAlive())
            return;
    }
    // Worked out after Awake, which may have disabled the component, deactivated the object or
    // requested destruction.
    const bool shouldLive = object.ActiveInHierarchy() && CA::Enabled(c) && !CA::PendingDestroy(c);
    if (shouldLive && !CA::Live(c)) {
        CA::Live(c) = true;
        // Two flags guard the queue: StartQueued stops a disable and re-enable before RunStartPass
        // from adding a second entry, and Started stops any entry after Start has run.
        if (!CA::Started(c) && !CA::StartQueued(c)) {
            CA::StartQueued(c) = true;
            e->startQueue.emplace_back(c);
        }
        object.MarkHierarchyChanged();
        Guarded("OnEnable", &c, [&] { CA::OnEnable(c); });
        SyncFrameLists(c);
    } else if (!shouldLive && CA::Live(c)) {
        CA::Live(c) = false;
        object.MarkHierarchyChanged();
        SyncFrameLists(c);
        Guarded("OnDisable", &c, [&] { CA::OnDisable(c); });
    }
    // Routines belong to the object's activity, not to the enabled flag: a
    // disabled component's routines go on until its object is deactivated
    // (game code that wants them gone stops them in OnDisable).
    if (c.IsAlive() && !object.ActiveInHierarchy())
        StopRoutinesOf(c);
}

// Works in two passes: first the ActiveInHierarchy flags of the subtree are set, then callbacks
// run for the objects that changed. The first callback therefore already sees the new state of the
// whole subtree.
void RefreshObject(GameObject& root) {
    std::vector<Ref<GameObject>> changed;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* object = stack.back();
        stack.pop_back();
        const Transform* parent = object->GetTransform().GetParent();
        // Parents are popped before their children, so the parent's flag is already up to date. If
        // A is activated and its child B has ActiveSelf false, B is expected to stay inactive and
        // its branch is pruned.
        const bool expected =
            object->ActiveSelf() && (!parent || parent->GetGameObject().ActiveInHierarchy());
        if (expected == object->ActiveInHierarchy() && object != &root)
            continue;
        if (expected != object->ActiveInHierarchy()) {
            GA::ActiveInHierarchy(*object) = expected;
            changed.emplace_back(*object);
            object->MarkHierarchyChanged();
        }
        const auto& children = object->GetTransform().Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back(&(*it)->GetGameObject());
    }
    for (auto& ref : changed) {
        GameObject* object = ref.Get();
        if (!object)
            continue;
        std::vector<Ref<Component>> components;
        for (auto& c : GA::Components(*object)) components.emplace_back(*c);
        for (auto& c : components)
            if (auto* live = c.Get())
                RefreshComponent(*live);
    }
}

// Marks the subtree and its components right away but queues only the top object, since
// DestroyObjectNow collects the descendants itself. A request for an object already marked is
// ignored.
void RequestDestroy(GameObject& object) {
    auto* e = Engine();
    if (!e || GA::PendingDestroy(object))
        return;
    object.MarkHierarchyChanged();
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        GA::PendingDestroy(*o) = true;
        for (auto& c : GA::Components(*o)) {
            CA::PendingDestroy(*c) = true;
            SyncFrameLists(*c);
        }
        for (Transform* child : o->GetTransform().Children())
            stack.push_back(&child->GetGameObject());
    }
    e->destroyObjects.emplace_back(object);
}

// OnDisable and OnDestroy have not run when this returns; FlushDestroys runs them. A component
// already marked along with its object returns early, because the object takes it along.
void RequestDestroy(Component& component) {
    auto* e = Engine();
    if (!e || CA::PendingDestroy(component))
        return;
    CA::PendingDestroy(component) = true;
    if (GameObject* owner = CA::Owner(component))
        owner->MarkHierarchyChanged();
    SyncFrameLists(component);
    e->destroyComponents.emplace_back(component);
}

namespace {

// Leaves a null in the slot instead of closing the gap, so the registry indexes of other
// components stay right until FlushDestroys compacts the list.
void UnregisterComponent(EngineState& e, Component& c) {
    const size_t index = CA::RegistryIndex(c);
    if (index < e.components.size() && e.components[index] == &c) {
        e.components[index] = nullptr;
        e.registryHasHoles = true;
    }
    SyncFrameLists(c);
}

// OnDisable runs only for a live component and OnDestroy only for one that had Awake, so a
// component that was never on an active object goes without either.
void DestroyComponentNow(EngineState& e, Component& c) {
    if (!c.IsAlive())
        return;
    if (CA::Live(c)) {
        CA::Live(c) = false;
        Guarded("OnDisable", &c, [&] { CA::OnDisable(c); });
    }
    StopRoutinesOf(c);
    if (CA::Awoken(c))
        Guarded("OnDestroy", &c, [&] { CA::OnDestroy(c); });
    // Repeated because OnDestroy can start new routines.
    StopRoutinesOf(c);
    CA::MarkDead(c);
    UnregisterComponent(e, c);
    // Erasing the unique_ptr frees the component, so this comes last and c must not be used
    // afterwards.
    auto& list = GA::Components(c.GetGameObject());
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
    if (it != list.end())
        list.erase(it);
}

// Lists parents before children: A with children B and C, and D below B, gives A, B, D, C.
// DestroyObjectNow relies on this order when it frees the list backwards.
void CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        out.push_back(o);
        const auto& children = o->GetTransform().Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back(&(*it)->GetGameObject());
    }
}

// Goes through the subtree three times, for OnDisable, for OnDestroy and for freeing, so it frees
// none of these objects while callbacks of the others are still to come.
void DestroyObjectNow(EngineState& e, GameObject& root) {
    if (!root.IsAlive())
        return;
    std::vector<GameObject*> list;
    CollectSubtree(root, list);
    std::vector<Ref<GameObject>> refs(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        GA::PendingDestroy(*list[i]) = true;
        refs[i] = Ref<GameObject>(*list[i]);
    }
    // Every OnDisable first, then every OnDestroy, as the objects go together.
    for (auto& ref : refs) {
        GameObject* o = ref.Get();
        if (!o)
            continue;
        std::vector<Ref<Component>> components;
        for (auto& c : GA::Components(*o)) components.emplace_back(*c);
        for (auto& cr : components) {
            Component* c = cr.Get();
            if (!c)
                continue;
            CA::PendingDestroy(*c) = true;
            SyncFrameLists(*c);
            if (CA::Live(*c)) {
                CA::Live(*c) = false;
                Guarded("OnDisable", c, [&] { CA::OnDisable(*c); });
            }
            StopRoutinesOf(*c);
        }
    }
    for (auto& ref : refs) {
        GameObject* o = ref.Get();
        if (!o)
            continue;
        std::vector<Ref<Component>> components;
        for (auto& c : GA::Components(*o)) components.emplace_back(*c);
        for (auto& cr : components) {
            Component* c = cr.Get();
            if (!c)
                continue;
            if (CA::Awoken(*c))
                Guarded("OnDestroy", c, [&] { CA::OnDestroy(*c); });
            StopRoutinesOf(*c);
        }
    }
    // Free children before parents; each leaves its parent's list (or its scene's roots).
    for (auto it = refs.rbegin(); it != refs.rend(); ++it) {
        GameObject* o = it->Get();
        if (!o)
            continue;
        for (auto& c : GA::Components(*o)) {
            CA::MarkDead(*c);
            UnregisterComponent(e, *c);
        }
        Transform& t = o->GetTransform();
        // Children are freed first, so any left here were added by the callbacks
        // above; they become roots and go in the next round.
        const std::vector<Transform*> leftovers = t.Children();
        for (Transform* child : leftovers) {
            RequestDestroy(child->GetGameObject());
            // Detaching changes the child list, which is why the loop runs over a copy.
            TransformAccess::Detach(*child);
            TransformAccess::AttachAsRoot(*child);
        }
        o->MarkHierarchyChanged();
        TransformAccess::Detach(t);
        GA::MarkDead(*o);
        const size_t index = GA::Index(*o);
        if (index < e.objects.size() && e.objects[index].get() == o) {
            std::unique_ptr<GameObject> owned = std::move(e.objects[index]);
            // The last object fills the gap: freeing B from A, B, C, D moves D to slot 1 and sets
            // its index to 1, leaving A, D, C. When the freed object is itself last, its slot is
            // already null and must not be dereferenced.
            if (index + 1 != e.objects.size()) {
                e.objects[index] = std::move(e.objects.back());
                GA::Index(*e.objects[index]) = index;
            }
            e.objects.pop_back();
            owned.reset();
        }
    }
}

}  // namespace

// Callbacks run from here can request further destroys. Each round therefore moves a queue out
// before walking it, and the outer loop repeats until both queues are empty.
void FlushDestroys() {
    auto* e = Engine();
    if (!e)
        return;
    bool destroyedAny = false;
    while (!e->destroyComponents.empty() || !e->destroyObjects.empty()) {
        destroyedAny = true;
        auto components = std::move(e->destroyComponents);
        e->destroyComponents.clear();
        for (auto& ref : components)
            if (auto* c = ref.Get())
                DestroyComponentNow(*e, *c);
        auto objects = std::move(e->destroyObjects);
        e->destroyObjects.clear();
        for (auto& ref : objects)
            if (auto* o = ref.Get())
                DestroyObjectNow(*e, *o);
    }
    // Tasks of what just went are freed now, not left waiting until Shutdown.
    if (destroyedAny)
        ReleaseOrphanedTasks();
    // Compacted once, after all rounds: A, null, C becomes A, C, and the registry index of C goes
    // from 2 to 1.
    if (e->registryHasHoles) {
        auto& list = e->components;
        list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
        for (size_t i = 0; i < list.size(); ++i) CA::RegistryIndex(*list[i]) = i;
        e->registryHasHoles = false;
    }
}

void DestroyAllNow() {
    auto* e = Engine();
    if (!e)
        return;
    // Callbacks may leave objects over, so several rounds can be needed; the limit keeps this loop
    // from going on forever. RequestDestroy only marks and queues, so the root lists hold still
    // while they are walked.
    for (int round = 0; round < 100 && !e->objects.empty(); ++round) {
        for (auto& scene : e->scenes)
            for (GameObject* root : scene->roots) RequestDestroy(*root);
        FlushDestroys();
    }
}

void SetSceneRecursive(GameObject& object, int scene) {
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        GA::SceneHandle(*o) = scene;
        for (Transform* child : o->GetTransform().Children())
            stack.push_back(&child->GetGameObject());
    }
}

// Does nothing for a child, whose scene follows its root. For a root, both scenes' root lists and
// the handle stored in every object of the subtree have to change together.
void MoveRootToScene(GameObject& root, int scene) {
    if (root.GetTransform().GetParent())
        return;
    if (GA::SceneHandle(root) == scene)
        return;
    if (auto* from = FindScene(GA::SceneHandle(root))) {
        auto& roots = from->roots;
        roots.erase(std::remove(roots.begin(), roots.end(), &root), roots.end());
    }
    if (auto* to = FindScene(scene))
        to->roots.push_back(&root);
    SetSceneRecursive(root, scene);
}

void RunStartPass() {
    auto* e = Engine();
    if (!e)
        return;
    // Start may enable or create further components, and the outer loop starts those in this same
    // pass.
    while (!e->startQueue.empty()) {
        auto queue = std::move(e->startQueue);
        e->startQueue.clear();
        // A stable sort keeps queue order among equals: orders 0, -50, 0 run as second, first,
        // third. A component that is gone counts as 0 and is skipped below.
        std::stable_sort(queue.begin(), queue.end(), [](const auto& a, const auto& b) {
            Component* x = a.Get();
            Component* y = b.Get();
            return (x ? CA::ExecutionOrder(*x) : 0) < (y ? CA::ExecutionOrder(*y) : 0);
        });
        for (auto& ref : queue) {
            Component* c = ref.Get();
            if (!c)
                continue;
            // A component disabled while waiting leaves the queue without Start; RefreshComponent
            // queues it again when it next goes live.
            CA::StartQueued(*c) = false;
            if (CA::Live(*c) && !CA::Started(*c) && !CA::PendingDestroy(*c)) {
                CA::Started(*c) = true;
                SyncFrameLists(*c);
                Guarded("Start", c, [&] { CA::Start(*c); });
            }
        }
    }
}

}  // namespace Internal
}  // namespace Platform
