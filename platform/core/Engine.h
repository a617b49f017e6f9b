#pragma once
// The engine: owns every game object and scene and runs the frame. Main
// thread only; there are no locks anywhere in the core.
//
//   Engine::Init();                        // real clock (the executable)
//   Engine::Init({std::make_unique<ManualClock>()});   // tests
//   while (!Application::IsQuitting()) Engine::Step(dt);
//   Engine::Shutdown();                    // destroys everything, resets all state
//
// One frame, in order:
//   1. poll I/O without blocking (sockets, timers, HTTP) and finish asset loads
//   2. input events queued since the last frame
//   3. Start of new components, then the fixed steps (FixedUpdate, fixed waits)
//   4. Start of components added by the fixed steps, Update
//   5. routines and task continuations
//   6. LateUpdate
//   7. end of frame: destroys, scene loads and activations, end-of-frame
//      routines, application quit
// Step(dt) with a ManualClock first moves the clock by dt, so a test can run
// exactly 180 s of frames and see what happens. The game sees at most
// Time::MaximumDeltaTime() of a longer dt (the clock still moves by all of it).

#include <functional>
#include <memory>

#include "platform/core/Clock.h"

namespace Platform {

// Where an engine system (physics, animation) runs in the frame.
enum class EEngineSystemPhase {
    FIXED_STEP,      // in each fixed step, after FixedUpdate, before fixed-step routines
    AFTER_ROUTINES,  // after Update and routines, before LateUpdate
};

// An engine-side service stepped by the frame rather than by a component.
// Registered once per process by name (again: replaced); survives Shutdown,
// which calls reset so the next Init starts clean.
struct EngineSystem {
    const char* name = "";
    EEngineSystemPhase phase = EEngineSystemPhase::AFTER_ROUTINES;
    int order = 0;  // lower first within a phase
    std::function<void()> run;
    std::function<void()> reset;
};

class Engine {
public:
    struct Config {
        // Null: a RealClock.
        std::unique_ptr<Clock> clock;
    };

    // Starts with an empty active scene. Calling it again shuts down first.
    static void Init(Config config = {});
    // Destroys every object (OnDisable, OnDestroy), stops routines and tasks,
    // forgets scenes and registrations, resets time, input and application state.
    static void Shutdown();
    static bool IsRunning();

    // Runs one frame of dt seconds (negative or non-finite: 0; more than
    // Time::MaximumDeltaTime(): that much, for scaled time and fixed steps).
    static void Step(double dt);
    // Runs frames of frameSeconds until the clock is seconds further (the last
    // frame shorter). On the real clock it sleeps between frames.
    static void Advance(double seconds, double frameSeconds = 1.0 / 60.0);

    static void RegisterSystem(EngineSystem system);
    // Registers the system make() returns the first time this call site runs;
    // later calls return at once (call sites may sit in constructors).
    template <class Make>
    static void RegisterSystemOnce(Make make) {
        static const bool registered = (RegisterSystem(make()), true);
        (void)registered;
    }
    // Forgets a system by name (a test's own); unknown names are ignored.
    static void UnregisterSystem(const char* name);

    static bool InFrame();
    // The installed clock; the manual one or null.
    static const Clock* GetClock();
    static ManualClock* GetManualClock();
};

}  // namespace Platform
