// The log's day strip and day rows, and the ranking with the player's own
// place.

#include <gtest/gtest.h>

#include "foundation/ui/ScrollRectController.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "progression/tower/TowerEventLog.h"
#include "progression/tower/TowerEventLogDay.h"
#include "progression/tower/TowerEventLogRow.h"
#include "progression/tower/TowerEventRanking.h"
#include "progression/tower/TowerEventRankingRow.h"
#include "tests/tower/TowerFixture.h"

namespace TowerTest {
namespace {

// Opens the log page with a given reply. The reply builds the day strip and makes the page ask for
// the chosen day; the tests then deliver that day's rooms themselves.
class TowerLogTest : public TowerFixture {
protected:
    // The commands are cleared after the page is open and before the log arrives, so what a test
    // finds afterwards was caused by the log reply.
    void OpenLog(const Json& log) {
        screen->Show(true, 5, false);
        Step();
        screen->tabsSystem->SetButtonAsSelected(2);
        Step();
        TakeCommands();
        // A strip wider than its view, so a share of it is a place.
        Log().logDaysScrollController->contentPanel->SetSizeDelta({2000, 110});
        Log().logDaysScrollController->scrollRect->SetMovementType(
            Platform::ScrollRect::MovementType::Unrestricted);
        Deliver("s_update_tower_event_log", {{"log", log}});
        Step();
        Step();
    }
    Korvane::TowerEventLog& Log() { return *screen->towerEventLog; }
    Korvane::TowerEventLogDay& Day(int day) {
        // Day buttons are kept under the day number as text, starting with "1".
        return *Log().logDayCurrentItems.at(std::to_string(day));
    }
};

TEST_F(TowerLogTest, DaysUpToTheChosenOneAreEnabledAndItIsAskedForAtOnce) {
    // Day 3 of 5 is a share of 0.6, which the last check of this test turns into a position: 0.6
    // of 1000 is 600, negative because the strip moves to the left.
    OpenLog({{"selected_day", 3}, {"num_days", 5}});
    ASSERT_EQ(Log().logDayCurrentItems.size(), 5u);
    for (int day = 1; day <= 5; ++day) {
        auto& button = Day(day);
        // Days 4 and 5 have buttons but cannot be pressed, and their text takes the disabled
        // colour. The frame marks day 3 alone.
        EXPECT_EQ(button.dayButton->IsInteractable(), day <= 3) << day;
        EXPECT_EQ(button.dayText->GetColor(),
                  day <= 3 ? button.dayEnabledColor : button.dayDisabledColor);
        EXPECT_EQ(button.selectedFrame->ActiveSelf(), day == 3) << day;
    }
    // No button was pressed: the log reply by itself leads to a single request for the chosen day.
    const auto asked = Taken("c_get_tower_event_log_day");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], (Json{{"event_excel_id", 5}, {"day", 3}}));
    // 0.6 of the hidden 1000 of the strip.
    EXPECT_NEAR(Log().logDaysScrollController->contentPanel->GetAnchoredPosition().x, -600.0f,
                1e-2);
}

// A log reply and the number of day buttons it should give.
struct DaysCase {
    const char* name;
    Json log;
    size_t buttons;
};

class TowerLogDaysTest : public TowerLogTest, public ::testing::WithParamInterface<DaysCase> {};

// The number of days comes from the server and is held between 1 and 366 before any button is
// made.
TEST_P(TowerLogDaysTest, TheStripStaysWithinAYear) {
    OpenLog(GetParam().log);
    EXPECT_EQ(Log().logDayCurrentItems.size(), GetParam().buttons);
}

// A missing count, 0 and -4 all give one button. A count of 1000000 stops at 366, the days of a
// leap year, rather than building a million buttons.
INSTANTIATE_TEST_SUITE_P(Strips, TowerLogDaysTest,
                         ::testing::Values(DaysCase{"NoCount", Json::object(), 1},
                                           DaysCase{"Zero", {{"num_days", 0}}, 1},
                                           DaysCase{"Negative", {{"num_days", -4}}, 1},
                                           DaysCase{"Huge", {{"num_days", 1000000}}, 366}),
                         [](const auto& info) { return info.param.name; });

