// The player's input on a pad and on the touch controls, and the tutorial's
// scripted opponent.

#include <gtest/gtest.h>

#include "foundation/input/TouchInput.h"
#include "foundation/input/TouchJoystick.h"
#include "foundation/input/TouchTapOrSlide.h"
#include "foundation/util/MathUtils.h"
#include "platform/core/Application.h"
#include "tests/inputs/InputsFixture.h"

namespace Korvane::Testing {
namespace {

namespace Input = Platform::Input;

// Drives the player through simulated buttons, axes and touches, then looks at two places: what
// the user input reported, and what the motion driver latched. The second follows the first by a
// frame, which is why many tests step twice after a change.
class UserInputTest : public InputsTest {
protected:
    // Fire1 pressed this frame, released after heldSeconds with the stick at dir.
    void PadSwing(glm::vec2 dir, double heldSeconds) {
        // The axes stay at this direction after the swing, so the stick is still held there when
        // the release is read. A later swing in the same test overwrites both.
        Input::SetAxis("Horizontal", dir.x);
        Input::SetAxis("Vertical", dir.y);
        Input::PressButton("Fire1");
        Step();
        // The Step above already held the button for one frame of 1/60 second, so only the rest is
        // advanced. For 0.1 seconds that is about 0.083; a hold of a single frame or less adds
        // nothing.
        if (heldSeconds > 1.0 / 60)
            Advance(heldSeconds - 1.0 / 60);
        Input::ReleaseButton("Fire1");
        Step();  // read
        Step();  // acted on
    }
};

// A direction lying exactly on one axis gets -0.1 on the other, so (1, 0) is sent as (1, -0.1) and
// (0, 1) as (-0.1, 1). A centred stick stays zero and a diagonal passes unchanged.
TEST_F(UserInputTest, ReleaseDirectionsOnAnAxisAreMovedOffIt) {
    struct Case {
        glm::vec2 read, sent;
    };
    for (const Case c : {Case{{1, 0}, {1, -0.1f}}, Case{{0, 1}, {-0.1f, 1}}, Case{{0, 0}, {0, 0}},
                         Case{{0.5f, -0.5f}, {0.5f, -0.5f}}}) {
        // Held for 0.1 seconds, well under the half second that makes a blow heavy, so the
        // direction is part of the report.
        PadSwing(c.read, 0.1);
        EXPECT_EQ(ControllerOf(player).m_attackMovement, c.sent) << c.read.x << "," << c.read.y;
        EXPECT_EQ(UserOf(player).LastActionDone, CharacterInputAction::ATTACK);
        EXPECT_EQ(UserOf(player).LastAttackDirection, c.sent)
            << "a light blow reports its direction";
    }
}

// The direction is off both axes, so no nudge is applied and the driver must receive exactly (0.6,
// 0.8). The report carries a zero direction instead, so a listener learns that a heavy blow came
// but not from where.
TEST_F(UserInputTest, APressHeldLongerThanHalfASecondIsReportedHeavy) {
    PadSwing({0.6f, 0.8f}, 0.6);
    EXPECT_EQ(UserOf(player).LastActionDone, CharacterInputAction::ATTACK);
    EXPECT_EQ(UserOf(player).LastAttackDirection, glm::vec2(0.0f));
    EXPECT_TRUE(UserOf(player).m_lastAttackIsHeavy);
    EXPECT_EQ(ControllerOf(player).m_attackMovement, glm::vec2(0.6f, 0.8f))
        << "the motion driver still gets the read direction";
}

TEST_F(UserInputTest, DodgeYawBands) {
    struct Case {
        float yaw;
        CharacterInputAction action;
    };
    using A = CharacterInputAction;
    for (const Case c : {Case{-2.6f, A::IDLE}, Case{2.6f, A::DODGE_BACKWARD},
                         Case{3.1415927f, A::DODGE_BACKWARD}, Case{2.5f, A::IDLE},
                         Case{2.0f, A::DODGE_LEFT}, Case{1.25f, A::IDLE}, Case{0, A::DODGE_FORWARD},
                         Case{-1.25f, A::IDLE}, Case{-2.0f, A::DODGE_RIGHT}, Case{-2.5f, A::IDLE}})
        EXPECT_EQ(FightCharacterInputUser::DodgeActionOfYaw(c.yaw), c.action) << c.yaw;
}

// The stick is only about 0.28 from the centre. Taken as a direction, (0.2, 0.2) would point
// forward and to the right, but such a small deflection is ignored and the yaw is pi, which falls
// in the backward band.
TEST_F(UserInputTest, PadDodgeNearTheCentreGoesBackwards) {
    int dodges = 0;
    UserOf(player).OnDodgeDone.Add([&] { ++dodges; });
    Input::SetAxis("Horizontal", 0.2f);
    Input::SetAxis("Vertical", 0.2f);
    Input::PressButton("Fire2");
    // The first step reads the button and the second lets the result reach the motion driver. The
    // count of one shows that the extra frame does not report the dodge again.
    Step();
    Step();
    EXPECT_EQ(dodges, 1);
    EXPECT_EQ(UserOf(player).LastActionDone, CharacterInputAction::DODGE_BACKWARD);
    EXPECT_FLOAT_EQ(ControllerOf(player).m_inputDodgeYaw, MathUtils::PI);
}

// Switching to PAD2 makes the input read the names ending in P2, so only those are set here. Full
// left gives a yaw of half pi, about 1.57, which lies inside the left band of 1.25 to 2.5.
TEST_F(UserInputTest, PadDodgeToTheLeftAndPad2Names) {
    auto& user = UserOf(player);
    user.touchOrPad = ETouchOrPad::PAD2;
    Input::SetAxis("HorizontalP2", -1);
    Input::PressButton("Fire2P2");
    Step();
    Step();
    EXPECT_EQ(user.LastActionDone, CharacterInputAction::DODGE_LEFT);
    EXPECT_NEAR(ControllerOf(player).m_inputDodgeYaw, MathUtils::HALF_PI, 1e-5);
    EXPECT_EQ(user.AppendP2IfNeeded("Fire1"), "Fire1P2");
    user.touchOrPad = ETouchOrPad::PAD;
    EXPECT_EQ(user.AppendP2IfNeeded("Fire1"), "Fire1");
}

// Fire3 is pressed once and stays down while the equipment changes. Cover therefore follows the
// current equipment in each frame, without needing a new press.
TEST_F(UserInputTest, CoverNeedsATwoHandedWeaponOrAShield) {
    auto& user = UserOf(player);
    Input::PressButton("Fire3");
    Step();
    Step();
    EXPECT_FALSE(user.m_cover) << "one hand, no shield";
    player->IsDualWielding = true;
    // An object in the left hand is not enough by itself; HasShield is what makes the difference
    // in the next check.
    player->m_hasLeftHandObject = true;
    Step();
    EXPECT_FALSE(user.m_cover) << "a second weapon is no shield";
    player->HasShield = true;
    Step();
    EXPECT_TRUE(user.m_cover);
    Step();
    EXPECT_EQ(user.LastActionDone, CharacterInputAction::COVER) << "reported the frame after";
    // The shield goes and the two-handed weapon comes before the same step, so cover can only rest
    // on the weapon here.
    player->HasShield = false;
    player->IsCarrying2hWeapon = true;
    Step();
    EXPECT_TRUE(user.m_cover);
    Input::ReleaseButton("Fire3");
    Step();
    EXPECT_FALSE(user.m_cover);
}

// The same press and release would latch an attack in a running fight, and the stick would start a
// walk. With combat inactive neither flag is set and the last action stays IDLE.
TEST_F(UserInputTest, NothingIsReadOutsideAnActiveFight) {
    combat->SetCombatActive(false);
    Input::SetAxis("Vertical", 1);
    Input::PressButton("Fire1");
    Step();
    Input::ReleaseButton("Fire1");
    Step();
    Step();
    EXPECT_FALSE(ControllerOf(player).m_persistentInputPressAttackA);
    EXPECT_FALSE(ControllerOf(player).m_persistentInputReleaseAttackA);
    EXPECT_FALSE(ControllerOf(player).m_shouldMove) << "the model gets zero input";
    EXPECT_EQ(UserOf(player).LastActionDone, CharacterInputAction::IDLE);
}

// The press and the release both happen during the stun. The step after it ends would expose a
// gesture that had been stored for later.
TEST_F(UserInputTest, GesturesOfAStunnedFighterAreLost) {
    player->SetIsStunned(true);
    Input::PressButton("Fire1");
    Step();
    Input::ReleaseButton("Fire1");
    Step();
    Step();
    EXPECT_FALSE(ControllerOf(player).m_persistentInputPressAttackA);
    player->SetIsStunned(false);
    Step();
    EXPECT_FALSE(ControllerOf(player).m_persistentInputPressAttackA) << "not queued";
}

// Three steps give two reports: the first frame starts the walk and the next two each report it.
// Unlike a dodge, walking repeats its report while it lasts.
TEST_F(UserInputTest, WalkingIsReportedEveryFrame) {
    int reports = 0;
    UserOf(player).OnActionDone.Add([&] { ++reports; });
    Input::SetAxis("Vertical", 1);
    Step();
    Step();
    Step();
    EXPECT_EQ(UserOf(player).LastActionDone, CharacterInputAction::FORWARD);
    EXPECT_EQ(reports, 2) << "from the frame after the walk began";
}

// Touch controls need their own objects, which the fixture does not create. They are wired to the
// user input before it reads its first touch.
TEST_F(UserInputTest, ATapReachesTheMotionDriverOneFrameLater) {
    auto touchObject = Platform::GameObject::Create("TouchInput");
    auto touch = touchObject->AddComponent<TouchInput>();
    auto markerObject = Platform::GameObject::Create("TapOrSlide");
    auto marker = markerObject->AddComponent<TouchTapOrSlide>();
    marker->tapOrSlideObject = Platform::GameObject::Create("Marker", markerObject);
    touch->tapOrSlide = marker;
    auto& user = UserOf(player);
    user.touchOrPad = ETouchOrPad::TOUCH;
    user.touchInput = touch;
    Step();

    // The finger keeps the id 3 throughout, so the later move continues this touch instead of
    // starting another.
    Input::BeginTouch(3, {1500, 500});
    Step();
    EXPECT_TRUE(user.m_tapDown) << "read in the reader's frame";
    EXPECT_FALSE(ControllerOf(player).m_persistentInputPressAttackA);
    Step();
    EXPECT_TRUE(ControllerOf(player).m_persistentInputPressAttackA);

    // A slide to the right releases with (1, -0.1).
    Input::MoveTouch(3, {1500 + 0.06f * Platform::Application::ScreenHeight(), 500});
    // The slide is sideways by 6 percent of the screen height, with no vertical part. Its
    // direction (1, 0) gets the same -0.1 nudge as a stick on the axis, and the two steps repeat
    // the one-frame delay of the tap.
    Step();
    Step();
    EXPECT_TRUE(ControllerOf(player).m_persistentInputReleaseAttackA);
    EXPECT_EQ(ControllerOf(player).m_attackMovement, glm::vec2(1, -0.1f));
}

// The tutorial input takes the place of the AI on the enemy. Its actions set cover and movement,
// which the next frame turns into motion, whereas an attack goes to the driver immediately.
TEST_F(UserInputTest, TutorialActions) {
    auto& tutorial = TutorialOf(enemy);
    tutorial.SetEnabled(true);
    AIOf(enemy).SetEnabled(false);
    struct Case {
        TutorialAIAction action;
        bool cover;
        glm::vec2 movement;
    };
    using T = TutorialAIAction;
    for (const Case c :
         {Case{T::START_COVER, true, {0, 0}}, Case{T::START_MOVEMENT, false, {0.21f, 0.21f}},
          Case{T::STOP_MOVEMENT, false, {0, 0}}, Case{T::STOP_COVER, false, {0, 0}}}) {
        // Both fields start with values the action must not leave behind. An action that wrote
        // only one of them would fail on the other.
        tutorial.cover = !c.cover;
        tutorial.movement = {9, 9};
        tutorial.DoAction(c.action);
        EXPECT_EQ(tutorial.cover, c.cover) << static_cast<int>(c.action);
        EXPECT_EQ(tutorial.movement, c.movement) << static_cast<int>(c.action);
    }
    tutorial.DoAction(T::START_MOVEMENT);
    Step();
    EXPECT_TRUE(ControllerOf(enemy).m_shouldMove)
        << "0.21 on both axes is above the walking threshold";
    // Flags latched earlier would make the next checks pass on their own. No step follows the
    // action, so only DoAction itself can have set them.
    ClearLatched(enemy);
    tutorial.DoAction(T::ATTACK);
    EXPECT_TRUE(ControllerOf(enemy).m_persistentInputPressAttackA) << "a Move of its own, at once";
    EXPECT_TRUE(ControllerOf(enemy).m_persistentInputReleaseAttackA);
    EXPECT_EQ(tutorial.movement, glm::vec2(0.0f));
}

// The subscription is made when the input is enabled, not when enemyInput is assigned.
TEST_F(UserInputTest, AnEnabledInputHooksTheOpponentOntoItsReports) {
    struct Listening : FightCharacterInput {
        int heard = 0;
        void EnemyHasDoneAction() override { ++heard; }
    };
    auto& user = UserOf(player);
    auto listener = Platform::GameObject::Create("Listener")->AddComponent<Listening>();
    user.enemyInput = Platform::Ref<FightCharacterInput>(listener.Get());
    // The input was already enabled when the opponent was assigned, so it is switched off and on
    // to hook it up. After the final disable the count stays at one, which shows the hook was
    // taken off again.
    user.SetEnabled(false);
    user.SetEnabled(true);
    user.ActionDone(CharacterInputAction::COVER, {});
    EXPECT_EQ(listener->heard, 1);
    user.SetEnabled(false);
    user.ActionDone(CharacterInputAction::COVER, {});
    EXPECT_EQ(listener->heard, 1);
}

}  // namespace
}  // namespace Korvane::Testing
