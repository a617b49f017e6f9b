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
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend struct ComponentAccess;
    RoutineHandle StartKeptRoutine(Routine routine, std::shared_ptr<void> kept);
    GameObject* m_gameObject = nullptr;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_live = false;
    bool m_started = false;
    bool m_startQueued = false;
    bool m_pendingDestroy = false;
    size_t m_registryIndex = 0;
    size_t m_callIndex = static_cast<size_t>(-1);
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