struct OwnPointsCase {
    const char* name;
    // The room row as the server sends it, without an id; the test adds that.
    Json row;
    bool shown;
    const char* text;  // the own points text when shown
};

class TowerLogRowTest : public TowerLogTest, public ::testing::WithParamInterface<OwnPointsCase> {};

// The share is shown as a whole number: 10 points over 4 participants are 2.5 and read "2", over 3
// they are 3.33 and read "3". A half is therefore not rounded up.
TEST_P(TowerLogRowTest, TheOwnShareIsThePointsOverTheParticipants) {
    const OwnPointsCase& c = GetParam();
    // The chosen day must be the day of the reply below, since rooms for another day are dropped.
    OpenLog({{"selected_day", 1}, {"num_days", 1}});
    Json row = c.row;
    // The log keeps its rows by this id, and the lookup below depends on it.
    row["_id"] = "f1";
    Deliver("s_update_tower_event_log_day",
            {{"log_day", {{"day", 1}, {"rooms", Json::array({row})}}}});
    Step();
    auto& logRow = *Log().logRowCurrentItems.at("f1");
    EXPECT_EQ(logRow.ownPointsText->GetGameObject().ActiveSelf(), c.shown);
    // The text matters just for a visible share; the hidden cases carry an empty one that is not
    // compared.
    if (c.shown) {
        EXPECT_EQ(logRow.ownPointsText->GetText(), L("#your_points") + ": " + c.text);
    }
}

// Victory is accepted as a JSON boolean and as the text "True". A defeat hides the share, and so
// does a room with 0 participants, where there is nothing to divide by.
INSTANTIATE_TEST_SUITE_P(
    Shares, TowerLogRowTest,
    ::testing::Values(
        OwnPointsCase{"FourParticipants",
                      {{"points", 10}, {"num_participants", 4}, {"is_victory", true}},
                      true,
                      "2"},
        OwnPointsCase{"ThreeParticipants",
                      {{"points", 10}, {"num_participants", 3}, {"is_victory", "True"}},
                      true,
                      "3"},
        OwnPointsCase{
            "Defeat", {{"points", 10}, {"num_participants", 3}, {"is_victory", false}}, false, ""},
        OwnPointsCase{"NoParticipants",
                      {{"points", 10}, {"num_participants", 0}, {"is_victory", true}},
                      false,
                      ""}),
    [](const auto& info) { return info.param.name; });

TEST_F(TowerLogTest, AnEmptyDayStillTotalsAndALateDayIsDropped) {
    // Day 2 is chosen by the reply, then day 1 by hand, which leaves a request for day 2 whose
    // answer is out of date.
    OpenLog({{"selected_day", 2}, {"num_days", 3}});
    Log().OnLogDayPressed(1);
    // The reply for day 2 comes after day 1 was chosen.
    Deliver("s_update_tower_event_log_day",
            {{"log_day",
              {{"day", 2}, {"my_tower_score", 9}, {"rooms", Json::array({{{"_id", "x"}}})}}}});
    Step();
    // The late reply brought a room "x" and a tower score of 9. Neither may show under day 1:
    // there is no row here, and the totals below are 0.
    EXPECT_TRUE(Log().logRowCurrentItems.empty());
    // The right day, but with no rooms and no scores. Missing scores count as 0, so the total line
    // is still written in full.
    Deliver("s_update_tower_event_log_day", {{"log_day", {{"day", 1}}}});
    Step();
    EXPECT_TRUE(Log().noRoomsAvailableText->ActiveSelf());
    EXPECT_EQ(Log().totalScoreText->GetText(), L("#total_points") + ": 0 (" + L("#my_tower") +
                                                   ": 0 + " + L("#others_rooms") + ": 0)");
}

