#pragma once
// Engine state shared by the core's .cpp files. Not for game code: use
// Engine.h, GameObject.h, SceneManager.h, Time.h.

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"

namespace Platform::Internal {

struct TimeState {
    const Clock* clock = nullptr;
    double realOrigin = 0.0;
    double bootOrigin = 0.0;
    double timeScale = 1.0;
    double fixedDelta = 0.02;
    double maxDelta = 1.0 / 3.0;
    // Fixed steps begun since Init: fixed waits resume in a later one.
    int64_t fixedStepCount = 0;
    double fixedTime = 0.0;
    bool inFixedStep = false;
    int64_t frameCount = 0;
    double delta = 0.0;
    double unscaledDelta = 0.0;
    double time = 0.0;
    double unscaledTime = 0.0;
    double levelLoadTime = 0.0;
};
TimeState& TimeData();
void ResetTime(const Clock* clock);
void BeginFrameTime(double dt);
void ResetLevelLoadTime();

struct SceneRecord {
    int handle = 0;
    std::string name;
    // The keep-alive scene of DontDestroyOnLoad objects: never listed as loaded.
    bool persistent = false;
    // The empty scene the engine starts in: unloaded silently by the first single load.
    bool implicit = false;
    std::vector<GameObject*> roots;
};

struct DelayedDestroy {
    double due = 0.0;
    Object* object = nullptr;
    std::shared_ptr<const LifeToken> life;
};

// The components one per-frame callback goes to: live (started, enabled, on
// an active object, not being destroyed) and overriding it, in call order
// (execution order, then creation order). Kept as components change, never
// rebuilt per frame. During a pass a removal leaves a hole (closed after the
// pass); one that comes live ahead of the pass's position is called in it,
// one behind waits for the next pass, as with a list of every component.
struct FrameList {
    struct Entry {
        Component* component;
        int order;
        uint64_t sequence;
    };
    std::vector<Entry> entries;
    size_t cursor = 0;
    bool iterating = false;
    bool holes = false;
};

struct EngineState {
    std::unique_ptr<Clock> clock;
    ManualClock* manualClock = nullptr;

    // Owners of every object; GameObject::m_index is the position here.
    std::vector<std::unique_ptr<GameObject>> objects;
    // Components in creation order (Awake, OnEnable, FindObjectsOfType).
    std::vector<Component*> components;
    bool registryHasHoles = false;
    uint64_t nextSequence = 1;
    uint64_t hierarchyStamp = 0;
    // FixedUpdate, Update and LateUpdate.
    FrameList frameLists[3];
    // An execution order changed: the lists are sorted again before the next pass.
    bool frameListsUnsorted = false;

    std::vector<Ref<Component>> startQueue;
    std::vector<Ref<GameObject>> destroyObjects;
    std::vector<Ref<Component>> destroyComponents;
    std::vector<DelayedDestroy> delayedDestroys;

    int constructionDepth = 0;
    std::vector<Ref<GameObject>> pendingActivation;
    // Depth of engine callbacks on the stack: work that frees objects (an
    // immediate scene load) waits until no callback is running.
    int callbackDepth = 0;

    // Loaded scenes in load order; persistentScene is always present.
    std::vector<std::unique_ptr<SceneRecord>> scenes;
    int persistentScene = 0;
    int activeScene = 0;
    // The scene a builder is filling: new root objects go there.
    int buildScene = 0;
    int nextSceneHandle = 1;

