// Two fighters on the shipped fight controller, driven by scripted sticks,
// close in and trade blows through the real path: clip events, the hit
// windows, the fight controller and the fight log.

#include <filesystem>

#include <gtest/gtest.h>

#include "platform/core/Assets.h"
#include "tests/blows/BlowsFixture.h"
#include "tests/blows/ScriptedStick.h"

namespace Korvane::Testing {
namespace {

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
