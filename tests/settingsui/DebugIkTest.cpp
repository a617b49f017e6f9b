// The developer's IK test component (debug builds only), played by a real
// animator whose layer takes IK passes: the look and the right hand follow
// their objects with their weights, or are let go.

#include <gtest/gtest.h>

#ifdef KORVANE_DEBUG
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "menu/debug/IkControlTest.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/GameObject.h"
#include "tests/support/EngineTest.h"

namespace SettingsTest {
namespace {

using Platform::Ref;
using Platform::Anim::EAvatarIKGoal;

// The single layer has its IK pass switched on, which is what makes the animator call the
// component in each step.
const char* kController = R"({"layers":[
  {"name":"Base","ikPass":true,"states":[{"name":"Idle","length":1,"loop":true}]}]})";

const glm::vec3 kLookAt{1, 2, 3};
const glm::vec3 kHandAt{4, 5, 6};
// Half a radian about the vertical axis, so that a rotation left at identity would be noticed.
const glm::quat kHandTurn = glm::angleAxis(0.5f, glm::vec3(0, 1, 0));

class DebugIk : public Platform::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Build();
    }
    // Kept apart from SetUp because the table test destroys its objects after each case and builds
    // them anew.
    void Build() {
        knight = Platform::GameObject::Create("Knight");
        animator = knight->AddComponent<Platform::Anim::Animator>(
            Platform::Anim::AnimatorController::Parse(kController, "Animators/IkTest"));
        ik = knight->AddComponent<Korvane::IkControlTest>();
        look = Platform::GameObject::Create("Look");
        look->GetTransform().SetPosition(kLookAt);
        hand = Platform::GameObject::Create("Hand");
        hand->GetTransform().SetPosition(kHandAt);
        hand->GetTransform().SetRotation(kHandTurn);
        ik->lookObj = Ref<Platform::Transform>(look->GetTransform());
        ik->rightHandObj = Ref<Platform::Transform>(hand->GetTransform());
    }
    float LookWeight() { return animator->GetLookAtWeight(); }
    float HandPositionWeight() { return animator->GetIKPositionWeight(EAvatarIKGoal::RIGHT_HAND); }
    float HandRotationWeight() { return animator->GetIKRotationWeight(EAvatarIKGoal::RIGHT_HAND); }

    Ref<Platform::GameObject> knight, look, hand;
    Ref<Platform::Anim::Animator> animator;
    Ref<Korvane::IkControlTest> ik;
};

TEST_F(DebugIk, EachPassSetsTheLookAndTheRightHandOrLetsThemGo) {
    const struct {
        const char* name;
        bool active;
        bool withLook;
        bool withHand;
        // w1 is the look weight; w2 is used for both the position and the rotation of the hand. In
        // the second case 0.25 and 0.5 must come back as 0.25 for the look and 0.5 for both hand
        // weights.
        float w1, w2;  // < 0: the defaults
        float look, hand;
    } cases[] = {
        {"on with the default weights", true, true, true, -1, -1, 1, 1},
        {"on with its own weights", true, true, true, 0.25f, 0.5f, 0.25f, 0.5f},
        {"off", false, true, true, -1, -1, 0, 0},
        {"on without a look object", true, false, true, -1, -1, 0, 1},
        {"on with its hand object destroyed", true, true, false, -1, -1, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp has already built the objects for the first case. Comparing the address of `c`
        // with the start of the array tells that case from the rest.
        if (&c != cases)
            Build();
        // Held from before, so a pass that lets go is seen doing it.
        animator->SetLookAtWeight(1);
        animator->SetIKPositionWeight(EAvatarIKGoal::RIGHT_HAND, 1);
        animator->SetIKRotationWeight(EAvatarIKGoal::RIGHT_HAND, 1);
        ik->ikActive = c.active;
        if (c.w1 >= 0)
            ik->w1 = c.w1;
        if (c.w2 >= 0)
            ik->w2 = c.w2;
        // The two targets go missing in different ways: the look reference is emptied, while the
        // hand object is destroyed with the reference still pointing to it. Each must release its
        // own part and leave the other at full weight.
        if (!c.withLook)
            ik->lookObj.Reset();
        if (!c.withHand) {
            Platform::Destroy(hand);
            // Lets the destruction take effect before the pass that is checked.
            Step();
        }
        Step();
        EXPECT_FLOAT_EQ(c.look, LookWeight());
        EXPECT_FLOAT_EQ(c.hand, HandPositionWeight());
        EXPECT_FLOAT_EQ(c.hand, HandRotationWeight());
        if (c.active && c.withLook) {
            // The target is compared only where it is driven; with the weight at 0 its position
            // does not matter.
            EXPECT_EQ(kLookAt, animator->GetLookAtPosition());
        }
        if (c.active && c.withHand) {
            EXPECT_EQ(kHandAt, animator->GetIKPosition(EAvatarIKGoal::RIGHT_HAND));
            const glm::quat turn = animator->GetIKRotation(EAvatarIKGoal::RIGHT_HAND);
            // A quaternion and its negative describe the same rotation, so the dot product may be
            // 1 or -1 and its absolute value is compared.
            EXPECT_NEAR(1.0f, std::abs(glm::dot(kHandTurn, turn)), 1e-5f);
        }
        // Only the right hand is driven.
        EXPECT_EQ(0.0f, animator->GetIKPositionWeight(EAvatarIKGoal::LEFT_HAND));
        Platform::Destroy(knight);
        Platform::Destroy(look);
        Platform::Destroy(hand);
        Step();
    }
}

TEST_F(DebugIk, TheTargetsAreFollowedFrameByFrameUntilSwitchedOff) {
    ik->ikActive = true;
    Step();
    look->GetTransform().SetPosition({-3, 0, 7});
    hand->GetTransform().SetPosition({0, 1, 0});
    // Both targets moved after the first pass, so this passes only if their positions are read
    // anew in each pass and not kept from the first.
    Step();
    EXPECT_EQ(glm::vec3(-3, 0, 7), animator->GetLookAtPosition());
    EXPECT_EQ(glm::vec3(0, 1, 0), animator->GetIKPosition(EAvatarIKGoal::RIGHT_HAND));
    ik->ikActive = false;
    Step();
    // Switching off must set the weights back to 0. Merely no longer setting them would leave the
    // last pose held.
    EXPECT_EQ(0.0f, LookWeight());
    EXPECT_EQ(0.0f, HandPositionWeight());
    EXPECT_EQ(0.0f, HandRotationWeight());
}

TEST_F(DebugIk, WithoutAnAnimatorAPassDoesNothing) {
    auto lone = Platform::GameObject::Create("Lone")->AddComponent<Korvane::IkControlTest>();
    lone->ikActive = true;
    lone->lookObj = Ref<Platform::Transform>(look->GetTransform());
    Step();
    // Called by hand, so that the method surely runs on an object with no animator to call it. It
    // has to return without touching one.
    lone->OnAnimatorIK(0);
    // The knight's own animator is not reached from another object.
    EXPECT_EQ(0.0f, LookWeight());
}

}  // namespace
}  // namespace SettingsTest

#endif  // KORVANE_DEBUG
