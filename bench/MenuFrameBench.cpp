// One steady 60 Hz frame of the main menu as the executable builds it: its
// scenes registered as the executable registers them, what its menu scene
// builds (the menu, the items menu and the forge), the start
// sequence done and the menu fighter dressed and idle, nobody touching the
// screen. Goal: under 20 us a frame in a release build, allocating nothing.
//
// Under callgrind only the measured frames are counted:
//   valgrind --tool=callgrind --collect-atstart=no build/release/bench/menu-bench

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include "app/LaunchOptions.h"
#include "app/Scenes.h"
#include "bench/AllocationCounter.h"
#include "combat/FighterComponentTypes.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/ui/UISetup.h"
#include "foundation/util/Constants.h"
#include "items/ItemsMenuScene.h"
#include "items/forge/ForgeScene.h"
#include "menu/MainMenuScene.h"
#include "menu/MainMenuUI.h"
#include "platform/core/Assets.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/core/KeyValueStore.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/Physics.h"
#include "platform/ui/TouchInputModule.h"

using namespace Korvane;

namespace {

constexpr double kFrame = 1.0 / 60.0;

void SteadyMenuFrame(benchmark::State& state) {
    const auto folder = std::filesystem::temp_directory_path() / "korvane-menu-bench";
    std::filesystem::create_directories(folder);
    Platform::Log::SetConsoleEnabled(false);
    Platform::DataFolder::Set(folder);
    Platform::KeyValueStore::Instance().Open(folder / Platform::KeyValueStore::kFileName);
    Platform::Engine::Init({std::make_unique<Platform::ManualClock>()});
    Platform::Assets::SetRoot(std::filesystem::path(KORVANE_SOURCE_DIR) / "assets");
    // As main() sets the engine up.
    Platform::Physics::ApplySettings("Settings/Physics");
    UISetup::Install();
    Platform::TouchInputModule::Install();
    RegisterFighterComponentTypes();
    RegisterScenes(LaunchOptions{});
    Localization::LocalizationManager::LoadHelperEnglishLanguage();
    Localization::LocalizationManager::LoadLanguage(Localization::Language::English);
    // What the executable's menu scene builder builds.
    {
        Platform::ConstructionScope scope;
        MainMenuScene::Build();
        ItemsMenuScene::Build();
        ForgeScene::Build();
    }
    // The load, the start sequence, the fighter's dressing and the bars' first slides.
    for (int i = 0; i < 900; ++i) Platform::Engine::Step(kFrame);
    // Without the start-up scene's run-long services (its sound manager) a
    // step of the start sequence reports them missing: "started" says so.
    MainMenuUI* menu = MainMenuUI::GetInstance();
    if (!menu)
        state.SkipWithError("no menu");
    uint64_t allocations = 0;
    CALLGRIND_START_INSTRUMENTATION;
    CALLGRIND_TOGGLE_COLLECT;
    for (auto _ : state) {
        const uint64_t before = Bench::AllocationCount();
        Platform::Engine::Step(kFrame);
        allocations += Bench::AllocationCount() - before;
    }
    CALLGRIND_TOGGLE_COLLECT;
    state.counters["allocsPerFrame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    Platform::Engine::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
BENCHMARK(SteadyMenuFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
