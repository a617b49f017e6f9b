// The arena dressing helpers: the flat shadow camera that follows the
// fighters along the light and lays its quad on the ground, light maps set
// by request, and the sprite mask's material and mask picture.

#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "creation/FlatShadows.h"
#include "creation/SetLightmapsManually.h"
#include "creation/SmoothBorderSpriteMask.h"
#include "fight/Arena.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Lightmaps.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/ShaderLibrary.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture2D.h"
#include "tests/support/EngineTest.h"

namespace Korvane::Testing {
namespace {

using Platform::GameObject;
using Platform::Ref;
using Platform::Transform;

// Compares each axis on its own, so a failure names the axis that is off.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float within = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, within);
    EXPECT_NEAR(actual.y, expected.y, within);
    EXPECT_NEAR(actual.z, expected.z, within);
}

// Places a light and two fighters and lets a test render the shadow camera by hand. The component
// does its work as part of that render, so position, rotation and quad are read after Render.
class FlatShadowsTest : public Platform::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        m_light = GameObject::Create("KeyLight");
        // Pitched 50 degrees downwards and turned 30 degrees sideways, so the offset along the
        // light has a part on all three axes.
        m_light->GetTransform().SetEulerAngles({50.0f, 30.0f, 0.0f});
        m_first = GameObject::Create("Player");
        m_first->GetTransform().SetPosition({2.0f, 0.0f, 0.0f});
        m_second = GameObject::Create("Enemy");
        // Together with the first fighter at (2, 0, 0) this puts the midpoint at (3, 0, 1).
        m_second->GetTransform().SetPosition({4.0f, 0.0f, 2.0f});
    }
    // The shadow camera on an inactive object, so the test sets its fields
    // before it wakes; scene data gives it the light itself.
    Ref<FlatShadows> Build(bool withLight = true, bool withFollowed = true) {
        m_object = GameObject::Create("FlatShadowCamera");
        m_object->SetActive(false);
        // Far from any position the tests compute, so a camera that was not moved is easy to tell
        // from one that was.
        m_object->GetTransform().SetPosition({-20.0f, 5.0f, -20.0f});
        m_camera = m_object->AddComponent<Platform::Camera>();
        m_camera->SetOrthographic(true);
        // The orthographic size is half the height of the view, so 2 means a view 4 units high.
        m_camera->SetOrthographicSize(2.0f);
        m_filter = m_object->AddComponent<Platform::MeshFilter>();
        auto shadows = m_object->AddComponent<FlatShadows>();
        // A reference that is not asked for stays null, which is how the tests build a camera
        // without a light or without fighters.
        if (withLight)
            shadows->transformToCopyOrientation = Ref<Transform>(m_light->GetTransform());
        if (withFollowed) {
            shadows->transformToFollowPositionXZ = Ref<Transform>(m_first->GetTransform());
            shadows->secondTransformToFollowPositionXZ = Ref<Transform>(m_second->GetTransform());
        }
        m_object->SetActive(true);
        return shadows;
    }
    // Computed from where the fighters stand at the moment of the call, so after they move it
    // gives the new expected centre.
    glm::vec3 Midpoint() const {
        return (m_first->GetTransform().GetPosition() + m_second->GetTransform().GetPosition()) *
               0.5f;
    }
    Ref<GameObject> m_light, m_first, m_second, m_object;
    Ref<Platform::Camera> m_camera;
    Ref<Platform::MeshFilter> m_filter;
};

