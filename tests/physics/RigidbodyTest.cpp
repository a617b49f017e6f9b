#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "tests/physics/PhysicsFixture.h"
#include "tests/support/EngineTest.h"

using namespace Platform;
using namespace PhysicsTesting;

namespace {

using RigidbodyTest = Testing::EngineTest;

Rigidbody& FloatingBall(const char* name, float mass, bool kinematic = false) {
    auto ball = Place(name, {0, 5, 0});
    AddSphere(*ball, 0.25f);
    auto body = ball->AddComponent<Rigidbody>();
    body->SetMass(mass);
    body->SetUseGravity(false);
    body->SetIsKinematic(kinematic);
    return *body;
}

TEST_F(RigidbodyTest, ImpulseOfThirtyOnOneKilogramGivesThirtyMetresPerSecond) {
    auto& body = FloatingBall("Ball", 1.0f);
    Step();
    body.AddForce({30, 0, 0}, EForceMode::IMPULSE);
    EXPECT_FLOAT_EQ(body.GetVelocity().x, 30.0f);
    const float x0 = body.GetTransform().GetPosition().x;
    for (int i = 0; i < 3; ++i) Step(0.02);  // one fixed step each
    EXPECT_NEAR(body.GetVelocity().x, 30.0f, 1e-4f);
    EXPECT_NEAR(body.GetTransform().GetPosition().x - x0, 30.0f * 0.06f, 1e-3f);
}

TEST_F(RigidbodyTest, KinematicBodyIgnoresForcesAndFollowsItsTransform) {
    auto& body = FloatingBall("Ball", 1.0f, true);
    Step();
    for (auto mode : {EForceMode::FORCE, EForceMode::ACCELERATION, EForceMode::IMPULSE,
                      EForceMode::VELOCITY_CHANGE}) {
        body.AddForce({30, 0, 0}, mode);
        body.AddTorque({0, 30, 0}, mode);
    }
    Step(0.02);
    EXPECT_EQ(body.GetTransform().GetPosition(), glm::vec3(0, 5, 0));
    body.GetTransform().SetPosition({1, 5, 0});
    Step(0.02);
    EXPECT_EQ(body.GetTransform().GetPosition(), glm::vec3(1, 5, 0));
    EXPECT_NEAR(body.GetWorldCenterOfMass().x, 1.0f, 1e-5f);
}

// Each mode of AddForce on a 2 kg body over one 0.02 s step.
TEST_F(RigidbodyTest, ForceModesChangeVelocityAsDocumented) {
    struct Case {
        EForceMode mode;
        float expected;  // velocity after one step of a push of 10
    };
    const Case cases[] = {
        {EForceMode::FORCE, 10.0f / 2.0f * 0.02f},
        {EForceMode::ACCELERATION, 10.0f * 0.02f},
        {EForceMode::IMPULSE, 10.0f / 2.0f},
        {EForceMode::VELOCITY_CHANGE, 10.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mode));
        auto& body = FloatingBall("Ball", 2.0f);
        Step(0.02);
        body.AddForce({0, 0, 10}, c.mode);
        Step(0.02);
        EXPECT_NEAR(body.GetVelocity().z, c.expected, 1e-5f);
        // Continuous forces last one step only.
        Step(0.02);
        EXPECT_NEAR(body.GetVelocity().z, c.expected, 1e-5f);
        Destroy(body.GetGameObject());
        Step(0.02);
    }
}

TEST_F(RigidbodyTest, GravityPullsOnlyBodiesThatUseIt) {
    auto& falling = FloatingBall("Falling", 1.0f);
    falling.SetUseGravity(true);
    auto& floating = FloatingBall("Floating", 1.0f);
    floating.GetTransform().SetPosition({3, 5, 0});
    Advance(1.0, 0.02);
    EXPECT_NEAR(falling.GetVelocity().y, -9.81f, 1e-3f);
    EXPECT_NEAR(falling.GetTransform().GetPosition().y, 5.0f - 0.5f * 9.81f, 0.15f);
    EXPECT_EQ(floating.GetVelocity(), glm::vec3(0));
    EXPECT_EQ(floating.GetTransform().GetPosition(), glm::vec3(3, 5, 0));
    Physics::SetGravity({0, 0, 0});
    const float v = falling.GetVelocity().y;
    Advance(0.2, 0.02);
    EXPECT_NEAR(falling.GetVelocity().y, v, 1e-5f);
}

