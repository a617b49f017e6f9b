// One steady 60 Hz frame of the main menu: the scene as the game builds it,
// its start sequence done and the menu fighter dressed and idle, nobody
// touching the screen. Goal: under 200 us a frame in a release build.

#include <filesystem>
#include <memory>

#include <benchmark/benchmark.h>

#include "combat/EffectsComponentTypes.h"
#include "combat/FighterComponentTypes.h"
#include "foundation/ui/DialogTemplates.h"
#include "menu/MainMenuScene.h"
#include "menu/MainMenuUI.h"
#include "platform/core/Assets.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics.h"

using namespace Korvane;

namespace {

void SteadyMenuFrame(benchmark::State& state) {
    Platform::Log::SetConsoleEnabled(false);
    Platform::Engine::Init({std::make_unique<Platform::ManualClock>()});
    Platform::Assets::SetRoot(std::filesystem::path(KORVANE_SOURCE_DIR) / "assets");
    RegisterFighterComponentTypes();
    RegisterEffectsComponentTypes();
    Platform::Physics::ApplySettings("Settings/Physics");
    DialogTemplates::Register();
    MainMenuUI& menu = MainMenuScene::Build();
    // The start sequence, the fighter's dressing and the bars' first slides.
    for (int i = 0; i < 600; ++i) Platform::Engine::Step(1.0 / 60.0);
    if (!menu.IsStarted())
        state.SkipWithError("the menu did not start");
    for (auto _ : state) Platform::Engine::Step(1.0 / 60.0);
    DialogTemplates::Unregister();
    Platform::Engine::Shutdown();
}
BENCHMARK(SteadyMenuFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
