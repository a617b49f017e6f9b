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

template <class Call>
void ForEachLive(Internal::EngineState& e, const char* what, Call call) {
    Internal::UpdateCallOrder();
    // Components added during the pass are not in the list until the next
    // pass; a destroyed one leaves a null slot.
    const size_t count = e.callOrder.size();
    for (size_t i = 0; i < count && i < e.callOrder.size(); ++i) {
        Component* c = e.callOrder[i];
        if (!c || !ReceivesFrameCallbacks(*c))
            continue;
        Internal::Guarded(what, c, [&] { call(*c); });
    }
}

void RunDelayedDestroys(Internal::EngineState& e) {
    if (e.delayedDestroys.empty())
        return;
    const double now = Internal::TimeData().time;
    auto due = std::move(e.delayedDestroys);
    e.delayedDestroys.clear();
    for (auto& d : due) {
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

}  // namespace

void Engine::Init(Config config) {
    if (Internal::g_engine) {
        Log::Warning(kTag, "Init while running: shutting down first");
        Shutdown();
    }
    Internal::g_engine = std::make_unique<Internal::EngineState>();
    auto& e = *Internal::g_engine;
    e.clock = config.clock ? std::move(config.clock) : std::make_unique<RealClock>();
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
    Internal::DestroyAllNow();
    Internal::ShutdownSubsystems();
    Internal::g_engine.reset();
    Internal::ResetTime(nullptr);
    Internal::ResetSubsystems();
    for (auto& system : Systems()) {
        if (system.reset)
            Internal::Guarded(system.name, nullptr, [&] { system.reset(); });
    }
}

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
    while (time.fixedTime + time.fixedDelta <= time.time + kFixedSlack) {
        time.fixedTime += time.fixedDelta;
        ++time.fixedStepCount;
        time.inFixedStep = true;
        ForEachLive(*e, "FixedUpdate", [](Component& c) { CA::FixedUpdate(c); });
        RunSystems(EEngineSystemPhase::FIXED_STEP);
        Internal::RunRoutines(Internal::ERoutineWake::FIXED_STEP);
        time.inFixedStep = false;
        Internal::RunStartPass();
    }

    // 4. Update.
    Internal::RunStartPass();
    ForEachLive(*e, "Update", [](Component& c) { CA::Update(c); });

    // 5. Routines and task continuations.
    Internal::RunTasks();
    Internal::RunRoutines(Internal::ERoutineWake::FRAME);
    RunSystems(EEngineSystemPhase::AFTER_ROUTINES);

    // 6. LateUpdate.
    ForEachLive(*e, "LateUpdate", [](Component& c) { CA::LateUpdate(c); });

    // 7. End of frame.
    RunDelayedDestroys(*e);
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