TEST_F(RigidbodyTest, FrozenAxesStayPut) {
    auto& body = FloatingBall("Ball", 1.0f);
    body.SetConstraints(FREEZE_POSITION_X | FREEZE_ROTATION);
    Step();
    body.AddForce({5, 5, 5}, EForceMode::VELOCITY_CHANGE);
    body.AddRelativeTorque({3, 3, 3}, EForceMode::VELOCITY_CHANGE);
    Advance(0.2, 0.02);
    EXPECT_EQ(body.GetVelocity().x, 0.0f);
    EXPECT_NEAR(body.GetVelocity().y, 5.0f, 1e-5f);
    EXPECT_EQ(body.GetTransform().GetPosition().x, 0.0f);
    EXPECT_EQ(body.GetAngularVelocity(), glm::vec3(0));
}

TEST_F(RigidbodyTest, DragSlowsAndAngularVelocityTurns) {
    auto& body = FloatingBall("Ball", 1.0f);
    body.SetDrag(1.0f);
    body.SetAngularDrag(0.0f);
    Step();
    body.SetVelocity({10, 0, 0});
    body.SetAngularVelocity({0, 3.14159265f, 0});
    Advance(1.0, 0.02);
    // 50 steps each keeping 1 / (1 + 0.02) of the speed.
    EXPECT_NEAR(body.GetVelocity().x, 10.0f * std::pow(1.0f / 1.02f, 50.0f), 0.05f);
    // Half a turn about Y in one second.
    EXPECT_NEAR(std::fabs(glm::dot(body.GetTransform().GetRotation(),
                                   glm::angleAxis(3.14159265f, glm::vec3(0, 1, 0)))),
                1.0f, 1e-3f);
}

// Colliders on child objects make the body's shape: the body rests on the
// ground by its child sphere, whose centre is 1 m below the body.
TEST_F(RigidbodyTest, ChildCollidersFormTheBodyShape) {
    AddGround(0.0f);
    auto body = Place("Body", {0, 3, 0});
    auto rb = body->AddComponent<Rigidbody>();
    auto foot = GameObject::Create("Foot", body);
    foot->GetTransform().SetLocalPosition({0, -1, 0});
    AddSphere(*foot, 0.5f);
    auto& log = *body->AddComponent<Recorder>();
    Advance(3.0, 0.02);
    EXPECT_NEAR(body->GetTransform().GetPosition().y, 1.5f, 0.05f);
    EXPECT_NEAR(rb->GetVelocity().y, 0.0f, 0.05f);
    EXPECT_EQ(log.Count("collision:Ground"), 1);
    ASSERT_FALSE(log.collisions.empty());
    EXPECT_GT(log.collisions[0].contacts[0].normal.y, 0.9f);
    EXPECT_LT(log.collisions[0].relativeVelocity.y, 0.0f - -1.0f);
}

// The ragdoll switch: a kinematic body turned dynamic falls from where its
// transform was; turned kinematic again it stays where code puts it.
TEST_F(RigidbodyTest, KinematicSwitchHandsTheBodyBetweenAnimationAndPhysics) {
    auto& body = FloatingBall("Ball", 1.0f, true);
    body.SetUseGravity(true);
    Step(0.02);
    body.GetTransform().SetPosition({2, 4, 0});
    Step(0.02);
    body.SetIsKinematic(false);
    Advance(0.5, 0.02);
    EXPECT_LT(body.GetTransform().GetPosition().y, 3.0f);
    EXPECT_NEAR(body.GetTransform().GetPosition().x, 2.0f, 1e-4f);
    body.SetIsKinematic(true);
    body.GetTransform().SetPosition({0, 10, 0});
    Advance(0.5, 0.02);
    EXPECT_EQ(body.GetTransform().GetPosition(), glm::vec3(0, 10, 0));
}

