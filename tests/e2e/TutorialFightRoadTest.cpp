// The first start's tutorial fight in the real executable against the local
// game server, followed through --trace: the fight starts once "combatLogic"
// is up, runs until the server's fight end passes and ends with the player
// as the winner (a tutorial fight is always won). Before the tutorial is done
// and before any tutorial block is completed the results send no fight
// report, so the server receives none.
//
// The lesson played through --control as a player would: walk away, strike,
// a charged blow, dodges, the intercept; its six step events and the
// opponent's tremor reach the trace and the analytics in order, the first
// block is reported and the creation arena follows.

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/RoadFixture.h"

namespace E2E {
namespace {

using namespace std::chrono_literals;

class TutorialFightRoadTest : public RoadTest {
protected:
    bool Seen(const std::string& field, const std::string& value) const {
        for (const Json& line : client.Lines("tutorial_combat"))
            if (line.value(field, "") == value)
                return true;
        return false;
    }
    bool Stage(const std::string& stage) const { return Seen("stage", stage); }
    bool Event(const std::string& type) const { return Seen("event", "TUTORIAL_COMBAT_" + type); }
    size_t Count(const std::string& type) const {
        size_t n = 0;
        for (const Json& line : client.Lines("tutorial_combat"))
            n += line.value("event", "") == "TUTORIAL_COMBAT_" + type;
        return n;
    }
    // One blow on the right half; a hold of more than half a second charges it.
    bool Strike(double holdSeconds = 0) {
        const Json tap =
            holdSeconds > 0
                ? Json{{"cmd", "hold"}, {"x", 1500}, {"y", 540}, {"seconds", holdSeconds}}
                : Json{{"cmd", "tap"}, {"x", 1500}, {"y", 540}};
        return Ok(tap) && Ok({{"cmd", "sleep"}, {"seconds", 0.45}});
    }
    // A quick slide on the left half.
    bool Dodge() {
        return Ok({{"cmd", "swipe"},
                   {"from", {420, 400}},
                   {"to", {420, 700}},
                   {"seconds", 0.08},
                   {"finger", 2}});
    }
    void Settle(double seconds) {
        client.WaitFor([](const Json&) { return false; },
                       std::chrono::milliseconds(int(seconds * 1000)));
    }
    std::vector<std::string> AnalyticsEvents() const {
        std::vector<std::string> names;
        std::ifstream file(data / "analytics_events.jsonl");
        std::string line;
        while (std::getline(file, line)) {
            const Json entry = Json::parse(line, nullptr, false);
            if (entry.is_object())
                names.push_back(entry.value("name", ""));
        }
        return names;
    }
};

TEST_F(TutorialFightRoadTest, TheLessonIsPlayedThroughAndItsFirstBlockReported) {
    ASSERT_TRUE(server.Control("fight_data", {{"expire_seconds", 400}}).value("ok", false));
    StartClient();
    ASSERT_TRUE(client.WaitFor(
        [](const Json& l) { return l["kind"] == "tutorial_combat" && l["stage"] == "movement"; },
        90s));
    EXPECT_TRUE(Event("INITIALIZE_AND_MOVEMENT"));

    // Untouched, the opponent keeps its place; walking away brings it in.
    Settle(2);
    EXPECT_FALSE(Stage("approach"));
    for (int i = 0; i < 6 && !Stage("approach"); ++i) ASSERT_TRUE(Walk(-260, 0, 1.5));
    ASSERT_TRUE(Stage("approach"));
    ASSERT_TRUE(WaitTrace("tutorial_combat", {{"event", "TUTORIAL_COMBAT_ATTACK"}}, 40));

    // Plain blows until the charged lesson, then charged ones until the
    // attack lesson ends.
    for (int i = 0; i < 40 && !Event("CHARGED_ATTACK") && !Stage("dodge"); ++i)
        ASSERT_TRUE(Strike());
    for (int i = 0; i < 12 && !Stage("dodge"); ++i) ASSERT_TRUE(Strike(0.9));
    ASSERT_TRUE(Stage("dodge"));

    // Each dodge attempt is announced; a dodge that avoids the blow ends it.
    ASSERT_TRUE(WaitTrace("tutorial_combat", {{"event", "TUTORIAL_COMBAT_DODGE"}}, 40));
    size_t answered = 0;
    for (int i = 0; i < 60 && !Stage("free_fight"); ++i) {
        if (Count("DODGE") > answered) {
            answered = Count("DODGE");
            ASSERT_TRUE(Ok({{"cmd", "sleep"}, {"seconds", 0.3}}));
            ASSERT_TRUE(Dodge());
        }
        ASSERT_TRUE(Ok({{"cmd", "sleep"}, {"seconds", 0.5}}));
    }
    ASSERT_TRUE(Stage("free_fight"));

    // Blows until the intercept is offered, then the intercept itself.
    for (int i = 0; i < 120 && !Event("PLAYER_INTERCEPT"); ++i) ASSERT_TRUE(Strike());
    ASSERT_TRUE(Event("PLAYER_INTERCEPT"));
    ASSERT_TRUE(Click("CombatCanvas/SkillBar/INTERCEPT", 20));

    // The opponent answers with its tremor, which ends the lesson.
    ASSERT_TRUE(WaitTrace("tutorial_combat", {{"stage", "tremor"}}, 30));
    for (int i = 0; i < 60 && !Stage("over"); ++i) ASSERT_TRUE(Strike());
    ASSERT_TRUE(Stage("over"));
    for (int i = 0; i < 200 && client.Lines("combat_ended").empty(); ++i) ASSERT_TRUE(Strike());
    ASSERT_TRUE(client.WaitFor([](const Json& l) { return l["kind"] == "combat_ended"; }, 60s));
    EXPECT_EQ(client.Lines("combat_ended")[0]["winner"], "player");

    // The six step events in order, first showings.
    const std::vector<std::string> order = {
        "INITIALIZE_AND_MOVEMENT", "ATTACK", "CHARGED_ATTACK",
        "PREPARE_DODGE",           "DODGE",  "PLAYER_INTERCEPT"};
    std::vector<std::string> firsts;
    for (const Json& line : client.Lines("tutorial_combat")) {
        const std::string event = line.value("event", "");
        if (!event.empty() && std::find(firsts.begin(), firsts.end(), event) == firsts.end())
            firsts.push_back(event);
    }
    std::vector<std::string> expected;
    for (const std::string& type : order) expected.push_back("TUTORIAL_COMBAT_" + type);
    EXPECT_EQ(firsts, expected);

    // The results' way on is the creation arena; the block is reported, no
    // fight report.
    ASSERT_TRUE(Click("EndCombatCanvas/CombatEnd/TutorialButtons/CustomizeButton", 60));
    ASSERT_TRUE(client.WaitForScene("arena00", 60s));
    const std::vector<Json> blocks = Sent("c_set_last_completed_tutorial_block");
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0], (Json{{"block", 0}}));
    EXPECT_TRUE(Sent("c_send_combat_report").empty());
    const Json accounts = server.Control("accounts");
    ASSERT_EQ(accounts["accounts"].size(), 1u) << accounts.dump();
    EXPECT_EQ(accounts["accounts"][0]["character"]["last_completed_tutorial_block"], 0);

