// The animation cost of a fight frame: two fighters on the shipped fight
// controller, every parameter written as the motion driver does each frame
// (by precomputed hash), then both animators advanced by 1/60 s. Events go
// to no-op receivers. Run the release build:
//   cmake --preset release && cmake --build --preset release --target animator-bench

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/anim/AnimationEvents.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

// Counts heap allocations so the frame can be shown to make none.
namespace {
// Counts up from program start and is never reset, so a reader must subtract an earlier reading;
// allocations made by set-up and by the benchmark library are in the total as well.
long g_allocations = 0;
}  // namespace

// Replaces the global allocator for the whole program and counts a request before trying it. The
// default array form forwards to this one, so new[] is counted too.
void* operator new(std::size_t size) {
    ++g_allocations;
    // malloc(0) may return null, which would be taken here for running out of memory, so a request
    // for 0 bytes asks for 1.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
// The memory came from malloc above, so it has to go back through free, which does nothing for
// null.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace Platform;
using namespace Platform::Anim;

// Adds no behaviour of its own; it gives the event receivers a component on the fighter's object
// to belong to.
class Sink : public Component {};

long g_events = 0;

// These hashes are taken once, outside the measured loop, so a frame passes plain integers and
// hashes no names.
const uint32_t kEntrySkipped = HashName("entrySkipped");
const uint32_t kMagnitude = HashName("movementMagnitude");
const uint32_t kForwardY = HashName("movementForwardY");
const uint32_t kShouldMove = HashName("shouldMove");
const uint32_t kIsForward = HashName("isForwardMovement");
const uint32_t kPress = HashName("pIPressAttackA");
const uint32_t kAttackPressed = HashName("isAttackAPressed");
const uint32_t kRelease = HashName("pIReleaseAttackA");
const uint32_t kAttackY = HashName("attackMovementY");
const uint32_t kAttackMagnitude = HashName("attackMovementMagnitude");
const uint32_t kDodge = HashName("pIDodge");
const uint32_t kInjured = HashName("injured");
const uint32_t kCover = HashName("cover");
const uint32_t kAttackSpeed = HashName("attackSpeedFactor");
const uint32_t kDistance = HashName("distanceToEnemy");

// The parameter hashes are sorted by type at set-up, so the frame loop can call the matching
// setter without looking at the type again.
struct Fighter {
    Ref<Animator> animator;
    std::vector<uint32_t> floats, bools, ints;
};

// Builds both fighters, then runs one scripted frame per benchmark round: write the parameters,
// advance each animator, compare the state hashes. The counters are worked out after the loop from
// totals gathered in it.
void FrameOfTwoFighters(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Engine::Init({std::make_unique<ManualClock>()});
    auto controller = AnimatorController::Load("Animators/FightSet0");
    if (!controller) {
        state.SkipWithError("Animators/FightSet0 did not load");
        Engine::Shutdown();
        return;
    }
    Fighter fighters[2];
    // Both fighters share the one loaded controller, but each has its own animator, receivers and
    // parameter lists.
    for (auto& f : fighters) {
        auto object = GameObject::Create("Fighter");
        auto sink = object->AddComponent<Sink>();
        for (const auto& layer : controller->Layers()) {
            for (const auto& s : layer.states) {
                for (const auto& e : s.events)
                    AnimationEvents::AddReceiver(*sink, e.function, [] { ++g_events; });
            }
        }
        f.animator = object->AddComponent<Animator>(controller);
        f.animator->SetApplyRootMotion(true);
        for (const auto& p : controller->Parameters()) {
            switch (p.type) {
                case EParameterType::FLOAT:
                    f.floats.push_back(p.hash);
                    break;
                case EParameterType::BOOL:
                    f.bools.push_back(p.hash);
                    break;
                case EParameterType::INT:
                    f.ints.push_back(p.hash);
                    break;
                // Triggers go into no list, so the frame loop leaves them alone.
                case EParameterType::TRIGGER:
                    break;
            }
        }
    }
    const float dt = 1.0f / 60.0f;
    long frame = 0;
    long stateChanges = 0;
    // Starting from 0 makes the first frame count as one change per fighter, unless a state's hash
    // is itself 0.
    uint32_t last[2] = {0, 0};
    g_events = 0;
    long allocationsBefore = 0;
    for (auto _ : state) {
        // Read before the increment, so exactly 600 frames are complete here. A run of 1600 rounds
        // therefore measures allocations over its last 1000 frames.
        if (frame == 600)  // past the first frames' one-time log lines
            allocationsBefore = g_allocations;
        ++frame;
        const float t = static_cast<float>(frame) * dt;
        // Half a second per step of a scripted exchange: walk, load and
        // release a blow, dodge, take a hit, cover, stand.
        const long phase = (frame / 30) % 8;
        for (auto& f : fighters) {
            Animator& a = *f.animator;
            // Every parameter written each frame, as the motion driver does.
            for (size_t i = 0; i < f.floats.size(); ++i)
                a.SetFloat(f.floats[i], 0.1f * std::sin(t + static_cast<float>(i)), 0.1f, dt);
            // All flags are cleared first and the scripted ones set after, so the order matters:
            // swapped, this sweep would wipe the script. The animator advances only once both
            // passes are done.
            for (uint32_t h : f.bools) a.SetBool(h, false);
            for (uint32_t h : f.ints) a.SetInteger(h, 0);
            a.SetBool(kEntrySkipped, true);
            a.SetFloat(kMagnitude, phase < 2 ? 0.8f : 0.1f, 0.1f, dt);
            a.SetFloat(kForwardY, phase < 2 ? 0.8f : 0.0f, 0.1f, dt);
            a.SetBool(kShouldMove, phase < 2);
            a.SetBool(kIsForward, true);
            a.SetBool(kPress, phase == 2);
            a.SetBool(kAttackPressed, phase == 2);
            a.SetBool(kRelease, phase == 3);
            a.SetFloat(kAttackY, phase == 3 ? 1.0f : 0.0f);
            a.SetFloat(kAttackMagnitude, phase == 3 ? 1.0f : 0.0f);
            a.SetBool(kDodge, phase == 4);
            a.SetBool(kInjured, phase == 5);
            a.SetBool(kCover, phase == 6);
            a.SetFloat(kAttackSpeed, 1.0f);
            a.SetFloat(kDistance, 1.5f);
            // Has to follow the writes, so that the step works on this frame's values.
            a.Advance(dt);
        }
        for (int k = 0; k < 2; ++k) {
            const uint32_t now = fighters[k].animator->GetCurrentAnimatorStateInfo(0).fullPathHash;
            // The comparison adds 0 or 1, and both fighters add to the same total, so the rate
            // reported below is for the pair.
            stateChanges += now != last[k];
            last[k] = now;
        }
    }
    // Evidence that the machines really move: per 60 frames (a second).
    state.counters["stateChangesPerSecond"] =
        static_cast<double>(stateChanges) * 60.0 / static_cast<double>(std::max(1L, frame));
    // A run of 600 frames or fewer never took the starting reading, so it reports no allocation
    // counter; this also keeps the divisor above zero.
    if (frame > 600)
        state.counters["allocationsPerFrame"] =
            static_cast<double>(g_allocations - allocationsBefore) /
            static_cast<double>(frame - 600);
    state.counters["eventsPerSecond"] =
        static_cast<double>(g_events) * 60.0 / static_cast<double>(std::max(1L, frame));
    // Counts the states of the first layer only, while the receivers above were added for every
    // layer.
    state.counters["states"] = static_cast<double>(controller->Layers()[0].states.size());
    state.counters["parameters"] = static_cast<double>(controller->Parameters().size());
    Engine::Shutdown();
}
BENCHMARK(FrameOfTwoFighters)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
