// The engine's own component types by name: fields from templates land on
// the real components, and clones share meshes, materials and controllers
// with their original.

#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/fx/Animation.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/fx/TrailRenderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/prefab/ObjectCloner.h"
#include "platform/prefab/PrefabLoader.h"
#include "platform/render/Camera.h"
#include "platform/render/Cloth.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "tests/support/EngineTest.h"

namespace PrefabTest {
namespace {

using namespace Platform;

// Builds objects from template text written in the test, with the asset root on the source tree's
// own assets, so that controllers, settings and shipped templates load by their usual paths.
class BuiltinComponentTypesTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Assets::SetRoot(std::string(KORVANE_SOURCE_DIR) + "/assets");
    }
    // Gives an empty Ref when the text does not parse, so callers assert the result before using
    // it. A bad field does not count as a parse failure: the object is still made and the problem
    // is logged.
    Ref<GameObject> Make(const std::string& text) {
        auto asset = PrefabLoader::Parse("Prefabs/Test", text);
        return asset ? asset->Instantiate() : Ref<GameObject>();
    }
};

TEST_F(BuiltinComponentTypesTest, RenderersTakeTheirMeshMaterialsAndBones) {
    // Has to exist before Make, because skipped fields are reported while the template is parsed
    // and instantiated.
    LogCapture log;
    // The refs are paths below the root and name children that the text lists after the
    // components, so they can only resolve once the whole hierarchy stands. The object carries a
    // skinned renderer as well as a filter and a plain renderer, to show that each takes its own
    // mesh.
    auto root = Make(R"({"name": "Part", "components": [
        {"type": "SkinnedMeshRenderer", "fields": {
          "mesh": {"name": "face", "vertexCount": 12, "blendShapes": ["a", "b", "slim_chin"],
                   "bounds": {"center": [0, 1, 0], "size": [1, 2, 1]}},
          "materials": [{"name": "naked_head", "shader": "Skin", "colors": {"_Color": [1, 0.5, 0.5, 1]},
                         "floats": {"_Glossiness": 0.25}, "keywords": ["_EMISSION"]}],
          "bones": [{"ref": "Bones/Neck"}, {"ref": "Bones/Head"}],
          "rootBone": {"ref": "Bones/Neck"}, "updateWhenOffscreen": true, "castShadows": false}},
        {"type": "MeshFilter", "fields": {"mesh": {"name": "rock"}}},
        {"type": "MeshRenderer", "fields": {"materials": [{"name": "stone"}], "sortingOrder": 3}}],
      "children": [{"name": "Bones", "children": [{"name": "Neck"}, {"name": "Head"}]}]})");
    ASSERT_TRUE(root);
    EXPECT_FALSE(log.Contains("skipped")) << log.Entries().size();
    auto skinned = root->GetComponent<SkinnedMeshRenderer>();
    ASSERT_TRUE(skinned);
    ASSERT_TRUE(skinned->GetSharedMesh());
    EXPECT_EQ(skinned->GetSharedMesh()->GetName(), "face");
    // Blend shapes are indexed in the order of the list, from 0, so the third name has index 2.
    EXPECT_EQ(skinned->GetBlendShapeIndex("slim_chin"), 2);
    EXPECT_EQ(skinned->GetSharedMesh()->GetBounds().size, glm::vec3(1, 2, 1));
    // A bone is named after the object it refers to, so "Bones/Neck" reads back as "Neck", in list
    // order.
    EXPECT_EQ(skinned->GetBoneNames(), (std::vector<std::string>{"Neck", "Head"}));
    EXPECT_EQ(skinned->GetRootBone().Get(), root->GetTransform().Find("Bones/Neck"));
    EXPECT_TRUE(skinned->GetUpdateWhenOffscreen());
    EXPECT_FALSE(skinned->GetCastShadows());
    // Stops the test before the list is indexed below if the material was not taken.
    ASSERT_EQ(skinned->MaterialCount(), 1u);
    const auto& material = skinned->GetSharedMaterials()[0];
    EXPECT_EQ(material->GetName(), "naked_head");
    EXPECT_EQ(material->GetShaderName(), "Skin");
    EXPECT_EQ(material->GetColor("_Color"), glm::vec4(1, 0.5f, 0.5f, 1));
    EXPECT_FLOAT_EQ(material->GetFloat("_Glossiness"), 0.25f);
    EXPECT_TRUE(material->IsKeywordEnabled("_EMISSION"));
    EXPECT_EQ(root->GetComponent<MeshFilter>()->GetSharedMesh()->GetName(), "rock");
    EXPECT_EQ(root->GetComponent<MeshRenderer>()->GetSortingOrder(), 3);
    // MeshRenderer was given no mesh of its own; it draws the one held by the MeshFilter on the
    // same object.
    EXPECT_EQ(root->GetComponent<MeshRenderer>()->DrawnMesh()->GetName(), "rock");
}