    std::vector<std::string> analytics;
    for (const std::string& name : AnalyticsEvents())
        if (name.rfind("TUTORIAL_COMBAT_", 0) == 0 || name == "COMBAT_ENEMY_TREMOR_USED")
            if (std::find(analytics.begin(), analytics.end(), name) == analytics.end())
                analytics.push_back(name);
    expected.push_back("COMBAT_ENEMY_TREMOR_USED");
    EXPECT_EQ(analytics, expected);
    client.Stop();
}

TEST_F(TutorialFightRoadTest, TheFirstTutorialFightEndsAtItsEndTimeWonByThePlayerWithoutAReport) {
    // The start-up render and the intro (about 3 s) run before the fight, and
    // on a busy machine game time falls behind the wall clock the end is on.
    Json reply = server.Control("fight_data", {{"expire_seconds", 15}});
    ASSERT_TRUE(reply.value("ok", false)) << reply.dump();
    StartClient();
    ASSERT_TRUE(
        client.WaitFor([](const Json& line) { return line["kind"] == "combat_ended"; }, 60s));

    // "combat_started" comes after "combatLogic" is loaded.
    const std::vector<Json>& lines = client.Lines();
    int scene = -1;
    int started = -1;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (scene < 0 && lines[i]["kind"] == "scene_loaded" && lines[i]["name"] == "combatLogic")
            scene = static_cast<int>(i);
        if (started < 0 && lines[i]["kind"] == "combat_started")
            started = static_cast<int>(i);
    }
    ASSERT_GE(scene, 0);
    EXPECT_GT(started, scene);
    // In the second arena, opened by its intro's cuts, whose end starts the fight.
    const std::vector<std::string> loaded = client.ScenesLoaded();
    EXPECT_NE(std::find(loaded.begin(), loaded.end(), "arena02"), loaded.end());
    int cuts = 0;
    int introEnded = -1;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i]["kind"] == "camera_cut")
            ++cuts;
        if (introEnded < 0 && lines[i]["kind"] == "intro_ended")
            introEnded = static_cast<int>(i);
    }
    EXPECT_EQ(cuts, 3);
    ASSERT_GT(introEnded, scene);
    EXPECT_GT(started, introEnded);
    const std::vector<Json> ended = client.Lines("combat_ended");
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0]["winner"], "player");
    EXPECT_EQ(ended[0]["left"], false);
    // The fight lasted what the intro left of the server's 15 seconds.
    EXPECT_GT(ended[0]["duration"].get<double>(), 1.5);
    EXPECT_LT(ended[0]["duration"].get<double>(), 15.0);

    // Past the slow motion and the results: still nothing sent.
    client.WaitFor([](const Json&) { return false; }, 4s);
    EXPECT_EQ(client.Lines("combat_ended").size(), 1u);
    const Json reports = server.Control("combat_reports");
    EXPECT_EQ(reports["reports"], Json::array()) << reports.dump();
    client.Stop();
    EXPECT_EQ(client.ExitCode(), 0);
}

}  // namespace
}  // namespace E2E
