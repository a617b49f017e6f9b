// A special attack the player has not learned shows locked in the fight's
// special-attack bar; a tap on it tells why in one in-game notice, and the
// lock takes no second tap for 5 s.

#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/RoadFixture.h"

namespace E2E {
namespace {

using namespace std::chrono_literals;

constexpr const char* kAccount = "5f0c0ffee0000000000000e8";
constexpr const char* kNotice = "This special attack is locked. Unlock it in the talent tree.";

class LockedSkillRoadTest : public RoadTest {
protected:
    size_t Notices() const {
        size_t count = 0;
        for (const Json& line : client.Lines("internal_notification"))
            count += line.value("text", "") == kNotice;
        return count;
    }
    // The dump's line of the object at path.
    std::string Line(const std::string& path) {
        const Json dump = client.Command({{"cmd", "dump"}});
        for (const Json& line : dump.value("lines", Json::array()))
            if (line.is_string() && line.get<std::string>().rfind(path + " ", 0) == 0)
                return line.get<std::string>();
        return "";
    }
};

TEST_F(LockedSkillRoadTest, ALockedSpecialAttackTappedTwiceInFiveSecondsGivesOneNotice) {
    // A fight long enough for the taps and the lock's 5 s.
    ASSERT_TRUE(server.Control("fight_data", {{"expire_seconds", 120}}).value("ok", false));
    SignIn({{"id", kAccount},
            {"password", "pw-locked-skill-road-1"},
            {"is_customized", true},
            {"tutorial_done", true},
            {"class", "KNIGHT"},
            {"last_completed_tutorial_block", 6},
            {"completed_nodes", 3}});
    WaitForMenu();
    ASSERT_TRUE(OpenFirstChapterMap());
    ASSERT_TRUE(Click("MapCanvas/Scroll/Content/NodeBlock2"));
    ASSERT_TRUE(Click("NodePopupCanvas/Panel/FightButton"));
    ASSERT_TRUE(Ok({{"cmd", "wait"}, {"scene", "combatLogic"}, {"timeout_s", 40}}, 50s));
    ASSERT_TRUE(Click("StartCombatCanvas/SkipButton"));
    ASSERT_TRUE(
        client.WaitFor([&](const Json&) { return !client.Lines("combat_started").empty(); }, 40s));

    // The knight's tremor, not learned: its button is out of reach under the lock.
    const std::string tremor = "CombatCanvas/SkillBar/TREMOR";
    ASSERT_TRUE(Ok({{"cmd", "wait"}, {"path", tremor + "/Locked"}, {"timeout_s", 20}}))
        << client.Command({{"cmd", "dump"}}).dump();
    EXPECT_NE(Line(tremor).find("interactable=0"), std::string::npos) << Line(tremor);

    ASSERT_TRUE(Click(tremor + "/Locked"));
    const Json second = client.Command({{"cmd", "click"}, {"path", tremor + "/Locked"}});
    EXPECT_FALSE(second.value("ok", true)) << second.dump();
    EXPECT_EQ(second.value("error", ""), "not interactable");
    ASSERT_TRUE(client.WaitFor([&](const Json&) { return Notices() >= 1; }, 20s));
    // Longer than a notice takes to show and go: a second one would be out.
    ASSERT_TRUE(Ok({{"cmd", "sleep"}, {"seconds", 5.5}}));
    EXPECT_EQ(Notices(), 1u);

    // The lock takes taps again after its 5 s.
    ASSERT_TRUE(Click(tremor + "/Locked"));
    EXPECT_TRUE(client.WaitFor([&](const Json&) { return Notices() == 2; }, 30s));
    EXPECT_TRUE(Ok({{"cmd", "quit"}}));
    ASSERT_TRUE(client.WaitForExit(15s));
}

}  // namespace
}  // namespace E2E
