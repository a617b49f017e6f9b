// One 60 Hz frame of a duel: two fighters from the shipped template (their
// capsules and bodies, dressed with swords), their motion drivers fed by
// scripted sticks, closing in and trading blows that the fight controller
// settles and the fight log records; and a whole 90 s duel at full speed.

#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "bench/AllocationCounter.h"
#include "combat/CombatController.h"
#include "combat/FightCharacter.h"
#include "combat/FightCharacterController.h"
#include "combat/FightCharacterParticlesController.h"
#include "combat/FightCharacterSoundsPlayer.h"
#include "combat/data/CombatActionsLogger.h"
#include "combat/data/CombatDataManager.h"
#include "foundation/data/CharacterManager.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "tests/blows/TemplateDuel.h"

using namespace Korvane;
using Json = nlohmann::ordered_json;

namespace {

Json Side() {
    return Json{{"normal_damage", {1}},
                {"blocked_damage", {1}},
                {"reflected_damage_chance_rolls", {0}},
                {"critical_chance_rolls", {0}},
                {"bleeding_chance_rolls", {0}},
                {"miss_chance_rolls", {0}},
                {"hitpoints", 1000000},
                {"init_hitpoints", 1000000},
                {"normal_hit_value", 1},
                {"blocked_hit_value", 0.5},
                {"center", 1.6},
                {"roll_cooldown", 3}};
}

// Two fighters from the shipped template, dressed with their swords, 4 m
// apart, each driven by a scripted stick, in a running fight.
bool SetUpDuel(benchmark::State& state, Korvane::Testing::TemplateDuel& duel) {
    Platform::Log::SetConsoleEnabled(false);
    Platform::Engine::Init({std::make_unique<Platform::ManualClock>()});
    if (!duel.SetUp(Side(), Side(), {{"max_fov_angle", 60}})) {
        state.SkipWithError(duel.refusal.c_str());
        Korvane::Testing::TemplateDuel::TearDown();
        Platform::Engine::Shutdown();
        return false;
    }
    return true;
}

void TearDownDuel() {
    Korvane::Testing::TemplateDuel::TearDown();
    Platform::Engine::Shutdown();
}

void FrameOfADuel(benchmark::State& state) {
    Korvane::Testing::TemplateDuel duel;
    if (!SetUpDuel(state, duel))
        return;
    auto* log = CombatActionsLogger::GetInstance();
    long frames = 0;
    long entries = 0;
    uint64_t allocations = 0;
    for (auto _ : state) {
        const uint64_t before = Bench::AllocationCount();
        Platform::Engine::Step(1.0 / 60.0);
        allocations += Bench::AllocationCount() - before;
        ++frames;
        // Keeps the log small, as a fight's report would.
        if (frames % 600 == 0) {
            entries += static_cast<long>(log->GetLogsList().size());
            log->ClearAttacksList();
        }
    }
    entries += static_cast<long>(log->GetLogsList().size());
    state.counters["allocsPerFrame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["logEntriesPerSecondOfFight"] =
        frames ? static_cast<double>(entries) * 60.0 / static_cast<double>(frames) : 0.0;
    TearDownDuel();
}

// A whole 90 s fight simulated at full speed, set-up excluded.
void NinetySecondDuel(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Korvane::Testing::TemplateDuel duel;
        const bool ready = SetUpDuel(state, duel);
        state.ResumeTiming();
        if (!ready)
            return;
        for (int frame = 0; frame < 90 * 60; ++frame) Platform::Engine::Step(1.0 / 60.0);
        state.PauseTiming();
        TearDownDuel();
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(FrameOfADuel)->Unit(benchmark::kMicrosecond);
BENCHMARK(NinetySecondDuel)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
