/*
 * Keeps a table of scene builders and a queue of pending loads and unloads, and creates and
 * removes scene records in the engine state. LoadScene goes straight to LoadNow when objects can
 * be freed and nothing is queued; otherwise it appends a PendingOperation, as the asynchronous
 * calls do, and RunSceneOperations serves these from the front. LoadNow and UnloadNow do the real
 * work and raise the events. Builders, queue and events live in one static SceneState, which
 * ResetScenes empties, so builders have to be registered again after it.
 */
#include "platform/core/SceneManager.h"

#include <deque>
#include <map>

#include <nlohmann/json.hpp>

#include "platform/core/EngineInternal.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"

namespace Platform {
namespace {

constexpr const char* kTag = "SceneManager";
// Ceiling of the progress reported while loading frames are counted. With 3 frames the steps
// report 0.3, 0.6 and 0.9, and the load then waits there for permission to activate.
constexpr float kLoadedProgress = 0.9f;

struct PendingOperation {
    std::shared_ptr<AsyncOperation> op;
    std::string name;
    ELoadSceneMode mode = ELoadSceneMode::SINGLE;
    bool unload = false;
    int framesLeft = 0;
    // Total loading steps, fixed when queued. Zero marks an unload or a synchronous load, which
    // has no countdown and does not end the pass.
    int frames = 0;
};

struct SceneState {
    // The transparent comparator lets find take a string_view without building a string.
    std::map<std::string, SceneManager::Builder, std::less<>> builders;
    // Appending to a deque leaves references to its elements valid, so RunSceneOperations can hold
    // one to the front entry.
    std::deque<PendingOperation> operations;
    int asyncFrames = 3;
    Event<Scene, ELoadSceneMode> loaded;
    Event<Scene> unloaded;
    Event<Scene, Scene> activeChanged;
};

SceneState& State() {
    static SceneState state;
    return state;
}

// Stores the new handle before raising the event, so a listener asking for the active scene
// already gets the new one. Setting the handle it already has raises nothing.
void SetActive(Internal::EngineState& e, int handle) {
    if (e.activeScene == handle)
        return;
    const Scene before(e.activeScene);
    e.activeScene = handle;
    State().activeChanged.Invoke(before, Scene(handle));
}

// Returns 0 when no scene qualifies, which callers read as "none left".
int FirstLoadedScene(Internal::EngineState& e, int except) {
    for (auto& scene : e.scenes)
        if (!scene->persistent && scene->handle != except)
            return scene->handle;
    return 0;
}

void UnloadNow(Internal::EngineState& e, int handle) {
    auto* record = Internal::FindScene(handle);
    if (!record || record->persistent)
        return;
    // Copied now because the record may be gone or moved once destroy callbacks have run.
    const bool quiet = record->implicit;
    const std::string name = record->name;
    // Made while the record still exists, so it keeps its name for the SceneUnloaded listeners.
    const Scene scene(handle);
    for (GameObject* root : record->roots) Internal::RequestDestroy(*root);
    Internal::FlushDestroys();
    // Objects made by OnDestroy callbacks into this scene go with it.
    for (int round = 0; round < 10; ++round) {
        // Looked up again each round, since the flush runs callbacks that can change the scene
        // list. The ten rounds keep objects that always spawn another from looping forever.
        record = Internal::FindScene(handle);
        if (!record || record->roots.empty())
            break;
        for (GameObject* root : record->roots) Internal::RequestDestroy(*root);
        Internal::FlushDestroys();
    }
    Internal::RemoveSceneRecord(handle);
    // Done after the record is removed, so the fallback cannot pick this same scene and nothing
    // needs excluding.
    if (e.activeScene == handle)
        SetActive(e, FirstLoadedScene(e, 0));
    // An implicit scene still hands over the active scene, but leaves no log line, trace or
    // unloaded event.
    if (quiet)
        return;
    Log::Info(kTag, "unloaded \"" + name + "\"");
    Trace::Emit("scene_unloaded", {{"name", name}});
    State().unloaded.Invoke(scene);
}

// Builds and activates a scene now. The caller made sure nothing is iterating.
void LoadNow(Internal::EngineState& e, const std::string& name, ELoadSceneMode mode) {
    auto& state = State();
    auto it = state.builders.find(name);
    // Checked before any unload, so a name without a builder leaves the loaded scenes as they are.
    if (it == state.builders.end())
        return;
    const SceneManager::Builder builder = it->second;  // the builder may re-register

    if (mode == ELoadSceneMode::SINGLE) {
        // Handles are gathered first because UnloadNow removes records from the list being walked.
        std::vector<int> handles;
        for (auto& scene : e.scenes)
            if (!scene->persistent)
                handles.push_back(scene->handle);
        for (int handle : handles) UnloadNow(e, handle);
    }
    const int handle = Internal::CreateSceneRecord(name, false, false);
    // An additive load becomes active only when no scene is. Listeners of the change are told
    // before the builder has made the scene's objects.
    if (mode == ELoadSceneMode::SINGLE || e.activeScene == 0)
        SetActive(e, handle);
    {
        // Put back afterwards instead of being zeroed, so an enclosing build, if there is one,
        // keeps its target scene.
        const int previousBuild = e.buildScene;
        e.buildScene = handle;
        // Ends with this block, so the Awake calls it holds back run after buildScene is restored
        // and before SceneLoaded fires.
        ConstructionScope scope;
        Internal::EnterCallback();
        try {
            // An exception is logged and goes no further: the scene stays loaded with whatever was
            // built, and its events still follow.
            builder(Scene(handle));
        } catch (const std::exception& ex) {
            Log::Error(kTag, "builder of \"" + name + "\" failed: " + ex.what());
        } catch (...) {
            Log::Error(kTag, "builder of \"" + name + "\" failed");
        }
        Internal::LeaveCallback();
        e.buildScene = previousBuild;
    }
    if (mode == ELoadSceneMode::SINGLE)
        Internal::ResetLevelLoadTime();
    Log::Info(kTag, "loaded \"" + name + "\" (" + ToString(mode) + ")");
    Trace::Emit("scene_loaded", {{"name", name}, {"mode", ToString(mode)}});
    state.loaded.Invoke(Scene(handle), mode);
}

bool TryUnload(Internal::EngineState& e, const std::string& name) {
    auto* record = Internal::FindSceneByName(name);
    if (!record) {
        Log::Warning(kTag, "cannot unload \"" + name + "\": not loaded");
        return false;
    }
    // Looks for another scene that could remain. With "menu" and "arena" loaded, unloading "arena"
    // finds "menu"; with "arena" alone the result is 0 and the unload is refused.
    if (FirstLoadedScene(e, record->handle) == 0) {
        Log::Warning(kTag, "cannot unload \"" + name + "\": it is the last loaded scene");
        return false;
    }
    UnloadNow(e, record->handle);
    return true;
}

}  // namespace

const char* ToString(ELoadSceneMode mode) {
    return mode == ELoadSceneMode::SINGLE ? "single" : "additive";
}

// A queued load looks its builder up when it is served, so one replaced in the meantime is the one
// that runs.
void SceneManager::Register(std::string name, Builder builder) {
    State().builders[std::move(name)] = std::move(builder);
}

bool SceneManager::IsRegistered(std::string_view name) {
    return State().builders.find(name) != State().builders.end();
}

// True means accepted, not necessarily loaded yet: the scene may only appear at the end of the
// frame.
bool SceneManager::LoadScene(std::string_view name, ELoadSceneMode mode) {
    auto* e = Internal::Engine();
    if (!e || e->shuttingDown) {
        Log::Error(kTag, "cannot load \"" + std::string(name) + "\": the engine is not running");
        return false;
    }
    if (!IsRegistered(name)) {
        Log::Error(kTag, "cannot load \"" + std::string(name) + "\": no such scene");
        return false;
    }
    // The queue must be empty too, or this load would overtake those asked for earlier.
    if (Internal::CanFreeNow() && State().operations.empty()) {
        LoadNow(*e, std::string(name), mode);
        return true;
    }
    // Later, at the end of the frame, in the order asked.
    PendingOperation pending;
    pending.name = std::string(name);
    pending.mode = mode;
    // The caller gets no handle to this operation, but RunSceneOperations uses op on every entry,
    // so it must not be null.
    pending.op = std::make_shared<AsyncOperation>(pending.name);
    State().operations.push_back(std::move(pending));
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name,
                                                             ELoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>(std::string(name));
    auto* e = Internal::Engine();
    if (!e || e->shuttingDown || !IsRegistered(name)) {
        Log::Error(kTag, "cannot load \"" + std::string(name) +
                             "\": " + (e ? "no such scene" : "the engine is not running"));
        // The argument of Complete means "failed".
        op->Complete(true);
        return op;
    }
    PendingOperation pending;
    pending.op = op;
    pending.name = std::string(name);
    pending.mode = mode;
    // At least 1, because the count is later a divisor and a nonzero value marks the load as
    // asynchronous. Later changes to asyncFrames do not affect loads already queued.
    pending.frames = pending.framesLeft = std::max(1, State().asyncFrames);
    State().operations.push_back(std::move(pending));
    return op;
}

// The name is not checked here but when the entry is served, since a load queued ahead may bring
// the scene in.
std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
    auto op = std::make_shared<AsyncOperation>(std::string(name));
    if (!Internal::Engine()) {
        op->Complete(true);
        return op;
    }
    PendingOperation pending;
    pending.op = op;
    pending.name = std::string(name);
    pending.unload = true;
    State().operations.push_back(std::move(pending));
    return op;
}

