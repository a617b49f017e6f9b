// The attack log: ages, the fight seen from the player, rows kept in a list
// and given back to the pool, and a reply without the server's clock.

#include <gtest/gtest.h>

#include "foundation/localization/LocalizationManager.h"
#include "progression/arena/ArenaLogRow.h"
#include "tests/arena/ArenaFixture.h"

namespace ArenaTest {
namespace {

using Localization::LocalizationManager;

// One row of the age table. A null key means the text must be empty; otherwise key names the
// localized text, and number is what stands in place of its '@'.
struct AgeCase {
    int seconds;
    const char* key;
    int number;  // -1: no number
};

class LogAgeTest : public ::testing::TestWithParam<AgeCase> {
protected:
    // The expected texts come from the same static LocalizationManager that the row's code uses,
    // so the English texts must be loaded before either side asks for one.
    void SetUp() override {
        LocalizationManager::LoadHelperEnglishLanguage();
        LocalizationManager::LoadLanguage(Localization::Language::English);
    }
    void TearDown() override { LocalizationManager::Shutdown(); }
};

TEST_P(LogAgeTest, MinutesHoursDaysAndNothingPastAYear) {
    const AgeCase& c = GetParam();
    // Stays empty when the case has no key, so such a case demands an empty text and not merely
    // some other one.
    std::string expected;
    if (c.key) {
        expected = LocalizationManager::GetLocalizedValue(c.key);
        // For 120 seconds the number 2 takes the place of '@'. A text without '@' would make find
        // return npos and replace throw, which fails the test instead of comparing a wrong text.
        if (c.number >= 0)
            expected.replace(expected.find('@'), 1, std::to_string(c.number));
    }
    EXPECT_EQ(expected, ArenaLogRow::GetTextLastAttackedTime(c.seconds));
}

// The values sit on both sides of each change of unit. Under a minute still reads as one minute,
// and parts of a unit are dropped: 3599 / 60 gives 59 minutes and 86399 / 3600 gives 23 hours.
// 31536000 seconds are 365 days and still get a text; 31622400 are 366 days and get none.
INSTANTIATE_TEST_SUITE_P(Ages, LogAgeTest,
                         ::testing::Values(AgeCase{59, "#attacked_1_min_ago", -1},
                                           AgeCase{119, "#attacked_1_min_ago", -1},
                                           AgeCase{120, "#attacked_x_mins_ago", 2},
                                           AgeCase{3599, "#attacked_x_mins_ago", 59},
                                           AgeCase{3600, "#attacked_1_hour_ago", -1},
                                           AgeCase{7200, "#attacked_x_hours_ago", 2},
                                           AgeCase{86399, "#attacked_x_hours_ago", 23},
                                           AgeCase{86400, "#attacked_1_day_ago", -1},
                                           AgeCase{172800, "#attacked_x_days_ago", 2},
                                           AgeCase{31536000, "#attacked_x_days_ago", 365},
                                           AgeCase{31622400, nullptr, -1}));

class ArenaLogTest : public ArenaFixture {
protected:
    // Builds one entry of the log reply. The two sides differ in class, level, rank and name, so a
    // row that shows the wrong side is noticed: the attacker is at level 7, the defender at level
    // 9.
    static Json Fight(int timeAttacked, const std::string& attacker, const std::string& defender,
                      const std::string& winner, int medalsAttacker, int medalsDefender) {
        return {{"attacker_id", attacker},
                {"defender_id", defender},
                {"winner_id", winner},
                {"medals_attacker", medalsAttacker},
                {"medals_defender", medalsDefender},
                {"time_attacked", timeAttacked},
                {"attacker_class", "KNIGHT"},
                {"defender_class", "ROGUE"},
                {"attacker_level", "7"},
                {"defender_level", "9"},
                {"attacker_rank", 1},
                {"defender_rank", 3},
                {"attacker_name", "Att#1"},
                {"defender_name", "Def#2"}};
    }
    // Wraps the log in the sub-command envelope, so it reaches the tab by the same path as a
    // server reply.
    void DeliverLog(const Json& data) {
        Deliver(Json::array({Sub("s_arena_log_list", {{"data", data}})}));
    }
    // Tab 2 is the log. The tests open it before they deliver anything, since being shown is what
    // makes the tab send its request.
    void OpenLog() {
        Screen().Show(2);
        Step();
    }
    // Looks the row up anew at each call, so it still finds the right one after another delivery
    // has replaced the list. A missing row makes at() throw and fails the test.
    ArenaLogRow& Row(size_t i) { return *Log().currentItems.at(i); }
};

TEST_F(ArenaLogTest, ShownTheTabAsksForTheLogAndAgesComeFromTheServersClock) {
    OpenLog();
    EXPECT_EQ(std::vector<std::string>{"c_get_arena_log_list"}, TakeCommandNames());
    // 100119 - 100000 is 119 seconds, the last age that still reads as one minute.
    DeliverLog(
        {{"current_time", 100119}, {"opponents", {Fight(100000, "me", "x", "me", 12, -12)}}});
    ASSERT_EQ(1u, Log().currentItems.size());
    // The id holds the age in seconds as text, not the time of the attack that the server sent.
    EXPECT_EQ("119", Row(0).timeAttackedId);
    EXPECT_EQ(LocalizationManager::GetLocalizedValue("#attacked_1_min_ago"),
              Row(0).timeAttackedText->GetText());
    // One second later the age is 120 and the text changes to two minutes. The clock comes as a
    // string this time, and a string holding an integer must work as well as a number.
    DeliverLog(
        {{"current_time", "100120"}, {"opponents", {Fight(100000, "me", "x", "me", 12, -12)}}});
    EXPECT_EQ("Attacked 2 minutes ago", Row(0).timeAttackedText->GetText());
}

// One fight with what its row must show. The player is "me", so attacker and defender decide which
// side the row is seen from.
struct SideCase {
    const char* name;
    const char* attacker;
    const char* defender;
    const char* winner;
    int medalsAttacker, medalsDefender;
    bool attackIcon;
    const char* medalsWin;   // null: hidden
    const char* medalsLose;  // null: hidden
    const char* result;
    bool won;
    const char* level;
};

// ArenaLogTest already brings the googletest base class, so only the parameter interface is added;
// TestWithParam would bring that base in a second time.
class LogSideTest : public ArenaLogTest, public ::testing::WithParamInterface<SideCase> {};

TEST_P(LogSideTest, TheRowShowsTheOtherFighterTheMedalsAndTheResult) {
    const SideCase& c = GetParam();
    OpenLog();
    DeliverLog(
        {{"current_time", 5000},
         {"opponents",
          {Fight(4000, c.attacker, c.defender, c.winner, c.medalsAttacker, c.medalsDefender)}}});
    ArenaLogRow& row = Row(0);
    EXPECT_EQ(c.attackIcon, row.attackIcon->ActiveSelf());
    EXPECT_EQ(!c.attackIcon, row.defenseIcon->ActiveSelf());
    // The level is the other fighter's: "9" when the player attacked, "7" when the player
    // defended.
    EXPECT_EQ(c.level, row.levelText->GetText());
    EXPECT_EQ(c.medalsWin != nullptr, row.medalsTextWin->GetGameObject().ActiveSelf());
    if (c.medalsWin) {
        EXPECT_EQ(c.medalsWin, row.medalsTextWin->GetText());
    }
    EXPECT_EQ(c.medalsLose != nullptr, row.medalsTextLose->GetGameObject().ActiveSelf());
    if (c.medalsLose) {
        EXPECT_EQ(c.medalsLose, row.medalsTextLose->GetText());
    }
    // The medal icon goes with the two medal labels: it is hidden only when neither of them is
    // expected, as in the fight without medals.
    EXPECT_EQ(c.medalsWin || c.medalsLose, row.medalsIcon->ActiveSelf());
    // The result has one label for a win and one for a loss. The right one must be shown and the
    // other hidden, as pooled rows may have shown another fight before.
    const auto& shown = c.won ? row.resultTextWin : row.resultTextLose;
    EXPECT_TRUE(shown->GetGameObject().ActiveSelf());
    EXPECT_FALSE((c.won ? row.resultTextLose : row.resultTextWin)->GetGameObject().ActiveSelf());
    EXPECT_EQ(LocalizationManager::GetLocalizedValue(c.result), shown->GetText());
    // A press opens the other fighter's pop-up.
    row.OnArenaLogRowPress();
    EXPECT_EQ(c.attackIcon ? c.defender : c.attacker, refs->chatInteractionWindow->characterId);
}

// The medals shown are the player's own: in DefenceWon that is the defender's 3, not the
// attacker's -3. That case also expects them in medalsTextLose and without a plus sign while the
// result label is the winning one, so the medal label and the result label must not be tied
// together.
INSTANTIATE_TEST_SUITE_P(
    Cases, LogSideTest,
    ::testing::Values(SideCase{"AttackWon", "me", "x", "me", 12, -12, true, "+12", nullptr,
                               "#arena_log_win_attack", true, "9"},
                      SideCase{"DefenceLost", "x", "me", "x", 7, -7, false, nullptr, "-7",
                               "#arena_log_lose_defense", false, "7"},
                      SideCase{"AttackLostWithoutMedals", "me", "x", "x", 0, 0, true, nullptr,
                               nullptr, "#arena_log_lose_attack", false, "9"},
                      SideCase{"DefenceWon", "x", "me", "me", -3, 3, false, nullptr, "3",
                               "#arena_log_win_defense", true, "7"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ArenaLogTest, TwoFightsOfOneAgeBothShowAndBothGoBackToThePool) {
    OpenLog();
    DeliverLog(
        {{"current_time", 5000},
         {"opponents", {Fight(4000, "me", "x", "me", 1, -1), Fight(4000, "y", "me", "y", 2, -2)}}});
    ASSERT_EQ(2u, Log().currentItems.size());
    // Both ages are 5000 - 4000 = 1000 seconds, so the ids are equal. A list keyed by this id
    // would lose one of the two fights.
    EXPECT_EQ(Row(0).timeAttackedId, Row(1).timeAttackedId);
    EXPECT_EQ(static_cast<size_t>(ArenaLog::K_POOL_ROWS - 2), Log().FreeRows());
    // A new log replaces the old one. Both earlier rows go back to the pool and one is taken
    // again, which leaves one fewer than the full pool.
    DeliverLog({{"current_time", 5000}, {"opponents", {Fight(4500, "me", "x", "me", 1, -1)}}});
    EXPECT_EQ(1u, Log().currentItems.size());
    EXPECT_EQ(static_cast<size_t>(ArenaLog::K_POOL_ROWS - 1), Log().FreeRows());
}

TEST_F(ArenaLogTest, ALogWithoutAnIntegerServerClockShowsNoRow) {
    OpenLog();
    // A good log comes first and fills a row, so the empty list after the next delivery shows that
    // the old row was taken away.
    DeliverLog({{"current_time", 5000}, {"opponents", {Fight(4000, "me", "x", "me", 1, -1)}}});
    // Text that is no number, null and a fraction are all refused, because no age can be worked
    // out from them.
    for (const Json& now : {Json("soon"), Json(nullptr), Json(1.5)}) {
        SCOPED_TRACE(now.dump());
        DeliverLog({{"current_time", now}, {"opponents", {Fight(4000, "me", "x", "me", 1, -1)}}});
        EXPECT_TRUE(Log().currentItems.empty());
        // The reply still counts as received, even though it gives no rows.
        EXPECT_TRUE(Log().rowsLoaded);
    }
    // Here the key is left out altogether, which must end the same way as a null clock.
    DeliverLog({{"opponents", {Fight(4000, "me", "x", "me", 1, -1)}}});
    EXPECT_TRUE(Log().currentItems.empty());
}

}  // namespace
}  // namespace ArenaTest
