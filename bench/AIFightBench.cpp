// Fights of two AI-driven fighters from the fight-data fixture: the cost of
// one 60 Hz frame of a running fight (two fighters' inputs, motion drivers,
// animators, physics, blows and the log), and whole fights to their winner
// at full speed, counted in simulated seconds per real second.

#include <memory>

#include <benchmark/benchmark.h>

#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "tests/inputs/AIFight.h"

using Korvane::Testing::AIFight;

namespace {

bool Start(benchmark::State& state, AIFight& fight, uint32_t seed) {
    Platform::Log::SetConsoleEnabled(false);
    Platform::Engine::Init({std::make_unique<Platform::ManualClock>()});
    if (!fight.SetUp(seed)) {
        state.SkipWithError(fight.refusal.c_str());
        AIFight::TearDown();
        Platform::Engine::Shutdown();
        return false;
    }
    return true;
}

void Stop() {
    AIFight::TearDown();
    Platform::Engine::Shutdown();
}

void FrameOfAnAIFight(benchmark::State& state) {
    uint32_t seed = 1;
    auto fight = std::make_unique<AIFight>();
    if (!Start(state, *fight, seed))
        return;
    long fights = 1;
    for (auto _ : state) {
        Platform::Engine::Step(AIFight::K_STEP);
        if (fight->HasWinner()) {
            // A new fight: the frames measured are all of running fights.
            state.PauseTiming();
            Stop();
            fight = std::make_unique<AIFight>();
            const bool ready = Start(state, *fight, ++seed);
            ++fights;
            state.ResumeTiming();
            if (!ready)
                return;
        }
    }
    state.counters["fights"] = static_cast<double>(fights);
    Stop();
}

void WholeAIFight(benchmark::State& state) {
    double simulated = 0;
    uint32_t seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        AIFight fight;
        const bool ready = Start(state, fight, seed++);
        state.ResumeTiming();
        if (!ready)
            return;
        simulated += fight.RunUntilWinner(300);
        state.PauseTiming();
        Stop();
        state.ResumeTiming();
    }
    state.counters["simulatedSecondsPerSecond"] =
        benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    state.counters["simulatedSecondsPerFight"] =
        benchmark::Counter(simulated, benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK(FrameOfAnAIFight)->Unit(benchmark::kMicrosecond);
BENCHMARK(WholeAIFight)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
