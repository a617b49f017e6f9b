/*
 * Renders small scenes of tinted or textured quads into an 8 x 8 target and reads single pixels
 * back to check the result. SetUp prepares the camera and target, Quad adds a renderer at a chosen
 * depth, and At reads the target once the test has called Render. The scenes cover layering,
 * texture mapping, culling, custom blending, perspective and clearing. A separate test checks how
 * cloth keeps its handles to colliders.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Cloth.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderPipeline.h"
#include "platform/render/Texture2D.h"
#include "tests/support/EngineTest.h"

namespace Platform {
namespace {

// An orthographic camera that sees x and y in -1..1 on an 8 x 8 target, and
// quads that fill that square; quads further away are drawn first.
class RenderPipelineTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto object = GameObject::Create("Camera");
        m_camera = object->AddComponent<Camera>();
        m_camera->SetOrthographic(true);
        // The size is half the height of the view, so 1 shows y from -1 to 1, and the square
        // target gives x the same range.
        m_camera->SetOrthographicSize(1.0f);
        m_camera->SetClearFlags(CameraClearFlags::SolidColor);
        // With a clear background, a pixel that nothing was drawn on equals Color32{}, which the
        // tests use to detect an empty spot.
        m_camera->SetBackgroundColor(Colors::Clear);
        m_target = std::make_shared<RenderTexture>(8, 8);
        m_camera->SetTargetTexture(m_target);
    }

    Ref<MeshRenderer> Quad(const char* name, float depth, const Color& tint,
                           std::shared_ptr<Texture> texture = nullptr) {
        auto object = GameObject::Create(name);
        // The camera is never moved, so a quad's z is its depth, and a negative z lies behind the
        // camera.
        object->GetTransform().SetPosition({0, 0, depth});
        object->GetTransform().SetLocalScale({2, 2, 1});
        object->AddComponent<MeshFilter>(m_quad);
        auto renderer = object->AddComponent<MeshRenderer>();
        // Each quad gets a material of its own, so a test can change one quad's shader or colour
        // without touching another. The mesh is shared by all of them.
        auto material = std::make_shared<Material>("Unlit/Tinted", name);
        material->SetColor("_Color", tint);
        material->SetMainTexture(std::move(texture));
        renderer->SetSharedMaterials({material});
        return renderer;
    }

    Color32 At(int x, int y) const { return m_target->GetPixel32(x, y); }

    Ref<Camera> m_camera;
    std::shared_ptr<RenderTexture> m_target;
    std::shared_ptr<Mesh> m_quad = Mesh::CreateQuad();
};

TEST_F(RenderPipelineTest, NearerLayersCoverFartherOnesByTheirAlpha) {
    Quad("Skin", 3.0f, {0, 0, 1, 1});
    Quad("Paint", 1.0f, {1, 0, 0, 0.5f});  // nearer: drawn last, half weight
    m_camera->Render();
    EXPECT_EQ(RenderPipeline::LastDrawnCount(), 2);
    // Red is 0.5 * 255 = 127.5, rounded to 128, and blue keeps the other half, also 128. Alpha
    // stays full: 0.5 + 1 * (1 - 0.5) = 1.
    EXPECT_EQ(At(0, 0), (Color32{128, 0, 128, 255}));
    EXPECT_EQ(At(7, 7), (Color32{128, 0, 128, 255}));
}

TEST_F(RenderPipelineTest, TextureIsMappedAcrossTheQuad) {
    auto texture = std::make_shared<Texture2D>(2, 2, TextureFormat::RGBA32, false);
    texture->SetFilterMode(FilterMode::Point);
    texture->SetPixels32(std::vector<Color32>{
        {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}});
    Quad("Layer", 1.0f, Colors::White, texture);
    m_camera->Render();
    // Pixel 1 has its centre at 1.5 / 8 = 0.19 and pixel 6 at 0.81, well inside the first and
    // second texel. Row 0 is at the bottom in the texture and the target alike.
    EXPECT_EQ(At(1, 1), (Color32{255, 0, 0, 255}));  // lower left
    EXPECT_EQ(At(6, 1), (Color32{0, 255, 0, 255}));  // lower right
    EXPECT_EQ(At(1, 6), (Color32{0, 0, 255, 255}));  // upper left
    EXPECT_EQ(At(6, 6), (Color32{255, 255, 255, 255}));
}

TEST_F(RenderPipelineTest, HiddenCulledAndClippedRenderersAreNotDrawn) {
    auto hidden = Quad("Hidden", 1.0f, {1, 0, 0, 1});
    hidden->SetEnabled(false);
    auto culled = Quad("Culled", 1.0f, {0, 1, 0, 1});
    culled->GetGameObject().SetLayer(5);
    // This clears bit 5 alone, so the other layers stay visible and only the quad on layer 5 is
    // culled.
    m_camera->SetCullingMask(~(1 << 5));
    Quad("Behind", -2.0f, {0, 0, 1, 1});
    m_camera->SetFarClipPlane(10.0f);
    Quad("TooFar", 20.0f, {1, 1, 0, 1});
    auto inactive = Quad("Inactive", 1.0f, {1, 1, 1, 1});
    inactive->GetGameObject().SetActive(false);
    m_camera->Render();
    // Each quad has its own colour, so if one were drawn by mistake the pixel would tell which.
    EXPECT_EQ(At(4, 4), Color32{});
}

TEST_F(RenderPipelineTest, PropertyBlockAndRegisteredBlendApply) {
    Quad("Skin", 3.0f, {0, 1, 0, 1});
    auto mask = Quad("Mask", 1.0f, {1, 1, 1, 1});
    mask->GetSharedMaterial()->SetShaderName("Test/AlphaMask");
    MaterialPropertyBlock block;
    block.SetColor("_Color", {1, 1, 1, 0.25f});
    mask->SetPropertyBlock(block);
    // The blend keeps the colour below and multiplies the alphas. The block's 0.25 replaces the
    // material's 1, so alpha is 1 * 0.25 * 255 = 63.75, rounded to 64.
    RenderPipeline::SetBlend("Test/AlphaMask", [](const Color& src, const Color& dst) {
        return Color{dst.r, dst.g, dst.b, dst.a * src.a};
    });
    m_camera->Render();
    // Blends are registered by shader name for the whole pipeline, not per camera. Taking this one
    // out before the check keeps it from staying behind for later tests.
    RenderPipeline::SetBlend("Test/AlphaMask", nullptr);
    EXPECT_EQ(At(3, 3), (Color32{0, 255, 0, 64}));
}

TEST_F(RenderPipelineTest, PerspectiveQuadCoversItsProjection) {
    m_camera->SetOrthographic(false);
    m_camera->SetFieldOfView(90.0f);   // at depth 2 the view is 4 units high
    Quad("Near", 2.0f, {1, 0, 0, 1});  // 2 units: the middle half of the target
    m_camera->Render();
    // Each pixel spans 4 / 8 = 0.5 units, so the quad from -1 to 1 covers pixels 2 to 5. Pixel 2
    // is the first inside and pixel 1 the last outside.
    EXPECT_EQ(At(4, 4), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(At(2, 2), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(At(1, 1), Color32{});
    EXPECT_EQ(m_camera->RenderCount(), 1);
}

TEST_F(RenderPipelineTest, DepthOnlyClearKeepsThePicture) {
    m_target->Create();
    m_target->Clear({1, 1, 1, 1});
    // Clearing to a solid colour would replace the white with the clear background; clearing depth
    // alone leaves it.
    m_camera->SetClearFlags(CameraClearFlags::Depth);
    m_camera->Render();
    EXPECT_EQ(At(0, 0), (Color32{255, 255, 255, 255}));
}

class ClothTest : public Testing::EngineTest {};

TEST_F(ClothTest, KeepsTheCollidersItIsGivenByWeakHandle) {
    auto body = GameObject::Create("Body");
    auto capsule = body->AddComponent<Cloth>();  // any component stands for a collider here
    auto sphereObject = GameObject::Create("Sphere");
    auto sphere = sphereObject->AddComponent<MeshFilter>();
    auto piece = GameObject::Create("Cape")->AddComponent<Cloth>();
    piece->SetCapsuleColliders({capsule});
    piece->SetSphereColliders({{sphere, {}}});
    ASSERT_EQ(piece->GetSphereColliders().size(), 1u);
    EXPECT_EQ(piece->GetSphereColliders()[0].first.Get(), sphere.Get());
    EXPECT_FALSE(piece->GetSphereColliders()[0].second);
    Destroy(sphereObject);
    Step();
    // The entry stays in the list and its handle turns empty, so code walking the colliders must
    // test each handle before using it.
    EXPECT_FALSE(piece->GetSphereColliders()[0].first);
    EXPECT_EQ(piece->GetCapsuleColliders()[0].Get(), capsule.Get());
}

}  // namespace
}  // namespace Platform