TEST_F(BuiltinComponentTypesTest, BadMeshesAndMaterialsAreSkippedWithTheReason) {
    // One bad field per case: fields is pasted into the "fields" object of a SkinnedMeshRenderer,
    // and reason is a part of the message expected in the log.
    struct Case {
        const char* fields;
        const char* reason;
    };
    const Case cases[] = {
        {R"("mesh": {"name": 3})", "mesh \"name\" is not a string"},
        {R"("mesh": {"vertexCount": -1})", "mesh \"vertexCount\" is not a count"},
        {R"("mesh": {"blendShapes": [1]})", "a blend shape name is not a string"},
        {R"("mesh": {"bounds": {"center": [0, 0, 0]}})", "needs a center and a size"},
        {R"("mesh": {"triangles": []})", "a mesh has no \"triangles\""},
        {R"("mesh": {"shared": 0})", "a shared value only clones use"},
        {R"("materials": [{"name": "a"}, {"colors": {"_Color": [1, 1]}}])",
         "element 1: colour \"_Color\" is not 4 numbers"},
        {R"("materials": {"name": "a"})", "expected a list"},
        {R"("materials": [{"texture": "x"}])", "a material has no \"texture\""},
    };
    for (const Case& c : cases) {
        LogCapture log;
        // The quotes and outer braces come from this frame, so a case holds just the key and its
        // value.
        auto root =
            Make(std::string(R"({"components": [{"type": "SkinnedMeshRenderer", "fields": {)") +
                 c.fields + "}}]}");
        // The object and its component survive a bad field; only that field is left at its empty
        // default.
        ASSERT_TRUE(root) << c.fields;
        auto renderer = root->GetComponent<SkinnedMeshRenderer>();
        ASSERT_TRUE(renderer);
        EXPECT_TRUE(log.Contains(c.reason)) << c.fields;
        EXPECT_FALSE(renderer->GetSharedMesh()) << c.fields;
        // A list is taken whole or not at all: in the case with two materials the first one is
        // fine, yet the bad colour in element 1 leaves the renderer with none.
        EXPECT_EQ(renderer->MaterialCount(), 0u) << c.fields;
    }
}

TEST_F(BuiltinComponentTypesTest, EffectsCamerasAndAnimatorsTakeTheirSettings) {
    LogCapture log;
    // One component of each kind on a single object, with values picked to be told apart in the
    // checks. Note that "enabled" stands beside "type" and not inside "fields", as it belongs to
    // every component and not to Cloth alone.
    auto root = Make(R"({"components": [
        {"type": "ParticleSystem", "fields": {"duration": 1.5, "looping": true, "playOnAwake": false,
          "rateOverTime": 12, "startLifetime": 0.75, "startColor": [1, 0, 0, 1], "maxParticles": 50}},
        {"type": "TrailRenderer", "fields": {"time": 0.3, "startWidth": 0.5, "endColor": [1, 1, 1, 0]}},
        {"type": "Animation", "fields": {"clip": {"name": "swing", "length": 0.8, "loop": true},
          "playAutomatically": false}},
        {"type": "Camera", "fields": {"fieldOfView": 40, "farClipPlane": 300, "clearFlags": "SolidColor",
          "backgroundColor": [0, 0, 0, 1]}},
        {"type": "Cloth", "enabled": false},
        {"type": "Animator", "fields": {"controller": "Animators/FightSet0", "applyRootMotion": false}}]})");
    ASSERT_TRUE(root);
    EXPECT_FALSE(log.Contains("skipped"));
    auto particles = root->GetComponent<ParticleSystem>();
    EXPECT_FLOAT_EQ(particles->GetDuration(), 1.5f);
    EXPECT_TRUE(particles->GetLooping());
    EXPECT_FALSE(particles->GetPlayOnAwake());
    EXPECT_FLOAT_EQ(particles->GetRateOverTime(), 12.0f);
    EXPECT_EQ(particles->GetMaxParticles(), 50);
    EXPECT_EQ(particles->GetStartColor(), glm::vec4(1, 0, 0, 1));
    auto trail = root->GetComponent<TrailRenderer>();
    EXPECT_FLOAT_EQ(trail->GetTime(), 0.3f);
    EXPECT_FLOAT_EQ(trail->GetStartWidth(), 0.5f);
    auto animation = root->GetComponent<Animation>();
    EXPECT_EQ(animation->GetClip().name, "swing");
    EXPECT_TRUE(animation->GetClip().loop);
    auto camera = root->GetComponent<Camera>();
    EXPECT_FLOAT_EQ(camera->GetFieldOfView(), 40.0f);
    // Enum fields are written by name in the template and matched to the enumerator.
    EXPECT_EQ(camera->GetClearFlags(), CameraClearFlags::SolidColor);
    EXPECT_FALSE(root->GetComponent<Cloth>()->IsEnabled());
    auto animator = root->GetComponent<Anim::Animator>();
    ASSERT_TRUE(animator);
    // The text holds only a path; the controller is loaded through the asset root set in SetUp, so
    // this also fails if that root is wrong.
    ASSERT_TRUE(animator->GetRuntimeAnimatorController());
    EXPECT_FALSE(animator->GetApplyRootMotion());

    // Emptied so that the message looked for next can only come from the second template.
    log.Clear();
    auto missing = Make(
        R"({"components": [{"type": "Animator", "fields": {"controller": "Animators/Nope"}}]})");
    ASSERT_TRUE(missing);
    EXPECT_TRUE(log.Contains("the controller \"Animators/Nope\" did not load"));
    // A controller that cannot be loaded costs the Animator its controller but not its place on
    // the object.
    EXPECT_FALSE(missing->GetComponent<Anim::Animator>()->GetRuntimeAnimatorController());
}

