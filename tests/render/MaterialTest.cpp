/*
 * Checks how renderers find the values they draw with, and how skinned meshes handle blend shapes,
 * bones and bounds. A renderer starts on a shared material, swaps in its own copy when GetMaterial
 * or GetMaterials is called, and lets a property block override single values without making a
 * copy. The material tests share one blue material, built afresh in SetUp, so a colour change
 * shows whether an edit reached the shared object or just a copy. The skinned mesh tests cover
 * lookups by name and index, values that are refused, and handles to destroyed objects.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/Texture2D.h"
#include "tests/support/EngineTest.h"

namespace Platform {
namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

class MaterialTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        // The base SetUp runs first, so that the engine is ready before the test makes anything of
        // its own.
        EngineTest::SetUp();
        m_shared = std::make_shared<Material>("Custom/Skin", "naked_torso");
        m_shared->SetColor("_Color", kBlue);
    }
    Ref<MeshRenderer> MakeRenderer(const char* name) {
        auto object = GameObject::Create(name);
        auto renderer = object->AddComponent<MeshRenderer>();
        // Each renderer made here holds the same material pointer, which the sharing tests depend
        // on.
        renderer->SetSharedMaterials({m_shared});
        return renderer;
    }
    std::shared_ptr<Material> m_shared;
};

TEST_F(MaterialTest, InstanceIsMadeOncePerRendererAndLeavesTheSharedOne) {
    auto a = MakeRenderer("A");
    auto b = MakeRenderer("B");
    auto instance = a->GetMaterial();
    // The first GetMaterial makes the copy and puts it in the renderer's slot. Code that only
    // reads should use GetSharedMaterial, which makes no copy.
    ASSERT_NE(instance, m_shared);
    EXPECT_EQ(a->GetMaterial(), instance);  // the same copy on every later access
    EXPECT_EQ(instance->GetName(), "naked_torso (Instance)");
    EXPECT_EQ(instance->GetShaderName(), "Custom/Skin");
    EXPECT_EQ(instance->GetColor("_Color"), kBlue);

    instance->SetColor("_Color", kRed);
    EXPECT_EQ(m_shared->GetColor("_Color"), kBlue);
    EXPECT_EQ(b->GetSharedMaterial(), m_shared);
    EXPECT_EQ(a->GetSharedMaterial(), instance);  // the renderer now shows its copy

    // Editing the shared material reaches every renderer still sharing it.
    m_shared->SetColor("_Color", kRed);
    // Renderer b never called GetMaterial, so it still points at the shared material and follows
    // the edit.
    EXPECT_EQ(b->ResolvedColor(0, "_Color"), kRed);
}

TEST_F(MaterialTest, AssignedMaterialsAreNotCopiedAgain) {
    auto renderer = MakeRenderer("A");
    auto own = std::make_shared<Material>("Standard", "own");
    // SetMaterials hands the material over as the renderer's own, so GetMaterial returns it as it
    // is. SetSharedMaterial marks the slot as shared again, and the next GetMaterial makes a new
    // copy.
    renderer->SetMaterials({own});
    EXPECT_EQ(renderer->GetMaterial(), own);
    renderer->SetSharedMaterial(m_shared);
    EXPECT_NE(renderer->GetMaterial(), m_shared);
}

TEST_F(MaterialTest, EveryMaterialIsCopiedByGetMaterials) {
    auto renderer = MakeRenderer("A");
    auto second = std::make_shared<Material>("Standard", "armor");
    // The null slot must keep its place in the copied list, since slots are addressed by index.
    renderer->SetSharedMaterials({m_shared, second, nullptr});
    const auto& own = renderer->GetMaterials();
    ASSERT_EQ(own.size(), 3u);
    EXPECT_NE(own[0], m_shared);
    EXPECT_NE(own[1], second);
    EXPECT_EQ(own[1]->GetName(), "armor (Instance)");
    EXPECT_EQ(own[2], nullptr);
    // Slot 2 holds null and slot 7 does not exist; both resolve to the clear colour.
    EXPECT_EQ(renderer->ResolvedColor(2, "_Color"), Colors::Clear);
    EXPECT_EQ(renderer->ResolvedColor(7, "_Color"), Colors::Clear);
}

TEST_F(MaterialTest, PropertyBlockOverridesOnlyWhatItHolds) {
    auto renderer = MakeRenderer("A");
    auto decal = std::make_shared<Texture2D>(2, 2);
    m_shared->SetFloat("_Glossiness", 0.25f);
    MaterialPropertyBlock block;
    renderer->GetPropertyBlock(block);
    EXPECT_TRUE(block.IsEmpty());
    block.SetColor("_Color", kRed);
    block.SetTexture("_DetailAlbedoMap", decal);
    renderer->SetPropertyBlock(block);

    EXPECT_EQ(renderer->ResolvedColor(0, "_Color"), kRed);
    EXPECT_EQ(renderer->ResolvedTexture(0, "_DetailAlbedoMap"), decal);
    // The block holds no glossiness, so the lookup falls through to the material's 0.25.
    EXPECT_FLOAT_EQ(renderer->ResolvedFloat(0, "_Glossiness"), 0.25f);
    EXPECT_EQ(m_shared->GetColor("_Color"), kBlue);  // the material is untouched
    // Overriding through a block has not replaced the shared material with an instance.
    EXPECT_FALSE(renderer->IsMaterialInstanced(0));

    // The renderer holds a copy: editing the block afterwards changes nothing drawn.
    block.SetColor("_Color", Colors::White);
    EXPECT_EQ(renderer->ResolvedColor(0, "_Color"), kRed);
    // Setting an empty block is the way to remove one, after which the material's blue shows
    // again.
    renderer->SetPropertyBlock(MaterialPropertyBlock{});
    EXPECT_FALSE(renderer->HasPropertyBlock());
    EXPECT_EQ(renderer->ResolvedColor(0, "_Color"), kBlue);
}

TEST_F(MaterialTest, PropertiesByIdKeywordsAndBadValues) {
    const int mainTex = Shader::PropertyToID("_MainTex");
    // An id stays the same for a given name, so callers may look it up once and keep it.
    EXPECT_EQ(Shader::PropertyToID("_MainTex"), mainTex);
    EXPECT_NE(Shader::PropertyToID("_BumpMap"), mainTex);
    EXPECT_EQ(Shader::PropertyName(mainTex), "_MainTex");
    EXPECT_EQ(Shader::PropertyName(-4), "");

    Material material("Standard", "m");
    auto texture = std::make_shared<Texture2D>(1, 1);
    material.SetTexture(mainTex, texture);
    EXPECT_EQ(material.GetMainTexture(), texture);
    EXPECT_TRUE(material.HasProperty("_MainTex"));
    material.SetTexture("_MainTex", nullptr);  // cleared, still declared
    EXPECT_EQ(material.GetMainTexture(), nullptr);
    EXPECT_TRUE(material.HasProperty("_MainTex"));
    // Ids that were never handed out have the empty name, as -4 did above. The write must not end
    // up as a property stored under that name.
    material.SetColor(987654, kRed);  // an id never handed out
    EXPECT_FALSE(material.HasProperty(""));

    EXPECT_EQ(material.GetMainColor(), Colors::White);  // no tint: drawn as it is
    // Values that are not finite are refused and not stored, so the property remains absent
    // instead of becoming zero.
    material.SetColor("_Color", Color{NAN, 0, 0, 1});
    EXPECT_FALSE(material.HasColor("_Color"));
    material.SetFloat("_Cutoff", INFINITY);
    EXPECT_FALSE(material.HasFloat("_Cutoff"));
    EXPECT_FLOAT_EQ(material.GetFloat("_Missing"), 0.0f);

    material.EnableKeyword("_EMISSION");
    EXPECT_TRUE(material.IsKeywordEnabled("_EMISSION"));
    // The copy takes the keywords as they are now and keeps its own set, so disabling one on the
    // source afterwards does not reach it.
    Material copy(material);
    material.DisableKeyword("_EMISSION");
    EXPECT_FALSE(material.IsKeywordEnabled("_EMISSION"));
    EXPECT_TRUE(copy.IsKeywordEnabled("_EMISSION"));
}

class SkinnedMeshTest : public Testing::EngineTest {};

TEST_F(SkinnedMeshTest, BlendShapesByNameAndIndex) {
    auto mesh = std::make_shared<Mesh>("face");
    // The name "frown" appears twice. Lookup by name gives the first, index 1, and the second can
    // be reached only by its index, 3.
    mesh->SetBlendShapeNames({"eyes_close", "frown", "race_african", "frown"});
    auto object = GameObject::Create("Face");
    auto face = object->AddComponent<SkinnedMeshRenderer>();
    EXPECT_EQ(face->GetBlendShapeIndex("frown"), -1);  // no mesh yet
    face->SetSharedMesh(mesh);

    struct Case {
        const char* name;
        int index;
    } cases[] = {{"eyes_close", 0}, {"frown", 1}, {"race_african", 2}, {"smile", -1}, {"", -1}};
    for (const auto& c : cases) EXPECT_EQ(face->GetBlendShapeIndex(c.name), c.index) << c.name;
    EXPECT_EQ(mesh->GetBlendShapeName(3), "frown");
    EXPECT_EQ(mesh->GetBlendShapeName(9), "");

    face->SetBlendShapeWeight(2, 100.0f);
    face->SetBlendShapeWeight(1, 150.0f);  // kept as given
    EXPECT_FLOAT_EQ(face->GetBlendShapeWeight(2), 100.0f);
    EXPECT_FLOAT_EQ(face->GetBlendShapeWeight(1), 150.0f);
    // With four shapes the valid indices are 0 to 3, so -1 and 4 are ignored, and NaN is refused
    // for a valid index. All three read back as 0.
    face->SetBlendShapeWeight(-1, 5.0f);
    face->SetBlendShapeWeight(4, 5.0f);
    face->SetBlendShapeWeight(0, NAN);
    EXPECT_FLOAT_EQ(face->GetBlendShapeWeight(0), 0.0f);
    EXPECT_FLOAT_EQ(face->GetBlendShapeWeight(-1), 0.0f);
    EXPECT_FLOAT_EQ(face->GetBlendShapeWeight(4), 0.0f);

    // A shape added to the mesh later can be weighted too.
    mesh->AddBlendShape("race_asian");
    // Index 4 was refused earlier and is the fifth shape now, so the range follows the mesh's
    // current shape count.
    face->SetBlendShapeWeight(4, 30.0f);
    EXPECT_FLOAT_EQ(face->GetBlendShapeWeight(4), 30.0f);
    EXPECT_EQ(face->BlendShapeCount(), 5);
}

TEST_F(SkinnedMeshTest, BonesReadNullOnceDestroyed) {
    auto root = GameObject::Create("Hips");
    auto head = GameObject::Create("Head", root);
    auto object = GameObject::Create("Body");
    auto body = object->AddComponent<SkinnedMeshRenderer>();
    body->SetBones(
        {Ref<Transform>(root->GetTransform()), Ref<Transform>(head->GetTransform()), {}});
    body->SetRootBone(Ref<Transform>(root->GetTransform()));
    EXPECT_EQ(body->GetBoneNames(), (std::vector<std::string>{"Hips", "Head", ""}));
    // The handle is expected to read null once a step has passed. The slot stays, so the count is
    // still 3 and the bones after it keep their indices.
    Destroy(head);
    Step();
    EXPECT_EQ(body->GetBoneNames(), (std::vector<std::string>{"Hips", "", ""}));
    EXPECT_EQ(body->BoneCount(), 3u);
}

TEST_F(SkinnedMeshTest, BoundsFromVerticesOnlyWhenReadable) {
    Mesh mesh("m");
    mesh.SetVertices({{-1, 0, 0}, {3, 2, 1}});
    mesh.RecalculateBounds();
    // The corners are (-1, 0, 0) and (3, 2, 1): the centre is their average, (1, 1, 0.5), and the
    // size their difference, (4, 2, 1).
    EXPECT_EQ(mesh.GetBounds().center, glm::vec3(1, 1, 0.5f));
    EXPECT_EQ(mesh.GetBounds().size, glm::vec3(4, 2, 1));
    EXPECT_EQ(mesh.GetVertexCount(), 2);
    mesh.SetReadable(false);
    mesh.SetVertices({{0, 0, 0}});
    mesh.RecalculateBounds();
    // Bounds taken from the single new vertex would have size 0. The old size shows that an
    // unreadable mesh keeps the bounds it had.
    EXPECT_EQ(mesh.GetBounds().size, glm::vec3(4, 2, 1));
}

}  // namespace
}  // namespace Platform