// The first render takes the direction from the light and the height from the midpoint. Later
// renders, by default, keep the rotation, the offset and the height, and only follow the fighters
// in x and z.
TEST_F(FlatShadowsTest, FollowsTheMidpointOfBothAtTheHeightOfItsFirstOrientation) {
    Ref<FlatShadows> shadows = Build();
    m_camera->Render();
    const glm::vec3 forward = m_light->GetTransform().Forward();
    // The camera stands 10 units back from the midpoint, against the light's direction.
    ExpectNear(m_camera->GetTransform().GetPosition(), Midpoint() - forward * 10.0f);
    ExpectNear(shadows->positionOffset, -forward * 10.0f);
    const float height = m_camera->GetTransform().GetPosition().y;
    // A pitch of 50 degrees gives the direction a vertical part of sin 50 = 0.766. With the
    // fighters on the ground the height is therefore about 7.66.
    EXPECT_NEAR(height, 10.0f * std::sin(glm::radians(50.0f)), 1e-3f);
    EXPECT_FALSE(shadows->firstPreRender);

    // Moved fighters and a turned light: only the fighters count now.
    m_first->GetTransform().SetPosition({6.0f, 1.0f, 0.0f});
    m_second->GetTransform().SetPosition({8.0f, 3.0f, 4.0f});
    const glm::quat rotation = m_camera->GetTransform().GetRotation();
    // Turned after the first render, so a camera that still copied the light would now differ in
    // rotation and offset.
    m_light->GetTransform().SetEulerAngles({80.0f, 0.0f, 0.0f});
    m_camera->Render();
    const glm::vec3 p = m_camera->GetTransform().GetPosition();
    EXPECT_NEAR(p.x, Midpoint().x + shadows->positionOffset.x, 1e-3f);
    EXPECT_NEAR(p.z, Midpoint().z + shadows->positionOffset.z, 1e-3f);
    EXPECT_NEAR(p.y, height, 1e-4f);
    // The dot product of two unit quaternions is 1 when they describe the same rotation.
    EXPECT_NEAR(glm::dot(m_camera->GetTransform().GetRotation(), rotation), 1.0f, 1e-5f);
}

