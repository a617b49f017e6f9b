// The tower event road through --control against the local game server:
// the home banner's tower shortcut opens the event, a fight on floor 3 is
// left, reported and rewarded, the menu comes back with the tower reopened,
// a room's live update changes its row, and a room fight is asked for with
// the room's id.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/RoadFixture.h"

namespace E2E {
namespace {

using namespace std::chrono_literals;

constexpr const char* K_FLOORS = "TowerEventCanvas/Pages/Floors/Scroll/Viewport/Content";
constexpr const char* K_ROOMS = "TowerEventCanvas/Pages/Rooms/Scroll/Viewport/Content";

class TowerRoadTest : public RoadTest {
protected:
    // Waits until count trace lines of that kind (old or new) hold these fields.
    bool WaitFor(const std::string& kind, const Json& fields, double timeout = 30,
                 size_t count = 1) {
        const bool seen = client.WaitFor(
            [&](const Json&) {
                size_t n = 0;
                for (const Json& line : client.Lines(kind)) {
                    bool match = true;
                    for (auto& [key, value] : fields.items())
                        match = match && line.contains(key) && line[key] == value;
                    n += match;
                }
                return n >= count;
            },
            std::chrono::milliseconds(static_cast<int>(timeout * 1000)));
        EXPECT_TRUE(seen) << kind << " " << fields.dump() << " x" << count;
        return seen;
    }
    size_t SceneCount(const std::string& name) const {
        const auto scenes = client.ScenesLoaded();
        return static_cast<size_t>(std::count(scenes.begin(), scenes.end(), name));
    }
};

TEST_F(TowerRoadTest, FromTheHomeShortcutAFloorFightAndBackThenARoom) {
    // The tower's own rewards, points included, for the fight.
    const Json tower = server.Control("tower");
    ASSERT_TRUE(tower.contains("fight_rewards")) << tower.dump();
    ASSERT_TRUE(server.ControlOk("fight_rewards", tower["fight_rewards"]));
    SignIn({{"id", "5f0c0ffee0000000000000e7"},
            {"password", "pw-tower-road-1"},
            {"is_customized", true},
            {"tutorial_done", true},
            {"last_completed_tutorial_block", 6},
            {"level", 10}});
    WaitForMenu();

    // The home banner's tower panel opens the event.
    ASSERT_TRUE(client.WaitFor(
        [](const Json& line) {
            return line.value("kind", "") == "event_shortcut" && line.value("restart", false);
        },
        30s));
    ASSERT_TRUE(Click("EventPanel1/PlayButton"));
    ASSERT_TRUE(WaitFor("tower", {{"show", 1}, {"finished", false}}));
    ASSERT_TRUE(Click(std::string(K_FLOORS) + "/Floor3/FightButton"));
    ASSERT_TRUE(WaitFor("tower", {{"fight", 3}, {"type", 0}, {"room", ""}}));

    // The fight: "arena03" with "combatLogic"; a tower fight has no auto
    // control, so the player leaves it (a defeat).
    ASSERT_TRUE(client.WaitForScene("combatLogic", 40s));
    ASSERT_TRUE(Click("StartCombatCanvas/SkipButton"));
    ASSERT_TRUE(Click("CombatCanvas/InGameUI/LeaveButton"));
    ASSERT_TRUE(WaitFor("combat_ended", Json::object(), 60));
    ASSERT_TRUE(client.WaitFor(
        [](const Json& line) { return line.value("kind", "") == "combat_results_buttons"; }, 40s));
    const std::string points = ReadText("EndCombatCanvas/CombatEnd/TowerEventScore/Text");
    ASSERT_TRUE(Click("EndCombatCanvas/CombatEnd/BottomButtons/TowerButtons/BackButton"));
    ASSERT_TRUE(Ok({{"cmd", "wait"}, {"scene", "menuScene"}, {"timeout_s", 40}}, 50s));
    // Back in the menu the tower opens again on the event fought.
    ASSERT_TRUE(WaitFor("tower", {{"show", 1}, {"finished", false}}, 40, 2));
    ASSERT_TRUE(
        Ok({{"cmd", "wait"}, {"path", std::string(K_FLOORS) + "/Floor3"}, {"timeout_s", 30}}));

    // A room: a live update from the server changes its row.
    ASSERT_TRUE(Click("TowerEventCanvas/Tabs/RoomsTab"));
    const std::string room = std::string(K_ROOMS) + "/Room_room-a1";
    ASSERT_TRUE(Ok({{"cmd", "wait"}, {"path", room + "/FightButton"}, {"timeout_s", 30}}));
    EXPECT_EQ(ReadText(room + "/CurrentCharacter"), "");
    ASSERT_TRUE(server.ControlOk(
        "tower_room_update", {{"room", {{"_id", "room-a1"}, {"current_room_character", "Ezra"}}}}));
    ASSERT_TRUE(Ok({{"cmd", "wait"}, {"path", room + "/BusyButton"}, {"timeout_s", 30}}));
    EXPECT_EQ(ReadText(room + "/CurrentCharacter"), "Ezra");
    // The crypt keeper's room is fought by its id.
    ASSERT_TRUE(Click(std::string(K_ROOMS) + "/Room_room-ck3/FightButton"));
    ASSERT_TRUE(WaitFor("tower", {{"fight", 8}, {"type", 1}, {"room", "room-ck3"}}));
    ASSERT_TRUE(WaitFor("scene_loaded", {{"name", "combatLogic"}}, 40, 2));
    ASSERT_TRUE(Ok({{"cmd", "quit"}}));
    EXPECT_TRUE(client.WaitForExit(15s));

    // What the server was asked.
    const std::vector<Json> fights = Sent("c_try_to_fight_tower_event");
    ASSERT_EQ(fights.size(), 2u);
    EXPECT_EQ(fights[0],
              (Json{{"event_excel_id", 1}, {"tower_event_fight_type", 0}, {"room_id", ""}}));
    EXPECT_EQ(
        fights[1],
        (Json{{"event_excel_id", 1}, {"tower_event_fight_type", 1}, {"room_id", "room-ck3"}}));
    const std::vector<Json> reports = server.Control("combat_reports")["reports"];
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].value("verdict", ""), "accepted") << reports[0].dump();
    // The rewards' tower points are shown on the results.
    const int winner = reports[0].value("winner", -1);
    EXPECT_EQ(points, winner == 0 ? "+30" : "+0");
    // Each fight went to the third arena with the fight scene.
    EXPECT_EQ(SceneCount("arena03"), 2u);
    EXPECT_EQ(SceneCount("combatLogic"), 2u);
    // The return after the tower fight bypassed no campaign chapter.
    EXPECT_TRUE(client.Lines("campaign_return").empty());
}

}  // namespace
}  // namespace E2E
