// The per-frame entry: walking blend values, the direction switch, cover and
// the latched inputs, on the shipped fight controller.

#include <algorithm>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "combat/FightCharacterController.h"
#include "foundation/util/MathUtils.h"
#include "tests/driver/DriverFixture.h"

namespace Korvane::Testing {
namespace {

// Feeds stick values to the player's controller, steps the simulation and compares the
// controller's fields with what the animator shows. The parameterised cases cover the blend
// magnitude a held stick settles on. The later tests cover the yaw on a change of direction, the
// rules that grant or refuse cover, and the latched attack and dodge inputs. Stick fields keep
// their value between steps, so a test that needs a fresh press has to lower the input, step, and
// raise it again.
struct MagnitudeCase {
    const char* name;
    glm::vec2 stick;
    float speedFactor;
    bool shouldMove;
    float settledMagnitude;
};

class MoveMagnitude : public DriverTest, public ::testing::WithParamInterface<MagnitudeCase> {};

// The magnitude is smoothed, so two seconds pass before it is compared. The controller's field and
// the animator's parameter are both checked, because the animator has its own copy of the value.
TEST_P(MoveMagnitude, SettlesOnTheTargetAndNeverBelowTheFloor) {
    const MagnitudeCase& c = GetParam();
    player->MovementSpeedFactor = c.speedFactor;
    StickOf(player).movement = c.stick;
    Advance(2.0);
    const FightCharacterController& driver = Controller(player);
    EXPECT_EQ(driver.m_shouldMove, c.shouldMove);
    EXPECT_NEAR(driver.m_inputMovementLastMagnitude, c.settledMagnitude, 1e-6f);
    EXPECT_NEAR(AnimatorOf(player).GetFloat("movementMagnitude"), c.settledMagnitude, 1e-6f);
    EXPECT_EQ(AnimatorOf(player).GetBool("shouldMove"), c.shouldMove);
}

// Above the threshold the target is (stick - 0.2001) * factor + 0.2001, so a full stick at half
// speed gives 0.39995 + 0.2001 = 0.60005. A zero factor would land on 0.2001 itself, and the
// expected value is the slightly higher 0.2002, which still counts as moving. Sticks under the
// threshold settle on 0.1, even when fully released.
INSTANTIATE_TEST_SUITE_P(
    Sticks, MoveMagnitude,
    ::testing::Values(
        // At exactly the threshold: no move, the target is the threshold itself.
        MagnitudeCase{"AtThreshold", {0.0f, 0.2001f}, 1.0f, false, 0.2001f},
        MagnitudeCase{"ZeroFactorWalksAtTheMinimum", {0.0f, 1.0f}, 0.0f, true, 0.2002f},
        MagnitudeCase{"HalfFactor", {0.0f, 1.0f}, 0.5f, true, (1.0f - 0.2001f) * 0.5f + 0.2001f},
        MagnitudeCase{"BelowThreshold", {0.0f, 0.15f}, 1.0f, false, 0.1f},
        MagnitudeCase{"Released", {0.0f, 0.0f}, 1.0f, false, 0.1f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DriverTest, AStickAtTheThresholdGivesYawZero) {
    // Right at the threshold a sideways stick would read yaw pi/2: it must not.
    StickOf(player).movement = {0.2001f, 0.0f};
    // One second lets any turn finish, so a yaw that was merely on its way to pi/2 would show up
    // here.
    Advance(1.0);
    EXPECT_FALSE(Controller(player).m_shouldMove);
    EXPECT_FLOAT_EQ(Controller(player).m_inputMovementLastForwardYaw, 0.0f);
}

TEST_F(DriverTest, ZeroSpeedFactorStillTurnsTheWalk) {
    player->MovementSpeedFactor = 0;
    StickOf(player).movement = {1.0f, 0.0f};  // yaw pi/2, right
    Advance(2.0);
    const FightCharacterController& driver = Controller(player);
    EXPECT_NEAR(driver.m_inputMovementLastForwardYaw, MathUtils::HALF_PI, 1e-5f);
    // The forward vector is scaled by the blend magnitude. At yaw pi/2 its x part is sin(pi/2) *
    // 0.2002, so the direction survives a speed factor of zero.
    EXPECT_NEAR(driver.m_inputMovementForward.x, 0.2002f, 1e-5f);
}

// Back and to the right, beyond the 120 degrees that keep a forward walk forward.
const glm::vec2 kBackRight{std::sin(2.5f), std::cos(2.5f)};

TEST_F(DriverTest, SwitchingDirectionWithoutTransitionSnapsTheNewYaw) {
    StickOf(player).movement = {0.0f, 1.0f};
    // The snap is for a walk that has finished blending in, so the test waits for the state and
    // then for the transition to end before it turns the stick.
    ASSERT_TRUE(RunUntilTag(player, "MOVEMENT", 2.0));
    Advance(0.5);
    ASSERT_EQ(CurrentState(player), "WalkForward");
    ASSERT_FALSE(AnimatorOf(player).IsInTransition(0));

    StickOf(player).movement = kBackRight;
    // A single step separates a snap from a turn: the backward yaw must already read 2.5, about
    // 143 degrees.
    Step();
    EXPECT_FALSE(Controller(player).m_isForwardMovement);
    EXPECT_NEAR(Controller(player).m_inputMovementLastBackwardYaw, 2.5f, 1e-5f);
}

TEST_F(DriverTest, SwitchingDirectionDuringATransitionTurnsAtYawSpeed) {
    StickOf(player).movement = {0.0f, 1.0f};
    // The walk's cross-fade starts; a few frames into it the smoothed
    // magnitude is above the threshold and the yaws may turn.
    for (int i = 0; i < 4; ++i) Step();
    // These two checks hold the preconditions of the gradual turn: a blend is running and the
    // smoothed magnitude has passed the threshold.
    ASSERT_TRUE(AnimatorOf(player).IsInTransition(0));
    ASSERT_GT(Controller(player).m_inputMovementLastMagnitude,
              FightCharacterController::MOVEMENT_INPUT_THRESHOLD_PERCENTAGE);
    // Read before the stick moves, because the expected value is relative to where the backward
    // yaw stood.
    const float before = Controller(player).m_inputMovementLastBackwardYaw;

    StickOf(player).movement = kBackRight;
    Step(1.0 / 60.0);
    const float step = Controller(player).m_yawSpeed / 60.0f;
    EXPECT_FALSE(Controller(player).m_isForwardMovement);
    // One frame may turn the yaw by yawSpeed / 60 at most, and here it moves down towards 2.5
    // instead of jumping there.
    EXPECT_NEAR(Controller(player).m_inputMovementLastBackwardYaw, before - step, 1e-4f);
}

TEST_F(DriverTest, TheForwardYawTurnsTheShortWayAcrossStraightAhead) {
    StickOf(player).movement = {0.0f, 1.0f};
    ASSERT_TRUE(RunUntilTag(player, "MOVEMENT", 2.0));
    Advance(0.2);
    ASSERT_NEAR(Controller(player).m_inputMovementLastForwardYaw, 0.0f, 1e-5f);

    // A little left of ahead: yaw just under 2 pi, reached by turning left
    // through 0, never by a turn through pi.
    const float target = MathUtils::DOUBLE_PI - 0.3f;
    // The stick is (sin yaw, cos yaw), so 2 pi - 0.3 gives about (-0.30, 0.96): mostly ahead and a
    // little to the left.
    StickOf(player).movement = {std::sin(target), std::cos(target)};
    Step(1.0 / 60.0);
    const float step = Controller(player).m_yawSpeed / 60.0f;
    // Starting from 0, the first frame's turn wraps to just under 2 pi. Turning the long way would
    // read a small positive yaw instead.
    EXPECT_NEAR(Controller(player).m_inputMovementLastForwardYaw, MathUtils::DOUBLE_PI - step,
                1e-4f);
    Advance(0.5);
    // Half a second is enough for the short turn of 0.3 radians but the yaw must also stop there,
    // not run past the target.
    EXPECT_NEAR(Controller(player).m_inputMovementLastForwardYaw, target, 1e-4f);
}

TEST_F(DriverTest, ReleaseAndDodgeBreakCoverUntilItIsPressedAnew) {
    Stick& stick = StickOf(player);
    stick.cover = true;
    Step();
    ASSERT_TRUE(Controller(player).IsInCover());

    // Cover stays held while the release and the dodge arrive in the same step, so losing it comes
    // from those actions and not from letting go.
    stick.release = true;
    stick.attackMovement = {0.0f, 1.0f};
    stick.dodge = true;
    stick.dodgeYaw = MathUtils::HALF_PI;
    Step();
    EXPECT_FALSE(Controller(player).IsInCover());
    EXPECT_TRUE(Controller(player).m_coverBroken);

    // Held through the dodge and back to idle: still broken.
    ASSERT_TRUE(RunUntilTag(player, "IDLE", 3.0));
    Advance(0.2);
    EXPECT_FALSE(Controller(player).IsInCover());

    // The step with cover lowered is what clears the broken state. Raising it again without that
    // step would look like the same long press.
    stick.cover = false;
    Step();
    stick.cover = true;
    Step();
    EXPECT_TRUE(Controller(player).IsInCover());
}

// Cover is held throughout, so ForceCover alone brings it back, without the release and new press
// that the previous test needs.
TEST_F(DriverTest, BreakCoverIsMendedByForceCover) {
    Stick& stick = StickOf(player);
    stick.cover = true;
    Step();
    Controller(player).BreakCover();
    Step();
    EXPECT_FALSE(Controller(player).IsInCover());
    Controller(player).ForceCover();
    Step();
    EXPECT_TRUE(Controller(player).IsInCover());
}

TEST_F(DriverTest, AnInjuryKeepsTheCoverDecision) {
    Stick& stick = StickOf(player);
    stick.cover = true;
    Step();
    ASSERT_TRUE(Controller(player).IsInCover());
    // The injury is set while the player is still covered. Dropping the input afterwards shows
    // that the earlier decision is kept rather than read again from the stick.
    Controller(player).SetInjured(true, {0, 0, -1}, nullptr);
    stick.cover = false;
    Step();
    EXPECT_TRUE(Controller(player).m_maintainCoverState);
    EXPECT_TRUE(Controller(player).IsInCover());
}

// The flags belong to the enemy's controller and the refusal shows on the player's. The loop tries
// each flag alone, so either one is enough.
TEST_F(DriverTest, AnOpponentsFailedSpecialAttackForbidsCover) {
    for (bool* failed :
         {&Controller(enemy).m_hemorrhageFailed, &Controller(enemy).m_bleedingStrikeFailed}) {
        *failed = true;
        StickOf(player).cover = true;
        Step();
        EXPECT_FALSE(Controller(player).IsInCover());
        *failed = false;
        // Cover is still held from before and returns as soon as the flag drops, so this refusal
        // does not require a new press as a broken cover does.
        Step();
        EXPECT_TRUE(Controller(player).IsInCover());
        // Lowers cover and steps, so that the second flag is tested from an uncovered player as
        // the first was.
        StickOf(player).cover = false;
        Step();
    }
}

TEST_F(DriverTest, RequestsAreLatchedUntilTheirStateClearsThem) {
    Stick& stick = StickOf(player);
    stick.load = true;
    Step();
    // The latch outlives the frame of the press; the wind-up state clears it on entry.
    EXPECT_TRUE(AnimatorOf(player).GetBool("isAttackAPressed"));
    Advance(0.3);
    EXPECT_EQ(CurrentState(player), "AttackLoad");
    // The latch is cleared on entering the wind-up, while the plain input below stays true because
    // the stick still holds load.
    EXPECT_FALSE(Controller(player).m_persistentInputPressAttackA);
    EXPECT_TRUE(Controller(player).m_inputIsAttackAPressed);
}

TEST_F(DriverTest, AReleaseEntersItsAttackAndReportsTheSideInAttachmentOrder) {
    std::vector<std::string> heard;
    // Two listeners write to one list, so its order shows the order in which they were called.
    Controller(player).OnAttackDone.Add(
        [&](EAttackType side) { heard.push_back("first " + std::to_string(int(side))); });
    Controller(player).OnAttackDone.Add(
        [&](EAttackType side) { heard.push_back("second " + std::to_string(int(side))); });
    Stick& stick = StickOf(player);
    stick.load = true;
    // The wind-up gets a moment to start before the release, which then picks the attack from the
    // stick: left and up gives AttackUpLeft, whose side prints as 1.
    Advance(0.1);
    stick.release = true;
    stick.attackMovement = {-0.7f, 0.7f};
    ASSERT_TRUE(RunUntilTag(player, "attack", 1.0));
    EXPECT_EQ(CurrentState(player), "AttackUpLeft");
    EXPECT_EQ(heard, (std::vector<std::string>{"first 1", "second 1"}));
    EXPECT_EQ(Controller(player).GetLastAttackDirection(), EAttackType::UP_LEFT);
    EXPECT_FALSE(Controller(player).m_persistentInputReleaseAttackA);
    const auto& sounds = player->GetComponent<RecordingSoundsPlayer>()->calls;
    // The recorder keeps calls as text, so the argument has to match down to its printed decimals.
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "PlayEffortFX(0.300000)"), sounds.end());
}

TEST_F(DriverTest, IsInDodgeOnlyWhileBlendingIntoTheDodge) {
    Stick& stick = StickOf(player);
    stick.dodge = true;
    stick.dodgeYaw = MathUtils::HALF_PI;
    Step();
    ASSERT_TRUE(AnimatorOf(player).IsInTransition(0));
    EXPECT_TRUE(Controller(player).IsInDodge());
    // Once the dodge is the current state the answer turns false, although the dodge is still
    // playing.
    ASSERT_TRUE(RunUntilTag(player, "DODGE", 1.0));
    EXPECT_FALSE(Controller(player).IsInDodge());
}

TEST_F(DriverTest, ADodgeFreezesTheOpponentsAimWhenAsked) {
    // The setting goes on the watcher, whose enemy is the player. Its own stick is inactive, so
    // the step is driven by the player's dodge.
    Controller(enemy).SetFreezeEnemyPosWhenEnemyDodges(true);
    StickOf(enemy).active = false;
    StickOf(player).dodge = true;
    Step();
    const FightCharacterController& watcher = Controller(enemy);
    EXPECT_TRUE(watcher.m_isEnemyFreezedPosToLookAtActive);
    // The dodger's position pushed 10 units on along the watcher's line to it.
    EXPECT_NEAR(watcher.m_enemyFreezedPosToLookAt.z, -10.0f, 1e-4f);
}

}  // namespace
}  // namespace Korvane::Testing