TEST_F(BuiltinComponentTypesTest, AClonesRenderersAndAnimatorShareTheOriginalsAssets) {
    // Covers both sorts of reference a clone has to deal with: assets, which stay shared, and
    // bones, which are objects within the hierarchy and need to be swapped for the copy's own.
    auto root = Make(R"({"name": "Sword", "components": [
        {"type": "MeshFilter", "fields": {"mesh": {"name": "blade"}}},
        {"type": "MeshRenderer", "fields": {"materials": [{"name": "steel"}, {"name": "leather"}]}},
        {"type": "Animator", "fields": {"controller": "Animators/FightSet0"}}],
      "children": [{"name": "Tip", "components": [{"type": "SkinnedMeshRenderer", "fields": {
          "bones": [{"ref": "Tip"}], "rootBone": {"ref": "Tip"}}}]}]})");
    ASSERT_TRUE(root);
    auto copy = ObjectCloner::Clone(*root);
    ASSERT_TRUE(copy);
    // Compares the references themselves, so an equal but separate mesh would not pass.
    EXPECT_EQ(copy->GetComponent<MeshFilter>()->GetSharedMesh(),
              root->GetComponent<MeshFilter>()->GetSharedMesh());
    EXPECT_EQ(copy->GetComponent<MeshRenderer>()->GetSharedMaterials(),
              root->GetComponent<MeshRenderer>()->GetSharedMaterials());
    EXPECT_EQ(copy->GetComponent<Anim::Animator>()->GetRuntimeAnimatorController(),
              root->GetComponent<Anim::Animator>()->GetRuntimeAnimatorController());
    // Bones inside the copy are the copy's own.
    Transform* tip = copy->GetTransform().Find("Tip");
    // Reached through the copy's own Tip, so a bone still pointing at the original's Tip fails the
    // two comparisons below.
    auto skinned = tip->GetGameObject().GetComponent<SkinnedMeshRenderer>();
    ASSERT_EQ(skinned->BoneCount(), 1u);
    EXPECT_EQ(skinned->GetBones()[0].Get(), tip);
    EXPECT_EQ(skinned->GetRootBone().Get(), tip);
}

