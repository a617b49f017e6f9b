/*
 * Checks what a ray reports and which objects are allowed to meet: hit point, normal, distance,
 * collider and owning body, filtered by layer, trigger setting and the layer collision matrix.
 * Most tests place a few shapes and query them directly, often without a step in between, because
 * queries must see the world as it stands now. Layer names and ignored pairs are set through
 * static calls, so the tests that change them put them back at the end.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/GameObject.h"
#include "platform/physics/Physics.h"
#include "tests/physics/PhysicsFixture.h"
#include "tests/support/EngineTest.h"

using namespace Platform;
using namespace PhysicsTesting;

namespace {

class RaycastTest : public Testing::EngineTest {
protected:
    // Layer numbers, not masks: a query needs 1 << kFighter, which is 256.
    static constexpr int kFighter = 8;
    static constexpr int kWall = 9;

    // A standing fighter capsule: radius 0.4, height 2, centred 1 m up.
    CapsuleCollider& Fighter(const glm::vec3& at) {
        auto fighter = Place("Fighter", at);
        fighter->SetLayer(kFighter);
        // Kinematic, so the fighter stays where it is placed even when steps run.
        fighter->AddComponent<Rigidbody>()->SetIsKinematic(true);
        auto capsule = fighter->AddComponent<CapsuleCollider>();
        capsule->SetRadius(0.4f);
        capsule->SetHeight(2.0f);
        // With the centre 1 m up and a total height of 2, the object's origin is at the feet and
        // the top of the head cap at y = 2.
        capsule->SetCenter({0, 1, 0});
        return *capsule;
    }
};

TEST_F(RaycastTest, HitsACapsuleAtItsSurfaceAndMissesWhenMasked) {
    auto& capsule = Fighter({0, 0, 0});
    struct Case {
        const char* name;
        glm::vec3 origin;
        glm::vec3 direction;
        float maxDistance;
        int mask;
        bool hits;
        glm::vec3 point;
        glm::vec3 normal;
    };
    const int fighters = 1 << kFighter;
    // Rays from x = -3 meet the surface at -0.4, 2.6 m away, so a limit of 2.5 falls just short.
    // The ray from behind has a direction of length 2, yet its distance must come out as 3.6 m and
    // not 1.8: the length of the direction does not scale the result. A zero direction is a miss.
    const Case cases[] = {
        {"side at the waist", {-3, 1, 0}, {1, 0, 0}, 10, fighters, true, {-0.4f, 1, 0}, {-1, 0, 0}},
        {"down on the head cap", {0, 5, 0}, {0, -1, 0}, 10, fighters, true, {0, 2, 0}, {0, 1, 0}},
        {"from behind", {0, 0.5f, 4}, {0, 0, -2}, 10, fighters, true, {0, 0.5f, 0.4f}, {0, 0, 1}},
        {"masked out", {-3, 1, 0}, {1, 0, 0}, 10, 1 << kWall, false, {}, {}},
        {"default mask",
         {-3, 1, 0},
         {1, 0, 0},
         10,
         LayerMask::kDefaultRaycastLayers,
         true,
         {-0.4f, 1, 0},
         {-1, 0, 0}},
        {"too short", {-3, 1, 0}, {1, 0, 0}, 2.5f, fighters, false, {}, {}},
        {"passes over", {-3, 2.5f, 0}, {1, 0, 0}, 10, fighters, false, {}, {}},
        {"zero direction", {-3, 1, 0}, {0, 0, 0}, 10, fighters, false, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh for each case, so the null check after a miss cannot see the collider of the case
        // before.
        RaycastHit hit;
        ASSERT_EQ(Physics::Raycast(c.origin, c.direction, c.maxDistance, c.mask, hit), c.hits);
        if (!c.hits) {
            EXPECT_EQ(hit.collider, nullptr);
            continue;
        }
        EXPECT_EQ(hit.collider, &capsule);
        EXPECT_EQ(hit.rigidbody, capsule.GetAttachedRigidbody());
        EXPECT_NEAR(glm::length(hit.point - c.point), 0.0f, 2e-3f);
        // For unit normals the dot product is the cosine of the angle between them, so this allows
        // about 2.6 degrees.
        EXPECT_NEAR(glm::dot(hit.normal, c.normal), 1.0f, 1e-3f);
        EXPECT_NEAR(hit.distance, glm::length(hit.point - c.origin), 1e-3f);
    }
}

// The animator driver resizes the capsule every frame; the next query sees it.
TEST_F(RaycastTest, SeesTheCapsuleResizedAndMovedWithoutAStep) {
    auto& capsule = Fighter({0, 0, 0});
    RaycastHit hit;
    // Mask -1 has every bit set and so lets all layers through.
    ASSERT_TRUE(Physics::Raycast({-3, 1, 0}, {1, 0, 0}, 10, -1, hit));
    EXPECT_NEAR(hit.point.x, -0.4f, 2e-3f);
    capsule.SetRadius(0.7f);
    ASSERT_TRUE(Physics::Raycast({-3, 1, 0}, {1, 0, 0}, 10, -1, hit));
    EXPECT_NEAR(hit.point.x, -0.7f, 2e-3f);
    capsule.GetTransform().SetPosition({1, 0, 0});
    ASSERT_TRUE(Physics::Raycast({-3, 1, 0}, {1, 0, 0}, 10, -1, hit));
    // The centre is now at x = 1 and the radius is still 0.7, which puts the near side at 0.3.
    EXPECT_NEAR(hit.point.x, 0.3f, 2e-3f);
    capsule.SetDirection(CapsuleCollider::X_AXIS);  // lying along X: 2 m long
    ASSERT_TRUE(Physics::Raycast({-3, 1, 0}, {1, 0, 0}, 10, -1, hit));
    // Lying down, the capsule reaches half its height from the centre: 1 - 1 = 0.
    EXPECT_NEAR(hit.point.x, 0.0f, 2e-3f);
    capsule.SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({-3, 1, 0}, {1, 0, 0}, 10, -1, hit));
}

// The nearest hit wins; triggers count unless the query ignores them; the
// hit collider is the child collider of a compound body, not the body.
TEST_F(RaycastTest, NearestColliderOfACompoundAndTriggersOnRequest) {
    auto body = Place("Body", {0, 0, 0});
    body->AddComponent<Rigidbody>()->SetUseGravity(false);
    auto near = GameObject::Create("Near", body);
    near->GetTransform().SetLocalPosition({-1, 0, 0});
    auto& nearSphere = AddSphere(*near, 0.25f);
    auto far = GameObject::Create("Far", body);
    far->GetTransform().SetLocalPosition({1, 0, 0});
    auto& farSphere = AddSphere(*far, 0.25f);
    auto sensor = Place("Sensor", {-2, 0, 0});
    auto& sensorSphere = AddSphere(*sensor, 0.25f, true);

    RaycastHit hit;
    // Along the ray the surfaces come at x = -2.25 (sensor), -1.25 (near) and 0.75 (far). Each
    // query below removes the front one and must find the next.
    ASSERT_TRUE(Physics::Raycast({-5, 0, 0}, {1, 0, 0}, 20, -1, hit));
    EXPECT_EQ(hit.collider, &sensorSphere);
    // The sensor has no body above it, so a hit can carry a collider and no rigidbody.
    EXPECT_EQ(hit.rigidbody, nullptr);
    ASSERT_TRUE(
        Physics::Raycast({-5, 0, 0}, {1, 0, 0}, 20, -1, hit, EQueryTriggerInteraction::IGNORE));
    EXPECT_EQ(hit.collider, &nearSphere);
    EXPECT_EQ(hit.rigidbody, body->GetComponent<Rigidbody>().Get());
    // The layer is read from the child that holds the collider: hiding Near leaves Far in view,
    // though both belong to one body.
    near->SetLayer(kWall);
    ASSERT_TRUE(Physics::Raycast({-5, 0, 0}, {1, 0, 0}, 20, ~(1 << kWall), hit,
                                 EQueryTriggerInteraction::IGNORE));
    EXPECT_EQ(hit.collider, &farSphere);
    EXPECT_NEAR(hit.point.x, 0.75f, 2e-3f);
}

TEST_F(RaycastTest, NamedLayersAndMasks) {
    LayerMask::SetLayerName(kFighter, "Fighter");
    LayerMask::SetLayerName(kWall, "Walls");
    struct Case {
        const char* name;
        int layer;
    };
    const Case cases[] = {{"Default", 0},   {"Ignore Raycast", 2}, {"UI", 5}, {"Fighter", kFighter},
                          {"Walls", kWall}, {"Nothing", -1},       {"", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LayerMask::NameToLayer(c.name), c.layer);
        // A failed lookup gives -1, which is no layer to turn back into a name.
        if (c.layer >= 0) {
            EXPECT_EQ(LayerMask::LayerToName(c.layer), c.name);
        }
    }
    // The unknown name adds no bit: 256 | 512 = 768.
    EXPECT_EQ(LayerMask::GetMask({"Fighter", "Walls", "Nothing"}), (1 << kFighter) | (1 << kWall));
    EXPECT_EQ(LayerMask::LayerToName(40), "");
    LayerMask::SetLayerName(kFighter, "");
    LayerMask::SetLayerName(kWall, "");
}

// The collision matrix: layers told to ignore each other give no trigger
// events and no contacts; every other pair still meets.
TEST_F(RaycastTest, IgnoredLayerPairsNeitherTouchNorTrigger) {
    struct Case {
        const char* name;
        int ballLayer;
        bool ignore;
        bool lands;
    };
    // The last case ignores the fighter and wall pair but puts the ball on the wall layer, so wall
    // still meets wall and the ball lands.
    const Case cases[] = {
        {"default layers meet", 0, false, true},
        {"fighter on walls, ignored", kFighter, true, false},
        {"wall layer with itself, ignored", kWall, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Physics::IgnoreLayerCollision(kFighter, kWall, c.ignore);
        // Asked with the layers swapped, because the matrix must be symmetric.
        EXPECT_EQ(Physics::GetIgnoreLayerCollision(kWall, kFighter), c.ignore);
        auto& ground = AddGround(0.0f);
        ground.GetGameObject().SetLayer(kWall);
        auto sensor = Place("Sensor", {5, 0, 0});
        sensor->SetLayer(kWall);
        AddSphere(*sensor, 0.5f, true);
        auto& sensorLog = *sensor->AddComponent<Recorder>();
        // Half a metre above its resting height of 0.5. With nothing to stop it, one second of
        // free fall takes it several metres below the ground.
        auto ball = Place("Ball", {0, 1, 0});
        ball->SetLayer(c.ballLayer);
        AddSphere(*ball, 0.5f);
        ball->AddComponent<Rigidbody>();
        // Starts inside the sensor, so the enter event comes without any movement. At 5 m to the
        // side it is clear of the ball.
        auto kinematic = Place("Passer", {5, 0, 0});
        kinematic->SetLayer(c.ballLayer);
        kinematic->AddComponent<Rigidbody>()->SetIsKinematic(true);
        AddSphere(*kinematic, 0.3f);
        Advance(1.0, 0.02);
        EXPECT_EQ(ball->GetTransform().GetPosition().y > 0.4f, c.lands);
        EXPECT_EQ(sensorLog.Count("enter:Passer"), c.lands ? 1 : 0);
        // Each round needs an empty world: a Passer left from the first round would enter the last
        // round's sensor too and spoil the count of one.
        Destroy(ground.GetGameObject());
        Destroy(sensor);
        Destroy(ball);
        Destroy(kinematic);
        Step();
    }
    Physics::IgnoreLayerCollision(kFighter, kWall, false);
}

// A collider belongs to the nearest body above it as the hierarchy stands at
// each query: moved under another body, given a body of its own, its body
// disabled, moved out to the top.
TEST_F(RaycastTest, AColliderFollowsTheBodyAboveItAsTheHierarchyChanges) {
    // Both bodies stand at the origin and have no colliders of their own, so the limb stays at (0,
    // 1, 0) under either parent and the same ray keeps finding it.
    auto first = Place("First", {0, 0, 0});
    first->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto second = Place("Second", {0, 0, 0});
    second->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto limb = Place("Limb", {0, 1, 0});
    AddSphere(*limb, 0.3f);
    limb->GetTransform().SetParent(&first->GetTransform());

    // Gives the body that a ray reports for the limb; nullptr means no body, or no hit.
    auto owner = [&]() -> Rigidbody* {
        RaycastHit hit;
        if (!Physics::Raycast({-3, 1, 0}, {1, 0, 0}, 10, LayerMask::kDefaultRaycastLayers, hit))
            return nullptr;
        EXPECT_EQ(hit.collider, limb->GetComponent<SphereCollider>().Get());
        return hit.rigidbody;
    };
    EXPECT_EQ(owner(), first->GetComponent<Rigidbody>().Get());
    // Lets the simulation take in the limb under its first body, so the changes below act on a
    // collider already in use.
    Step();

    struct Case {
        const char* name;
        std::function<void()> change;
        // Worked out after the change, since the limb has no body of its own until the second case
        // adds one.
        std::function<Rigidbody*()> expected;
    };
    // The cases run in order on the same objects and build on each other. With its own body
    // disabled the limb falls back to the second, because the first case moved it there; that body
    // stays disabled to the end, so the last case finds the first body.
    const Case cases[] = {
        {"moved under the second body",
         [&] { limb->GetTransform().SetParent(&second->GetTransform()); },
         [&] { return second->GetComponent<Rigidbody>().Get(); }},
        {"given a body of its own", [&] { limb->AddComponent<Rigidbody>()->SetIsKinematic(true); },
         [&] { return limb->GetComponent<Rigidbody>().Get(); }},
        {"its own body disabled", [&] { limb->GetComponent<Rigidbody>()->SetEnabled(false); },
         [&] { return second->GetComponent<Rigidbody>().Get(); }},
        {"the second body disabled", [&] { second->GetComponent<Rigidbody>()->SetEnabled(false); },
         [&]() -> Rigidbody* { return nullptr; }},
        {"the second body back", [&] { second->GetComponent<Rigidbody>()->SetEnabled(true); },
         [&] { return second->GetComponent<Rigidbody>().Get(); }},
        {"moved out to the top", [&] { limb->GetTransform().SetParent(nullptr); },
         [&]() -> Rigidbody* { return nullptr; }},
        {"moved under the first body",
         [&] { limb->GetTransform().SetParent(&first->GetTransform()); },
         [&] { return first->GetComponent<Rigidbody>().Get(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        // Asked both before and after a step: the query must see the change at once, and the step
        // must not bring back the old owner.
        EXPECT_EQ(owner(), c.expected());
        Step();
        EXPECT_EQ(owner(), c.expected());
    }
}

}  // namespace