bool SceneManager::IsLoaded(std::string_view name) {
    return Internal::FindSceneByName(std::string(name)) != nullptr;
}

Scene SceneManager::GetSceneByName(std::string_view name) {
    auto* record = Internal::FindSceneByName(std::string(name));
    return record ? Scene(record->handle) : Scene();
}

size_t SceneManager::SceneCount() {
    auto* e = Internal::Engine();
    if (!e)
        return 0;
    size_t count = 0;
    for (auto& scene : e->scenes)
        if (!scene->persistent)
            ++count;
    return count;
}

Scene SceneManager::GetSceneAt(size_t index) {
    auto* e = Internal::Engine();
    if (!e)
        return {};
    for (auto& scene : e->scenes) {
        if (scene->persistent)
            continue;
        // Counts down over the non-persistent scenes only. For index 1 with A and B loaded, A
        // takes it to 0 and B is returned; an index past the end falls through to an empty Scene.
        if (index-- == 0)
            return Scene(scene->handle);
    }
    return {};
}

Scene SceneManager::GetActiveScene() {
    auto* e = Internal::Engine();
    return e ? Scene(e->activeScene) : Scene();
}

std::string SceneManager::ActiveSceneName() {
    return GetActiveScene().GetName();
}

bool SceneManager::SetActiveScene(Scene scene) {
    auto* e = Internal::Engine();
    // Selecting the scene that is already active still returns true, without an event.
    if (!e || !scene.IsLoaded())
        return false;
    SetActive(*e, scene.GetHandle());
    return true;
}