TEST_F(BuiltinComponentTypesTest, PhysicsTakesShapesBodiesAndJointsBetweenThem) {
    LogCapture log;
    // A body on the root, one on Hips and one on Head below it, with a joint from Head to Hips.
    // Layer names are resolved to numbers when the template is read, and the joint's ref is a path
    // from the root, not from Head.
    auto root = Make(R"({"name": "Doll", "layer": "Ignore Raycast", "components": [
        {"type": "CapsuleCollider", "fields": {"center": [0, 0.9, 0], "radius": 0.3, "height": 1.8,
          "direction": 1}},
        {"type": "Rigidbody", "fields": {"mass": 70, "constraints": 112, "useGravity": false}}],
      "children": [{"name": "Hips", "components": [
          {"type": "BoxCollider", "fields": {"size": [0.3, 0.2, 0.2], "isTrigger": true}},
          {"type": "Rigidbody", "fields": {"mass": 12, "isKinematic": true}}],
        "children": [{"name": "Head", "components": [
          {"type": "SphereCollider", "fields": {"radius": 0.11}},
          {"type": "Rigidbody", "fields": {"mass": 5, "isKinematic": true}},
          {"type": "CharacterJoint", "fields": {"connectedBody": {"ref": "Hips"},
            "lowTwistLimit": -10, "swing1Limit": 25, "axis": [0, 1, 0]}}]}]}]})");
    ASSERT_TRUE(root);
    EXPECT_FALSE(log.Contains("skipped"));
    EXPECT_EQ(root->GetLayer(), LayerMask::NameToLayer("Ignore Raycast"));
    auto capsule = root->GetComponent<CapsuleCollider>();
    EXPECT_FLOAT_EQ(capsule->GetHeight(), 1.8f);
    EXPECT_EQ(capsule->GetCenter(), glm::vec3(0, 0.9f, 0));
    auto body = root->GetComponent<Rigidbody>();
    EXPECT_FLOAT_EQ(body->GetMass(), 70.0f);
    // The template writes the constraints as the number 112, which has to equal the
    // FREEZE_ROTATION mask.
    EXPECT_EQ(body->GetConstraints(), FREEZE_ROTATION);
    EXPECT_FALSE(body->GetUseGravity());
    GameObject& hips = root->GetTransform().Find("Hips")->GetGameObject();
    GameObject& head = root->GetTransform().Find("Hips/Head")->GetGameObject();
    EXPECT_TRUE(hips.GetComponent<BoxCollider>()->IsTrigger());
    EXPECT_TRUE(hips.GetComponent<Rigidbody>()->IsKinematic());
    auto joint = head.GetComponent<CharacterJoint>();
    ASSERT_TRUE(joint);
    // The ref names the object Hips, but the field wants a body, so it resolves to the Rigidbody
    // found on that object.
    EXPECT_EQ(joint->GetConnectedBody(), hips.GetComponent<Rigidbody>().Get());
    EXPECT_FLOAT_EQ(joint->GetLowTwistLimit(), -10.0f);
    EXPECT_EQ(joint->GetAxis(), glm::vec3(0, 1, 0));

    // A clone's joint holds on to the clone's own body.
    auto copy = ObjectCloner::Clone(*root);
    ASSERT_TRUE(copy);
    GameObject& copyHips = copy->GetTransform().Find("Hips")->GetGameObject();
    auto copyJoint =
        copy->GetTransform().Find("Hips/Head")->GetGameObject().GetComponent<CharacterJoint>();
    // A joint copied without remapping would still be tied to the original's hips, and moving one
    // doll would pull on the other.
    EXPECT_EQ(copyJoint->GetConnectedBody(), copyHips.GetComponent<Rigidbody>().Get());
    EXPECT_FLOAT_EQ(copyJoint->GetSwing1Limit(), 25.0f);
}

// Guards the template's data, not only the loader: the counts below have to be changed together
// with the shipped fighter.
TEST_F(BuiltinComponentTypesTest, TheShippedFighterIsARagdollOfRealBodies) {
    auto fighter = PrefabLoader::Load("Prefabs/Fighter");
    ASSERT_TRUE(fighter);
    auto instance = fighter->Instantiate();
    ASSERT_TRUE(instance);
    EXPECT_TRUE(instance->GetComponent<CapsuleCollider>());
    EXPECT_TRUE(instance->GetComponent<Anim::Animator>()->GetRuntimeAnimatorController());
    Transform* armature = instance->GetTransform().Find("Armature");
    ASSERT_NE(armature, nullptr);
    // Searched from Armature down, so the capsule on the fighter's root is not mixed up with the
    // limbs.
    auto joints = armature->GetGameObject().GetComponentsInChildren<CharacterJoint>();
    auto bodies = armature->GetGameObject().GetComponentsInChildren<Rigidbody>();
    EXPECT_EQ(bodies.size(), 14u);
    // One joint fewer than bodies, as a tree of limbs needs: the topmost body hangs on nothing and
    // every other one on a parent.
    EXPECT_EQ(joints.size(), 13u);
    for (const auto& joint : joints) {
        Rigidbody* to = joint->GetConnectedBody();
        ASSERT_NE(to, nullptr) << joint->GetGameObject().GetName();
        // Each limb hangs on a limb above it in the skeleton.
        EXPECT_TRUE(joint->GetTransform().IsChildOf(to->GetTransform()))
            << joint->GetGameObject().GetName();
        // While the fighter is animated the limbs are kinematic, so physics does not move them.
        EXPECT_TRUE(joint->GetComponent<Rigidbody>()->IsKinematic());
    }
    for (const auto& body : bodies) {
        // Asking for the base type finds a box, sphere or capsule alike, so the check holds for
        // whichever shape a limb uses.
        auto colliders = body->GetGameObject().GetComponents<Collider>();
        ASSERT_EQ(colliders.size(), 1u) << body->GetGameObject().GetName();
        EXPECT_TRUE(colliders[0]->IsTrigger());
    }
    auto skinned =
        instance->GetTransform().Find("Body")->GetGameObject().GetComponent<SkinnedMeshRenderer>();
    ASSERT_TRUE(skinned);
    EXPECT_EQ(skinned->BoneCount(), 25u);
    for (const auto& name : skinned->GetBoneNames()) EXPECT_FALSE(name.empty());
}

