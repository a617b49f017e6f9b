// The pieces scene dressing builds on: planes met by rays, the plain copy
// between pictures, shaders found by name, the sprite renderer's material,
// renderers' light-map values and the scene's light maps, and the camera's
// pre-render call.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraListener.h"
#include "platform/render/Graphics.h"
#include "platform/render/Lightmaps.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Plane.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/ShaderLibrary.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture2D.h"
#include "tests/support/EngineTest.h"

namespace Platform {
namespace {

// The hit flag and the distance are expected separately, because a miss can still write a
// meaningful distance.
struct RayCase {
    const char* name;
    Ray ray;
    bool hit;
    float enter;
};

TEST(PlaneTest, RaysMeetThePlaneAheadOnly) {
    // y = -0.5: dot(n, p) + d = 0 with d = 0.5.
    const Plane plane({0.0f, 2.0f, 0.0f}, 0.5f);
    // The normal given has length 2 and is stored with length 1, while the distance 0.5 is taken
    // unscaled. Dividing it by 2 as well would put the plane at y = -0.25 and shift the distances
    // below.
    EXPECT_EQ(plane.normal, glm::vec3(0.0f, 1.0f, 0.0f));
    // The distance is -(dot(n, origin) + d) / dot(n, direction). Straight down gives -(3 + 0.5) /
    // -1 = 3.5, and from below -(-2 + 0.5) / 1 = 1.5. Pointing away gives -3.5, so the plane lies
    // behind the origin and counts as a miss. A parallel ray would divide by zero, so it reports
    // 0.
    const RayCase cases[] = {
        {"straight down", {{0, 3, 0}, {0, -1, 0}}, true, 3.5f},
        {"from below, up", {{1, -2, 1}, {0, 1, 0}}, true, 1.5f},
        {"pointing away", {{0, 3, 0}, {0, 1, 0}}, false, -3.5f},
        {"parallel", {{0, 3, 0}, {1, 0, 0}}, false, 0.0f},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from 99 proves that Raycast writes the distance on misses too.
        float enter = 99.0f;
        EXPECT_EQ(plane.Raycast(c.ray, enter), c.hit);
        EXPECT_NEAR(enter, c.enter, 1e-5f);
    }
    float enter = 0.0f;
    // A zero normal cannot be scaled to length 1, and such a plane is expected to be missed even
    // by a ray that looks straight at it.
    EXPECT_FALSE(Plane({0, 0, 0}, 1.0f).Raycast({{0, 3, 0}, {0, -1, 0}}, enter));
}

using GraphicsTest = Testing::EngineTest;

TEST_F(GraphicsTest, BlitCopiesTexelsAndStretchesOtherSizes) {
    Texture2D source(2, 1, TextureFormat::RGBA32, false);
    // Point filtering keeps the stretched copy to pure source texels, where a blend of red and
    // blue would fail the exact comparisons below.
    source.SetFilterMode(FilterMode::Point);
    source.SetPixels32(std::vector<Color32>{{255, 0, 0, 255}, {0, 0, 255, 128}});
    RenderTexture same(2, 1);
    ASSERT_TRUE(Graphics::Blit(source, same));
    EXPECT_EQ(same.GetPixel32(0, 0), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(same.GetPixel32(1, 0), (Color32{0, 0, 255, 128}));

    // The centre of column 1 lies at 1.5 / 4 = 0.375, in the left source texel, and that of column
    // 2 at 0.625, in the right one. These two columns sit either side of the border, and the
    // single source row fills both target rows.
    RenderTexture wide(4, 2);
    ASSERT_TRUE(Graphics::Blit(source, wide));
    for (int y = 0; y < 2; ++y) {
        EXPECT_EQ(wide.GetPixel32(1, y), (Color32{255, 0, 0, 255}));
        EXPECT_EQ(wide.GetPixel32(2, y), (Color32{0, 0, 255, 128}));
    }
    // Target to target.
    RenderTexture back(2, 1);
    ASSERT_TRUE(Graphics::Blit(same, back));
    EXPECT_EQ(back.GetPixel32(1, 0), (Color32{0, 0, 255, 128}));
}

TEST_F(GraphicsTest, BlitFromAnEmptySourceCopiesNothing) {
    // This target is never created, so it has no picture to copy from. The green in the other one
    // shows that a refused Blit leaves its target as it was.
    RenderTexture unmade(2, 2);
    RenderTexture target(2, 2);
    target.Clear({0, 1, 0, 1});
    EXPECT_FALSE(Graphics::Blit(unmade, target));
    EXPECT_EQ(target.GetPixel32(0, 0), (Color32{0, 255, 0, 255}));
}

TEST(ShaderLibraryTest, ThePlatformsShadersAreThereAndAddedOnesUntilRemoved) {
    for (const char* name : {"Standard", "Sprites/Default", "Custom/TextureLayer"}) {
        // Find gives a pointer that is dereferenced on the next line, hence the ASSERT, which ends
        // the test on null.
        ASSERT_NE(Shader::Find(name), nullptr) << name;
        EXPECT_EQ(*Shader::Find(name), name);
    }
    EXPECT_EQ(Shader::Find("Custom/TestOnlyGlow"), nullptr);
    Shader::Add("Custom/TestOnlyGlow");
    ASSERT_NE(Shader::Find("Custom/TestOnlyGlow"), nullptr);
    EXPECT_EQ(*Shader::Find("Custom/TestOnlyGlow"), "Custom/TestOnlyGlow");
    Shader::Remove("Custom/TestOnlyGlow");
    EXPECT_EQ(Shader::Find("Custom/TestOnlyGlow"), nullptr);
    // Removing a built-in name has no effect, unlike the added name above.
    Shader::Remove("Standard");
    EXPECT_NE(Shader::Find("Standard"), nullptr);
}

using RendererLightingTest = Testing::EngineTest;

TEST_F(RendererLightingTest, SpritesStartOnTheSharedDefaultMaterial) {
    auto first = GameObject::Create("A")->AddComponent<SpriteRenderer>();
    auto second = GameObject::Create("B")->AddComponent<SpriteRenderer>();
    ASSERT_NE(first->GetSharedMaterial(), nullptr);
    EXPECT_EQ(first->GetSharedMaterial()->GetShaderName(), "Sprites/Default");
    // This compares pointers: both sprites hold the same material object, so an edit made through
    // one would show on the other.
    EXPECT_EQ(first->GetSharedMaterial(), second->GetSharedMaterial());
    // Found as any renderer.
    EXPECT_EQ(first->GetGameObject().GetComponent<Renderer>().Get(), first.Get());
}

TEST_F(RendererLightingTest, RenderersAreUnlitUntilGivenALightMap) {
    auto renderer = GameObject::Create("Wall")->AddComponent<MeshRenderer>();
    // Index -1 stands for no light map, and (1, 1, 0, 0) is the neutral mapping: scale 1 and
    // offset 0 on both axes.
    EXPECT_EQ(renderer->GetLightmapIndex(), -1);
    EXPECT_EQ(renderer->GetLightmapScaleOffset(), glm::vec4(1, 1, 0, 0));
}

TEST_F(RendererLightingTest, TheScenesLightMapsAreClearedWithTheEngine) {
    auto colour = std::make_shared<Texture2D>(4, 4);
    LightmapSettings::SetLightmaps({{colour, nullptr}});
    ASSERT_EQ(LightmapSettings::GetLightmaps().size(), 1u);
    EXPECT_EQ(LightmapSettings::GetLightmaps()[0].lightmapColor, colour);
    // A second Init on the running engine has to drop the light maps set before it, otherwise one
    // scene's maps would carry over to the next.
    Engine::Init({std::make_unique<ManualClock>()});
    EXPECT_TRUE(LightmapSettings::GetLightmaps().empty());
}

class PreRenderCounter : public Component, public CameraListener {
public:
    // Storing the camera's count at the moment of the call shows the order: the value is still
    // that of the renders already finished. It needs a Camera on the same object.
    void OnPreRender() override { rendersBefore.push_back(GetComponent<Camera>()->RenderCount()); }
    std::vector<int> rendersBefore;
};

using CameraPreRenderTest = Testing::EngineTest;

TEST_F(CameraPreRenderTest, EnabledListenersOnTheCameraObjectRunBeforeEachRender) {
    auto object = GameObject::Create("ShadowCamera");
    auto camera = object->AddComponent<Camera>();
    auto listener = object->AddComponent<PreRenderCounter>();
    auto elsewhere = GameObject::Create("Other")->AddComponent<PreRenderCounter>();
    camera->Render();
    camera->SetTargetTexture(std::make_shared<RenderTexture>(4, 4));
    camera->Render();
    // The first call saw 0 finished renders and the second saw 1. The first render counts although
    // no target texture was set yet.
    EXPECT_EQ(listener->rendersBefore, (std::vector<int>{0, 1}));
    listener->SetEnabled(false);
    camera->Render();
    EXPECT_EQ(listener->rendersBefore.size(), 2u);
    EXPECT_TRUE(elsewhere->rendersBefore.empty());
}

}  // namespace
}  // namespace Platform