    bool inFrame = false;
    bool shuttingDown = false;
};

// Null when the engine is not initialised.
EngineState* Engine();

SceneRecord* FindScene(int handle);
SceneRecord* FindSceneByName(const std::string& name);
int CreateSceneRecord(std::string name, bool persistent, bool implicit);
void RemoveSceneRecord(int handle);

// Object model operations used across files.
void RefreshComponent(Component& component);
void RefreshObject(GameObject& object);
void RequestDestroy(GameObject& object);
void RequestDestroy(Component& component);
void FlushDestroys();
void DestroyAllNow();
void SetSceneRecursive(GameObject& object, int scene);
void RunStartPass();
// Puts the component in or takes it out of the per-frame lists after its
// state changed (live, started, destroyed).
void SyncFrameLists(Component& component);
enum class EFrameList { FIXED_UPDATE = 0, UPDATE = 1, LATE_UPDATE = 2 };
// Calls call(component) for every component of the list, as FrameList says.
void RunFrameList(EFrameList list, const char* what, void (*call)(Component&));
int ExecutionOrderOf(const Component& component);
void MoveRootToScene(GameObject& root, int scene);

// Calls fn, logging (not propagating) anything it throws: one faulty
// component must not stop the frame.
void ReportFault(const char* what, const Component* component, const char* message);
void EnterCallback();
void LeaveCallback();
template <class F>
void Guarded(const char* what, const Component* component, F&& fn) {
    EnterCallback();
    try {
        fn();
    } catch (const std::exception& e) {
        ReportFault(what, component, e.what());
    } catch (...) {
        ReportFault(what, component, "unknown exception");
    }
    LeaveCallback();
}
// True when objects may be freed right now (no callback on the stack, no frame running).
bool CanFreeNow();

// The other parts of the frame, each in its own file.
enum class ERoutineWake { FRAME, FIXED_STEP, END_OF_FRAME };
void StopRoutinesOf(Component& component);  // Routine.cpp
void RunRoutines(ERoutineWake wake);        // Routine.cpp
void RunTasks();                            // Task.cpp: timers, continuations
void ReleaseOrphanedTasks();                // Task.cpp: frames whose owner was destroyed
void PollFrameSources();                    // AssetLoader.cpp: finished loads
void InputBeginFrame();                     // Input.cpp
void RunSceneOperations();                  // SceneManager.cpp
void RunApplicationEndOfFrame();            // Application.cpp: quit
// Back to the start-up state (Init and after Shutdown), and the teardown
// of live routines, tasks and pending loads (Shutdown, before objects go).
void ResetSubsystems();
void ShutdownSubsystems();
void ResetScenes();
void ShutdownRoutines();
void ResetRoutines();
void ShutdownTasks();
void ResetTasks();
void ResetInput();
void ResetApplication();
void ResetAssetLoads();

}  // namespace Platform::Internal

namespace Platform {

// The engine's side door into Component and GameObject.
struct ComponentAccess {
    static GameObject*& Owner(Component& c) { return c.m_gameObject; }
    static bool& Enabled(Component& c) { return c.m_enabled; }
    static bool& Awoken(Component& c) { return c.m_awoken; }
    static bool& Live(Component& c) { return c.m_live; }
    static bool& Started(Component& c) { return c.m_started; }
    static bool& StartQueued(Component& c) { return c.m_startQueued; }
    static bool& PendingDestroy(Component& c) { return c.m_pendingDestroy; }
    static size_t& RegistryIndex(Component& c) { return c.m_registryIndex; }
    static unsigned char& UnusedCallbacks(Component& c) { return c.m_unusedCallbacks; }
    static unsigned char& FrameLists(Component& c) { return c.m_frameLists; }
    static uint64_t& Sequence(Component& c) { return c.m_sequence; }
    static int& ListedOrder(Component& c) { return c.m_listedOrder; }
    static constexpr unsigned char ListBit(int list) {
        return static_cast<unsigned char>(1 << list);
    }
    static int& ExecutionOrder(Component& c) { return c.m_executionOrder; }
    static std::vector<std::shared_ptr<RoutineState>>& Routines(Component& c) {
        return c.m_routines;
    }
    static void MarkDead(Component& c) { c.MarkDead(); }

    static void Awake(Component& c) { c.Awake(); }
    static void OnEnable(Component& c) { c.OnEnable(); }
    static void Start(Component& c) { c.Start(); }
    static void FixedUpdate(Component& c) { c.FixedUpdate(); }
    static void Update(Component& c) { c.Update(); }
    static void LateUpdate(Component& c) { c.LateUpdate(); }
    static void OnDisable(Component& c) { c.OnDisable(); }
    static void OnDestroy(Component& c) { c.OnDestroy(); }
    static void OnApplicationFocus(Component& c, bool v) { c.OnApplicationFocus(v); }
    static void OnApplicationPause(Component& c, bool v) { c.OnApplicationPause(v); }
    static void OnApplicationQuit(Component& c) { c.OnApplicationQuit(); }
};

struct GameObjectAccess {
    static bool& ActiveInHierarchy(GameObject& o) { return o.m_activeInHierarchy; }
    static bool& PendingDestroy(GameObject& o) { return o.m_pendingDestroy; }
    static bool& PendingActivation(GameObject& o) { return o.m_pendingActivation; }
    static int& SceneHandle(GameObject& o) { return o.m_scene; }
    static size_t& Index(GameObject& o) { return o.m_index; }
    static std::vector<std::unique_ptr<Component>>& Components(GameObject& o) {
        return o.m_components;
    }
    static void MarkDead(GameObject& o) { o.MarkDead(); }
};

struct TransformAccess {
    // Leaves the parent's children, or the scene's roots for a root.
    static void Detach(Transform& t) { t.DetachFromParent(); }
    static void AttachAsRoot(Transform& t);
};

// Component is "live" exactly when it should receive frame callbacks.
inline bool ReceivesFrameCallbacks(Component& c) {
    return ComponentAccess::Live(c) && ComponentAccess::Started(c) &&
           !ComponentAccess::PendingDestroy(c) && c.IsAlive();
}

}  // namespace Platform
