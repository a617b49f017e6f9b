// The tower event screen: opening a running or finished event, the return
// after a tower fight, the pre-fight checks, the header and late replies.

#include <gtest/gtest.h>

#include "foundation/settings/GameState.h"
#include "foundation/ui/TabsSystem.h"
#include "platform/ui/Text.h"
#include "progression/tower/TowerEventCommonInfo.h"
#include "progression/tower/TowerEventMyGame.h"
#include "progression/tower/TowerEventRanking.h"
#include "progression/tower/TowerEventScene.h"
#include "tests/tower/TowerFixture.h"

namespace TowerTest {
namespace {

using Korvane::GameState;

// Tells a tab's button apart from its page: a button can be visible while its page is not the open
// one. Both use the same index: 0 the own floors, 1 the rooms, 2 the log, 3 the ranking.
class TowerScreenTest : public TowerFixture {
protected:
    bool TabShown(int i) { return screen->tabsSystem->tabButtons[i]->GetGameObject().ActiveSelf(); }
    bool PageShown(int i) { return screen->tabsSystem->sections[i]->GetGameObject().ActiveSelf(); }
};

// How the event is shown and what should follow: the page that opens and the request that page
// sends.
struct ShowCase {
    const char* name;
    bool finished;
    int page;           // the page opened
    const char* asked;  // what that page asks for
};

class TowerShowTest : public TowerScreenTest, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(TowerShowTest, OpensTheRightPagesAndAsksForTheHeader) {
    const ShowCase& c = GetParam();
    // Drops what signing in and building the screen may have sent, so the list below holds just
    // the commands of this opening.
    TakeCommands();
    screen->Show(true, 12, c.finished);
    Step();
    // Show stores the event id; CheckMapBypass reads it later to come back to the same event after
    // a fight.
    EXPECT_EQ(GameState::GetLastCombatEventExcelId(), 12);
    EXPECT_TRUE(screen->GetGameObject().ActiveSelf());
    // A finished event has no fighting left, so its first two tabs are hidden, while the log and
    // the ranking stay.
    EXPECT_EQ(TabShown(0), !c.finished);
    EXPECT_EQ(TabShown(1), !c.finished);
    EXPECT_TRUE(TabShown(2));
    EXPECT_TRUE(TabShown(3));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(PageShown(i), i == c.page) << i;
    const auto sent = TakeCommands();
    std::vector<std::string> names;
    for (const Json& command : sent) names.push_back(command["command"]);
    // Looked up by name, not by place, so the requests may go out in either order.
    EXPECT_NE(std::find(names.begin(), names.end(), "c_get_tower_event_common_info"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), c.asked), names.end());
    // A command without an event id reads as -1 and fails here, so no request may leave out which
    // event it is for.
    for (const Json& command : sent)
        EXPECT_EQ(command["data"].value("event_excel_id", -1), 12) << command.dump();
}

INSTANTIATE_TEST_SUITE_P(
    Events, TowerShowTest,
    ::testing::Values(ShowCase{"Running", false, 0, "c_get_tower_event_my_game_info"},
                      ShowCase{"Finished", true, 3, "c_get_tower_event_ranking"}),
    [](const auto& info) { return info.param.name; });

TEST_F(TowerScreenTest, ARunningEventAfterAFinishedOneShowsTheFightingTabsAgain) {
    // The finished event hides the first two tabs and opens the ranking. The same screen object is
    // then used again, so Show has to undo both.
    screen->Show(true, 3, true);
    Step();
    screen->Show(true, 4, false);
    Step();
    EXPECT_TRUE(TabShown(0));
    EXPECT_TRUE(TabShown(1));
    EXPECT_TRUE(PageShown(0));
}

TEST_F(TowerScreenTest, TheFirstVisitClearsTheAnnouncerOnce) {
    Korvane::CharacterManager::Player.ShowTowerEventAnnouncer = true;
    TakeCommands();
    screen->Show(true, 1, false);
    // Checked without a step in between: the flag is cleared and the command sent within Show
    // itself.
    EXPECT_FALSE(Korvane::CharacterManager::Player.ShowTowerEventAnnouncer);
    EXPECT_EQ(Taken("c_set_announcer_display").size(), 1u);
    // The flag is down by now, so a second visit sends nothing.
    screen->Show(true, 1, false);
    EXPECT_TRUE(Taken("c_set_announcer_display").empty());
}

TEST_F(TowerScreenTest, LeavingEndsTheLiveRoomUpdates) {
    screen->Show(true, 1, false);
    Step();
    TakeCommands();
    // Turning the object off is enough to unsubscribe, at once and without a further step, however
    // the screen is left.
    screen->GetGameObject().SetActive(false);
    EXPECT_EQ(Taken("c_tower_event_unsubscribe_rooms_character").size(), 1u);
}

TEST_F(TowerScreenTest, BypassWithoutAStoredEventChangesNothing) {
    // An id of -1 means that no event is stored. The mode and floor below look like a tower fight,
    // so the missing id alone must stop the return.
    GameState::SetLastCombatEventExcelId(-1);
    GameState::SetLastCombatMode(Korvane::ECombatMode::TOWER_EVENT);
    GameState::SetLastTowerEventFloor(4);
    TakeCommands();
    screen->CheckMapBypass();
    EXPECT_FALSE(screen->GetGameObject().ActiveSelf());
    // The early exit leaves the stored keys as they were and sends no command; the screen stays
    // closed.
    EXPECT_EQ(GameState::GetLastCombatMode(), Korvane::ECombatMode::TOWER_EVENT);
    EXPECT_EQ(GameState::GetLastTowerEventFloor(), 4);
    EXPECT_TRUE(TakeCommands().empty());
}

TEST_F(TowerScreenTest, BypassReopensTheEventAndResetsTheFightKeys) {
    // The state as it stands after a tower fight: the mode and event to return to, and the details
    // of the fight.
    GameState::SetLastCombatEventExcelId(9);
    GameState::SetLastCombatMode(Korvane::ECombatMode::TOWER_EVENT);
    GameState::SetLastTowerEventRoomOwner("someone");
    GameState::SetLastTowerEventFloor(4);
    GameState::SetLastTowerEventPoints(40);
    GameState::SetLastTowerEventIsCryptKeeper(true);
    screen->CheckMapBypass();
    Step();
    EXPECT_TRUE(screen->GetGameObject().ActiveSelf());
    EXPECT_EQ(screen->eventExcelId, 9);
    // The event is reopened as a running one, which is why the floors page is shown.
    EXPECT_TRUE(PageShown(0));
    EXPECT_EQ(GameState::GetLastCombatMode(), Korvane::ECombatMode::NONE);
    EXPECT_EQ(GameState::GetLastTowerEventRoomOwner(), "");
    // Floor and points go back to -1, not 0, and the mode to NONE, so a second call would not take
    // the old fight for a new one.
    EXPECT_EQ(GameState::GetLastTowerEventFloor(), -1);
    EXPECT_EQ(GameState::GetLastTowerEventPoints(), -1);
    EXPECT_FALSE(GameState::GetLastTowerEventIsCryptKeeper());
    // The event id is the one stored value that stays, as Show writes it for the event it opens.
    EXPECT_EQ(GameState::GetLastCombatEventExcelId(), 9);
}

// The player's gems and energy against the cost of a fight, and the message that should refuse it.
struct FightCase {
    const char* name;
    int gems;
    int energy;
    int cost;
    const char* message;  // "" when the fight is asked for
};

class TowerFightCheckTest : public TowerScreenTest,
                            public ::testing::WithParamInterface<FightCase> {};

// Gems are looked at before energy, and the first check that fails gives the message and ends the
// attempt.
TEST_P(TowerFightCheckTest, ChecksGemsThenEnergy) {
    const FightCase& c = GetParam();
    auto& player = Korvane::CharacterManager::Player;
    // The player is shared by the whole program, so both amounts are set for each case rather than
    // left to earlier tests.
    player.SetGems(c.gems);
    player.SetCurrencyQuantity(Korvane::Currency::Energy, c.energy);
    screen->Show(true, 5, false);
    Step();
    TakeCommands();
    screen->CheckConditionsBeforeFight(3, c.cost, Korvane::ETowerEventFightType::ROOM, "room-7");
    Step();
    // Reading the first character tells whether a message is expected: it is the closing zero for
    // an empty text, and then no box may be shown.
    EXPECT_EQ(MessageShown(), *c.message ? L(c.message) : "");
    const auto fights = Taken("c_try_to_fight_tower_event");
    // A refused fight must not reach the server, and the checks after this block apply to accepted
    // ones.
    if (*c.message) {
        EXPECT_TRUE(fights.empty());
        return;
    }
    ASSERT_EQ(fights.size(), 1u);
    EXPECT_EQ(fights[0],
              (Json{{"event_excel_id", 5}, {"tower_event_fight_type", 1}, {"room_id", "room-7"}}));
    // Set when the fight is asked for; this is the mode that CheckMapBypass looks for on the way
    // back.
    EXPECT_EQ(GameState::GetLastCombatMode(), Korvane::ECombatMode::TOWER_EVENT);
}

// Below 0 is the limit for gems: -1 is refused and 0 passes. With -1 gems and 0 energy both checks
// would fail, and the gems message wins. For a cost of 5, energy of 4 is too little and exactly 5
// is enough.
INSTANTIATE_TEST_SUITE_P(
    Checks, TowerFightCheckTest,
    ::testing::Values(FightCase{"NegativeGems", -1, 50, 5, "#negative_gems"},
                      FightCase{"NegativeGemsBeforeEnergy", -1, 0, 5, "#negative_gems"},
                      FightCase{"TooLittleEnergy", 0, 4, 5, "#not_enough_energy"},
                      FightCase{"ExactlyEnough", 0, 5, 5, ""}),
    [](const auto& info) { return info.param.name; });

TEST_F(TowerScreenTest, ARoomNoLongerAvailableIsSaid) {
    screen->Show(true, 5, false);
    Step();
    // The reply needs no content; its name alone brings up the message.
    Deliver("s_update_tower_event_room_not_available", Json::object());
    Step();
    EXPECT_EQ(MessageShown(), L("#room_not_available"));
}

TEST_F(TowerScreenTest, TheHeaderFillsAndKeepsWhatAReplyLacks) {
    screen->Show(true, 5, false);
    Step();
    auto& header = *screen->towerEventCommonInfo;
    // Numbers and flags arrive as text here, and the header has to convert them: "2" and "5"
    // become "2/5", "4" becomes the number 4 and "False" keeps the day part visible.
    Deliver("s_update_tower_event_common_info", {{"common_info",
                                                  {{"event_name", "Tower"},
                                                   {"num_days", "5"},
                                                   {"day", "2"},
                                                   {"day_end_time", "3600"},
                                                   {"level_achieved", "4"},
                                                   {"day_score", "30"},
                                                   {"total_score", "90"},
                                                   {"ranking", "7"},
                                                   {"tower_levels_count", "10"},
                                                   {"is_finished", "False"}}}});
    Step();
    EXPECT_EQ(header.titleText->GetText(), "Tower");
    EXPECT_EQ(header.currentDayText->GetText(), "2/5");
    EXPECT_EQ(header.levelAchieved, 4);
    EXPECT_EQ(header.rankingPosition->GetText(), "7");
    EXPECT_TRUE(header.dayEndTimeCountdown->GetGameObject().ActiveSelf());
    // The floor count goes past the header to the tower scene, which keeps its own number of
    // floors.
    EXPECT_EQ(screen->towerEventScene->towerFloors, 10);
    EXPECT_TRUE(header.dayInfo->ActiveSelf());
    EXPECT_FALSE(header.finishedText->ActiveSelf());

    // Only a day: the day text stays; no place: "-"; no floor count: 0.
    Deliver("s_update_tower_event_common_info",
            {{"common_info", {{"day", "3"}, {"is_finished", "True"}}}});
    Step();
    // The day text needs both the day and the number of days, so a lone day 3 leaves "2/5"
    // standing. The place and the level are not kept: they fall back to "-" and 0.
    EXPECT_EQ(header.currentDayText->GetText(), "2/5");
    EXPECT_EQ(header.rankingPosition->GetText(), "-");
    EXPECT_EQ(header.levelAchieved, 0);
    // The finished text and the day part take turns, switched by "is_finished".
    EXPECT_TRUE(header.finishedText->ActiveSelf());
    EXPECT_FALSE(header.dayInfo->ActiveSelf());
}

TEST_F(TowerScreenTest, RepliesForAnotherEventAreDropped) {
    screen->Show(true, 5, false);
    Step();
    // Event 5 is on screen and both replies name event 4, once as text and once as a number, so
    // either form has to be recognised. Replies in the other tests name no event and are accepted.
    Deliver("s_update_tower_event_common_info",
            {{"common_info", {{"event_excel_id", "4"}, {"event_name", "Old tower"}}}});
    Deliver("s_update_tower_event_my_game_info",
            {{"my_game_info",
              {{"event_excel_id", 4}, {"level_to_play", 2}, {"levels", Json::array({Floor(1)})}}}});
    Step();
    EXPECT_EQ(screen->towerEventCommonInfo->titleText->GetText(), "");
    EXPECT_TRUE(screen->towerEventMyGame->currentItems.empty());
    // The fight reads this table, so a late reply must not fill it any more than it may fill the
    // page.
    EXPECT_TRUE(Korvane::TowerEventLevelsDatabase::GetInstance().levelData.empty());
}

}  // namespace
}  // namespace TowerTest
