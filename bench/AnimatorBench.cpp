// The animation cost of a fight frame: two fighters on the shipped fight
// controller, every parameter written as the motion driver does each frame
// (by precomputed hash), then both animators advanced by 1/60 s. Events go
// to no-op receivers. Run the release build:
//   cmake --preset release && cmake --build --preset release --target animator-bench

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationEvents.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace {

using namespace Platform;
using namespace Platform::Anim;

class Sink : public Component {};

struct Fighter {
    Ref<Animator> animator;
    std::vector<uint32_t> floats, bools, ints;
};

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
    for (auto& f : fighters) {
        auto object = GameObject::Create("Fighter");
        auto sink = object->AddComponent<Sink>();
        for (const auto& layer : controller->Layers()) {
            for (const auto& s : layer.states) {
                for (const auto& e : s.events)
                    AnimationEvents::AddReceiver(*sink, e.function, [] {});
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
                case EParameterType::TRIGGER:
                    break;
            }
        }
    }
    const float dt = 1.0f / 60.0f;
    long frame = 0;
    for (auto _ : state) {
        ++frame;
        const float t = static_cast<float>(frame) * dt;
        for (auto& f : fighters) {
            Animator& a = *f.animator;
            // Walking in a slow circle, dodging and attacking now and then.
            for (size_t i = 0; i < f.floats.size(); ++i)
                a.SetFloat(f.floats[i], 0.5f + 0.5f * std::sin(t + static_cast<float>(i)), 0.1f,
                           dt);
            for (size_t i = 0; i < f.bools.size(); ++i)
                a.SetBool(f.bools[i], ((frame / 90) + static_cast<long>(i)) % 7 == 0);
            for (uint32_t h : f.ints) a.SetInteger(h, static_cast<int>((frame / 120) % 5));
            a.Advance(dt);
        }
        benchmark::DoNotOptimize(fighters[0].animator->GetCurrentAnimatorStateInfo(0).fullPathHash);
    }
    state.counters["states"] = static_cast<double>(controller->Layers()[0].states.size());
    state.counters["parameters"] = static_cast<double>(controller->Parameters().size());
    Engine::Shutdown();
}
BENCHMARK(FrameOfTwoFighters)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
