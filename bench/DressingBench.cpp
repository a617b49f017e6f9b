// A fighter dressed from disk: the shipped template instantiated and every
// part of a full set (helmet, chest, gloves, legs, sword, shield, head,
// beard) loaded by key and placed through the composer; and the normal-map
// conversion of one 512 x 512 render target.

#include <filesystem>
#include <memory>

#include <benchmark/benchmark.h>

#include "appearance/CharacterComposer.h"
#include "combat/FightCharacter.h"
#include "combat/FighterComponentTypes.h"
#include "platform/core/Assets.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics.h"
#include "platform/prefab/PrefabLoader.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"

using namespace Korvane;

namespace {

// Frames until the add is done.
template <class T>
bool Await(const Platform::Task<T>& task) {
    // Waits at most 600 frames, 10 seconds of engine time, so a load that never ends cannot hang
    // the run. A task that is already done costs no frame.
    for (int i = 0; i < 600 && !task.IsDone(); ++i) Platform::Engine::Step(1.0 / 60.0);
    // Asks for completion rather than just the end: a task that timed out, or ended without
    // completing, gives false.
    return task.IsCompleted();
}

// A round loads the template, makes a fighter, adds its eight parts one after another and then
// destroys it. The frames stepped while waiting for a part count towards the time.
void FullDressingFromDisk(benchmark::State& state) {
    Platform::Log::SetConsoleEnabled(false);
    Platform::Engine::Init({std::make_unique<Platform::ManualClock>()});
    Platform::Assets::SetRoot(std::filesystem::path(KORVANE_SOURCE_DIR) / "assets");
    RegisterFighterComponentTypes();
    Platform::Physics::ApplySettings("Settings/Physics");
    for (auto _ : state) {
        // Nothing held between rounds: every template is read from disk.
        auto fighterAsset = Platform::PrefabLoader::Load("Prefabs/Fighter");
        auto object =
            fighterAsset ? fighterAsset->Instantiate() : Platform::Ref<Platform::GameObject>{};
        // The template is let go as soon as the fighter is made, before the check below, so this
        // happens on the failure path too.
        Platform::PrefabLoader::Release(fighterAsset);
        if (!object) {
            state.SkipWithError("no fighter template");
            // Leaves the loop rather than the function, so the engine is still shut down at the
            // end.
            break;
        }
        Platform::Engine::Step(1.0 / 60.0);
        auto* composer = object->GetComponent<CharacterComposer>().Get();
        // The chain stops at the first part that fails, and a part is requested only after the one
        // before it has completed. The time is therefore the sum of the loads, not that of eight
        // loads running together.
        bool ok =
            Await(composer->AddSkinnedObject(EObjectSlot::HELMET, "helmet_iron_0",
                                             EItemType::WEARABLE, false)) &&
            Await(composer->AddNotSkinnedObject(EObjectSlot::LEFT_HAND, "shield_iron_0",
                                                EBone::LEFT_HAND, EItemType::PICKABLE, false)) &&
            Await(composer->AddNotSkinnedObject(EObjectSlot::RIGHT_HAND, "sword_iron_0",
                                                EBone::RIGHT_HAND, EItemType::PICKABLE, false)) &&
            Await(composer->AddSkinnedObject(EObjectSlot::HEAD, "naked_head", EItemType::NONE,
                                             false)) &&
            Await(composer->AddSkinnedObject(EObjectSlot::TORSO, "chest_iron_0",
                                             EItemType::WEARABLE, false)) &&
            Await(composer->AddSkinnedObject(EObjectSlot::HANDS, "gloves_iron_0",
                                             EItemType::WEARABLE, false)) &&
            Await(composer->AddSkinnedObject(EObjectSlot::LEGS, "legs_iron_0", EItemType::WEARABLE,
                                             false)) &&
            Await(composer->AddSkinnedObject(EObjectSlot::BEARD, "beard_02", EBone::HEAD,
                                             EItemType::NONE, false));
        if (!ok) {
            state.SkipWithError("a part was not placed");
            break;
        }
        // Destroying the fighter and the frame after it are left out of the time. The timer has to
        // be running again before the next round starts.
        state.PauseTiming();
        Platform::Destroy(object);
        Platform::Engine::Step(1.0 / 60.0);
        state.ResumeTiming();
    }
    Platform::Engine::Shutdown();
}

// Converts the same target every round; only the conversion is timed, as the target is filled
// beforehand.
void NormalMap512(benchmark::State& state) {
    Platform::Log::SetConsoleEnabled(false);
    Platform::Engine::Init({std::make_unique<Platform::ManualClock>()});
    auto target = std::make_shared<Platform::RenderTexture>(512, 512, 0);
    target->Create();
    auto pixels = target->MutablePixels();
    // Red takes the low byte of the index and green the next one, so neighbouring pixels differ.
    // Pixel 1000 is 3 x 256 + 232, giving red 232 and green 3.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i >> 8), 200, 255};
    // Passing the result on keeps the compiler from dropping the conversion as unused.
    for (auto _ : state) benchmark::DoNotOptimize(CharacterComposer::NormalMap(target));
    Platform::Engine::Shutdown();
}

}  // namespace

BENCHMARK(FullDressingFromDisk)->Unit(benchmark::kMillisecond);
BENCHMARK(NormalMap512)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
