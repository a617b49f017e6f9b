// The cost of painting one character picture on the CPU compositor: a
// 512 x 512 head stack of fourteen textured, tinted layers drawn by an
// orthographic camera, then the bake that follows (read back, mip chain).
// Run the release build:
//   cmake --preset release && cmake --build --preset release --target compositor-bench

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"

namespace {

using namespace Platform;

// Shared by the layer textures, the render target and the area read back, so that one texture
// pixel count, 262,144, holds for all of them.
constexpr int kSize = 512;
constexpr int kLayers = 14;

// Fills a texture with a repeatable pattern that differs by seed. For seed 2, pixel 10 gives 310 +
// 34 = 344, which the mask cuts to 88, so the colour is {88, 167, 18, 88}. Alpha varies along with
// red, so a layer is neither fully clear nor fully solid throughout.
std::shared_ptr<Texture2D> LayerTexture(int seed) {
    auto texture = std::make_shared<Texture2D>(kSize, kSize, TextureFormat::RGBA32, false);
    std::vector<Color32> pixels(static_cast<size_t>(kSize) * kSize);
    for (size_t i = 0; i < pixels.size(); ++i) {
        const auto v = static_cast<uint8_t>((i * 31 + seed * 17) & 0xff);
        pixels[i] = {v, static_cast<uint8_t>(255 - v), static_cast<uint8_t>(seed * 9), v};
    }
    texture->SetPixels32(pixels);
    texture->Apply(false);
    return texture;
}

// Keeps the camera and the target it draws into together, so the caller can render and then read
// the pixels.
struct Stack {
    Ref<Camera> camera;
    std::shared_ptr<RenderTexture> target;
};

// Places the layers at depths from 0.1 to 1.4 in front of one camera. They share a single quad,
// but each has its own material and texture, so no two layers read the same pixels.
Stack BuildStack() {
    Stack stack;
    auto cameraObject = GameObject::Create("GeneratorCamera");
    stack.camera = cameraObject->AddComponent<Camera>();
    stack.camera->SetOrthographic(true);
    stack.camera->SetOrthographicSize(0.5f);
    stack.camera->SetClearFlags(CameraClearFlags::SolidColor);
    stack.camera->SetBackgroundColor(Colors::Clear);
    stack.target = std::make_shared<RenderTexture>(kSize, kSize);
    stack.camera->SetTargetTexture(stack.target);
    auto quad = Mesh::CreateQuad();
    for (int i = 0; i < kLayers; ++i) {
        auto layer = GameObject::Create("Layer");
        layer->GetTransform().SetPosition({0, 0, 0.1f * (i + 1)});
        layer->AddComponent<MeshFilter>(quad);
        auto renderer = layer->AddComponent<MeshRenderer>();
        auto material = std::make_shared<Material>("Unlit/Layer", "layer");
        material->SetColor("_Color", {1, 1, 1, 0.5f});
        material->SetMainTexture(LayerTexture(i));
        renderer->SetSharedMaterials({material});
    }
    return stack;
}

// The scene is built once; a round is a single Render call into the same target.
void BM_RenderHeadStack(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Engine::Init({std::make_unique<ManualClock>()});
    Stack stack = BuildStack();
    for (auto _ : state) {
        stack.camera->Render();
        // Hands the result to the benchmark library so the compiler has to treat the pixels as
        // used.
        benchmark::DoNotOptimize(stack.target->Pixels().data());
    }
    // One item is one pixel of one layer: 14 x 512 x 512 = 3,670,016 a round. The round count is
    // 64-bit and comes first, so the whole product is worked out in 64 bits.
    state.SetItemsProcessed(state.iterations() * kLayers * kSize * kSize);
    Engine::Shutdown();
}
BENCHMARK(BM_RenderHeadStack)->Unit(benchmark::kMillisecond);

// Reads back a target cleared to one colour, so no scene is needed. A new texture is made each
// round, which puts its allocation in the measured time.
void BM_BakeWithMips(benchmark::State& state) {
    auto target = std::make_shared<RenderTexture>(kSize, kSize);
    target->Clear({0.2f, 0.4f, 0.6f, 1.0f});
    RenderTexture::SetActive(target);
    for (auto _ : state) {
        Texture2D baked(kSize, kSize, TextureFormat::RGBA32, true);
        baked.ReadPixels({0, 0, kSize, kSize}, 0, 0);
        baked.Apply();
        benchmark::DoNotOptimize(baked.Level(1).data());
    }
    // Clears the shared active target, so nothing after this benchmark goes on reading from it.
    RenderTexture::SetActive(nullptr);
}
BENCHMARK(BM_BakeWithMips)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
