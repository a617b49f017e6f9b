// The rankings tab (reply kinds, ratings, the end countdown, the scroll to
// the player's line, stale replies) and the tournament shortcut's
// notifications.

#include <algorithm>

#include <gtest/gtest.h>

#include "connection/notifications/LocalNotifications.h"
#include "foundation/ui/Countdown.h"
#include "platform/core/Time.h"
#include "platform/services/NotificationService.h"
#include "platform/ui/RectTransform.h"
#include "progression/arena/ArenaRankingRow.h"
#include "progression/arena/ArenaTournamentShortcut.h"
#include "progression/arena/RankIcon.h"
#include "tests/arena/ArenaFixture.h"

namespace ArenaTest {
namespace {

// One ranking line whose id, position and name all come from i: Line(2) is "c2" at position "2"
// named "Ranked#2". The rating is Json because the server's value may be a number or a string.
Json Line(int i, Json rating = 0) {
    return {{"character_id", "c" + std::to_string(i)},
            {"position", std::to_string(i)},
            {"character_name", "Ranked#" + std::to_string(i)},
            {"character_class", "KNIGHT"},
            {"rating", rating},
            {"rank", 3},
            {"stolen_medals", "7"}};
}

Json RankingInfo(int lines, Json position = nullptr, int endTime = 0) {
    Json info = {
        {"end_time", endTime}, {"character_ranking", Line(500)}, {"ranking", Json::array()}};
    for (int i = 1; i <= lines; ++i) info["ranking"].push_back(Line(i));
    if (!position.is_null())
        info["character_position"] = position;
    return info;
}

class ArenaRankingTest : public ArenaFixture {
protected:
    // Tab 0 is the rankings. Opening it sends the request for the current tournament, so one reply
    // is already due when this returns.
    void OpenRankings() {
        Screen().Show(0);
        Step();
    }
    // The current and the previous tournament are answered by this same command; only the global
    // ranking has its own.
    void DeliverTournament(const Json& info) {
        Deliver(Json::array({Sub("s_update_tournament_ranking_info", {{"ranking_info", info}})}));
    }
    void DeliverGlobal(const Json& info) {
        Deliver(Json::array({Sub("s_update_global_ranking_info", {{"ranking_info", info}})}));
    }
    // The player's own line, which exists apart from the list and is not taken from the pool.
    ArenaRankingRowManager& Own() { return *Ranking().arenaRankingRowOwnCharacter; }
    template <class Row>
    Row& RowOf(ArenaRankingRowManager& line) {
        for (const auto& r : line.arenaRankingRows)
            if (auto* row = dynamic_cast<Row*>(r.Get()))
                return *row;
        throw std::runtime_error("no such row");
    }
    // The shown lines are keyed by their index as text, from "0"; the player's line at position 2
    // is therefore found under "1".
    ArenaRankingRowManager& Line0() { return *Ranking().currentItems.at("0"); }
};

TEST_F(ArenaRankingTest, ShownTheTabAsksForTheCurrentTournamentAndFillsItsLines) {
    OpenRankings();
    EXPECT_EQ(std::vector<std::string>{"c_get_current_tournament_ranking"}, TakeCommandNames());
    // The loading sign stands between the request and the reply, and the content takes its place
    // when the lines arrive.
    EXPECT_TRUE(Ranking().loading->ActiveSelf());
    DeliverTournament(RankingInfo(3));
    EXPECT_EQ(3u, Ranking().LinesShown());
    EXPECT_FALSE(Ranking().loading->ActiveSelf());
    EXPECT_TRUE(Ranking().content->ActiveSelf());
    // Each line shows the row of the reply's kind only.
    EXPECT_TRUE(RowOf<ArenaRankingRowTournament>(Line0()).ownGO->ActiveSelf());
    EXPECT_FALSE(RowOf<ArenaRankingRowGlobal>(Line0()).ownGO->ActiveSelf());
    // Three lines in the reply take three from the pool. The own line is filled as well but does
    // not count here.
    EXPECT_EQ(static_cast<size_t>(ArenaRanking::K_POOL_LINES - 3), Ranking().FreeLines());
}

// A rating as the server may send it, and the text the tournament row must make of it.
struct RatingCase {
    Json rating;
    const char* shown;
};

class TournamentRatingTest : public ArenaRankingTest,
                             public ::testing::WithParamInterface<RatingCase> {};

TEST_P(TournamentRatingTest, ATournamentRatingAboveZeroGetsAPlusSign) {
    OpenRankings();
    Json info = RankingInfo(0);
    // The reply has no other lines, so this one is at index 0, where Line0 finds it.
    info["ranking"].push_back(Line(1, GetParam().rating));
    DeliverTournament(info);
    EXPECT_EQ(GetParam().shown, RowOf<ArenaRankingRowTournament>(Line0()).ratingText->GetText());
}

// Only a value above zero gets the plus sign: 0 stays bare and -3 keeps its own sign. The string
// "12" must be treated like the number and become "+12".
INSTANTIATE_TEST_SUITE_P(Ratings, TournamentRatingTest,
                         ::testing::Values(RatingCase{5, "+5"}, RatingCase{0, "0"},
                                           RatingCase{-3, "-3"}, RatingCase{"12", "+12"}));

TEST_F(ArenaRankingTest, AGlobalRatingIsShownAsSentWithTheRankIcon) {
    OpenRankings();
    // The tournament request from opening the tab is still unanswered, so two replies are now due
    // and the first to come belongs to the older request.
    Ranking().GetGlobalRanking();
    TakeCommands();
    Json info = RankingInfo(0);
    // A rating that would change if it were turned into a number: "+0012" would come back as 12.
    // The global row must show the text untouched.
    info["ranking"].push_back(Line(1, "+0012"));
    DeliverTournament(info);  // the older request's answer
    DeliverGlobal(info);
    auto& row = RowOf<ArenaRankingRowGlobal>(Line0());
    EXPECT_TRUE(row.ownGO->ActiveSelf());
    EXPECT_EQ("+0012", row.ratingText->GetText());
    EXPECT_EQ(3, row.rankIcon->GetRank());
    EXPECT_TRUE(Ranking().globalHeader->ActiveSelf());
    EXPECT_FALSE(Ranking().tournamentHeader->ActiveSelf());
}

TEST_F(ArenaRankingTest, RepliesToAnOlderRequestOrOfTheOtherKindAreDropped) {
    OpenRankings();
    Ranking().GetGlobalRanking();
    // The answer of the first (tournament) request comes first: dropped.
    DeliverTournament(RankingInfo(4));
    // No lines appear and the loading sign stays, because the global request is still waiting for
    // its answer.
    EXPECT_EQ(0u, Ranking().LinesShown());
    EXPECT_TRUE(Ranking().loading->ActiveSelf());
    // A tournament answer to the global request: dropped.
    DeliverTournament(RankingInfo(5));
    EXPECT_EQ(0u, Ranking().LinesShown());
    // Still accepted, so dropping an answer of the wrong kind must not use up the request that
    // waits.
    DeliverGlobal(RankingInfo(2));
    EXPECT_EQ(2u, Ranking().LinesShown());
    // Nobody asks any more.
    DeliverGlobal(RankingInfo(7));
    // The list keeps its 2 lines; an answer that comes with no request open must not replace them
    // with 7.
    EXPECT_EQ(2u, Ranking().LinesShown());
}

// An end time for the current or the previous tournament, and whether the end date may be seen.
struct EndCase {
    const char* name;
    bool previous;
    int endTime;
    bool shown;
};

class EndDateTest : public ArenaRankingTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndDateTest, OnlyTheCurrentTournamentShowsItsEnd) {
    OpenRankings();
    if (GetParam().previous)
        Ranking().GetPreviousRanking();
    // Both requests answer; the last one is shown.
    if (GetParam().previous)
        DeliverTournament(RankingInfo(1, nullptr, GetParam().endTime));
    DeliverTournament(RankingInfo(1, nullptr, GetParam().endTime));
    EXPECT_EQ(GetParam().shown, Ranking().currentEndDateGO->ActiveSelf());
    if (GetParam().shown) {
        // The countdown runs on the clock while the test works, so the time left is compared with
        // a margin of two seconds.
        EXPECT_NEAR(GetParam().endTime, Ranking().currentEndDateCountdown->GetTimeSpan(), 2.0);
    }
}

// CurrentEnded and Previous are hidden for different reasons: the first has no time left, while
// the second has 90000 seconds and is hidden only because of its kind.
INSTANTIATE_TEST_SUITE_P(Cases, EndDateTest,
                         ::testing::Values(EndCase{"Current", false, 90000, true},
                                           EndCase{"CurrentEnded", false, 0, false},
                                           EndCase{"Previous", true, 90000, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The player's position in a list of some length, and how far down the list must be scrolled to
// show it.
struct ScrollCase {
    const char* name;
    Json position;  // null: the key is left out
    int lines;
    float share;  // < 0: the top with the own line apart
};

class ScrollTest : public ArenaRankingTest, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(ScrollTest, ThePlayersLineIsScrolledToOrShownApartBelowTheList) {
    const ScrollCase& c = GetParam();
    OpenRankings();
    DeliverTournament(RankingInfo(c.lines, c.position));
    // A negative share is only the table's mark for "shown apart"; ScrollShare itself returns no
    // value in that case.
    const bool apart = c.share < 0.0f;
    EXPECT_EQ(apart, Own().GetGameObject().ActiveSelf());
    EXPECT_EQ(apart, Ranking().separatorImage->ActiveSelf());
    // When the own line is shown apart, the bottom of the scroll area is raised to leave room for
    // it; otherwise the list reaches down to 0.
    EXPECT_FLOAT_EQ(apart ? ArenaRanking::K_OWN_LINE_ANCHOR : 0.0f,
                    Ranking().scrollRectTransform->GetAnchorMin().y);
    // A reply without a position counts as the default position, which must lie outside the list
    // for the own line to be shown apart.
    const int position =
        c.position.is_null() ? ArenaRanking::K_DEFAULT_POSITION : c.position.get<int>();
    const std::optional<float> share = ArenaRanking::ScrollShare(position, c.lines);
    EXPECT_EQ(!apart, share.has_value());
    if (share) {
        EXPECT_FLOAT_EQ(c.share, *share);
    }
}

// The expected share is (position - 1) / lines less 0.02, but not below 0. Position 50 of 100
// gives 0.49 - 0.02 = 0.47, and position 1 gives 0 instead of -0.02. Position 101 is the first one
// outside a list of 100.
INSTANTIATE_TEST_SUITE_P(Cases, ScrollTest,
                         ::testing::Values(ScrollCase{"First", 1, 100, 0.0f},
                                           ScrollCase{"Hundredth", 100, 100, 0.99f - 0.02f},
                                           ScrollCase{"Fiftieth", 50, 100, 0.49f - 0.02f},
                                           ScrollCase{"HundredAndFirst", 101, 100, -1.0f},
                                           ScrollCase{"Missing", nullptr, 100, -1.0f},
                                           ScrollCase{"Negative", -1, 100, -1.0f},
                                           // No line to scroll among: the top.
                                           ScrollCase{"NoLines", 5, 0, -1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ArenaRankingTest, TheOwnLineIsResetAndAMarkShowsThePlayersLineInTheList) {
    OpenRankings();
    // Two lines with the player at position 2. The second line gets the player's id, and the
    // separate data for the own line is removed.
    Json info = RankingInfo(2, 2);
    info["ranking"][1]["character_id"] = "me";
    info.erase("character_ranking");
    DeliverTournament(info);
    auto& own = RowOf<ArenaRankingRowTournament>(Own());
    // With no data for it, the own line must show dashes, not what it held before.
    EXPECT_EQ("-", own.positionText->GetText());
    EXPECT_EQ("-", own.stolenMedalsText->GetText());
    // The mark is found by the character's id: it is on the second line, which carries "me", and
    // not on the first.
    EXPECT_TRUE(RowOf<ArenaRankingRowTournament>(*Ranking().currentItems.at("1"))
                    .selectedImage->ActiveSelf());
    EXPECT_FALSE(RowOf<ArenaRankingRowTournament>(Line0()).selectedImage->ActiveSelf());
}

TEST_F(ArenaRankingTest, HiddenTheTabReturnsToTheCurrentTournament) {
    OpenRankings();
    // The global ranking is chosen first, so that the return to the current tournament is a real
    // change.
    Ranking().GetGlobalRanking();
    Ranking().GetGameObject().SetActive(false);
    EXPECT_EQ(EArenaTournamentType::CURRENT, Ranking().tournamentToShow);
}

// The time left in a tournament and the notices that must be scheduled once the reply has been
// handled.
struct NotificationCase {
    const char* name;
    int endTime;
    bool start;
    int endingSoonIn;  // -1: cancelled
};

class TournamentShortcutTest : public ArenaFixture,
                               public ::testing::WithParamInterface<NotificationCase> {};

TEST_P(TournamentShortcutTest, TheTournamentsEndSchedulesTheStartAndTheEndingSoonNotices) {
    const NotificationCase& c = GetParam();
    auto notifications = LocalNotifications::Create();
    auto object = Platform::GameObject::Create("Shortcut");
    // Inactive while it is put together, so that the component is not shown until its end date
    // fields are set. Activating it is what sends the request.
    object->SetActive(false);
    auto shortcut = object->AddComponent<ArenaTournamentShortcut>();
    auto endObject = Platform::GameObject::Create("End", object);
    shortcut->endDateGO = endObject;
    shortcut->endDateCountdown = endObject->AddComponent<Countdown>();
    object->SetActive(true);
    Step();
    EXPECT_EQ(std::vector<std::string>{"c_get_current_tournament_data"}, TakeCommandNames());
    // Both scheduled first, so that the reply must cancel what it does not want.
    notifications->SetLocalNotification("#notice", "#x", 100, 7000, "arena_channel");
    notifications->SetLocalNotification("#notice", "#x", 100, 8000, "arena_channel");
    Deliver(Json::array({Sub("s_update_current_tournament_data",
                             {{"tournament_data", {{"end_time", c.endTime}}}})}));
    const auto scheduled = Platform::Notifications::Instance().Scheduled();
    // Returns a pointer into scheduled, which therefore has to outlive every use of the result.
    auto find = [&](int id) -> const Platform::LocalNotification* {
        for (const auto& n : scheduled)
            if (n.id == id)
                return &n;
        return nullptr;
    };
    const auto now = Platform::Time::WallClock();
    const auto* start = find(7000);
    ASSERT_EQ(c.start, start != nullptr);
    if (start) {
        // The start notice fires when the tournament ends, so the one planted at 100 seconds must
        // have been replaced by one at 90000.
        EXPECT_NEAR(c.endTime, std::chrono::duration<double>(start->fireTime - now).count(), 2.0);
        EXPECT_EQ("arena_channel", start->channelId);
    }
    const auto* soon = find(8000);
    // The ending-soon notice comes one day before the end: 90000 - 86400 leaves 3600 seconds.
    ASSERT_EQ(c.endingSoonIn >= 0, soon != nullptr);
    if (soon) {
        EXPECT_NEAR(c.endingSoonIn, std::chrono::duration<double>(soon->fireTime - now).count(),
                    2.0);
    }
    EXPECT_EQ(c.endTime > 0, endObject->ActiveSelf());
}

// At exactly 86400 seconds the notice would be due at once, and it must be cancelled instead. An
// ended tournament cancels both notices.
INSTANTIATE_TEST_SUITE_P(Cases, TournamentShortcutTest,
                         ::testing::Values(NotificationCase{"MoreThanADay", 90000, true, 3600},
                                           NotificationCase{"ExactlyADay", 86400, true, -1},
                                           NotificationCase{"Ended", 0, false, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ArenaFixture, TheShortcutIsLockedBelowTheArenaLevel) {
    GlobalInfo::GetInstance().ArenaMinEnterLevel = 25;
    auto object = Platform::GameObject::Create("Shortcut");
    object->SetActive(false);
    auto shortcut = object->AddComponent<ArenaTournamentShortcut>();
    shortcut->shortcutButtonActive = Platform::GameObject::Create("Active", object);
    shortcut->shortcutButtonInactive = Platform::GameObject::Create("Inactive", object);
    object->SetActive(true);
    EXPECT_FALSE(shortcut->shortcutButtonActive->ActiveSelf());
    EXPECT_TRUE(shortcut->shortcutButtonInactive->ActiveSelf());
    // A level equal to the required one is enough. The shortcut is told to look again through
    // SetButtonValues, since the test only changes the number.
    CharacterManager::Player.Level = 25;
    shortcut->SetButtonValues();
    EXPECT_TRUE(shortcut->shortcutButtonActive->ActiveSelf());
}

}  // namespace
}  // namespace ArenaTest
