// Two fighters from the shipped template, dressed with their swords, driven
// by scripted sticks through Move, close in and trade blows through the real
// path: the animator's clip events, the hit windows of the held swords, the
// fight controller and the fight log.

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "combat/PickableObject.h"
#include "tests/blows/BlowsFixture.h"
#include "tests/blows/TemplateDuel.h"
#include "tests/support/EngineTest.h"

namespace Korvane::Testing {
namespace {

class DuelTest : public Platform::Testing::EngineTest {
protected:
    void TearDown() override {
        TemplateDuel::TearDown();
        EngineTest::TearDown();
    }
    TemplateDuel duel;
};

TEST_F(DuelTest, BlowsThatReachLandAndEachLandedBlowIsLoggedOnce) {
    ASSERT_TRUE(duel.SetUp(BlowSide({{"center", 1.6}}), BlowSide({{"center", 1.6}}),
                           Json{{"max_fov_angle", 60}}))
        << duel.refusal;
    FightCharacter* player = duel.player;
    FightCharacter* enemy = duel.enemy;
    int reached = 0;
    int events = 0;
    int swordUses = 0;
    for (FightCharacter* f : {player, enemy}) {
        // Heard after the controller: the positions are those it judged.
        f->OnCharacterHasAttacked.Add([&](FightCharacter& attacker, const std::string& skill) {
            ++events;
            reached += duel.combat->CheckIfAttackIsInAngleToHit(attacker) &&
                       duel.combat->CheckIfAttackerIsOnHitRange(attacker, skill);
        });
    }
    const float start =
        glm::length(enemy->GetTransform().GetPosition() - player->GetTransform().GetPosition());
    bool wasInUse = false;
    for (int frame = 0; frame < 12 * 60; ++frame) {
        Step();
        const bool inUse = player->RightPObject() && player->RightPObject()->IsInUse();
        swordUses += inUse && !wasInUse;
        wasInUse = inUse;
    }

    int attacks = 0;
    for (const auto& entry : CombatActionsLogger::GetInstance()->GetLogsList())
        attacks += entry.value("type", "") == "ATTACK";
    EXPECT_GT(events, 0);
    EXPECT_GT(reached, 0);
    EXPECT_EQ(reached, attacks);
    // The held swords went into use for the swings.
    EXPECT_GT(swordUses, 0);
    // Every landed blow did 10; nothing else hurts here.
    EXPECT_EQ(200 - 10 * attacks, player->HealthPoints + enemy->HealthPoints);
    const float end =
        glm::length(enemy->GetTransform().GetPosition() - player->GetTransform().GetPosition());
    EXPECT_LT(end, 1.6f);
    EXPECT_GT(start, end);
    // The capsules stand on the ground.
    EXPECT_NEAR(0.0f, player->GetTransform().GetPosition().y, 0.05f);
}

}  // namespace
}  // namespace Korvane::Testing
