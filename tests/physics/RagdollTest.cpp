/*
 * Builds a jointed fighter from a table of limbs and checks that it falls, holds together and can
 * pass from animation to physics. BuildRagdoll walks the table once, making an object, a body, a
 * collider and, past the hips, a joint for each limb; the tests then pick limbs by table index.
 * WorstJointGap measures the widest separation at the joints. One test starts with dynamic limbs,
 * the other with kinematic triggers that it switches over halfway.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Physics.h"
#include "tests/physics/PhysicsFixture.h"
#include "tests/support/EngineTest.h"

using namespace Platform;
using namespace PhysicsTesting;

namespace {

// A fighter's skeleton of fourteen limbs, each a body on its own object with
// a joint to its parent limb and its collider on a child object.
struct Limb {
    const char* name;
    int parent;  // index in the table, -1: the fighter's root
    glm::vec3 local;
    EColliderShape shape;
    glm::vec3 size;  // sphere: radius; capsule: radius, height, direction; box: size
    glm::vec3 centre;
};

// A parent must stand before its children, because BuildRagdoll looks it up among the limbs
// already made. The tests also use fixed rows (0 hips, 3 head, 7 right upper arm), so inserting or
// moving a row shifts those as well as the parent numbers.
const std::vector<Limb>& Skeleton() {
    using S = EColliderShape;
    static const std::vector<Limb> limbs = {
        {"Hips", -1, {0, 1.0f, 0}, S::BOX, {0.3f, 0.2f, 0.2f}, {0, 0, 0}},
        {"Spine", 0, {0, 0.15f, 0}, S::CAPSULE, {0.12f, 0.3f, 1}, {0, 0.1f, 0}},
        {"Chest", 1, {0, 0.2f, 0}, S::BOX, {0.35f, 0.25f, 0.2f}, {0, 0.12f, 0}},
        {"Head", 2, {0, 0.3f, 0}, S::SPHERE, {0.11f, 0, 0}, {0, 0.1f, 0}},
        {"LeftArmUp", 2, {-0.2f, 0.2f, 0}, S::CAPSULE, {0.05f, 0.3f, 0}, {-0.15f, 0, 0}},
        {"LeftArmDown", 4, {-0.3f, 0, 0}, S::CAPSULE, {0.045f, 0.28f, 0}, {-0.14f, 0, 0}},
        {"LeftHand", 5, {-0.28f, 0, 0}, S::SPHERE, {0.05f, 0, 0}, {-0.05f, 0, 0}},
        {"RightArmUp", 2, {0.2f, 0.2f, 0}, S::CAPSULE, {0.05f, 0.3f, 0}, {0.15f, 0, 0}},
        {"RightArmDown", 7, {0.3f, 0, 0}, S::CAPSULE, {0.045f, 0.28f, 0}, {0.14f, 0, 0}},
        {"RightHand", 8, {0.28f, 0, 0}, S::SPHERE, {0.05f, 0, 0}, {0.05f, 0, 0}},
        {"LeftLegUp", 0, {-0.1f, -0.05f, 0}, S::CAPSULE, {0.07f, 0.45f, 1}, {0, -0.22f, 0}},
        {"LeftLegDown", 10, {0, -0.45f, 0}, S::CAPSULE, {0.06f, 0.45f, 1}, {0, -0.22f, 0}},
        {"RightLegUp", 0, {0.1f, -0.05f, 0}, S::CAPSULE, {0.07f, 0.45f, 1}, {0, -0.22f, 0}},
        {"RightLegDown", 12, {0, -0.45f, 0}, S::CAPSULE, {0.06f, 0.45f, 1}, {0, -0.22f, 0}},
    };
    return limbs;
}

struct Ragdoll {
    Ref<GameObject> root;
    // Bodies and colliders share the table's index. The pointers own nothing and are good only
    // while the limbs exist.
    std::vector<Rigidbody*> bodies;
    std::vector<Collider*> colliders;
    // One shorter than the other lists, since the hips have no joint: joints[0] belongs to limb 1,
    // the spine.
    std::vector<CharacterJoint*> joints;
};

Ragdoll BuildRagdoll(const glm::vec3& at, bool alive) {
    Ragdoll doll;
    doll.root = Place("Fighter", at);
    std::vector<GameObject*> objects;
    for (const auto& limb : Skeleton()) {
        GameObject* parent = limb.parent < 0 ? doll.root.Get() : objects[size_t(limb.parent)];
        auto object = GameObject::Create(limb.name, Ref<GameObject>(*parent));
        object->GetTransform().SetLocalPosition(limb.local);
        auto body = object->AddComponent<Rigidbody>();
        body->SetMass(limb.parent < 0 ? 10.0f : 3.0f);
        body->SetIsKinematic(alive);
        // Trigger events name the collider's own object, so a touch on this limb is logged with
        // the "Collider" suffix.
        auto holder = GameObject::Create(std::string(limb.name) + "Collider", object);
        holder->GetTransform().SetLocalPosition(limb.centre);
        Collider* collider = nullptr;
        switch (limb.shape) {
            case EColliderShape::SPHERE:
                collider = holder->AddComponent<SphereCollider>().Get();
                static_cast<SphereCollider*>(collider)->SetRadius(limb.size.x);
                break;
            case EColliderShape::CAPSULE: {
                auto capsule = holder->AddComponent<CapsuleCollider>();
                capsule->SetRadius(limb.size.x);
                capsule->SetHeight(limb.size.y);
                // 0 for the arms, which reach out sideways, and 1 for the spine and legs, which
                // run up and down.
                capsule->SetDirection(int(limb.size.z));
                collider = capsule.Get();
                break;
            }
            case EColliderShape::BOX:
                collider = holder->AddComponent<BoxCollider>().Get();
                static_cast<BoxCollider*>(collider)->SetSize(limb.size);
                break;
        }
        collider->SetIsTrigger(alive);
        if (limb.parent >= 0) {
            auto joint = object->AddComponent<CharacterJoint>();
            joint->SetConnectedBody(doll.bodies[size_t(limb.parent)]);
            // The main axis runs along the limb: X for arms and hands, Y for the rest. The swing
            // axis must differ from it, hence Z and X.
            const bool arm = std::string(limb.name).find("Arm") != std::string::npos ||
                             std::string(limb.name).find("Hand") != std::string::npos;
            joint->SetAxis(arm ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0));
            joint->SetSwingAxis(arm ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0));
            doll.joints.push_back(joint.Get());
        }
        objects.push_back(object.Get());
        doll.bodies.push_back(body.Get());
        doll.colliders.push_back(collider);
    }
    return doll;
}

float WorstJointGap(const Ragdoll& doll) {
    float worst = 0.0f;
    for (const CharacterJoint* joint : doll.joints) {
        const float gap = glm::length(joint->GetWorldAnchor() - joint->GetConnectedWorldAnchor());
        // std::max(worst, NaN) would return worst and hide a simulation that blew up, so a gap
        // that is not finite becomes a huge one, which later joints cannot lower.
        worst = std::isfinite(gap) ? std::max(worst, gap) : 1e9f;
    }
    return worst;
}

using RagdollTest = Testing::EngineTest;

TEST_F(RagdollTest, FallsUnderGravityAndStaysJoined) {
    AddGround(0.0f);
    // Raised by 0.6, the hips start at 1.6 and the lower legs end about 0.65 above the ground, so
    // the doll drops before it lands.
    auto doll = BuildRagdoll({0, 0.6f, 0}, /*alive*/ false);
    doll.bodies[3]->AddForce({0, 0, 20}, EForceMode::IMPULSE);  // a push on the head
    const float startHips = doll.bodies[0]->GetTransform().GetPosition().y;
    float worst = 0.0f;
    for (int frame = 0; frame < 180; ++frame) {
        Step(1.0 / 60.0);
        // Taken every frame, so a joint that springs apart on impact and closes again still
        // counts.
        worst = std::max(worst, WorstJointGap(doll));
    }
    EXPECT_LT(worst, 0.04f);
    const glm::vec3 hips = doll.bodies[0]->GetTransform().GetPosition();
    EXPECT_LT(hips.y, startHips - 0.5f);
    for (Rigidbody* body : doll.bodies) {
        SCOPED_TRACE(body->GetGameObject().GetName());
        // Lying on the ground: nothing sank through it or flew off.
        const glm::vec3 p = body->GetTransform().GetPosition();
        EXPECT_GT(p.y, -0.05f);
        EXPECT_LT(p.y, 0.6f);
        EXPECT_LT(glm::length(glm::vec2(p.x, p.z)), 2.5f);
    }
}

