// One 60 Hz frame of the creation screen while it is shown: the live
// refresh of the model from the look (face shape, skin, hair, eyebrows,
// stubble, wrinkles and beard layers of every generator), the pickers and
// the model turning, on the creation scene as the executable builds it.
// The model paints through its real texture generation controller, as the
// executable installs it, so the frame holds the live repaints.
// Goal: under 8 ms a frame in the release build:
//   cmake --preset release && cmake --build --preset release --target creation-refresh-bench

#include <filesystem>
#include <memory>

#include <benchmark/benchmark.h>

#include "creation/CreationScene.h"
#include "creation/CreationTextures.h"
#include "creation/CustomizationController.h"
#include "creation/CustomizationInit.h"
#include "creation/CustomizationUI.h"
#include "foundation/data/CustomizationDatabase.h"
#include "platform/core/Assets.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics.h"

using namespace Korvane;

namespace {

void LiveRefreshFrame(benchmark::State& state) {
    Platform::Log::SetConsoleEnabled(false);
    Platform::Engine::Init({std::make_unique<Platform::ManualClock>()});
    Platform::Assets::SetRoot(std::filesystem::path(KORVANE_SOURCE_DIR) / "assets");
    Platform::Physics::ApplySettings("Settings/Physics");
    CustomizationDatabase::Create();
    CreationScene::SetTexturesFactory(
        [](FightCharacter* model) -> std::shared_ptr<ICustomizationTextures> {
            return CreationTextures::For(model);
        });
    const CreationScene::Objects scene = CreationScene::Build();
    for (int i = 0; i < 30; ++i) Platform::Engine::Step(1.0 / 60.0);
    if (CustomizationInit* entry = CustomizationInit::GetInstance())
        entry->ShowCustomization();
    for (int i = 0; i < 30; ++i) Platform::Engine::Step(1.0 / 60.0);
    if (!scene.screen || !scene.screen->m_initialized) {
        state.SkipWithError("the creation screen did not set up");
        Platform::Engine::Shutdown();
        return;
    }
    CharacterCustomizableData& look = CustomizationDatabase::Create().PlayerData;
    look.FacialHairIndex = 3;
    float x = 0;
    for (auto _ : state) {
        // A picker drag moves the weights every frame.
        x = x > 1 ? -0.2f : x + 0.01f;
        look.YellowSkinValue = x;
        Platform::Engine::Step(1.0 / 60.0);
    }
    Platform::Engine::Shutdown();
}
BENCHMARK(LiveRefreshFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
