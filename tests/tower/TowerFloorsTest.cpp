// The floors and rooms pages: the floor table the fight reads, the states of
// floor rows, the own room in its floor's place, room rows and live updates.

#include <gtest/gtest.h>

#include "foundation/ui/ProgressBar.h"
#include "foundation/ui/SceneReferences.h"
#include "foundation/ui/YesNoBoxUI.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progression/campaign/MultipleSelectionIcon.h"
#include "progression/tower/RoomParticipantsPopUp.h"
#include "progression/tower/TowerEventMyGame.h"
#include "progression/tower/TowerEventMyGameRow.h"
#include "progression/tower/TowerEventRooms.h"
#include "progression/tower/TowerEventRoomsRow.h"
#include "tests/tower/TowerFixture.h"

namespace TowerTest {
namespace {

using Korvane::TowerEventLevelsDatabase;

// The fill's right anchor is the share of the bar that is shown, from 0 for empty to 1 for full,
// so a test can compare it without any layout size.
float BarShare(const Platform::Ref<Korvane::ProgressBar>& bar) {
    return bar->fillRectTransform->GetAnchorMax().x;
}

// Builds a room that is open by default: the enemy has 50 of 100 hit points left, two players have
// joined and nobody is fighting in it. Tests name just the keys that matter to them in extra.
Json Room(const std::string& id, int level, Json extra = Json::object()) {
    Json room{{"_id", id},
              {"level", level},
              {"points", 30},
              {"energy_cost", 8},
              {"enemy_hp", 50},
              {"enemy_full_hp", 100},
              {"owner_character_name", "Owner"},
              {"num_participants", 2},
              {"expire_date", 3600}};
    // Keys in extra replace a default or add a new one. With {"enemy_hp", 0} the 50 above becomes
    // 0 and the room is a finished one, while "participants" has no default and is simply added.
    for (auto& [key, value] : extra.items()) room[key] = value;
    return room;
}

// The floor table on its own: what the fight flow reads after a tower fight.
struct LastLevelCase {
    // Becomes the suffix of the generated test's name, so it has to be unique within the suite and
    // made of characters that googletest accepts in a name.
    const char* name;
    // Played in order, which lets a case come back to an event that was already filled.
    std::vector<std::pair<int, int>> fills;  // event, floors 1..n
    std::vector<std::pair<int, bool>> asks;  // level, is last
};

// Works on the shared table alone, without a client or a screen, so these cases depend on nothing
// but ForEvent, SetLevel and IsLastLevel.
class TowerLevelsTableTest : public ::testing::TestWithParam<LastLevelCase> {
protected:
    // The table is one instance for the whole test program. Moving it to event -1 drops the floors
    // of the last case, which would otherwise still be there for the next test.
    void TearDown() override { TowerEventLevelsDatabase::GetInstance().ForEvent(-1); }
};

TEST_P(TowerLevelsTableTest, TheTopFloorOfTheShownEventIsTheLast) {
    auto& table = TowerEventLevelsDatabase::GetInstance();
    // An empty start, whatever ran before. The Empty case has no fills and relies on this line
    // alone.
    table.ForEvent(-1);
    for (auto [event, floors] : GetParam().fills) {
        // The event has to be named before its floors are set: a new id drops the floors held so
        // far, the same id keeps them.
        table.ForEvent(event);
        for (int level = 1; level <= floors; ++level) table.SetLevel({level, level, 10 * level});
    }
    for (auto [level, last] : GetParam().asks) EXPECT_EQ(table.IsLastLevel(level), last) << level;
}

// With no floors the last level counts as 0, so 0 is the last and 1 is not. Event 2 with 8 floors
// after event 1 with 10 makes 8 the last and forgets 10. Filling event 1 again with 3 floors
// rewrites floors 1 to 3 and leaves 4 to 10 in place, so 10 stays the last.
INSTANTIATE_TEST_SUITE_P(
    Tables, TowerLevelsTableTest,
    ::testing::Values(
        LastLevelCase{"Empty", {}, {{0, true}, {1, false}, {-1, false}}},
        LastLevelCase{"TenFloors", {{1, 10}}, {{10, true}, {9, false}, {11, false}, {0, false}}},
        LastLevelCase{"ThenAShorterEvent", {{1, 10}, {2, 8}}, {{8, true}, {10, false}}},
        LastLevelCase{"SameEventAgainKeeps", {{1, 10}, {1, 3}}, {{10, true}, {3, false}}}),
    [](const auto& info) { return info.param.name; });

// Floors count from 1 to K_MAX_FLOORS, both included. The two values just outside are refused
// through the return value.
TEST(TowerLevelsTable, RefusesFloorsOutsideTheTower) {
    auto& table = TowerEventLevelsDatabase::GetInstance();
    table.ForEvent(77);
    EXPECT_FALSE(table.SetLevel({0, 1, 1}));
    EXPECT_FALSE(table.SetLevel({TowerEventLevelsDatabase::K_MAX_FLOORS + 1, 1, 1}));
    EXPECT_TRUE(table.SetLevel({TowerEventLevelsDatabase::K_MAX_FLOORS, 1, 1}));
    // A refused floor must leave no entry behind, so the one accepted floor is all the table
    // holds.
    EXPECT_EQ(table.LevelData().size(), 1u);
    // A plain TEST has no fixture to tidy up after it, so the table is emptied here. The checks
    // above are EXPECTs, which let the test run on to this line even when one fails.
    table.ForEvent(-1);
}

// Drives the floors page through the real screen: Open shows a running event, a delivered reply
// fills the page, and Page and Row reach into what was built.
class TowerFloorsTest : public TowerFixture {
protected:
    // A running event opens on the floors page, so no tab has to be chosen. The step lets the
    // screen settle before a reply is delivered.
    void Open(int eventId = 5) {
        screen->Show(true, eventId, false);
        Step();
    }
    Korvane::TowerEventMyGame& Page() { return *screen->towerEventMyGame; }
    Korvane::TowerEventMyGameRow& Row(int level) {
        // Rows are kept under the floor number written as text, so floor 3 is found under "3".
        return *Page().currentItems.at(std::to_string(level));
    }
};

TEST_F(TowerFloorsTest, FloorsBelowThePlayedOneAreDoneAndAboveLocked) {
    Open();
    // Five floors with floor 3 to play gives two floors below it and two above, enough to see the
    // three states side by side.
    Deliver("s_update_tower_event_my_game_info", {{"my_game_info", Floors(5, 3)}});
    Step();
    struct Expect {
        int level;
        bool completed, locked, selected;
        float bar;
    };
    // The bar follows the state as well: a beaten floor's enemy has an empty bar, while the floor
    // to play and the locked ones show a full bar.
    for (const Expect& e :
         {Expect{1, true, false, false, 0.0f}, Expect{2, true, false, false, 0.0f},
          Expect{3, false, false, true, 1.0f}, Expect{4, false, true, false, 1.0f},
          Expect{5, false, true, false, 1.0f}}) {
        auto& row = Row(e.level);
        EXPECT_EQ(row.completedGO->ActiveSelf(), e.completed) << e.level;
        EXPECT_EQ(row.lockGO->ActiveSelf(), e.locked) << e.level;
        EXPECT_EQ(row.selectedRow->ActiveSelf(), e.selected) << e.level;
        // The fight button goes with the selected row, so a locked or completed floor offers no
        // fight.
        EXPECT_EQ(row.fightButton->ActiveSelf(), e.selected) << e.level;
        EXPECT_FLOAT_EQ(BarShare(row.enemyHpBar), e.bar) << e.level;
    }
    // Filling the page also fills the shared table. The cost of 5 is the default of Floor, carried
    // from the reply to the table.
    const auto& table = TowerEventLevelsDatabase::GetInstance();
    EXPECT_EQ(table.LevelData().size(), 5u);
    EXPECT_EQ(table.LevelData().at(3).energyCost, 5);
    EXPECT_TRUE(table.IsLastLevel(5));
}

TEST_F(TowerFloorsTest, AnotherEventsFloorsReplaceTheTable) {
    Open(5);
    // The first event has more floors than the second on purpose. If floors 9 and 10 survived the
    // change, the table would hold 10 entries and floor 8 would not be the last.
    Deliver("s_update_tower_event_my_game_info", {{"my_game_info", Floors(10, 1)}});
    Step();
    // The screen goes straight from event 5 to event 6 without being closed in between.
    screen->Show(true, 6, false);
    Step();
    Deliver("s_update_tower_event_my_game_info", {{"my_game_info", Floors(8, 1)}});
    Step();
    const auto& table = TowerEventLevelsDatabase::GetInstance();
    EXPECT_EQ(table.LevelData().size(), 8u);
    EXPECT_TRUE(table.IsLastLevel(8));
}

TEST_F(TowerFloorsTest, AFalseCryptKeeperKeyStillShowsTheCryptKeeperIcon) {
    Open();
    Json floors = Floors(2, 1);
    // Floors lists the highest floor first, so index 0 is floor 2 and index 1 is floor 1. The flag
    // comes as text here, not as a JSON boolean.
    floors["levels"][0]["is_crypt_keeper"] = "False";
    floors["levels"][1]["is_crypt_keeper"] = "True";
    Deliver("s_update_tower_event_my_game_info", {{"my_game_info", floors}});
    Step();
    auto& notKeeper = Row(2);
    EXPECT_EQ(notKeeper.typeIcon->ShownIndex(), 3);
    EXPECT_FALSE(notKeeper.isCryptKeeper);
    // A row has two health bars and shows one of them: the ordinary bar for a common enemy, the
    // other for a crypt keeper. The parsed flag decides which.
    EXPECT_TRUE(notKeeper.enemyHpBar->GetGameObject().ActiveSelf());
    EXPECT_FALSE(notKeeper.cryptKeeperHpBar->GetGameObject().ActiveSelf());
    auto& keeper = Row(1);
    EXPECT_TRUE(keeper.isCryptKeeper);
    EXPECT_TRUE(keeper.cryptKeeperHpBar->GetGameObject().ActiveSelf());
    EXPECT_FALSE(keeper.enemyHpBar->GetGameObject().ActiveSelf());
}

TEST_F(TowerFloorsTest, TheOwnRoomTakesItsFloorsPlaceAndAFinishedUpdateAsksAgain) {
    Open();
    Json floors = Floors(6, 3);
    // The room sits on floor 5, above floor 3 that is to be played, so its place in the list is
    // that of a locked floor.
    floors["room"] = Room("room-a", 5);
    Deliver("s_update_tower_event_my_game_info", {{"my_game_info", floors}});
    Step();
    auto& room = *Page().myGameRoomRow;
    Platform::Transform& list = Page().transformToAddItems->GetTransform();
    EXPECT_EQ(room.GetTransform().GetParent(), &list);
    EXPECT_TRUE(room.GetGameObject().ActiveSelf());
    // The floor's row still exists and can be looked up, but it is both out of the list and
    // inactive. Floor 4 next to it stays where it was.
    EXPECT_NE(Row(5).GetTransform().GetParent(), &list);
    EXPECT_FALSE(Row(5).GetGameObject().ActiveSelf());
    EXPECT_EQ(Row(4).GetTransform().GetParent(), &list);
    // The own room that is not public offers publishing, not the participants.
    EXPECT_TRUE(room.publishButton->GetGameObject().ActiveSelf());
    EXPECT_FALSE(room.participantsButton->ActiveSelf());

    // Opening the page has already asked for the floors once. Those commands are dropped here so
    // that the counts below see just what the room updates cause.
    TakeCommands();
    // Another room's update leaves it alone; its own refills it.
    Deliver("s_update_tower_event_room_data",
            {{"room_data", Room("room-b", 5, {{"enemy_hp", 0}})}});
    Step();
    // Room-b is on the same floor 5 and has no hit points left, yet the own row stays unfinished:
    // updates are matched by room id, not by floor.
    EXPECT_FALSE(room.isRoomFinished);
    EXPECT_TRUE(Taken("c_get_tower_event_my_game_info").empty());
    Deliver("s_update_tower_event_room_data",
            {{"room_data", Room("room-a", 5, {{"enemy_hp", 0}})}});
    Step();
    EXPECT_TRUE(room.isRoomFinished);
    EXPECT_TRUE(room.completedGO->ActiveSelf());
    EXPECT_FALSE(room.fightButton->ActiveSelf());
    // One finished update leads to exactly one new request for the floors. The earlier Taken call
    // emptied the record, so nothing older is counted.
    EXPECT_EQ(Taken("c_get_tower_event_my_game_info").size(), 1u);
}

TEST_F(TowerFloorsTest, AFloorFightStoresTheFloorAndAsksForIt) {
    // Energy of 50 covers the floor's cost of 5, so the check before the fight lets it through.
    Korvane::CharacterManager::Player.SetCurrencyQuantity(Korvane::Currency::Energy, 50);
    Korvane::CharacterManager::Player.NameVisible = "Me#12";
    Open(5);
    Deliver("s_update_tower_event_my_game_info", {{"my_game_info", Floors(5, 3)}});
    Step();
    TakeCommands();
    // Pressed through the button's own click event, so the wiring from the row to the screen is
    // tested along with the fight itself.
    Row(3).fightButton->GetComponent<Platform::Button>()->onClick.Invoke();
    Step();
    EXPECT_EQ(Korvane::GameState::GetLastTowerEventFloor(), 3);
    EXPECT_EQ(Korvane::GameState::GetLastTowerEventPoints(), 10);
    // On the player's own floor the room owner is the player, stored under the visible name.
    EXPECT_EQ(Korvane::GameState::GetLastTowerEventRoomOwner(), "Me#12");
    const auto fights = Taken("c_try_to_fight_tower_event");
    ASSERT_EQ(fights.size(), 1u);
    // Type 0 is a fight on a floor; a fight in a room sends 1. Json is the ordered kind, whose
    // objects compare as sequences, so the order of the keys counts as well.
    EXPECT_EQ(fights[0],
              (Json{{"event_excel_id", 5}, {"tower_event_fight_type", 0}, {"room_id", ""}}));
}

// Takes Open from the floors fixture. The tests of that fixture are not run again, since
// googletest registers them for their own class.
class TowerRoomsTest : public TowerFloorsTest {
protected:
    // Goes the way a player does: open the event, choose the second tab, then receive the list of
    // rooms.
    void OpenRooms(const Json& rooms) {
        Open();
        screen->tabsSystem->SetButtonAsSelected(1);
        Step();
        Deliver("s_update_tower_event_rooms", {{"rooms", rooms}});
        Step();
    }
    Korvane::TowerEventRooms& Rooms() { return *screen->towerEventRooms; }
    Korvane::TowerEventRoomsRow& RoomRow(const std::string& id) {
        // Rooms are looked up by their server id, the "_id" given to Room.
        return *Rooms().currentItems.at(id);
    }
};

// One variation of the default room and what its row should show: extra is laid over the defaults,
// count is the number as printed and participantsKey the label after it.
struct RoomCase {
    const char* name;
    Json extra;
    bool fight, busy, completed;
    const char* count;
    const char* participantsKey;
};

// The fixture is already a googletest Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class TowerRoomRowTest : public TowerRoomsTest, public ::testing::WithParamInterface<RoomCase> {};

TEST_P(TowerRoomRowTest, ShowsTheRoomsState) {
    const RoomCase& c = GetParam();
    OpenRooms(Json::array({Room("r", 4, c.extra)}));
    auto& row = RoomRow("r");
    EXPECT_EQ(row.fightButton->ActiveSelf(), c.fight);
    EXPECT_EQ(row.busyButton->ActiveSelf(), c.busy);
    EXPECT_EQ(row.completedGO->ActiveSelf(), c.completed);
    // The remaining time disappears with completion alone; a busy room still shows it.
    EXPECT_EQ(row.timeLeft->ActiveSelf(), !c.completed);
    EXPECT_EQ(row.participantsText->GetText(), std::string(c.count) + " " + L(c.participantsKey));
    // Another player's room shows its participants, never the publishing.
    EXPECT_TRUE(row.participantsButton->ActiveSelf());
    EXPECT_FALSE(row.publishButton->GetGameObject().ActiveSelf());
}

// A room with someone in it swaps the fight button for the busy one. Once the enemy is at 0 the
// room is completed and the busy button is gone too, even with a character still named. The label
// is plural for 2 and singular for both 1 and 0.
INSTANTIATE_TEST_SUITE_P(
    Rooms, TowerRoomRowTest,
    ::testing::Values(
        RoomCase{"Open", Json::object(), true, false, false, "2", "#participants"},
        RoomCase{"Busy",
                 {{"current_room_character", "Other"}},
                 false,
                 true,
                 false,
                 "2",
                 "#participants"},
        RoomCase{"FinishedAndBusy",
                 {{"enemy_hp", 0}, {"current_room_character", "Other"}},
                 false,
                 false,
                 true,
                 "2",
                 "#participants"},
        RoomCase{
            "OneParticipant", {{"num_participants", 1}}, true, false, false, "1", "#participant"},
        RoomCase{
            "NoParticipant", {{"num_participants", 0}}, true, false, false, "0", "#participant"}),
    [](const auto& info) { return info.param.name; });

TEST_F(TowerRoomsTest, LiveUpdatesRefillKnownRoomsAndAddNewOnes) {
    OpenRooms(Json::array());
    EXPECT_TRUE(Rooms().noRoomsAvailableText->ActiveSelf());
    // The list was empty, so this id is new: the update creates the row and takes away the text
    // about no rooms.
    Deliver("s_update_tower_event_room_data", {{"room_data", Room("r1", 2)}});
    Step();
    ASSERT_EQ(Rooms().currentItems.size(), 1u);
    EXPECT_FALSE(Rooms().noRoomsAvailableText->ActiveSelf());
    // The same id again changes the existing row to busy and adds no second one.
    Deliver("s_update_tower_event_room_data",
            {{"room_data", Room("r1", 2, {{"current_room_character", "X"}})}});
    Deliver("s_update_tower_event_room_data", {{"room_data", Json{{"_id", ""}, {"level", 3}}}});
    Step();
    EXPECT_EQ(Rooms().currentItems.size(), 1u);
    EXPECT_TRUE(RoomRow("r1").busyButton->ActiveSelf());
    EXPECT_EQ(RoomRow("r1").currentCharacterText->GetText(), "X");
}

TEST_F(TowerRoomsTest, TheCryptKeeperNoticeIsShownAndReported) {
    // Comes before the room list, because the notice is reported while OpenRooms runs. Clearing
    // afterwards would lose the command that is checked.
    TakeCommands();
    OpenRooms(Json::array({Room("ck", 4, {{"show_crypt_keeper_pop_up", "True"}})}));
    EXPECT_EQ(MessageShown(), L("#crypt_keeper_appeared"));
    const auto sent = Taken("c_tower_event_crypt_keeper_pop_up_shown");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (Json{{"room_id", "ck"}}));
}

TEST_F(TowerRoomsTest, ParticipantsPopUpListsNamesAndTheWinnerOnlyOnceWon) {
    // Room p has names but no winner, room q a winner but no list of names, so together they cover
    // both halves of the pop-up.
    OpenRooms(Json::array({Room("p", 4, {{"participants", Json::array({"Ann", "Bo"})}}),
                           Room("q", 4, {{"winner_character_name", "Cy"}})}));
    auto& popUp = *screen->roomParticipantsPopUp;
    RoomRow("p").OnParticipantsPressed();
    EXPECT_TRUE(popUp.GetGameObject().ActiveSelf());
    EXPECT_EQ(popUp.roomParticipantsText->GetText(), "Ann\nBo");
    EXPECT_FALSE(popUp.deathBlowByTitle->ActiveSelf());
    // The same pop-up is filled again while still open. The names of p must give way to "-", and
    // the winner's title, hidden for p, must appear.
    RoomRow("q").OnParticipantsPressed();
    EXPECT_EQ(popUp.roomParticipantsText->GetText(), "-");
    EXPECT_TRUE(popUp.deathBlowByTitle->ActiveSelf());
    EXPECT_EQ(popUp.deathBlowByText->GetText(), "Cy");
}

TEST_F(TowerFloorsTest, PublishingTheOwnRoomAsksFirst) {
    Open();
    Json floors = Floors(6, 3);
    floors["room"] = Room("mine", 5);
    Deliver("s_update_tower_event_my_game_info", {{"my_game_info", floors}});
    Step();
    TakeCommands();
    auto& room = *Page().myGameRoomRow;
    room.OnPublishRoomPressed();
    Step();
    // An ASSERT, because pressing Yes means nothing unless the question is really on screen.
    ASSERT_TRUE(refs->yesNoBox->GetGameObject().ActiveInHierarchy());
    refs->yesNoBox->OnYesPressed();
    Step();
    // After Yes the button takes no more presses, and the command has gone out once with the id of
    // the own room.
    EXPECT_FALSE(room.publishButton->IsInteractable());
    const auto sent = Taken("c_tower_event_publish_room");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (Json{{"room_id", "mine"}}));
}

}  // namespace
}  // namespace TowerTest
