// A whole fight of two AI-driven fighters from the fight-data fixture to its
// log and winner, replayed: one seed gives the same fight, another differs.

#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/inputs/AIFight.h"
#include "tests/support/EngineTest.h"

namespace Korvane::Testing {
namespace {

struct FightResult {
    std::string log;
    int winner = -1;
    double seconds = 0;
    int attacks = 0;
};

class AIFightTest : public Platform::Testing::EngineTest {
protected:
    FightResult Fight(uint32_t seed) {
        AIFight fight;
        EXPECT_TRUE(fight.SetUp(seed)) << fight.refusal;
        FightResult result;
        if (!fight.player)
            return result;
        result.seconds = fight.RunUntilWinner(240);
        result.winner = fight.Winner();
        // The log's ids run on across fights; everything else must repeat.
        auto log = CombatActionsLogger::GetInstance()->GetLogsList();
        for (auto& entry : log) {
            entry.erase("log_id");
            result.attacks += entry.value("type", "") == "ATTACK";
        }
        result.log = log.dump();
        AIFight::TearDown();
        // A fresh engine for the next fight: same start, frame for frame.
        EngineTest::TearDown();
        EngineTest::SetUp();
        return result;
    }
};

TEST_F(AIFightTest, OneSeedPlaysTheSameFightAnotherSeedDiffers) {
    const FightResult first = Fight(20261227);
    const FightResult again = Fight(20261227);
    const FightResult other = Fight(7);

    ASSERT_NE(first.winner, -1) << "no winner after " << first.seconds << " s, " << first.attacks
                                << " blows logged";
    EXPECT_GT(first.attacks, 3);
    EXPECT_TRUE(first.log == again.log) << first.log << "\n" << again.log;
    EXPECT_EQ(first.winner, again.winner);
    EXPECT_EQ(first.seconds, again.seconds);
    EXPECT_FALSE(first.log == other.log) << "seed 7 played the same fight";
}

}  // namespace
}  // namespace Korvane::Testing
