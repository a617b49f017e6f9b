// The eight pictures of one character (hair, head, torso, hands, legs and
// beard colour, head and torso normal maps) composited on the CPU from their
// loaded layers: the shipped generator template and layer pictures, a
// record with a beard, scars and a paint, each generator's camera rendered
// once. Apart: the bake of the six colour pictures and the two normal-map
// conversions, and a plain copy of as many bytes as the composite touches,
// the memory-bandwidth bound beside it.
// Run the release build:
//   cmake --preset release && cmake --build --preset release --target texture-generation-bench

#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "appearance/CharacterComposer.h"
#include "appearance/CustomizedTextureGenerator.h"
#include "appearance/TextureGenerationController.h"
#include "combat/FighterComponentTypes.h"
#include "foundation/data/CustomizationDatabase.h"
#include "platform/core/Assets.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture2D.h"

namespace {

using namespace Korvane;

template <class T>
bool Await(const Platform::Task<T>& task) {
    for (int i = 0; i < 600 && !task.IsDone(); ++i) Platform::Engine::Step(1.0 / 60.0);
    return task.IsDone() && !task.IsFaulted();
}

struct Character {
    Platform::Ref<CharacterComposer> composer;
    Platform::Ref<TextureGenerationController> controller;
    // Quads drawn by one composite, times the pixels of their target.
    double layerPixels = 0;
};

Character Paint() {
    Platform::Log::SetConsoleEnabled(false);
    Platform::Engine::Init({std::make_unique<Platform::ManualClock>()});
    Platform::Assets::SetRoot(std::filesystem::path(KORVANE_SOURCE_DIR) / "assets");
    RegisterFighterComponentTypes();
    CharacterCustomizableData& look = CustomizationDatabase::Create().PlayerData;
    look.HairIndex = 12;
    look.FacialHairIndex = 8;
    look.FaceScarsIndex = 2;
    look.FacePaintIndex = 4;
    look.TorsoScarsIndex = 1;
    look.TorsoPaintIndex = 3;
    look.WrinklesValue = 0.4f;
    Character c;
    auto model = Platform::GameObject::Create("Model");
    c.composer = model->AddComponent<CharacterComposer>();
    Platform::Engine::Step(1.0 / 60.0);
    c.controller = Platform::GameObject::Create("TextureGeneration")
                       ->AddComponent<TextureGenerationController>();
    c.controller->m_charComposer = c.composer;
    c.controller->InstantiateTextures();
    Await(c.controller->AssignRenderTextures());
    Await(c.controller->Render());
    for (CustomizedTextureGenerator* g : c.controller->AllGenerators()) {
        g->Render();
        const auto& target = g->m_currentCamera->GetTargetTexture();
        if (!target || !g->GetGameObject().ActiveInHierarchy())
            continue;
        double quads = static_cast<double>(g->m_renderersByTagName.size());
        if (g->m_alphaLayer && g->m_alphaLayer->IsEnabled())
            quads += 1;
        c.layerPixels += quads * target->GetWidth() * target->GetHeight();
    }
    return c;
}

void BM_CompositeEightPictures(benchmark::State& state) {
    Character c = Paint();
    const auto generators = c.controller->AllGenerators();
    for (auto _ : state) {
        for (CustomizedTextureGenerator* g : generators) {
            // Touched, so the camera paints it again instead of keeping the
            // unchanged picture.
            if (const auto& target = g->m_currentCamera->GetTargetTexture())
                target->MutablePixels();
            g->Render();
        }
        benchmark::DoNotOptimize(c.composer->m_renderedHeadDiffuse->Pixels().data());
    }
    state.counters["layer_pixels"] = c.layerPixels;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * c.layerPixels * 12));
    Platform::Engine::Shutdown();
}
BENCHMARK(BM_CompositeEightPictures)->Unit(benchmark::kMillisecond);

void BM_BakeSixColourPictures(benchmark::State& state) {
    Character c = Paint();
    CharacterComposer& k = *c.composer;
    for (auto _ : state)
        for (const auto* target :
             {&k.m_renderedHairDiffuse, &k.m_renderedHeadDiffuse, &k.m_renderedTorsoDiffuse,
              &k.m_renderedHandsDiffuse, &k.m_renderedLegsDiffuse, &k.m_renderedFacialHairDiffuse})
            benchmark::DoNotOptimize(CharacterComposer::CloneToTexture2D(*target));
    Platform::Engine::Shutdown();
}
BENCHMARK(BM_BakeSixColourPictures)->Unit(benchmark::kMillisecond);

void BM_ConvertTwoNormalMaps(benchmark::State& state) {
    Character c = Paint();
    CharacterComposer& k = *c.composer;
    for (auto _ : state) {
        benchmark::DoNotOptimize(CharacterComposer::NormalMap(k.m_renderedHeadNormal));
        benchmark::DoNotOptimize(CharacterComposer::NormalMap(k.m_renderedTorsoNormal));
    }
    Platform::Engine::Shutdown();
}
BENCHMARK(BM_ConvertTwoNormalMaps)->Unit(benchmark::kMillisecond);

// Each layer pixel reads the target and a texel and writes the target: 12
// bytes. Copying as many bytes through memory is the bound no compositor
// beats.
void BM_BandwidthBound(benchmark::State& state) {
    Character c = Paint();
    const size_t bytes = static_cast<size_t>(c.layerPixels) * 12;
    Platform::Engine::Shutdown();
    // Large enough to leave the caches: copy in 64 MiB blocks.
    const size_t block = std::min<size_t>(bytes / 2, size_t{64} << 20);
    std::vector<char> from(block, 1), to(block, 0);
    for (auto _ : state) {
        for (size_t done = 0; done < bytes; done += 2 * block) {
            std::memcpy(to.data(), from.data(), block);
            benchmark::ClobberMemory();
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_BandwidthBound)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
