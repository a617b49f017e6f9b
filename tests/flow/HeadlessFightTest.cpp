// A whole fight in the "combatLogic" scene with no HUD and no camera: two
// scripted sticks close in and swing on the shipped fight controller until a
// fighter dies; the winner stands, the loser falls as a ragdoll, and the log
// numbers its entries without a gap.

#include <gtest/gtest.h>

#include "tests/blows/ScriptedStick.h"
#include "tests/flow/FlowFixture.h"

namespace Korvane::Testing {
namespace {

class HeadlessFightTest : public FlowTest {};

TEST_F(HeadlessFightTest, ScriptedSticksFightToADeath) {
    Platform::TraceCapture trace;
    StartFight(FlowSide({{"normal_damage", {12, 9, 15}}}),
               FlowSide({{"normal_damage", {4, 6}}, {"init_hitpoints", 60}}), false);
    ASSERT_EQ(nullptr, ICombatUI::GetInstance());
    for (FightCharacter* fighter : {player, enemy}) {
        auto stick = fighter->GetGameObject().AddComponent<ScriptedStick>();
        stick->opponent = fighter->m_enemy;
    }
    for (int second = 0; second < 90 && !combat->m_endingCombat; ++second) Advance(1);
    ASSERT_TRUE(combat->m_endingCombat);
    Advance(5);

    EXPECT_TRUE(combat->WinnerIsPlayer());
    EXPECT_LE(enemy->HealthPoints, 0);
    EXPECT_GT(player->HealthPoints, 0);
    EXPECT_TRUE(enemy->m_isRagdollModeOn);
    EXPECT_FALSE(player->m_isRagdollModeOn);
    EXPECT_FALSE(combat->IsCombatActive());
    EXPECT_EQ(1.0f, Platform::Time::TimeScale());

    const Json& log = Log();
    ASSERT_GT(log.size(), 5u);
    int attacks = 0;
    for (size_t i = 0; i < log.size(); ++i) {
        EXPECT_EQ(log[0]["log_id"].get<int>() + static_cast<int>(i), log[i]["log_id"].get<int>());
        attacks += log[i]["type"] == "ATTACK";
    }
    EXPECT_GT(attacks, 5);
    EXPECT_EQ(log.size(), trace.Lines("combat_log").size());
    ASSERT_EQ(1u, trace.Lines("combat_ended").size());
    EXPECT_EQ("player", Json::parse(trace.Lines("combat_ended")[0])["winner"]);
}

}  // namespace
}  // namespace Korvane::Testing
