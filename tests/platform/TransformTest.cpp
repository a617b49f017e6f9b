/*
 * Checks how a Transform turns local values into world values and back, through parents with their
 * own position, rotation and scale. Expected vectors are worked out by hand and compared through
 * ExpectNear, since rotations leave small rounding errors.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "platform/core/GameObject.h"
#include "tests/support/EngineTest.h"

using namespace Platform;

namespace {
using TransformTest = Testing::EngineTest;

// Each component may be off by 1e-4; what names the failed check in the message.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const char* what) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(actual, expected, 1e-4f)))
        << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ") expected ("
        << expected.x << ", " << expected.y << ", " << expected.z << ")";
}
}  // namespace

TEST_F(TransformTest, WorldValuesComposeThroughParents) {
    auto parent = GameObject::Create("Parent");
    auto& p = parent->GetTransform();
    p.SetPosition({10, 0, 0});
    p.SetEulerAngles({0, 90, 0});  // forward turns to +X
    p.SetLocalScale({2, 2, 2});
    auto child = GameObject::Create("Child", parent);
    auto& c = child->GetTransform();
    c.SetLocalPosition({0, 0, 1});

    ExpectNear(p.Forward(), {1, 0, 0}, "parent forward");
    ExpectNear(p.Right(), {0, 0, -1}, "parent right");
    ExpectNear(p.Up(), {0, 1, 0}, "parent up");
    // Scale first, then rotation, then position: (0,0,1) becomes (0,0,2), turns to (2,0,0) and
    // lands on (12,0,0).
    ExpectNear(c.GetPosition(), {12, 0, 0}, "child world position");
    ExpectNear(c.GetLossyScale(), {2, 2, 2}, "child scale");
    ExpectNear(p.InverseTransformPoint(c.GetPosition()), {0, 0, 1}, "back to local");

    // The way back: (10,4,0) less the parent's position is (0,4,0), and halving for the scale
    // gives (0,2,0).
    c.SetPosition({10, 4, 0});
    ExpectNear(c.GetLocalPosition(), {0, 2, 0}, "local from world");
}

TEST_F(TransformTest, ReparentingKeepsWorldPlacementWhenAsked) {
    auto a = GameObject::Create("A");
    a->GetTransform().SetPosition({5, 0, 0});
    a->GetTransform().SetEulerAngles({0, 0, 90});
    auto b = GameObject::Create("B");
    b->GetTransform().SetPosition({1, 2, 3});

    // With true the local values are recomputed to cancel the parent's offset and quarter turn.
    b->GetTransform().SetParent(&a->GetTransform(), true);
    ExpectNear(b->GetTransform().GetPosition(), {1, 2, 3}, "kept world position");
    ExpectNear(b->GetTransform().GetEulerAngles(), {0, 0, 0}, "kept world rotation");

    auto c = GameObject::Create("C");
    c->GetTransform().SetLocalPosition({1, 0, 0});
    // With false (1,0,0) stays local; turned 90 degrees about Z it is (0,1,0), plus (5,0,0).
    c->GetTransform().SetParent(&a->GetTransform(), false);
    ExpectNear(c->GetTransform().GetPosition(), {5, 1, 0}, "local kept, world moved");
}

TEST_F(TransformTest, EulerAnglesRoundTripAndLookAt) {
    auto t = GameObject::Create("T");
    auto& tr = t->GetTransform();
    // 270 and 315 have to come back as such, not as -90 and -45.
    for (glm::vec3 e : {glm::vec3{10, 20, 30}, glm::vec3{0, 270, 0}, glm::vec3{45, 0, 315}}) {
        tr.SetLocalEulerAngles(e);
        ExpectNear(tr.GetLocalEulerAngles(), e, "euler round trip");
    }
    tr.SetPosition({0, 0, 0});
    tr.LookAt({0, 0, -5});
    ExpectNear(tr.Forward(), {0, 0, -1}, "look back");
    tr.LookAt({0, 0, 0});  // degenerate: unchanged
    ExpectNear(tr.Forward(), {0, 0, -1}, "degenerate look");
    // The view direction is parallel to the up axis here, so their cross product is zero and gives
    // no sideways axis.
    tr.LookAt({0, 10, 0});  // straight up: still a valid rotation
    ExpectNear(tr.Forward(), {0, 1, 0}, "look up");
}
