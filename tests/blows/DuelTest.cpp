// Two fighters on the shipped fight controller, driven by scripted sticks,
// close in and trade blows through the real path: clip events, the hit
// windows, the fight controller and the fight log.

#include <filesystem>

#include <gtest/gtest.h>

#include "platform/core/Assets.h"
#include "tests/blows/BlowsFixture.h"

namespace Korvane::Testing {
namespace {

// Walks forward until within 1.3 of the opponent, then swings every 0.8 s.
class ScriptedStick : public Platform::Component {
public:
    Platform::Ref<FightCharacter> opponent;
    float untilSwing = 0;
    bool released = true;

protected:
    void Update() override {
        auto controller = GetComponent<FightCharacterController>();
        FightCharacter* other = opponent.Get();
        if (!controller || !other)
            return;
        const float distance =
            glm::length(other->GetTransform().GetPosition() - GetTransform().GetPosition());
        bool load = false;
        bool release = false;
        glm::vec2 movement{0.0f};
        if (distance > 1.3f) {
            movement = {0.0f, 1.0f};
        } else {
            untilSwing -= Platform::Time::DeltaTime();
            if (untilSwing <= 0 && released) {
                load = true;
                released = false;
            } else if (!released) {
                release = true;
                released = true;
                untilSwing = 0.8f;
            }
        }
        controller->Move(movement, load, release, {0.0f, 0.0f}, false, 0, false);
    }
};

class DuelTest : public BlowsTest {};

TEST_F(DuelTest, BlowsThatReachLandAndEachLandedBlowIsLoggedOnce) {
    Platform::Assets::SetRoot(std::filesystem::path(KORVANE_SOURCE_DIR) / "assets");
    auto shipped = Platform::Anim::AnimatorController::Load("Animators/FightSet0");
    ASSERT_NE(nullptr, shipped);
    SetSides(BlowSide({{"center", 1.6}}), BlowSide({{"center", 1.6}}), Json{{"max_fov_angle", 60}});
    combat->aiMaxAttacksReceivedToForceAttack = 1000;
    enemy->GetTransform().SetPosition({0, 0, 4});
    int reached = 0;
    int events = 0;
    for (FightCharacter* f : {player, enemy}) {
        AnimatorOf(f).SetRuntimeAnimatorController(shipped);
        AnimatorOf(f).SetApplyRootMotion(true);
        AnimatorOf(f).SetBool("entrySkipped", true);
        FightCharacter* other = f == player ? enemy : player;
        ControllerOf(f).SetEnemy(&other->GetTransform());
        auto stick = f->GetGameObject().AddComponent<ScriptedStick>();
        stick->opponent = Platform::Ref<FightCharacter>(other);
        // Heard after the controller: the positions are those it judged.
        f->OnCharacterHasAttacked.Add([&](FightCharacter& attacker, const std::string& skill) {
            ++events;
            reached += combat->CheckIfAttackIsInAngleToHit(attacker) &&
                       combat->CheckIfAttackerIsOnHitRange(attacker, skill);
        });
    }
    Advance(12);

    int attacks = 0;
    for (const auto& entry : Log()) attacks += entry.value("type", "") == "ATTACK";
    EXPECT_GT(events, 0);
    EXPECT_GT(reached, 0);
    EXPECT_EQ(reached, attacks);
    // Every landed blow did 10; nothing else hurts here.
    EXPECT_EQ(200 - 10 * attacks, player->HealthPoints + enemy->HealthPoints);
    EXPECT_LT(
        glm::length(enemy->GetTransform().GetPosition() - player->GetTransform().GetPosition()),
        1.6f);
}

}  // namespace
}  // namespace Korvane::Testing