void SceneManager::SetAsyncLoadFrames(int frames) {
    State().asyncFrames = std::max(1, frames);
}

Event<Scene, ELoadSceneMode>& SceneManager::SceneLoaded() {
    return State().loaded;
}
Event<Scene>& SceneManager::SceneUnloaded() {
    return State().unloaded;
}
Event<Scene, Scene>& SceneManager::ActiveSceneChanged() {
    return State().activeChanged;
}

namespace Internal {

void RunSceneOperations() {
    auto* e = Engine();
    auto& ops = State().operations;
    // Served in order; an operation held at 0.9 holds the ones behind it.
    while (e && !ops.empty()) {
        PendingOperation& front = ops.front();
        if (front.unload) {
            // Copied out because pop_front destroys the entry. It is popped before the work so
            // that handlers queuing more see it gone.
            auto op = front.op;
            const std::string name = front.name;
            ops.pop_front();
            op->Complete(!TryUnload(*e, name));
            continue;
        }
        if (front.framesLeft > 0) {
            --front.framesLeft;
            // For 3 frames with 2 left this is 1 - 2/3, a third of the way to the ceiling.
            const float share =
                1.0f - static_cast<float>(front.framesLeft) / static_cast<float>(front.frames);
            front.op->SetProgress(kLoadedProgress * share);
            // One loading step per frame: the loading screen sees it move.
            if (front.framesLeft > 0)
                return;
        }
        // The entry stays at the front with framesLeft at 0, so later passes come straight back to
        // this test.
        if (!front.op->AllowSceneActivation())
            return;
        auto op = front.op;
        const std::string name = front.name;
        const ELoadSceneMode mode = front.mode;
        const bool async = front.frames > 0;
        ops.pop_front();
        // LoadNow returns silently for an unknown name, which would otherwise be reported below as
        // a success.
        if (!SceneManager::IsRegistered(name)) {
            op->Complete(true);
            continue;
        }
        LoadNow(*e, name, mode);
        // Completed after LoadNow, so whoever waits on the operation finds the scene built and
        // SceneLoaded already raised.
        op->Complete(false);
        // One asynchronous activation per frame, as a loading screen expects;
        // loads asked for synchronously all happen in this frame.
        if (async)
            return;
    }
}

// Drops queued operations without completing them and leaves the loaded scenes alone.
void ResetScenes() {
    auto& state = State();
    state.builders.clear();
    state.operations.clear();
    state.asyncFrames = 3;
    state.loaded.Clear();
    state.unloaded.Clear();
    state.activeChanged.Clear();
}

}  // namespace Internal
}  // namespace Platform