// Alive the limbs are animated triggers; the ragdoll switch makes them solid,
// dynamic bodies, and the push of the last blow throws the hit limb.
TEST_F(RagdollTest, TheRagdollSwitchHandsAnimatedLimbsToPhysics) {
    AddGround(0.0f);
    auto doll = BuildRagdoll({0, 0, 0}, /*alive*/ true);
    // The right upper arm starts at (0.2, 1.55) and its capsule is centred 0.15 further out,
    // exactly here. The blade spans x 0.25 to 0.45, between the chest's edge at 0.175 and the
    // lower arm's start at 0.5.
    auto blade = Place("Blade", {0.35f, 1.55f, 0});
    AddSphere(*blade, 0.1f, true);
    auto& bladeLog = *blade->AddComponent<Recorder>();
    Advance(0.5);
    // Standing: nothing moved, the blade touches the right upper arm only.
    EXPECT_EQ(doll.bodies[0]->GetTransform().GetPosition(), glm::vec3(0, 1.0f, 0));
    EXPECT_EQ(bladeLog.events, (std::vector<std::string>{"enter:RightArmUpCollider"}));
    EXPECT_LT(WorstJointGap(doll), 1e-5f);

    // Both flags have to change: a limb left as a trigger would meet no ground, and one left
    // kinematic would ignore the push below.
    for (size_t i = 0; i < doll.bodies.size(); ++i) {
        doll.colliders[i]->SetIsTrigger(false);
        doll.bodies[i]->SetIsKinematic(false);
    }
    doll.bodies[7]->AddForce(glm::vec3(30, 0, 0), EForceMode::IMPULSE);
    // An impulse acts at once, before a step runs: 30 on a 3 kg limb gives 10 m/s.
    EXPECT_NEAR(doll.bodies[7]->GetVelocity().x, 10.0f, 1e-4f);
    Advance(2.0);
    EXPECT_LT(WorstJointGap(doll), 0.04f);
    EXPECT_LT(doll.bodies[0]->GetTransform().GetPosition().y, 0.5f);
    // The arm began at x = 0.2, so the blow must have carried it at least a quarter of a metre.
    EXPECT_GT(doll.bodies[7]->GetTransform().GetPosition().x, 0.45f);
}

}  // namespace
