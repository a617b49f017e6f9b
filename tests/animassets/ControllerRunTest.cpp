// A shipped fight set played by the real animator, with its parameters set as
// the fighter's driver sets them: a press and a release swing the blow of that
// direction, holding the press swings the loaded blow, and the hit window's
// events arrive while the layer plays the attack outside a cross-fade (the
// fighter ignores a window that opens in a transition).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/anim/AnimationEvents.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/StateMachineBehaviour.h"
#include "platform/core/Assets.h"
#include "platform/core/GameObject.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace Platform;
using namespace Platform::Anim;

struct Heard {
    std::string function;
    std::string text;
    std::string state;  // the base layer's current state when it arrived
    bool inTransition = false;
    bool attackTag = false;
};

// Takes the hand events as the fighter does and notes what the base layer
// played at that moment.
class HandEvents : public Component {
public:
    std::vector<Heard> heard;

protected:
    void Awake() override {
        for (const char* f : {"SetRightHandObjectInUseAttackOn", "SetRightHandObjectInUseOff"}) {
            AnimationEvents::AddReceiver(*this, f, [this](const AnimationEvent& e) {
                const auto info = e.animator->GetCurrentAnimatorStateInfo(0);
                heard.push_back({std::string(e.function), std::string(e.stringParameter),
                                 std::string(info.name), e.animator->IsInTransition(0),
                                 info.IsTag("attack")});
            });
        }
    }
};

// Notes the side of each attack state entered; stands in for the game's own
// behaviour when none is registered.
std::vector<std::string> g_sides;

class RecordSide : public StateMachineBehaviour {
public:
    explicit RecordSide(std::string side) : m_side(std::move(side)) {}
    void OnStateEnter(Animator&, const AnimatorStateInfo&, int) override {
        g_sides.push_back(m_side);
    }

private:
    std::string m_side;
};

class FightSetRun : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Assets::SetRoot(std::filesystem::path(KORVANE_SOURCE_DIR) / "assets");
        g_sides.clear();
        m_ownSide = !StateBehaviours::IsRegistered("StateAttackType");
        if (m_ownSide)
            StateBehaviours::Register("StateAttackType", [](const nlohmann::json& f) {
                return std::make_unique<RecordSide>(f.value("m_side", std::string()));
            });
        m_object = GameObject::Create("Fighter");
        m_events = m_object->AddComponent<HandEvents>();
        m_animator =
            m_object->AddComponent<Animator>(AnimatorController::Load("Animators/FightSet0"));
        ASSERT_TRUE(m_animator->GetRuntimeAnimatorController());
        m_animator->SetApplyRootMotion(false);
        m_animator->SetBool("entrySkipped", true);
        Advance(0.5);
    }
    void TearDown() override {
        if (m_ownSide)
            StateBehaviours::Unregister("StateAttackType");
        EngineTest::TearDown();
    }

    std::string Current() { return std::string(m_animator->GetCurrentAnimatorStateInfo(0).name); }
    // Steps frames until the base layer plays a state with that tag, at most seconds.
    bool RunUntilTag(const char* tag, double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60.0) {
            if (m_animator->GetCurrentAnimatorStateInfo(0).IsTag(tag) &&
                !m_animator->IsInTransition(0))
                return true;
            Step();
        }
        return false;
    }

    // What the driver does on a press: the latched press and the held button;
    // the wind-up state clears the latch, as its behaviour would.
    void Press() {
        m_animator->SetBool("pIPressAttackA", true);
        m_animator->SetBool("isAttackAPressed", true);
        Step();
        m_animator->SetBool("pIPressAttackA", false);
    }
    // The state being entered, or the one playing outside a transition.
    std::string Entered() {
        const auto next = m_animator->GetNextAnimatorStateInfo(0);
        return next.fullPathHash ? std::string(next.name) : Current();
    }
    void Release(float x, float y) {
        m_animator->SetBool("isAttackAPressed", false);
        m_animator->SetBool("pIReleaseAttackA", true);
        m_animator->SetFloat("attackMovementX", x);
        m_animator->SetFloat("attackMovementY", y);
        m_animator->SetFloat("attackMovementMagnitude", std::min(1.0f, std::hypot(x, y)));
    }

    bool m_ownSide = false;
    Ref<GameObject> m_object;
    Ref<HandEvents> m_events;
    Ref<Animator> m_animator;
};

TEST_F(FightSetRun, StartsInTheIntroAndStandsOnceItEnds) {
    EXPECT_EQ("Idle", Current());
}

