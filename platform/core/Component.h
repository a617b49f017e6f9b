#pragma once
// The base of every behaviour attached to a game object. The engine calls the
// virtual callbacks in this order:
//
//   Awake      once, when the object is first active (even if disabled)
//   OnEnable   each time the component becomes active and enabled
//   Start      once, before its first FixedUpdate/Update (a component added
//              during a frame gets Start on the next frame, then Update)
//   FixedUpdate / Update / LateUpdate   each frame while active and enabled
//   OnDisable  each time it stops being active and enabled (and before OnDestroy)
//   OnDestroy  once, at the end of the frame Destroy was called (if Awake ran)
//   OnApplicationFocus / OnApplicationPause / OnApplicationQuit  while active and enabled
//
//   class Spinner : public Platform::Component {
//       void Update() override { GetTransform().Rotate({0, 90 * Time::DeltaTime(), 0}); }
//   };
//   object->AddComponent<Spinner>();
//
// Do set-up in Awake, not in the constructor: the game object is only known
// once the component is attached. A callback that throws is logged and the
// frame goes on. Routines started on a component belong to it and stop when
// it is destroyed or its object deactivated, not when it is only disabled
// (see Routine.h).

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace Platform {

class GameObject;
class Transform;
class RoutineState;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& GetGameObject() const { return *m_gameObject; }
    Transform& GetTransform() const;

    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, and OnEnable has run.
    bool IsActiveAndEnabled() const { return m_live; }
    // Destroy was called on it or on its object; it is gone at the end of the frame.
    bool IsPendingDestroy() const;

    // The component's type, readable ("Platform::Button"), for logs.
    std::string TypeName() const;

    // Runs the routine at once up to its first wait and keeps it until it ends,
    // is stopped, this component is destroyed or its object deactivated.
    // Allowed on a disabled component; refused (logged, an empty handle) on
    // an inactive object or one being destroyed.
    RoutineHandle StartRoutine(Routine routine);
    // A lambda (any callable returning a Routine), kept with the routine.
    template <class F>
    requires std::is_invocable_r_v<Routine, F&> RoutineHandle StartRoutine(F routine) {
        auto kept = std::make_shared<F>(std::move(routine));
        Routine made = [&] {
            Detail::KeptClosureScope scope;
            return (*kept)();
        }();
        return StartKeptRoutine(std::move(made), std::move(kept));
    }
    void StopRoutine(const RoutineHandle& routine);
    void StopAllRoutines();
    size_t RunningRoutineCount() const { return m_routines.size(); }

    // Shorthands for the same calls on the game object.
    template <class T>
    Ref<T> GetComponent() const;
    template <class T>
    Ref<T> GetComponentInParent() const;
    template <class T>
    Ref<T> GetComponentInChildren(bool includeInactive = false) const;

protected:
    // Stamps the object's hierarchy as changed (GameObject::MarkHierarchyChanged);
    // nothing before the component is attached or once it is gone.
    void MarkHierarchyChanged();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The per-frame callbacks a type does not override mark themselves the
    // first time they run, and the engine stops calling them (an override
    // must not call these base versions).
    virtual void FixedUpdate() { m_unusedCallbacks |= kFixedUpdateBit; }
    virtual void Update() { m_unusedCallbacks |= kUpdateBit; }
    virtual void LateUpdate() { m_unusedCallbacks |= kLateUpdateBit; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend struct ComponentAccess;
    static constexpr unsigned char kFixedUpdateBit = 1;
    static constexpr unsigned char kUpdateBit = 2;
    static constexpr unsigned char kLateUpdateBit = 4;
    RoutineHandle StartKeptRoutine(Routine routine, std::shared_ptr<void> kept);
    GameObject* m_gameObject = nullptr;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_live = false;
    bool m_started = false;
    bool m_startQueued = false;
    bool m_pendingDestroy = false;
    // Callbacks found not overridden, and the per-frame lists it is in.
    unsigned char m_unusedCallbacks = 0;
    unsigned char m_frameLists = 0;
    size_t m_registryIndex = 0;
    // Creation order, and the execution order it is listed under.
    uint64_t m_sequence = 0;
    int m_listedOrder = 0;
    int m_executionOrder = 0;
    std::vector<std::shared_ptr<RoutineState>> m_routines;
};

// Execution order: a number per component type, 0 unless set. Lower runs
// earlier in every FixedUpdate, Update and LateUpdate pass (and among the
// Starts of one frame); equal numbers keep creation order. Awake and OnEnable
// always run in creation order. Set it at start-up, before the objects:
//
//   SetExecutionOrder<TouchReader>(-200);  // input is read before it is used
//   SetExecutionOrder<FighterInput>(-100);
//
// The exact type counts (a derived type has its own number). Kept for the
// process, across Engine::Shutdown, like a project setting.
void SetExecutionOrder(const std::type_info& type, int order);
int GetExecutionOrder(const std::type_info& type);
template <class T>
void SetExecutionOrder(int order) {
    static_assert(std::is_base_of_v<Component, T>, "T must derive from Platform::Component");
    SetExecutionOrder(typeid(T), order);
}
template <class T>
int GetExecutionOrder() {
    return GetExecutionOrder(typeid(T));
}

}  // namespace Platform

// The templates above need GameObject; including either header gives both.
#include "platform/core/GameObject.h"