TEST_F(FlatShadowsTest, TheQuadLiesOnTheGroundWhereTheViewMeetsIt) {
    Ref<FlatShadows> shadows = Build();
    m_camera->Render();
    ASSERT_NE(shadows->mesh, nullptr);
    // The filter shares the component's own mesh, so a change to the quad shows without assigning
    // it again.
    EXPECT_EQ(m_filter->GetSharedMesh(), shadows->mesh);
    const Platform::Mesh& quad = *shadows->mesh;
    ASSERT_EQ(quad.GetVertexCount(), 4);
    // Two triangles that share the edge between corners 1 and 2. By the texture coordinates, 0 is
    // bottom left, 1 bottom right, 2 top left and 3 top right.
    EXPECT_EQ(quad.GetTriangles(), (std::vector<int>{0, 2, 1, 2, 3, 1}));
    EXPECT_EQ(quad.GetNormals(), std::vector<glm::vec3>(4, glm::vec3(0, 0, 1)));
    EXPECT_EQ(quad.GetUV(), (std::vector<glm::vec2>{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
    // The view's centre meets the ground under the midpoint; the corners sit
    // at the plane's offset height, spread along the camera's right and up.
    const Transform& camera = m_camera->GetTransform();
    std::vector<glm::vec3> world;
    // The vertices are stored relative to the camera's object, so they have to go through its
    // transform before their height above the ground can be checked.
    for (const glm::vec3& v : quad.GetVertices()) world.push_back(camera.TransformPoint(v));
    glm::vec3 centre{0.0f};
    for (const glm::vec3& w : world) {
        // The quad floats 0.005 above the ground plane, and all four corners share that height
        // although the camera looks down at an angle.
        EXPECT_NEAR(w.y, 0.005f, 1e-4f);
        centre += w * 0.25f;
    }
    // The view's centre line reaches the midpoint at height 0. At height 0.005 it is still 0.005 /
    // tan 50 = 0.004 to the side, which the tolerance of 0.02 allows for.
    EXPECT_NEAR(centre.x, Midpoint().x, 0.02f);
    EXPECT_NEAR(centre.z, Midpoint().z, 0.02f);
    // The edge from corner 0 to corner 1 measures 4 units along the camera's right, twice the
    // orthographic size of 2.
    EXPECT_NEAR(glm::dot(world[1] - world[0], camera.Right()), 4.0f, 1e-3f);
    // Only the direction is checked: corner 2 lies on the upper side of the view, as its texture
    // coordinate (0, 1) says.
    EXPECT_GT(glm::dot(world[2] - world[0], camera.Up()), 0.0f);
}

TEST_F(FlatShadowsTest, OrientedEveryRenderWhenAskedTo) {
    Ref<FlatShadows> shadows = Build();
    // Changed before the first render, so no render has yet used the default of orienting only
    // once.
    shadows->updateOrientationOnlyFirstFrame = false;
    m_camera->Render();
    // A pitch of 90 degrees points the light along (0, -1, 0). Ten units back from the midpoint
    // (3, 0, 1) is then (3, 10, 1), and arriving there proves that the second render read the
    // light again.
    m_light->GetTransform().SetEulerAngles({90.0f, 0.0f, 0.0f});
    m_camera->Render();
    // Straight down from the midpoint.
    ExpectNear(m_camera->GetTransform().GetPosition(), Midpoint() + glm::vec3(0, 10, 0));
}

TEST_F(FlatShadowsTest, WithoutALightOrAFollowedObjectTheCameraStaysAndNoQuadIsMade) {
    // The first pass has fighters but no light, the second a light but no fighters. Either gap
    // alone must leave the camera in place and the filter empty.
    for (const bool light : {false, true}) {
        SCOPED_TRACE(light ? "no followed object" : "no light");
        Ref<FlatShadows> shadows = Build(light, !light);
        m_camera->Render();
        ExpectNear(m_camera->GetTransform().GetPosition(), {-20.0f, 5.0f, -20.0f});
        EXPECT_EQ(shadows->mesh, nullptr);
        EXPECT_EQ(m_filter->GetSharedMesh(), nullptr);
        // Removes this pass's camera, and the frame completes the removal, so the second pass
        // starts without it.
        Platform::Destroy(*m_object);
        Step();
    }
}

// The component's start replaces a light set by hand with the arena's, switches the camera on and
// fits the viewport's height to the screen. All three happen in the single frame below.
TEST_F(FlatShadowsTest, StartTakesTheArenasLightAndAScreenShapedViewport) {
    Platform::Application::SetScreen(1080, 1920, 320.0f);
    auto stage = GameObject::Create("Stage");
    auto arena = stage->AddComponent<Arena>();
    // The arena is disabled and its light is taken all the same.
    arena->SetEnabled(false);
    arena->m_lightTransform = &m_light->GetTransform();
    auto other = GameObject::Create("OtherLight");
    Ref<FlatShadows> shadows = Build(false, true);
    // Set after waking but before the first frame, so it is the value that the start finds and has
    // to replace.
    shadows->transformToCopyOrientation = Ref<Transform>(other->GetTransform());
    m_camera->SetEnabled(false);
    m_camera->SetRect({0.25f, 0.0f, 0.5f, 1.0f});
    Step();
    EXPECT_TRUE(m_camera->IsEnabled());
    const Platform::Rect rect = m_camera->GetRect();
    EXPECT_FLOAT_EQ(rect.x, 0.25f);
    EXPECT_FLOAT_EQ(rect.width, 0.5f);
    // The height becomes the screen's width divided by its height, 1080 / 1920 = 0.5625, while x
    // and width keep the values set above.
    EXPECT_NEAR(rect.height, 1080.0f / 1920.0f, 1e-6f);
    EXPECT_EQ(shadows->transformToCopyOrientation.Get(), &m_light->GetTransform());
}

// Puts the component next to a renderer. Its two flags act as requests: a test raises one, lets a
// frame pass, and finds the values applied and the flag lowered.
class SetLightmapsManuallyTest : public Platform::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto object = GameObject::Create("Wall");
        m_renderer = object->AddComponent<Platform::MeshRenderer>();
        m_lightmaps = object->AddComponent<SetLightmapsManually>();
    }
    Ref<Platform::MeshRenderer> m_renderer;
    Ref<SetLightmapsManually> m_lightmaps;
};

TEST_F(SetLightmapsManuallyTest, TheRendererGetsItsValuesOncePerRequest) {
    // A frame without a request leaves the renderer at -1, so the component does not write its
    // values on its own.
    Step();
    EXPECT_EQ(m_renderer->GetLightmapIndex(), -1);
    m_lightmaps->m_lightmapIndex = 3;
    m_lightmaps->m_lightmapTilingX = 0.5f;
    m_lightmaps->m_lightmapTilingY = 0.25f;
    m_lightmaps->m_lightmapOffsetX = 0.1f;
    m_lightmaps->m_lightmapOffsetY = 0.2f;
    m_lightmaps->m_setLightmapValues = true;
    Step();
    EXPECT_FALSE(m_lightmaps->m_setLightmapValues);
    EXPECT_EQ(m_renderer->GetLightmapIndex(), 3);
    // The tiling comes first and the offset second, each as x then y.
    EXPECT_EQ(m_renderer->GetLightmapScaleOffset(), glm::vec4(0.5f, 0.25f, 0.1f, 0.2f));
    // A value set from elsewhere survives the next frame because the request has already been used
    // up. Raising the flag again brings the stored 3 back.
    m_renderer->SetLightmapIndex(7);
    Step();
    EXPECT_EQ(m_renderer->GetLightmapIndex(), 7);
    m_lightmaps->m_setLightmapValues = true;
    Step();
    EXPECT_EQ(m_renderer->GetLightmapIndex(), 3);
}

TEST_F(SetLightmapsManuallyTest, TheArrayReplacesTheScenesLightMapsAndAnEmptyOneLeavesThem) {
    auto kept = std::make_shared<Platform::Texture2D>(2, 2);
    Platform::LightmapSettings::SetLightmaps({{kept, nullptr}});
    // The component's array is still empty here. The request is cleared, but the scene's one map
    // must stay, or the scene would lose its lighting.
    m_lightmaps->m_setLightmapArray = true;
    Step();
    EXPECT_FALSE(m_lightmaps->m_setLightmapArray);
    ASSERT_EQ(Platform::LightmapSettings::GetLightmaps().size(), 1u);
    EXPECT_EQ(Platform::LightmapSettings::GetLightmaps()[0].lightmapColor, kept);

    auto near = std::make_shared<Platform::Texture2D>(2, 2);
    auto far = std::make_shared<Platform::Texture2D>(2, 2);
    m_lightmaps->m_lightmapArray = {near, far};
    m_lightmaps->m_setLightmapArray = true;
    Step();
    const auto& maps = Platform::LightmapSettings::GetLightmaps();
    ASSERT_EQ(maps.size(), 2u);
    // The order of the array decides the index, and renderers pick their light map by that index.
    EXPECT_EQ(maps[0].lightmapColor, near);
    EXPECT_EQ(maps[1].lightmapColor, far);
    // The array supplies colour maps only, so the direction map stays null.
    EXPECT_EQ(maps[0].lightmapDir, nullptr);
    // The renderer's values were not asked for.
    EXPECT_EQ(m_renderer->GetLightmapIndex(), -1);
}

// There is nothing to write the values to, but the flag must still drop, or the request would stay
// pending on every later frame.
TEST_F(SetLightmapsManuallyTest, WithoutARendererTheRequestIsStillCleared) {
    auto bare = GameObject::Create("Marker")->AddComponent<SetLightmapsManually>();
    bare->m_setLightmapValues = true;
    Step();
    EXPECT_FALSE(bare->m_setLightmapValues);
}

// Creates the mask on a sprite with or without its shader registered. The material is made when
// the object wakes, so a test has to add or remove the shader before it calls Build.
class SmoothBorderSpriteMaskTest : public Platform::Testing::EngineTest {
protected:
    void TearDown() override {
        // The shader list is static and outlives a test, so what a test added is taken out again
        // here.
        Platform::Shader::Remove(SmoothBorderSpriteMask::K_SHADER);
        EngineTest::TearDown();
    }
    // The sprite and its mask on an inactive object: the mask is made when
    // it wakes.
    Ref<SmoothBorderSpriteMask> Build(std::shared_ptr<Platform::Texture> mask) {
        auto object = GameObject::Create("Portrait");
        object->SetActive(false);
        m_sprite = object->AddComponent<Platform::SpriteRenderer>();
        auto component = object->AddComponent<SmoothBorderSpriteMask>();
        component->sourceMask = std::move(mask);
        component->smoothness = 3;
        object->SetActive(true);
        return component;
    }
    // Eight pixels for a picture of 4 by 2, each of a different colour, so swapped or flipped
    // pixels show up in a comparison. The last one, with i = 7, is (210, 45, 70). The alpha is 255
    // throughout because RGB24 stores none.
    static std::shared_ptr<Platform::Texture2D> Mask() {
        auto mask = std::make_shared<Platform::Texture2D>(4, 2, Platform::TextureFormat::RGB24);
        std::vector<Platform::Color32> pixels;
        for (uint8_t i = 0; i < 8; ++i)
            pixels.push_back({static_cast<uint8_t>(i * 30), static_cast<uint8_t>(255 - i * 30),
                              static_cast<uint8_t>(i * 10), 255});
        mask->SetPixels32(pixels);
        mask->Apply();
        return mask;
    }
    Ref<Platform::SpriteRenderer> m_sprite;
};

TEST_F(SmoothBorderSpriteMaskTest, WithoutTheShaderTheErrorIsLoggedAndTheSpriteKeepsItsMaterial) {
    // Makes sure the shader is missing, whatever ran before.
    Platform::Shader::Remove(SmoothBorderSpriteMask::K_SHADER);
    Platform::LogCapture log;
    Ref<SmoothBorderSpriteMask> mask = Build(Mask());
    EXPECT_TRUE(log.Contains("Could not find Custom/SmoothBorderSpriteMaskRenderer shader."));
    // Exactly one error, so the component stops at the missing shader and does not fail again
    // further on.
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 1u);
    EXPECT_EQ(mask->_maskMaterial, nullptr);
    // The sprite stays on the default material and is therefore still drawn, only without a mask.
    EXPECT_EQ(m_sprite->GetSharedMaterial(), Platform::SpriteRenderer::DefaultMaterial());
}

