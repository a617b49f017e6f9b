// The fighter's set-up: records by index, the server notifications it
// follows while it lives, the ragdoll, the victory trigger, CanMove and the
// blind-rage glow.

#include <gtest/gtest.h>

#include "combat/FightCharacterController.h"
#include "combat/ICharacterComposer.h"
#include "combat/IMainMenuPresence.h"
#include "connection/CoreManager.h"
#include "platform/anim/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ColorSpace.h"
#include "tests/flow/FlowFixture.h"

namespace Korvane::Testing {
namespace {

// Checks how a fighter is wired up once a fight starts, and how its ragdoll, movement lock, glow
// and victory trigger act on its components. This composer stands in for the real one and keeps
// the drops and emission colours it receives in the order they came, so tests can read them back.
// Tests call StartFight first, because the fighters, their records and their subscriptions are
// checked or changed from that point on. Several of them then step a frame before checking, since
// destruction and the glow take effect during frames.
class GlowComposer : public ICharacterComposer {
public:
    void SetBloodDecals(float) override {}
    glm::vec3 GetHeadBonePosition() const override { return {}; }
    void SetPickableObjectInUse(bool, bool, bool, bool) override {}
    void DropPickableObject(bool rightHand, glm::vec3) override {
        // Only the hand is kept, so a test can check the order of the drops but not the vector
        // passed with them.
        drops.push_back(rightHand ? "right" : "left");
    }
    void SetEmissionColor(Platform::Color colour) override { emissions.push_back(colour); }
    std::vector<std::string> drops;
    std::vector<Platform::Color> emissions;
};

class FighterSetUpTest : public FlowTest {
protected:
    // The template's composer swapped for one that records what it is told.
    GlowComposer* FakeComposer(FightCharacter* fighter) {
        // The real composer must be gone before the fake is added, or a lookup by interface could
        // still find the old one; the frame stepped below completes the destruction.
        if (auto real = fighter->GetComponent<ICharacterComposer>())
            Platform::Destroy(*real);
        Step();
        // The game object owns the component, so the returned pointer is good only while the
        // fighter exists.
        return fighter->GetGameObject().AddComponent<GlowComposer>().Get();
    }
};

TEST_F(FighterSetUpTest, FightersTakeTheRecordsOfTheirIndex) {
    StartFight();
    EXPECT_EQ(&CharacterManager::Player, player->GetCharacterData());
    EXPECT_EQ(&CharacterManager::Enemy, enemy->GetCharacterData());
    EXPECT_EQ(player, CharacterManager::Player.Talents().Character.Get());
    EXPECT_EQ(enemy, CharacterManager::Enemy.Talents().Character.Get());
    EXPECT_EQ(100, player->HealthPoints);
    EXPECT_EQ(1, player->MovementSpeedFactor);
}

TEST_F(FighterSetUpTest, TheFiveNotificationsAreFollowedWhileTheFighterLives) {
    // The events are static and may already have listeners, so the test compares against counts
    // taken before the fight: two more with both fighters, one more after the player is destroyed.
    const size_t equipped = CoreManager::OnCharacterEquippedItemsUpdatedEvent.Count();
    const size_t saved = CoreManager::OnUpdateSavedTalentsEvent.Count();
    const size_t reset = CoreManager::OnTalentsResetEvent.Count();
    const size_t inventory = CoreManager::OnInventoryDataUpdated.Count();
    StartFight();
    EXPECT_EQ(equipped + 2, CoreManager::OnCharacterEquippedItemsUpdatedEvent.Count());
    EXPECT_EQ(saved + 2, CoreManager::OnUpdateSavedTalentsEvent.Count());
    EXPECT_EQ(reset + 2, CoreManager::OnTalentsResetEvent.Count());
    EXPECT_EQ(inventory + 2, CoreManager::OnInventoryDataUpdated.Count());
    Platform::Destroy(player->GetGameObject());
    Step();
    EXPECT_EQ(equipped + 1, CoreManager::OnCharacterEquippedItemsUpdatedEvent.Count());
    EXPECT_EQ(inventory + 1, CoreManager::OnInventoryDataUpdated.Count());
    // A notification with no menu does nothing.
    CoreManager::OnInventoryDataUpdated.Invoke();
}

TEST_F(FighterSetUpTest, TheMenuModelIsReRenderedUnlessTheClassChoiceIsShown) {
    struct Menu : IMainMenuPresence {
        bool IsInVersusOrInventory() const override { return false; }
        bool IsClassSelectorShown() const override { return classChoice; }
        FightCharacter* GetMenuFighter() const override { return fighter; }
        // The co_return makes this a coroutine, so a render is counted when its body runs.
        Platform::Task<void> RenderPlayerCharacterSequence() override {
            ++renders;
            co_return;
        }
        bool classChoice = false;
        FightCharacter* fighter = nullptr;
        int renders = 0;
    } menu;
    StartFight();
    menu.fighter = player;
    // The menu is a local object, so the instance is set back to null before the test ends.
    IMainMenuPresence::SetInstance(&menu);
    CoreManager::OnCharacterEquippedItemsUpdatedEvent.Invoke();
    Step();
    EXPECT_EQ(1, menu.renders);  // the player's fighter only
    // Both fighters answer this event, which takes the count from 1 to 3.
    CoreManager::OnInventoryDataUpdated.Invoke();
    Step();
    EXPECT_EQ(3, menu.renders);  // once per fighter
    // With the class choice shown, the same event that rendered before must leave the count at 3.
    menu.classChoice = true;
    CoreManager::OnCharacterEquippedItemsUpdatedEvent.Invoke();
    Step();
    EXPECT_EQ(3, menu.renders);
    IMainMenuPresence::SetInstance(nullptr);
}

TEST_F(FighterSetUpTest, TheRagdollSwitchesTheAnimatorBodiesAndPartsAndDropsTheHeldObjects) {
    StartFight();
    auto main = player->GetGameObject().AddComponent<Platform::BoxCollider>();
    auto body = player->GetGameObject().AddComponent<Platform::Rigidbody>();
    // The field holds any Collider, so a box serves as the main one.
    player->m_capsuleCollider = Platform::Ref<Platform::Collider>(main.Get());
    player->m_rigidBody = body;
    // The arm is a child object, so its body and collider are distinct from the fighter's own,
    // which must switch the opposite way.
    auto arm = Platform::GameObject::Create(
        "Arm", Platform::Ref<Platform::GameObject>(player->GetGameObject()));
    auto armBody = arm->AddComponent<Platform::Rigidbody>();
    auto armCollider = arm->AddComponent<Platform::BoxCollider>();
    // Only the collider is listed; the arm's rigidbody has no entry of its own, yet it must switch
    // as well.
    player->m_bodyColliders = {
        {EBodyLimb::LEFT_ARM_UP, Platform::Ref<Platform::Collider>(armCollider.Get())}};
    auto* composer = FakeComposer(player);
    auto* animator = player->GetComponent<Platform::Anim::Animator>().Get();

    player->SetRagdollMode(true);
    EXPECT_TRUE(player->m_isRagdollModeOn);
    // A running animator would keep posing the bones, so it stops while physics moves the limbs.
    // The main collider and body step aside, and the arm becomes solid and dynamic.
    EXPECT_FALSE(animator->IsEnabled());
    EXPECT_FALSE(main->IsEnabled());
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_FALSE(armCollider->IsTrigger());
    EXPECT_FALSE(armBody->IsKinematic());
    EXPECT_EQ((std::vector<std::string>{"right", "left"}), composer->drops);

    // This flips the current mode, so after the call above it turns the ragdoll off and every
    // switch goes back.
    player->ChangeRagdollMode();
    EXPECT_FALSE(player->m_isRagdollModeOn);
    EXPECT_TRUE(animator->IsEnabled());
    EXPECT_TRUE(main->IsEnabled());
    EXPECT_FALSE(body->IsKinematic());
    EXPECT_TRUE(armCollider->IsTrigger());
    EXPECT_TRUE(armBody->IsKinematic());
    // Off again picks nothing up.
    EXPECT_EQ(2u, composer->drops.size());
    // The part colliders can be made solid on their own, with the ragdoll still off.
    player->SetBodyCollidersAsTriggers(false);
    EXPECT_FALSE(armCollider->IsTrigger());
}

TEST_F(FighterSetUpTest, CanMoveIsFalseForBothWhileEitherIsInASpecialAttack) {
    StartFight();
    EXPECT_TRUE(player->CanMove());
    // Only the enemy's flag is set, so the player's answer has to take its opponent into account.
    enemy->doingSpecialAttack = true;
    EXPECT_FALSE(player->CanMove());
    EXPECT_FALSE(enemy->CanMove());
}

TEST_F(FighterSetUpTest, TheGlowPulsesBetweenTwoColoursEveryTwoSecondsNeverBelowItsFloor) {
    StartFight();
    auto* composer = FakeComposer(player);
    const Platform::Color red{1, 0, 0, 1};
    const Platform::Color blue{0, 0, 1, 1};
    player->m_blindRageColorEffect = {red};
    player->AnimateEmissionColors = true;
    // The pulse is timed from this moment, so setting it again restarts the cycle.
    player->EmissionStartTime = static_cast<float>(Platform::Time::TimeSinceStart());
    Advance(1);
    EXPECT_TRUE(composer->emissions.empty()) << "one colour never glows";

    player->m_blindRageColorEffect = {red, blue};
    player->EmissionStartTime = static_cast<float>(Platform::Time::TimeSinceStart());
    const float floor = Platform::LinearToGammaSpace(0.3f);
    // Both start values lie outside the expected range, so the first frame replaces them.
    float lowest = 10;
    float highest = 0;
    // At 60 frames per second this covers 4 seconds, two full pulses, so both the dimmest and the
    // brightest moments are seen.
    for (int frame = 0; frame < 240; ++frame) {
        Step();
        ASSERT_FALSE(composer->emissions.empty());
        const Platform::Color c = composer->emissions.back();
        // Red has only r and blue only b, so the sum gives the strength whatever the mix: an even
        // blend at full strength is 0.5 + 0.5 = 1.
        const float brightness = c.r + c.b;
        lowest = std::min(lowest, brightness);
        highest = std::max(highest, brightness);
    }
    EXPECT_GE(lowest, floor - 1e-4f);
    EXPECT_NEAR(1.0f, highest, 0.05f);
    // Half a period in, the glow runs at its brightest.
    player->EmissionStartTime = static_cast<float>(Platform::Time::TimeSinceStart()) - 1.0f;
    // A step of zero runs a frame without moving the clock, so the glow is sampled exactly one
    // second into its pulse.
    Step(0);
    EXPECT_NEAR(1.0f, composer->emissions.back().r + composer->emissions.back().b, 0.05f);

    // Intensity 0 is raised to the floor, which scales alpha too: black with alpha 1 comes out
    // with alpha equal to the floor.
    player->SetCharacterEmission(0, Platform::Color(0, 0, 0, 1));
    EXPECT_EQ(Platform::Color(0, 0, 0, floor), composer->emissions.back());
}

TEST_F(FighterSetUpTest, HasWonPlaysAndResetsTheVictoryTrigger) {
    StartFight();
    player->SetHasWon(true);
    EXPECT_TRUE(player->GetComponent<Platform::Anim::Animator>()->GetBool("hasWon"));
    player->SetHasWon(false);
    // The animator's flag must drop again, or the victory state would stay requested.
    EXPECT_FALSE(player->GetComponent<Platform::Anim::Animator>()->GetBool("hasWon"));
}

}  // namespace
}  // namespace Korvane::Testing