// The ragdoll switch on the shipped template: limbs become solid dynamic
// bodies, the fighter's own capsule steps aside, and the body collapses onto
// the ground without coming apart.
TEST_F(BuiltinComponentTypesTest, TheShippedFightersRagdollFallsAndStaysJoined) {
    // The settings are put in place before any collider or body of this test exists, and the test
    // ends here if they do not load.
    ASSERT_TRUE(Physics::ApplySettings("Settings/Physics"));
    auto ground = GameObject::Create("Ground");
    // The box is 1 high and centred at -0.5, so its top lies at y = 0, the level the later height
    // checks count from.
    ground->GetTransform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
    auto fighter = PrefabLoader::Load("Prefabs/Fighter");
    ASSERT_TRUE(fighter);
    auto instance = fighter->Instantiate();
    ASSERT_TRUE(instance);
    // Turned off before the limbs become solid, so they do not collide with the capsule that
    // encloses the fighter.
    instance->GetComponent<CapsuleCollider>()->SetEnabled(false);
    Transform* armature = instance->GetTransform().Find("Armature");
    ASSERT_NE(armature, nullptr);
    auto bodies = armature->GetGameObject().GetComponentsInChildren<Rigidbody>();
    auto joints = armature->GetGameObject().GetComponentsInChildren<CharacterJoint>();
    ASSERT_EQ(bodies.size(), 14u);
    // Both switches are needed before the first frame: a trigger would sink through the ground,
    // and a kinematic body would not fall at all.
    for (const auto& body : bodies) {
        for (const auto& collider : body->GetGameObject().GetComponents<Collider>())
            collider->SetIsTrigger(false);
        body->SetIsKinematic(false);
    }
    Transform* hips = armature->Find("Root/Hips");
    ASSERT_NE(hips, nullptr);
    // Taken before any frame runs, as the reference for how far the body drops.
    const float startHips = hips->GetPosition().y;
    float worstGap = 0.0f;
    // 180 frames of 1/60 s are three seconds, time enough to collapse and come to rest.
    for (int frame = 0; frame < 180; ++frame) {
        Step(1.0 / 60.0);
        for (const auto& joint : joints) {
            // A joint holds one point on each of its two bodies together, so the distance between
            // both points in world space shows how far it has been pulled apart.
            const float gap =
                glm::length(joint->GetWorldAnchor() - joint->GetConnectedWorldAnchor());
            // std::max(worstGap, NaN) returns worstGap, which would hide a simulation that blew
            // up. A gap that is not finite is therefore recorded as 1e9, and since later maxima
            // cannot go below that, the check after the loop fails.
            worstGap = std::isfinite(gap) ? std::max(worstGap, gap) : 1e9f;
        }
    }
    // This is the worst gap of all joints over all frames, so even a brief tear during the fall
    // counts.
    EXPECT_LT(worstGap, 0.05f);
    // The hips have to come down by more than 0.3, which rules out a ragdoll that stays on its
    // feet.
    EXPECT_LT(hips->GetPosition().y, startHips - 0.3f);
    for (const auto& body : bodies) {
        const glm::vec3 p = body->GetTransform().GetPosition();
        // The ground's top is at 0; the margin of 0.1 allows a limb to sink in slightly but not to
        // pass through.
        EXPECT_GT(p.y, -0.1f) << body->GetGameObject().GetName();
        // Height is left out here: the distance is measured along the ground from the origin, so a
        // limb flung away sideways is caught.
        EXPECT_LT(glm::length(glm::vec2(p.x, p.z)), 3.0f) << body->GetGameObject().GetName();
    }
}

}  // namespace
}  // namespace PrefabTest
