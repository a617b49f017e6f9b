// The end of a fight, once: winner and loser, ragdoll, slow motion, music,
// the results, the timer's end before and after the tutorial, the
// surrender and the trace lines.

#include <chrono>

#include <gtest/gtest.h>

#include "combat/FightCharacterController.h"
#include "foundation/ui/Countdown.h"
#include "tests/flow/FlowFixture.h"

namespace Korvane::Testing {
namespace {

class FightEndTest : public FlowTest {};

struct EndCase {
    const char* name;
    bool tutorialDone;
    int playerHp;
    int enemyHp;
    // 0 the player is hurt, 1 the opponent, -1 EndCombat is called directly.
    int hurt;
    const char* winner;
    bool playerWins;
    int ragdoll;
};

TEST_F(FightEndTest, TheEndDecidesTheWinnerAndPlaysItsSequence) {
    const EndCase cases[] = {
        {"player kills", true, 100, 10, 1, "player", true, 1},
        {"opponent kills", true, 10, 100, 0, "enemy", false, 0},
        {"tutorial player at 0 wins", false, 10, 100, 0, "player", true, 1},
        {"both without hit points", true, 0, 0, -1, "none", false, 0},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (&c != cases)
            Restart();
        GameState::SetIsTutorialDone(c.tutorialDone);
        GameState::SetLastCompletedTutorialBlock(c.tutorialDone ? 0 : -1);
        Platform::TraceCapture trace;
        StartFight(FlowSide({{"init_hitpoints", c.playerHp}}),
                   FlowSide({{"init_hitpoints", c.enemyHp}}));
        EXPECT_TRUE(combat->IsCombatActive());

        const double start = Platform::Time::RealtimeSinceStartup();
        if (c.hurt == 0)
            player->Hurt(50, false);
        else if (c.hurt == 1)
            enemy->Hurt(50, false);
        else
            combat->EndCombat();
        // Active until the frame is over, then never again.
        EXPECT_TRUE(combat->IsCombatActive());
        EXPECT_EQ(0.15f, Platform::Time::TimeScale());
        Step();
        EXPECT_FALSE(combat->IsCombatActive());

        FightCharacter* loser = c.ragdoll == 0 ? player : enemy;
        FightCharacter* survivor = c.ragdoll == 0 ? enemy : player;
        EXPECT_TRUE(loser->m_isRagdollModeOn);
        EXPECT_TRUE(loser->HasLost);
        EXPECT_FALSE(survivor->m_isRagdollModeOn);
        EXPECT_EQ(c.playerWins, combat->m_winnerIsPlayer);
        EXPECT_EQ(c.playerWins, combat->WinnerIsPlayer());
        EXPECT_EQ(std::vector<std::string>{c.playerWins ? "enemy" : "player"}, loserCamera->aims);
        EXPECT_TRUE(Playing("defeat"));

        // Back to speed 1 after 1.5 s of real time; the victory music 1.5 s
        // of game time after the end.
        double victoryAt = -1;
        for (int frame = 0; frame < 600 && hud->ends.empty(); ++frame) {
            Step();
            if (victoryAt < 0 && Playing("victory"))
                victoryAt = Platform::Time::RealtimeSinceStartup() - start;
        }
        EXPECT_EQ(1.0f, Platform::Time::TimeScale());
        if (c.playerWins) {
            EXPECT_NEAR(2.775, victoryAt, 1.5 / 60);
            EXPECT_FALSE(Playing("defeat"));
        } else {
            EXPECT_EQ(-1, victoryAt);
            EXPECT_TRUE(Playing("defeat"));
        }
        EXPECT_EQ(std::vector<std::string>{c.playerWins ? "won" : "lost"}, hud->ends);
        EXPECT_TRUE(winnerCamera->ActiveSelf());
        EXPECT_FALSE(loserCamera->GetGameObject().ActiveSelf());
        EXPECT_EQ(c.playerWins, CombatWatcher::s_lastVersusFightWon);

        const auto ended = trace.Lines("combat_ended");
        ASSERT_EQ(1u, ended.size());
        const Json line = Json::parse(ended[0]);
        EXPECT_EQ(c.winner, line["winner"]);
        EXPECT_EQ(false, line["left"]);
    }
}

TEST_F(FightEndTest, ASecondEndIsIgnored) {
    Platform::TraceCapture trace;
    StartFight(FlowSide(), FlowSide({{"init_hitpoints", 10}}));
    enemy->Hurt(50, false);
    player->HealthPoints = 0;
    combat->EndCombat();
    combat->LeaveCombat();
    combat->OnEndCombatTimer();
    combat->TogglePauseCombat();
    Advance(6);
    EXPECT_EQ(std::vector<std::string>{"won"}, hud->ends);
    EXPECT_EQ(1u, trace.Lines("combat_ended").size());
    EXPECT_FALSE(player->HasSurrendered);
    EXPECT_FALSE(TimeController::IsPaused());
}

// The report is built from the log some seconds after the end; a blow still
// in flight then, or an effect that ends later, is no part of the fight.
TEST_F(FightEndTest, NothingIsLoggedAfterTheFightEnds) {
    for (const bool left : {false, true}) {
        SCOPED_TRACE(left);
        if (left)
            Restart();
        Platform::TraceCapture trace;
        StartFight();
        enemy->GetTransform().SetPosition({0, 0, 1});
        CombatActionsLogger::GetInstance()->SetRollConsumedLog("Enemy");
        if (left) {
            combat->LeaveCombat();
        } else {
            // The blow that ends the fight is written after the damage that ends it.
            enemy->HealthPoints = 0;
            combat->EndCombat();
            CombatActionsLogger::GetInstance()->SetRollConsumedLog("Enemy");
            EXPECT_EQ(2u, Log().size()) << "the last blow's frame belongs to the fight";
        }
        Step();
        const Json atTheEnd = Log();
        Advance(1.1);
        player->GetComponent<FightCharacterController>()->m_lastAttackDirection =
            EAttackType::CENTER;
        combat->OnCharacterHasAttacked(*player, "");
        CombatActionsLogger::GetInstance()->SetRollConsumedLog("Player");
        Advance(6);
        EXPECT_EQ(atTheEnd, Log());
        EXPECT_EQ(atTheEnd.size(), trace.Lines("combat_log").size());
    }
}

// Also while the player has paused the fight: the timer runs on the wall
// clock, and its end must not leave the game frozen before the results.
TEST_F(FightEndTest, TheTimerEndsTheTutorialAsAVictoryAndLaterFightsAsASurrender) {
    bool first = true;
    for (const bool paused : {false, true})
        for (const bool tutorialDone : {false, true}) {
            SCOPED_TRACE(std::string(tutorialDone ? "tutorial done" : "tutorial") +
                         (paused ? ", paused" : ""));
            if (!first)
                Restart();
            first = false;
            GameState::SetIsTutorialDone(tutorialDone);
            GameState::SetLastCompletedTutorialBlock(paused ? 0 : -1);
            GameState::SetCanDoAutoCombatSequenceNextFight(true);
            Platform::TraceCapture trace;
            GlobalInfo::GetInstance().CombatEndTime =
                Platform::Time::WallClock() + std::chrono::seconds(3);
            StartFight();
            if (paused)
                combat->TogglePauseCombat();
            Advance(2.5);
            EXPECT_TRUE(hud->ends.empty());
            EXPECT_EQ(!paused, combat->IsCombatActive());
            Advance(1.0);
            EXPECT_FALSE(TimeController::IsPaused());
            if (tutorialDone) {
                // A surrender: no slow motion, no winner camera, "left" set.
                EXPECT_EQ(std::vector<std::string>{"lost left"}, hud->ends);
                EXPECT_EQ(1.0f, Platform::Time::TimeScale());
                EXPECT_TRUE(player->HasSurrendered);
                EXPECT_TRUE(CombatWatcher::s_lastVersusFightLeft);
                EXPECT_FALSE(GameState::GetCanDoAutoCombatSequenceNextFight());
                EXPECT_FALSE(winnerCamera->ActiveSelf());
                EXPECT_FALSE(player->m_isRagdollModeOn);
            } else {
                EXPECT_EQ(0.15f, Platform::Time::TimeScale());
                Advance(4);
                EXPECT_EQ(std::vector<std::string>{"won"}, hud->ends);
                EXPECT_TRUE(GameState::GetCanDoAutoCombatSequenceNextFight());
                EXPECT_TRUE(enemy->m_isRagdollModeOn);
            }
            const auto ended = trace.Lines("combat_ended");
            ASSERT_EQ(1u, ended.size());
            EXPECT_EQ(tutorialDone, Json::parse(ended[0])["left"]);
        }
}

TEST_F(FightEndTest, AFightEndNotAfterTheStartLeavesTheFightUntimed) {
    // No "s_combat_expire_date" for this fight: the end time is the epoch.
    StartFight();
    Advance(10);
    EXPECT_TRUE(combat->IsCombatActive());
    EXPECT_TRUE(hud->ends.empty());
}

TEST_F(FightEndTest, TheStartTunesBothAIsAndTracesTheFight) {
    Platform::TraceCapture trace;
    StartFight(FlowSide(), FlowSide({{"init_hitpoints", 60}}));
    EXPECT_EQ(1, AIOf(player).tuned);
    EXPECT_EQ(1, AIOf(enemy).tuned);
    EXPECT_TRUE(AIOf(enemy).IsEnabled());
    EXPECT_EQ(1, hud->initialised);
    EXPECT_TRUE(fightCamera->ActiveSelf());
    ASSERT_EQ(1u, trace.Lines("combat_started").size());
    const Json started = Json::parse(trace.Lines("combat_started")[0]);
    EXPECT_EQ(100, started.value("player_hp", -1.0));
    EXPECT_EQ(60, started.value("enemy_hp", -1.0));
    // The log follows the fight on the trace, one line per entry.
    enemy->Hurt(5, false);
    CombatActionsLogger::GetInstance()->SetRollConsumedLog("Enemy");
    EXPECT_EQ(1u, trace.Lines("combat_log").size());
}

TEST_F(FightEndTest, PauseTogglesTheFightAndFocusOnlyChangesItWhenItDiffers) {
    StartFight();
    combat->PauseCombat(false);
    EXPECT_TRUE(combat->IsCombatActive());
    combat->PauseCombat(true);
    EXPECT_FALSE(combat->IsCombatActive());
    EXPECT_TRUE(TimeController::IsPaused());
    combat->PauseCombat(true);
    EXPECT_FALSE(combat->IsCombatActive());
    combat->TogglePauseCombat();
    EXPECT_TRUE(combat->IsCombatActive());
    EXPECT_FALSE(TimeController::IsPaused());
}

}  // namespace
}  // namespace Korvane::Testing