class TowerRankingTest : public TowerFixture {
protected:
    // Fills the ranking with generated rows. Row 2 is the player and row 1 has no runes, so tests
    // need at least 2 or 3 rows to see both; a null position is left out of the reply.
    void OpenRanking(int rows, const Json& position) {
        // Set before the reply arrives, as the player's own row is recognised by this id.
        Korvane::CharacterManager::Player.CharacterId = "me";
        // Shown as finished, which opens the ranking page directly.
        screen->Show(true, 5, true);
        Step();
        Json list = Json::array();
        for (int i = 1; i <= rows; ++i)
            list.push_back({{"character_id", i == 2 ? "me" : "c" + std::to_string(i)},
                            {"position", std::to_string(i)},
                            {"character_class", "KNIGHT"},
                            {"character_name", "P" + std::to_string(i)},
                            {"score", "100"},
                            {"runes", i == 1 ? 0 : 3}});
        Json reply{{"ranking", list}};
        if (!position.is_null())
            reply["character_ranking_position"] = position;
        Deliver("s_update_tower_event_ranking", reply);
        Step();
        Step();
        Step();
    }
    Korvane::TowerEventRanking& Ranking() { return *screen->towerEventRanking; }
};

// A list length and the player's place, with the expected layout: scrolled to the place, or with
// the own row pinned apart from the list.
struct PlaceCase {
    const char* name;
    int rows;
    Json position;
    bool pinned;
    float fraction;  // -1: the top
};

class TowerRankingPlaceTest : public TowerRankingTest,
                              public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(TowerRankingPlaceTest, ListedPlacesScrollAndOthersPinTheOwnRow) {
    const PlaceCase& c = GetParam();
    OpenRanking(c.rows, c.position);
    auto& page = Ranking();
    EXPECT_EQ(page.towerRankingRowOwnCharacter->GetGameObject().ActiveSelf(), c.pinned);
    EXPECT_EQ(page.separatorImage->ActiveSelf(), c.pinned);
    // With the own row pinned, the list's lower edge moves up to 0.15 of the height and leaves
    // that strip free; otherwise the list reaches the bottom.
    EXPECT_FLOAT_EQ(page.scrollRectTransform->GetAnchorMin().y, c.pinned ? 0.15f : 0.0f);
    // A missing place is asked for as 99999, far past the end of the lists used here.
    const int position = c.position.is_null() ? 99999 : c.position.get<int>();
    const auto fraction = Korvane::TowerEventRanking::ScrollFraction(position, page.RowCount());
    if (c.fraction < 0) {
        EXPECT_FALSE(fraction.has_value());
    } else {
        // With value_or a missing fraction turns into -1 and fails the comparison, instead of
        // reading an empty optional.
        EXPECT_NEAR(fraction.value_or(-1.0f), c.fraction, 1e-5);
    }
}

// Place 128 of 150 scrolls to 127/150 - 0.03, about 0.817. Place 129 is pinned although the list
// has 150 rows, so the limit lies between the two. Place 1 would come to -0.03 and is held at 0.
// An empty list gives no fraction, which avoids dividing by 0 rows, and pins nothing.
INSTANTIATE_TEST_SUITE_P(Places, TowerRankingPlaceTest,
                         ::testing::Values(PlaceCase{"Place128", 150, 128, false,
                                                     127.0f / 150.0f - 0.03f},
                                           PlaceCase{"Place129", 150, 129, true, -1},
                                           PlaceCase{"NoPlace", 150, Json(), true, -1},
                                           PlaceCase{"Place1", 150, 1, false, 0.0f},
                                           PlaceCase{"EmptyList", 0, 3, false, -1}),
                         [](const auto& info) { return info.param.name; });

TEST_F(TowerRankingTest, ThePlayersRowIsMarkedAndRunesZeroShowNoImage) {
    OpenRanking(3, 2);
    auto& rows = Ranking().currentItems;
    // Rows are kept by character id, so the player's row is found under "me" and the others under
    // "c" and their place.
    EXPECT_TRUE(rows.at("me")->selectedImage->ActiveSelf());
    EXPECT_FALSE(rows.at("c3")->selectedImage->ActiveSelf());
    // Zero runes are still written as a number; just the picture beside it is left out.
    EXPECT_EQ(rows.at("c1")->runesText->GetText(), "0");
    EXPECT_FALSE(rows.at("c1")->runesImage->ActiveSelf());
    EXPECT_TRUE(rows.at("c3")->runesImage->ActiveSelf());
}

}  // namespace
}  // namespace TowerTest