TEST_F(FightSetRun, APressAndAReleaseSwingTheBlowOfThatDirection) {
    struct Case {
        float x, y;
        const char* state;
        const char* side;
    };
    for (const Case& c :
         {Case{1.0f, 1.0f, "AttackUpRight", "UP_RIGHT"}, Case{0.0f, 0.0f, "AttackCenter", "CENTER"},
          Case{-1.0f, -1.0f, "AttackDownLeft", "DOWN_LEFT"}}) {
        SCOPED_TRACE(c.state);
        m_events->heard.clear();
        g_sides.clear();
        Press();
        EXPECT_EQ("AttackLoad", Entered());
        // The latched release stays until an attack state takes it.
        Release(c.x, c.y);
        ASSERT_TRUE(RunUntilTag("attack", 0.5)) << Current();
        m_animator->SetBool("pIReleaseAttackA", false);
        EXPECT_EQ(c.state, Current());
        // Through the hit window and back to standing.
        ASSERT_TRUE(RunUntilTag("IDLE", 2.0)) << Current();
        ASSERT_EQ(2u, m_events->heard.size());
        EXPECT_EQ("SetRightHandObjectInUseAttackOn", m_events->heard[0].function);
        EXPECT_EQ("SetRightHandObjectInUseOff", m_events->heard[1].function);
        for (const auto& h : m_events->heard) {
            EXPECT_EQ(c.state, h.state) << h.function;
            EXPECT_EQ("", h.text) << h.function;
            EXPECT_TRUE(h.attackTag) << h.function;
            EXPECT_FALSE(h.inTransition) << h.function << ": the blow would not count";
        }
        if (m_ownSide) {
            ASSERT_EQ(1u, g_sides.size());
            EXPECT_EQ(c.side, g_sides[0]);
        }
    }
}

TEST_F(FightSetRun, HoldingThePressSwingsTheLoadedBlow) {
    Press();
    // No release: the wind-up runs out with the button held.
    ASSERT_TRUE(RunUntilTag("attack", 1.0)) << Current();
    EXPECT_EQ("AttackLoaded", Current());
    if (m_ownSide) {
        ASSERT_EQ(1u, g_sides.size());
        EXPECT_EQ("LOADED", g_sides[0]);
    }
    ASSERT_TRUE(RunUntilTag("IDLE", 3.0)) << Current();
    ASSERT_EQ(2u, m_events->heard.size());
    EXPECT_FALSE(m_events->heard[0].inTransition);
}

TEST_F(FightSetRun, WalkingForwardClosesInAndBackwardBacksOff) {
    struct Case {
        bool forward;
        const char* x;
        const char* y;
        float stickY;
    };
    for (const Case& c : {Case{true, "movementForwardX", "movementForwardY", 1.0f},
                          Case{false, "movementBackwardX", "movementBackwardY", -1.0f}}) {
        SCOPED_TRACE(c.forward ? "forward" : "backward");
        m_animator->SetApplyRootMotion(true);
        m_object->GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
        m_animator->SetBool("shouldMove", true);
        m_animator->SetBool("isForwardMovement", c.forward);
        m_animator->SetFloat(c.x, 0.0f);
        m_animator->SetFloat(c.y, c.stickY);
        m_animator->SetFloat("movementMagnitude", 1.0f);
        Advance(1.0);
        EXPECT_TRUE(m_animator->GetCurrentAnimatorStateInfo(0).IsTag("MOVEMENT")) << Current();
        const glm::vec3 moved = m_object->GetTransform().GetPosition();
        // About a walking pace, straight along the facing.
        if (c.forward)
            EXPECT_GT(moved.z, 0.8f);
        else
            EXPECT_LT(moved.z, -0.6f);
        EXPECT_LT(std::abs(moved.x), 0.05f);
        m_animator->SetBool("shouldMove", false);
        ASSERT_TRUE(RunUntilTag("IDLE", 1.0)) << Current();
    }
}

TEST_F(FightSetRun, ASpecialAttacksLastBlowClosesWithLastAttack) {
    m_animator->SetBool("bleedingStrike", true);
    Step();
    EXPECT_EQ("BleedingStrike", Entered());
    m_animator->SetBool("bleedingStrike", false);
    ASSERT_TRUE(RunUntilTag("IDLE", 5.0)) << Current();
    std::vector<std::string> texts;
    for (const auto& h : m_events->heard)
        texts.push_back(h.function.substr(23) + ":" + h.text);  // after "SetRightHandObjectInUse"
    EXPECT_EQ(
        (std::vector<std::string>{"AttackOn:BLEEDING_STRIKE", "Off:", "AttackOn:BLEEDING_STRIKE",
                                  "Off:", "AttackOn:BLEEDING_STRIKE", "Off:LAST_ATTACK"}),
        texts);
}

}  // namespace
