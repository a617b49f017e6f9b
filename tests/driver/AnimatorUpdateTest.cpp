// The animator update and the driver's other operations: side look, facing,
// hit angles, cover layer and capsule, range checks, drops, idle variations.

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "combat/CommonEvents.h"
#include "combat/ICharacterComposer.h"
#include "combat/IMainMenuPresence.h"
#include "foundation/util/MathUtils.h"
#include "platform/core/Time.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "tests/driver/DriverFixture.h"

namespace Korvane::Testing {
namespace {

// Values from zero up pass unchanged, even above 1. Slightly negative ones become 0, and those
// beyond about -1/6 become 1. With s = (angle + 90) / 270 in degrees, -1/6 is an angle of -135,
// half way between the left side and straight behind, so anything further round counts as the
// other end of the range.
TEST(SideLook, LimitsTheNegativeSide) {
    struct Case {
        float noLimits;
        float limited;
    };
    const Case cases[] = {
        {0.5f, 0.5f},    {0.0f, 0.0f},      {1.2f, 1.2f},  {-0.1f, 0.0f},
        {-0.166665f, 0}, {-0.16667f, 1.0f}, {-0.5f, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FightCharacterController::LimitSideLook(c.noLimits), c.limited) << c.noLimits;
}

// The float angle whose ratio to a quarter turn is exactly that value.
float AngleWithRatio(float ratio) {
    // Multiplying and dividing again can miss the ratio by a rounding step, so this is only the
    // starting guess.
    float angle = ratio * MathUtils::HALF_PI;
    // Moves one neighbouring float at a time towards the wanted ratio. The values 10 and -10 only
    // give the direction, and the limit of 8 steps ends the search when no float fits.
    for (int i = 0; i < 8 && angle / MathUtils::HALF_PI != ratio; ++i)
        angle = std::nextafter(angle, angle / MathUtils::HALF_PI < ratio ? 10.0f : -10.0f);
    return angle;
}

// Halves go to the even neighbour: 0.5 gives 0, but 1.5 and 2.5 both give 2. Rounding halves away
// from zero, as std::round does, would give 1, 2 and 3.
TEST(DamageAngle, RoundsToQuarterTurnsWithHalvesToEven) {
    struct Case {
        float ratio;
        float quarterTurns;
    };
    const Case cases[] = {{0.5f, 0},  {1.5f, 2},  {2.5f, 2},    {-0.5f, 0}, {-1.5f, -2},
                          {0.49f, 0}, {0.51f, 1}, {-0.51f, -1}, {1.0f, 1}};
    for (const Case& c : cases) {
        const float angle = AngleWithRatio(c.ratio);
        // Checks the input before the result: an angle one float off the half would round to a
        // definite side and prove nothing about halves.
        ASSERT_EQ(angle / MathUtils::HALF_PI, c.ratio);
        EXPECT_NEAR(FightCharacterController::QuantizeDamageAngle(angle),
                    c.quarterTurns * MathUtils::HALF_PI, 1e-6f)
            << c.ratio;
    }
    // Not-a-number must become 0, since it would otherwise spread into every value computed from
    // the angle.
    EXPECT_EQ(FightCharacterController::QuantizeDamageAngle(std::nanf("")), 0.0f);
}

TEST_F(DriverTest, AHitFromTheSideGivesAQuarterTurn) {
    Controller(player).SetInjured(true, {1, 0, 0}, nullptr);
    // Only the size of the turn is fixed here; the sign is left open.
    EXPECT_NEAR(std::fabs(Controller(player).m_damageAngle), MathUtils::HALF_PI, 1e-6f);
    EXPECT_TRUE(Controller(player).m_maintainCoverState);
    Controller(player).SetInjured(true, {0, 0, 0}, nullptr);  // no direction: straight on
    EXPECT_EQ(Controller(player).m_damageAngle, 0.0f);
}

TEST_F(DriverTest, SideLookOfAnOpponentAheadAndOfNone) {
    // The opponent stands straight ahead, at angle 0, so s = (0 + 90) / 270 = 1/3. The distance 2
    // comes from the fixture's positions.
    EXPECT_NEAR(AnimatorOf(player).GetFloat("sideLookPercentageNoLimits"), 1.0f / 3.0f, 1e-4f);
    EXPECT_NEAR(AnimatorOf(player).GetFloat("distanceToEnemy"), 2.0f, 1e-5f);

    // With no opponent the distance becomes the largest finite float, so the enemy counts as far
    // away, and the side look takes the value for straight ahead.
    Controller(player).enemyTarget = {};
    Step();
    // As far as the animator's finite values go.
    EXPECT_EQ(AnimatorOf(player).GetFloat("distanceToEnemy"), std::numeric_limits<float>::max());
    EXPECT_NEAR(AnimatorOf(player).GetFloat("sideLookPercentage"), 0.33333f, 1e-4f);
}

TEST_F(DriverTest, TheFirstUpdateIsUndamped) {
    auto object = Platform::GameObject::Create("Third");
    object->AddComponent<Platform::Anim::Animator>(
        Platform::Anim::AnimatorController::Load("Animators/FightSet0"));
    // This fighter gets no stick, so the single Move below is the first one its driver ever
    // receives.
    object->AddComponent<FightCharacterController>();
    object->GetTransform().SetPosition({-2, 0, 0});
    auto& driver = *object->GetComponent<FightCharacterController>();
    driver.enemyTarget = Platform::Ref<Platform::Transform>(player->GetTransform());
    Step();
    // One call must already write the full target value. A damped parameter would still be on its
    // way from its starting value.
    driver.Move({}, false, false, {}, false, 0, false);
    // Facing +z with the opponent to its right: a quarter turn, s = 2/3.
    const float s = (MathUtils::HALF_PI + MathUtils::HALF_PI) / MathUtils::THREE_HALF_PI;
    EXPECT_NEAR(object->GetComponent<Platform::Anim::Animator>()->GetFloat("sideLookPercentage"), s,
                1e-4f);
}

TEST_F(DriverTest, AnOpponentAtNoDistanceKeepsTheLastDirection) {
    // Both fighters now share one point, so the vector between them has no length, and normalising
    // it would give not-a-number. The yaw and the side look must stay finite while the distance is
    // plainly 0.
    enemy->GetTransform().SetPosition({0, 0, 0});
    Controller(player).LookAtEnemyInstantly();
    Advance(0.2);
    EXPECT_TRUE(std::isfinite(Controller(player).m_currentYaw));
    EXPECT_TRUE(std::isfinite(AnimatorOf(player).GetFloat("sideLookPercentage")));
    EXPECT_EQ(AnimatorOf(player).GetFloat("distanceToEnemy"), 0.0f);
}

TEST_F(DriverTest, ASmoothLookTurnsTowardsTheStoredPosition) {
    // The stick would call Move as well, making two calls a frame beside those of the loop below.
    StickOf(player).active = false;
    Controller(player).LookAtEnemySmoothly(true);
    // The opponent moves away to the right after the look began.
    enemy->GetTransform().SetPosition({2, 0, 0});
    auto& driver = Controller(player);
    for (int i = 0; i < 40; ++i) {
        driver.Move({}, false, false, {}, false, 0, false);
        Step();
    }
    // Forty frames are enough for the look to end. Had it followed the opponent to (2, 0, 0), the
    // yaw would be a quarter turn and not 0.
    EXPECT_TRUE(driver.HasSmoothLookAtEnemyEnded());
    EXPECT_NEAR(driver.m_currentYaw, 0.0f, 1e-5f);  // still at the stored (0, 0, 2)
}

TEST_F(DriverTest, TheCoverLayerWeightAndTheCapsuleRadius) {
    auto capsule = player->GetGameObject().AddComponent<Platform::CapsuleCollider>();
    // The collider is added after the fixture has built and run the fighter, so the driver is
    // handed it directly.
    Controller(player).m_capsuleCollider = capsule;
    StickOf(player).cover = true;
    // 20 per second for 0.02 seconds is 0.4.
    Step(0.02);
    // Rises at 20 per second.
    EXPECT_NEAR(AnimatorOf(player).GetLayerWeight(1), 0.4f, 1e-5f);
    // Half a second more would add 10, so the weight must stop at 1.
    Advance(0.5);
    EXPECT_EQ(AnimatorOf(player).GetLayerWeight(1), 1.0f);
    EXPECT_NEAR(capsule->GetRadius(), 0.48f, 1e-5f);  // the cover layer's radius

    StickOf(player).cover = false;
    // 1 - 5 * 0.1 = 0.5. With the cover radius at 0.48 and the blend at 0.43, the base radius is
    // 0.38: 0.38 + 0.5 * (0.48 - 0.38) = 0.43.
    Step(0.1);
    // Falls at 5 per second: half way between the layers' radii.
    EXPECT_NEAR(AnimatorOf(player).GetLayerWeight(1), 0.5f, 1e-5f);
    EXPECT_NEAR(capsule->GetRadius(), 0.43f, 1e-5f);
}

TEST_F(DriverTest, SetRadiusIgnoresLayersBeyondTheController) {
    auto& driver = Controller(player);
    ASSERT_EQ(driver.m_radiusByLayer.size(), 2u);
    // The layers are 0 and 1, so 2 is the first index past the end; the next call tries a negative
    // one. Neither may grow the list or fall back to layer 0.
    driver.SetRadius(9, 2);
    driver.SetRadius(9, -1);
    EXPECT_EQ(driver.m_radiusByLayer.size(), 2u);
    EXPECT_NE(driver.m_radiusByLayer[0], 9.0f);
}

TEST_F(DriverTest, ParametersAreClampedWhereTheAnimatorExpectsIt) {
    auto& driver = Controller(player);
    struct Case {
        float factor;
        float written;
    };
    // The factor is held between 0.5 and 1.5 only when it is written: 3 becomes 1.5, 0.1 becomes
    // 0.5, and 1.2 passes unchanged.
    for (const Case& c : {Case{3.0f, 1.5f}, Case{0.1f, 0.5f}, Case{1.2f, 1.2f}}) {
        driver.m_attackSpeedFactor = c.factor;
        Step();
        EXPECT_FLOAT_EQ(AnimatorOf(player).GetFloat("attackSpeedFactor"), c.written);
    }
    driver.m_attackSpeedFactor = 1;
    StickOf(player).release = true;
    // This vector has length 5. The magnitude is cut to 1, while the X component reaches the
    // animator as it is, at 3.
    StickOf(player).attackMovement = {3.0f, 4.0f};
    Step();
    EXPECT_EQ(AnimatorOf(player).GetFloat("attackMovementMagnitude"), 1.0f);
    EXPECT_EQ(AnimatorOf(player).GetFloat("attackMovementX"), 3.0f);
}

TEST_F(DriverTest, RangeChecksOfTheCloseSpecialAttacks) {
    auto combatObject = Platform::GameObject::Create("CombatController");
    auto* combat = combatObject->AddComponent<CombatController>().Get();
    auto fightCamera = Platform::GameObject::Create("FightCamera");
    auto hemorrhageCamera = Platform::GameObject::Create("HemorrhageCamera");
    auto bleedingCamera = Platform::GameObject::Create("BleedingStrikeCamera");
    // Plain objects serve as cameras, because switching cameras here only means changing which
    // object is active.
    combat->m_combatCamera = fightCamera;
    combat->m_hemorrhageCamera = hemorrhageCamera;
    combat->m_bleedingStrikeCamera = bleedingCamera;
    struct Case {
        float distance;
        bool failed;
    };
    // The reach ends just below 2: 1.9 hits, while exactly 2.0 already fails. That is also the
    // fixture's starting distance, so the opponent is moved in every round.
    for (const Case& c : {Case{1.9f, false}, Case{2.0f, true}, Case{5.0f, true}}) {
        enemy->GetTransform().SetPosition({0, 0, c.distance});
        // The previous round has switched cameras and may have set the opponent's flag, so each
        // round starts again from the fight camera alone.
        hemorrhageCamera->SetActive(false);
        bleedingCamera->SetActive(false);
        fightCamera->SetActive(true);
        Controller(enemy).m_specialAttackIncomingSmoothLook = false;
        Controller(player).CheckHemorrhageRange();
        Controller(player).CheckBleedingStrikeRange();
        EXPECT_EQ(Controller(player).m_hemorrhageFailed, c.failed) << c.distance;
        EXPECT_EQ(Controller(player).m_bleedingStrikeFailed, c.failed) << c.distance;
        // The opponent is told to turn towards the attacker only when the attack reaches.
        EXPECT_EQ(Controller(enemy).m_specialAttackIncomingSmoothLook, !c.failed);
        // The hemorrhage's camera at once, the bleeding strike's after 1.6 s.
        EXPECT_EQ(hemorrhageCamera->ActiveSelf(), !c.failed);
        EXPECT_FALSE(bleedingCamera->ActiveSelf());
        Controller(player).m_bleedingStrikeFailed = c.failed;
        // Keeps the special attack marked as running while 1.7 seconds pass, which covers the 1.6
        // second delay of the bleeding strike's camera.
        player->doingSpecialAttack = true;
        Advance(1.7);
        player->doingSpecialAttack = false;
        EXPECT_EQ(bleedingCamera->ActiveSelf(), !c.failed);
        // Out of range, no switch happens at all and the fight camera stays on throughout.
        EXPECT_EQ(fightCamera->ActiveSelf(), c.failed);
    }
}

// Records what is dropped, with its hand and velocity in call order, and leaves the interface's
// other calls empty.
class DropComposer : public ICharacterComposer {
public:
    void SetBloodDecals(float) override {}
    glm::vec3 GetHeadBonePosition() const override { return {}; }
    void SetPickableObjectInUse(bool, bool, bool, bool) override {}
    void DropPickableObject(bool rightHand, glm::vec3 velocity) override {
        drops.push_back({rightHand, velocity});
    }
    std::vector<std::pair<bool, glm::vec3>> drops;
};

TEST_F(DriverTest, DroppedObjectsFlyInTheFightersOwnAxes) {
    StickOf(player).active = false;
    auto composer = player->GetGameObject().AddComponent<DropComposer>();
    // After a quarter turn about y, forward +z has become +x and right +x has become -z. The
    // expected (0, -5.5, -10) is therefore 10 to the fighter's own right, and (0, -5.5, 20) is 20
    // to its left, both falling at 5.5.
    player->GetTransform().SetEulerAngles({0, 90, 0});  // right is now -z
    player->HasSurrendered = true;
    Controller(player).DropPickableObjects();
    ASSERT_EQ(composer->drops.size(), 2u);
    EXPECT_TRUE(composer->drops[0].first);
    EXPECT_NEAR(glm::distance(composer->drops[0].second, glm::vec3(0, -5.5f, -10)), 0, 1e-4f);
    EXPECT_FALSE(composer->drops[1].first);
    EXPECT_NEAR(glm::distance(composer->drops[1].second, glm::vec3(0, -5.5f, 20)), 0, 1e-4f);
    // Dropping the objects also uses up the surrender flag.
    EXPECT_FALSE(player->HasSurrendered);
}

TEST_F(DriverTest, SetAnimatorActiveIsInverted) {
    // The argument reads the wrong way round: true switches the animator off and false switches it
    // on. Callers rely on this sense.
    Controller(player).SetAnimatorActive(true);
    EXPECT_FALSE(AnimatorOf(player).IsEnabled());
    // A disabled animator gets no parameters.
    StickOf(player).movement = {0, 1};
    Step();
    EXPECT_FALSE(AnimatorOf(player).GetBool("shouldMove"));
    Controller(player).SetAnimatorActive(false);
    EXPECT_TRUE(AnimatorOf(player).IsEnabled());
}

TEST_F(DriverTest, AnInjuryPushesTheFightersOwnBody) {
    auto body = player->GetGameObject().AddComponent<Platform::Rigidbody>();
    // With null as the third argument no other body is named, so the later push goes to the
    // rigidbody on the fighter itself.
    Controller(player).SetInjured(true, {0, 0, -1}, nullptr);
    Controller(player).AddForceToLastInjuredRigidBody();
    // A force shows in the velocity only after a physics step. The push follows the hit direction,
    // here -z.
    Step(1.0 / 60.0);
    EXPECT_LT(body->GetVelocity().z, 0.0f);
}

TEST_F(DriverTest, BlindRageBlendWaitsThenRisesAndFalls) {
    auto& driver = Controller(player);
    driver.SetBlindRageAnimBlend(1);
    // The rise has a waiting time first: nothing yet at 0.9 seconds, part way at 1.1, and complete
    // by 1.7.
    Advance(0.9);
    EXPECT_EQ(driver.m_blindRageAnimBlend, 0.0f);
    Advance(0.2);
    EXPECT_GT(driver.m_blindRageAnimBlend, 0.0f);
    EXPECT_LT(driver.m_blindRageAnimBlend, 1.0f);
    Advance(0.6);
    EXPECT_EQ(driver.m_blindRageAnimBlend, 1.0f);
    driver.SetBlindRageAnimBlend(0);
    // The fall has no such wait, since it is complete within 0.6 seconds.
    Advance(0.6);
    EXPECT_EQ(driver.m_blindRageAnimBlend, 0.0f);
    EXPECT_EQ(AnimatorOf(player).GetFloat("blindRageAnimBlend"), 0.0f);
}

TEST_F(DriverTest, CommonEventsDropTheHeldObjects) {
    StickOf(player).active = false;
    auto composer = player->GetGameObject().AddComponent<DropComposer>();
    player->GetGameObject().AddComponent<CommonEvents>();
    Platform::Anim::AnimationEvent event;
    event.function = "DropPickableObjectsEvent";
    // The name is passed both in the event and as a hash. A true result means that a receiver took
    // the event, and the two drops show that it led to the same routine as a direct call.
    EXPECT_TRUE(Platform::Anim::AnimationEvents::Dispatch(
        player->GetGameObject(), event, Platform::Anim::HashName("DropPickableObjectsEvent")));
    EXPECT_EQ(composer->drops.size(), 2u);
}

class Menu : public IMainMenuPresence {
public:
    // Registers itself as the current menu for its own lifetime. The destructor takes it out
    // again, so the next test does not find a pointer to a dead object.
    Menu() { SetInstance(this); }
    ~Menu() { SetInstance(nullptr); }
    bool IsInVersusOrInventory() const override { return versus; }
    bool versus = false;
};

TEST_F(DriverTest, MainMenuPlaysIdleVariationsOnlyAndWritesNoParameter) {
    Menu menu;
    auto& driver = Controller(player);
    // Repeats in the list and the last idle among them: the draw must end.
    driver.m_allPossibleIdles = {2, 2};
    driver.m_availableIdlesLeft = {2, 2};
    driver.m_lastIdlePlayed = 2;
    // Equal ends make the next countdown exactly 0.5 seconds, whatever the random draw gives.
    driver.m_normalIdleTimeRange = {0.5f, 0.5f};
    StickOf(player).movement = {0, 1};
    Step();
    // The countdown starts on the next drawn idle; none drawn yet.
    driver.m_normalIdleTime = 0.5f;
    driver.m_canActivateOtherIdles = true;
    // 0.4 seconds is short of the 0.5 second countdown, so no idle is drawn. The forward stick
    // must not reach shouldMove either, as the menu blocks the fight parameters.
    Advance(0.4);
    EXPECT_FALSE(AnimatorOf(player).GetBool("shouldMove"));
    EXPECT_FALSE(AnimatorOf(player).GetBool("idleV2"));
    // At 0.6 seconds in total the countdown has run out. Both entries equal the last idle played,
    // so a draw that insisted on a different one would never finish; instead one entry is used and
    // one is left.
    Advance(0.2);
    EXPECT_EQ(driver.m_lastIdlePlayed, 2);
    EXPECT_EQ(driver.m_availableIdlesLeft.size(), 1u);

    // The opponent's model never varies.
    auto& other = Controller(enemy);
    other.m_normalIdleTime = 0;
    other.m_canActivateOtherIdles = true;
    Step();
    EXPECT_EQ(other.m_availableIdlesLeft.size(), 3u);
}

TEST_F(DriverTest, VersusSectionStopsIdleVariations) {
    Menu menu;
    menu.versus = true;
    auto& driver = Controller(player);
    // A countdown of zero with the permission set would draw at once, so three idles still left
    // means that the versus section held it back.
    driver.m_normalIdleTime = 0;
    driver.m_canActivateOtherIdles = true;
    Advance(0.2);
    EXPECT_EQ(driver.m_availableIdlesLeft.size(), 3u);
}

TEST_F(DriverTest, AControllerWithoutCoverLayerIsLeftAlone) {
    // Has a single layer and only one of the parameters that the driver writes, so the cover layer
    // and all the other parameters are absent.
    auto controller = Platform::Anim::AnimatorController::Parse(R"({
        "name": "OneLayer",
        "parameters": [{"name": "shouldMove", "type": "bool"}],
        "layers": [{"name": "Base", "states": [{"name": "Idle", "tag": "IDLE", "length": 1.0,
            "loop": true}]}]
    })",
                                                                "OneLayer");
    ASSERT_TRUE(controller);
    AnimatorOf(player).SetRuntimeAnimatorController(controller);
    auto capsule = player->GetGameObject().AddComponent<Platform::CapsuleCollider>();
    capsule->SetRadius(0.3f);
    Controller(player).m_capsuleCollider = capsule;
    // Holding cover would normally raise layer 1 and change the radius. Without that layer the
    // capsule keeps its 0.3, while shouldMove is still written.
    StickOf(player).cover = true;
    StickOf(player).movement = {0, 1};
    Advance(0.2);
    EXPECT_TRUE(AnimatorOf(player).GetBool("shouldMove"));
    EXPECT_EQ(capsule->GetRadius(), 0.3f);
}

}  // namespace
}  // namespace Korvane::Testing
