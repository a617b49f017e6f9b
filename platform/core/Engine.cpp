/*
 * Runs the game frame by frame and holds the one engine state the core works on. Init builds that
 * state, Step takes one time step through I/O, input, fixed steps, Update, routines, LateUpdate
 * and destroys, and Shutdown tears it down; Advance repeats Step up to a clock time. Per-frame
 * callbacks go through three sorted lists: SyncFrameLists adds or removes a component as its state
 * changes, and RunFrameList walks a list that callbacks may be changing. Registered systems are
 * kept apart from the state, so they outlast Shutdown.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/core/EngineInternal.h"
#include "platform/core/Log.h"
#include "platform/net/IoLoop.h"

namespace Platform {
namespace Internal {
namespace {
// Null means not running: IsRunning tests just this pointer, which Init sets and Shutdown clears.
std::unique_ptr<EngineState> g_engine;
}

EngineState* Engine() {
    return g_engine.get();
}

void ResetSubsystems() {
    ResetScenes();
    ResetRoutines();
    ResetAssetLoads();
    ResetTasks();
    ResetInput();
    ResetApplication();
}

void ShutdownSubsystems() {
    ShutdownRoutines();
    ResetAssetLoads();
    ShutdownTasks();
}

}  // namespace Internal

using CA = ComponentAccess;

namespace {

constexpr const char* kTag = "Engine";

// Built on first use, so a system can be registered before Init. One list, sorted by order, serves
// both phases; RunSystems picks out the entries of one.
std::vector<EngineSystem>& Systems() {
    static std::vector<EngineSystem> systems;
    return systems;
}

void RunSystems(EEngineSystemPhase phase) {
    for (auto& system : Systems()) {
        if (system.phase != phase || !system.run)
            continue;
        Internal::Guarded(system.name, nullptr, [&] { system.run(); });
    }
}
// Fixed steps are due while they fit in the scaled time reached; the slack
// absorbs the rounding of summed deltas (0.1 * 3 must give three steps of 0.1).
constexpr double kFixedSlack = 1e-7;

void RunDelayedDestroys(Internal::EngineState& e) {
    if (e.delayedDestroys.empty())
        return;
    const double now = Internal::TimeData().time;
    // Moved out before the walk, so a delayed destroy added meanwhile lands in the emptied member
    // instead of growing the vector being walked. Entries not yet due are put back the same way.
    auto due = std::move(e.delayedDestroys);
    e.delayedDestroys.clear();
    for (auto& d : due) {
        // The life token is checked before the raw pointer is touched, as the object may already
        // be gone through another destroy.
        if (!d.life || !d.life->alive)
            continue;
        if (d.due > now + kFixedSlack) {
            e.delayedDestroys.push_back(std::move(d));
            continue;
        }
        if (auto* object = dynamic_cast<GameObject*>(d.object)) {
            Internal::RequestDestroy(*object);
        } else if (auto* component = dynamic_cast<Component*>(d.object)) {
            Internal::RequestDestroy(*component);
        }
    }
}

using Entry = Internal::FrameList::Entry;

// Lower order first, then lower sequence: (-100, 9) comes before (0, 2), which comes before (0,
// 5).
bool Before(const Entry& a, int order, uint64_t sequence) {
    return a.order != order ? a.order < order : a.sequence < sequence;
}

// A binary search over the keys stored in the entries, not over the components, so it also works
// across holes, whose component is null.
size_t FindSlot(const Internal::FrameList& list, int order, uint64_t sequence) {
    const auto it =
        std::lower_bound(list.entries.begin(), list.entries.end(), std::pair{order, sequence},
                         [](const Entry& e, const std::pair<int, uint64_t>& key) {
                             return Before(e, key.first, key.second);
                         });
    return static_cast<size_t>(it - list.entries.begin());
}

void Insert(Internal::FrameList& list, Component& c) {
    const int order = CA::ListedOrder(c);
    const uint64_t sequence = CA::Sequence(c);
    const size_t slot = FindSlot(list, order, sequence);
    // Same key: its own hole from an earlier removal in this pass.
    if (slot < list.entries.size() && list.entries[slot].sequence == sequence &&
        list.entries[slot].order == order) {
        list.entries[slot].component = &c;
        return;
    }
    list.entries.insert(list.entries.begin() + static_cast<std::ptrdiff_t>(slot),
                        Entry{&c, order, sequence});
    // An insert at or before the cursor pushes the entry being called one place on, and the cursor
    // follows it. With the cursor at 3, an insert at 1 moves it to 4: nothing is called twice, and
    // the new component waits for the next pass.
    if (list.iterating && slot <= list.cursor)
        ++list.cursor;
}

void Remove(Internal::FrameList& list, Component& c) {
    const size_t slot = FindSlot(list, CA::ListedOrder(c), CA::Sequence(c));
    if (slot < list.entries.size() && list.entries[slot].component == &c) {
        // Only the pointer is cleared; the key stays, so the list remains sorted and a running
        // pass keeps its position. A component that is not listed fails the test above and changes
        // nothing.
        list.entries[slot].component = nullptr;
        list.holes = true;
    }
}

void CloseHoles(Internal::FrameList& list) {
    // Erasing during a pass would shift entries under the cursor, so holes wait until RunFrameList
    // has cleared iterating.
    if (!list.holes || list.iterating)
        return;
    std::erase_if(list.entries, [](const Entry& e) { return e.component == nullptr; });
    list.holes = false;
}

void SortFrameLists(Internal::EngineState& e) {
    if (!e.frameListsUnsorted)
        return;
    // A component has one ListedOrder for all three lists, so they are re-keyed together or not at
    // all. While one is in a pass the flag stays set and a later RunFrameList tries again.
    for (auto& list : e.frameLists)
        if (list.iterating)
            return;
    e.frameListsUnsorted = false;
    for (auto& list : e.frameLists) {
        // Holes must go first: the loop below dereferences the component of every entry.
        CloseHoles(list);
        for (Entry& entry : list.entries) {
            entry.order = CA::ExecutionOrder(*entry.component);
            CA::ListedOrder(*entry.component) = entry.order;
        }
        std::stable_sort(
            list.entries.begin(), list.entries.end(),
            [](const Entry& a, const Entry& b) { return Before(a, b.order, b.sequence); });
    }
}

}  // namespace

namespace Internal {

// Compares where the component should be with where its FrameLists bits say it is, and acts only
// on a difference, so repeated calls do no harm. ListBit(0), (1) and (2) give 1, 2 and 4, the same
// bits the base callbacks set in m_unusedCallbacks.
void SyncFrameLists(Component& c) {
    auto* e = Internal::Engine();
    if (!e)
        return;
    const bool live = ReceivesFrameCallbacks(c);
    for (int i = 0; i < 3; ++i) {
        const unsigned char bit = CA::ListBit(i);
        const bool want = live && !(CA::UnusedCallbacks(c) & bit);
        const bool listed = CA::FrameLists(c) & bit;
        if (want == listed)
            continue;
        if (want) {
            // Every list holds it under the same order.
            if (!CA::FrameLists(c))
                CA::ListedOrder(c) = CA::ExecutionOrder(c);
            Insert(e->frameLists[i], c);
            CA::FrameLists(c) |= bit;
        } else {
            Remove(e->frameLists[i], c);
            CA::FrameLists(c) &= static_cast<unsigned char>(~bit);
        }
    }
}

void RunFrameList(EFrameList which, const char* what, void (*call)(Component&)) {
    auto* e = Internal::Engine();
    if (!e)
        return;
    SortFrameLists(*e);
    FrameList& list = e->frameLists[static_cast<int>(which)];
    CloseHoles(list);
    const unsigned char bit = CA::ListBit(static_cast<int>(which));
    list.iterating = true;
    // The cursor lives in the list so that Insert can move it, and the size is read again each
    // round, so a component inserted ahead is still called in this pass.
    for (list.cursor = 0; list.cursor < list.entries.size(); ++list.cursor) {
        Component* c = list.entries[list.cursor].component;
        if (!c)
            continue;
        Guarded(what, c, [&] { call(*c); });
        // The base callback ran: the type has none, so it leaves the list.
        if ((CA::UnusedCallbacks(*c) & bit) && (CA::FrameLists(*c) & bit))
            SyncFrameLists(*c);
    }
    list.iterating = false;
    CloseHoles(list);
}

}  // namespace Internal

void Engine::Init(Config config) {
    if (Internal::g_engine) {
        Log::Warning(kTag, "Init while running: shutting down first");
        Shutdown();
    }
    Internal::g_engine = std::make_unique<Internal::EngineState>();
    auto& e = *Internal::g_engine;
    e.clock = config.clock ? std::move(config.clock) : std::make_unique<RealClock>();
    // Null for any other clock. Step moves the clock itself only when this is set; Advance sleeps
    // only when it is not.
    e.manualClock = dynamic_cast<ManualClock*>(e.clock.get());
    Internal::ResetTime(e.clock.get());
    e.persistentScene = Internal::CreateSceneRecord("DontDestroyOnLoad", true, false);
    e.activeScene = Internal::CreateSceneRecord("", false, true);
    Internal::ResetSubsystems();
}

void Engine::Shutdown() {
    auto* e = Internal::Engine();
    if (!e)
        return;
    e->shuttingDown = true;
    e->constructionDepth = 0;
    e->pendingActivation.clear();
    // Objects and subsystems are torn down while the state still exists, so code that runs
    // meanwhile still gets it from Engine().
    Internal::DestroyAllNow();
    Internal::ShutdownSubsystems();
    Internal::g_engine.reset();
    // The clock was freed with the state, so the time data must drop its pointer to it.
    Internal::ResetTime(nullptr);
    Internal::ResetSubsystems();
    for (auto& system : Systems()) {
        if (system.reset)
            Internal::Guarded(system.name, nullptr, [&] { system.reset(); });
    }
}

// The name is kept as a pointer, so its text must outlive the registration. A replaced system is
// appended before the stable sort and so runs after others of equal order.
void Engine::RegisterSystem(EngineSystem system) {
    auto& systems = Systems();
    std::erase_if(systems,
                  [&](const EngineSystem& s) { return std::string_view(s.name) == system.name; });
    systems.push_back(std::move(system));
    std::stable_sort(
        systems.begin(), systems.end(),
        [](const EngineSystem& a, const EngineSystem& b) { return a.order < b.order; });
}

void Engine::UnregisterSystem(const char* name) {
    if (!name)
        return;
    std::erase_if(Systems(),
                  [&](const EngineSystem& s) { return std::string_view(s.name) == name; });
}

bool Engine::IsRunning() {
    return Internal::Engine() != nullptr;
}
bool Engine::InFrame() {
    auto* e = Internal::Engine();
    return e && e->inFrame;
}

// The state owns the clock, so the pointer is good only until Shutdown or the next Init.
const Clock* Engine::GetClock() {
    auto* e = Internal::Engine();
    return e ? e->clock.get() : nullptr;
}

ManualClock* Engine::GetManualClock() {
    auto* e = Internal::Engine();
    return e ? e->manualClock : nullptr;
}

void Engine::Advance(double seconds, double frameSeconds) {
    if (!std::isfinite(seconds) || !std::isfinite(frameSeconds) || frameSeconds <= 0)
        return;
    auto* e = Internal::Engine();
    if (!e)
        return;
    // Aim at the clock's end time rather than summing steps, so the run lands
    // on it exactly whatever the rounding of each step.
    const double end = e->clock->Now() + seconds;
    while (IsRunning()) {
        // 0.05 seconds in frames of 0.02 gives steps of 0.02, 0.02 and 0.01. The slack keeps a
        // rounding remainder from becoming one more tiny frame, and zero or negative seconds run
        // none.
        const double left = end - Internal::Engine()->clock->Now();
        if (left <= kFixedSlack)
            break;
        const double dt = std::min(left, frameSeconds);
        if (Internal::Engine()->manualClock) {
            Step(dt);
        } else {
            // The real clock moves by itself: wait out the frame, then run it.
            std::this_thread::sleep_for(std::chrono::duration<double>(dt));
            Step(dt);
        }
    }
}

void Engine::Step(double dt) {
    auto* e = Internal::Engine();
    if (!e) {
        Log::Error(kTag, "Step before Init");
        return;
    }
    // callbackDepth covers callbacks that Guarded runs outside a frame, when inFrame is false.
    if (e->inFrame || e->callbackDepth > 0) {
        Log::Error(kTag, "Step called from inside a frame: ignored");
        return;
    }
    if (!std::isfinite(dt) || dt < 0.0)
        dt = 0.0;
    if (e->manualClock)
        e->manualClock->Advance(dt);
    e->inFrame = true;
    Internal::BeginFrameTime(dt);
    auto& time = Internal::TimeData();

    // 1. I/O and finished asset loads.
    try {
        // Whatever a handler throws is logged here, so the rest of the frame still runs.
        Net::Poll();
    } catch (const std::exception& ex) {
        Log::Error(kTag, std::string("I/O handler failed: ") + ex.what());
    } catch (...) {
        Log::Error(kTag, "I/O handler failed");
    }
    Internal::PollFrameSources();

    // 2. Input.
    Internal::InputBeginFrame();

    // 3. Fixed steps.
    Internal::RunStartPass();
    // With fixedDelta 0.02, fixedTime 0 and time 0.05, steps run at 0.02 and 0.04; 0.06 is past
    // the time reached, so the remaining 0.01 counts towards a later frame. fixedDelta must be
    // above zero for the loop to end.
    while (time.fixedTime + time.fixedDelta <= time.time + kFixedSlack) {
        // Moved on before the callbacks, so FixedUpdate, the systems and the routines see the time
        // and count of their own step.
        time.fixedTime += time.fixedDelta;
        ++time.fixedStepCount;
        time.inFixedStep = true;
        Internal::RunFrameList(Internal::EFrameList::FIXED_UPDATE, "FixedUpdate",
                               [](Component& c) { CA::FixedUpdate(c); });
        RunSystems(EEngineSystemPhase::FIXED_STEP);
        Internal::RunRoutines(Internal::ERoutineWake::FIXED_STEP);
        time.inFixedStep = false;
        Internal::RunStartPass();
    }

    // 4. Update.
    Internal::RunStartPass();
    Internal::RunFrameList(Internal::EFrameList::UPDATE, "Update",
                           [](Component& c) { CA::Update(c); });

    // 5. Routines and task continuations.
    Internal::RunTasks();
    Internal::RunRoutines(Internal::ERoutineWake::FRAME);
    RunSystems(EEngineSystemPhase::AFTER_ROUTINES);

    // 6. LateUpdate.
    Internal::RunFrameList(Internal::EFrameList::LATE_UPDATE, "LateUpdate",
                           [](Component& c) { CA::LateUpdate(c); });

    // 7. End of frame.
    RunDelayedDestroys(*e);
    // Flushed again after each later stage, since scene operations, end-of-frame routines and the
    // application step can ask for more destroys, which should not wait for the next frame.
    Internal::FlushDestroys();
    Internal::RunSceneOperations();
    Internal::FlushDestroys();
    Internal::RunRoutines(Internal::ERoutineWake::END_OF_FRAME);
    Internal::FlushDestroys();
    Internal::RunApplicationEndOfFrame();
    Internal::FlushDestroys();
    e->inFrame = false;
}

}  // namespace Platform