// The physics step follows the fixed step exactly, even when slow motion
// changes it between frames: one real second at 60 Hz with the step at
// 0.003 s and the time scale at 0.15 makes 50 steps of 0.003 s (plus those
// that catch up the game time left over from the previous step size), and
// the simulated time never drifts from the game time by a step or more.
TEST_F(RigidbodyTest, StepsOncePerFixedStepWithTheCurrentDelta) {
    auto& body = FloatingBall("Ball", 1.0f);
    body.SetUseGravity(true);
    Physics::SetGravity({0, -10, 0});
    Step();
    struct Segment {
        float scale;
        float fixed;
        int frames;
        long long steps;
    };
    const Segment segments[] = {
        {1.0f, 0.02f, 30, 25},    // 0.5 s of game time
        {0.15f, 0.003f, 60, 50},  // slow motion for one real second
        {1.0f, 0.02f, 12, 10},
    };
    double expectedSpeed = -body.GetVelocity().y;
    double simulated = double(Physics::StepCount()) * 0.02;
    for (const auto& s : segments) {
        Time::SetTimeScale(s.scale);
        Time::SetFixedDeltaTime(s.fixed);
        const long long before = Physics::StepCount();
        for (int i = 0; i < s.frames; ++i) Step(1.0 / 60.0);
        const long long steps = Physics::StepCount() - before;
        // The leftover of a 0.02 s step is at most 6 steps of 0.003 s.
        EXPECT_GE(steps, s.steps - 1) << s.fixed;
        EXPECT_LE(steps, s.steps + 7) << s.fixed;
        simulated += double(s.fixed) * double(steps);
        EXPECT_NEAR(simulated, Time::TimeSinceStart(), double(s.fixed) + 1e-6) << s.fixed;
        expectedSpeed += 10.0 * double(s.fixed) * double(steps);
        EXPECT_NEAR(-body.GetVelocity().y, expectedSpeed, 1e-3) << s.fixed;
    }
}

TEST_F(RigidbodyTest, SettingsRefuseNonsense) {
    auto& body = FloatingBall("Ball", 2.0f);
    body.SetMass(0.0f);
    body.SetMass(-1.0f);
    body.SetMass(NAN);
    EXPECT_EQ(body.GetMass(), 2.0f);
    body.SetDrag(-3.0f);
    EXPECT_EQ(body.GetDrag(), 0.0f);
    body.SetVelocity({NAN, 0, 0});
    body.AddForce({INFINITY, 0, 0}, EForceMode::IMPULSE);
    Step();
    EXPECT_EQ(body.GetVelocity(), glm::vec3(0));
}

// Velocities set while a body is inactive are kept and taken in when it
// comes back; a destroyed body leaves its colliders static.
TEST_F(RigidbodyTest, InactiveBodiesKeepTheirStateAndDestroyedOnesLeaveStaticColliders) {
    auto& body = FloatingBall("Ball", 1.0f);
    Step();
    body.GetGameObject().SetActive(false);
    body.SetVelocity({0, 0, 4});
    body.GetGameObject().SetActive(true);
    Step(0.02);
    EXPECT_NEAR(body.GetVelocity().z, 4.0f, 1e-5f);
    auto object = Ref<GameObject>(body.GetGameObject());
    Destroy(object->GetComponent<Rigidbody>());
    Step(0.02);
    const glm::vec3 at = object->GetTransform().GetPosition();
    Advance(0.2, 0.02);
    EXPECT_EQ(object->GetTransform().GetPosition(), at);
}

// A simulated ball resized while it rests on the ground (as the fighter's
// capsule is each frame) stands on its new size, keeps its centre of mass at
// the collider's centre and moves it when the centre moves.
TEST_F(RigidbodyTest, AResizedSimulatedBodyStandsOnItsNewSize) {
    AddGround();
    auto ball = Place("Ball", {0, 0.25f, 0});
    auto& sphere = AddSphere(*ball, 0.25f);
    auto& body = *ball->AddComponent<Rigidbody>();
    Advance(0.5, 0.02);
    struct Case {
        float radius;
        glm::vec3 center;
    };
    const Case cases[] = {
        {0.35f, {0, 0, 0}},   {0.5f, {0, 0, 0}},    {0.3f, {0, 0, 0}},
        {0.3f, {0, 0.2f, 0}}, {0.4f, {0, 0.2f, 0}}, {0.4f, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.radius << " at " << c.center.y);
        sphere.SetRadius(c.radius);
        sphere.SetCenter(c.center);
        for (int i = 0; i < 40; ++i) {
            sphere.SetRadius(c.radius + (i % 2 ? 0.0f : 1e-4f));
            Step(0.02);
        }
        sphere.SetRadius(c.radius);
        Advance(0.4, 0.02);
        const glm::vec3 at = ball->GetTransform().GetPosition();
        EXPECT_NEAR(at.y + c.center.y, c.radius, 0.02f);
        EXPECT_NEAR(glm::length(body.GetWorldCenterOfMass() - (at + c.center)), 0.0f, 1e-3f);
        EXPECT_NEAR(glm::length(body.GetVelocity()), 0.0f, 0.05f);
    }
}

}  // namespace