TEST_F(SmoothBorderSpriteMaskTest, TheSpriteGetsTheMaskMaterialWithACopyOfTheMask) {
    Platform::Shader::Add(SmoothBorderSpriteMask::K_SHADER);
    const auto source = Mask();
    // Counted before the mask is built, so the later comparison finds a scratch target that was
    // left behind.
    const size_t targetsBefore = Platform::RenderTexture::Live().size();
    Ref<SmoothBorderSpriteMask> mask = Build(source);
    ASSERT_NE(mask->_maskMaterial, nullptr);
    EXPECT_EQ(mask->_spriteRenderer.Get(), m_sprite.Get());
    EXPECT_EQ(m_sprite->GetSharedMaterial(), mask->_maskMaterial);
    EXPECT_EQ(mask->_maskMaterial->GetShaderName(), "Custom/SmoothBorderSpriteMaskRenderer");
    // The default material is shared between sprites. Its unchanged shader shows that the
    // component gave this sprite a material of its own.
    EXPECT_EQ(Platform::SpriteRenderer::DefaultMaterial()->GetShaderName(), "Sprites/Default");

    // The material returns the general texture type; the cast also proves that the mask is a plain
    // picture and not a render target.
    auto made =
        std::dynamic_pointer_cast<Platform::Texture2D>(mask->_maskMaterial->GetTexture("_MaskTex"));
    ASSERT_NE(made, nullptr);
    // A separate texture with the size and format of the source, so its wrap and filter modes can
    // be set without changing the source.
    EXPECT_NE(made, source);
    EXPECT_EQ(made->GetWidth(), 4);
    EXPECT_EQ(made->GetHeight(), 2);
    EXPECT_EQ(made->GetFormat(), Platform::TextureFormat::RGB24);
    EXPECT_EQ(made->MipmapCount(), 1);
    EXPECT_EQ(made->GetWrapMode(), Platform::TextureWrapMode::Clamp);
    EXPECT_EQ(made->GetFilterMode(), Platform::FilterMode::Bilinear);
    // Plain copies keep the picture as it was.
    EXPECT_EQ(made->GetPixels32(), source->GetPixels32());
    // The scratch targets are gone and the active one is as before.
    EXPECT_EQ(Platform::RenderTexture::Live().size(), targetsBefore);
    EXPECT_EQ(Platform::RenderTexture::GetActive(), nullptr);
}

// A missing mask is not an error: the sprite still gets the mask material, with the texture slot
// left empty. BlurTexture passes a null source on as null, even when asked for 5.
TEST_F(SmoothBorderSpriteMaskTest, WithoutAMaskTheMaterialHasNoMaskTexture) {
    Platform::Shader::Add(SmoothBorderSpriteMask::K_SHADER);
    Ref<SmoothBorderSpriteMask> mask = Build(nullptr);
    ASSERT_NE(mask->_maskMaterial, nullptr);
    EXPECT_EQ(m_sprite->GetSharedMaterial(), mask->_maskMaterial);
    EXPECT_EQ(mask->_maskMaterial->GetTexture("_MaskTex"), nullptr);
    EXPECT_EQ(SmoothBorderSpriteMask::BlurTexture(nullptr, 5), nullptr);
}

}  // namespace
}  // namespace Korvane::Testing
