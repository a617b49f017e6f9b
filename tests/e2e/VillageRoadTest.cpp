// The village road through --control against the local game server: a
// talent is upgraded from the inventory's talents screen, then in the
// village the mine is tapped at its screen point, upgraded and collected.

#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/RoadFixture.h"

namespace E2E {
namespace {

class VillageRoadTest : public RoadTest {
protected:
    bool WaitFor(const std::string& kind, const Json& fields, double timeout = 30) {
        return Ok({{"cmd", "wait"}, {"trace", kind}, {"fields", fields}, {"timeout_s", timeout}});
    }
};

TEST_F(VillageRoadTest, UpgradeATalentThenUpgradeTheMineAndCollect) {
    SignIn({{"id", "5f0c0ffee0000000000000d9"},
            {"password", "pw-village-road-1"},
            {"is_customized", true},
            {"tutorial_done", true},
            {"level", 5},
            {"available_talent_points", 2},
            {"member_remaining_time", 86400}});
    WaitForMenu();

    // A talent.
    ASSERT_TRUE(Click("PermanentCanvas/DropDownMenu/InventoryButton"));
    ASSERT_TRUE(Click("InventoryStatsCanvas/TalentsButton"));
    ASSERT_TRUE(Click("TalentsCanvas/KnightPath/Talent1"));
    ASSERT_TRUE(Click("TalentsCanvas/TalentDetail/UpgradeButton"));
    ASSERT_TRUE(WaitFor(
        "event_received",
        {{"names",
          Json::array({"s_talent_upgrade_petition", "s_update_available_talent_points",
                       "s_update_spent_talent_points", "s_update_saved_character_talents"})}}));

    // The detail closed, as a player leaves it, before the village.
    ASSERT_TRUE(Click("TalentsCanvas/TalentDetail/CloseButton"));
    ASSERT_TRUE(client.WaitFor(
        [](const Json& l) {
            return l.value("kind", "") == "screen_closed" && l.value("name", "") == "TalentDetail";
        },
        std::chrono::seconds(20)));
    // A bar press is lost while the bar slides back after the pop-up.
    ASSERT_TRUE(Ok({{"cmd", "sleep"}, {"seconds", 1.0}}));

    // The village: the mine's screen point, its window, the upgrade.
    ASSERT_TRUE(Click("PermanentCanvas/DropDownMenu/VillageButton"));
    ASSERT_TRUE(WaitFor("village", {{"building", 0}}));
    Json mine;
    for (const Json& line : client.Lines("village"))
        if (line.value("building", -1) == 0)
            mine = line;
    ASSERT_TRUE(mine.contains("x"));
    ASSERT_TRUE(Ok({{"cmd", "tap"}, {"x", mine["x"]}, {"y", mine["y"]}}));
    ASSERT_TRUE(Click("VillageBuildingInfoCanvas/Container/UpgradeButton"));
    ASSERT_TRUE(Click("YesNoBox/Panel/YesButton"));
    ASSERT_TRUE(WaitFor(
        "event_received",
        {{"names",
          Json::array({"s_update_currency", "s_update_character_village_buildings",
                       "s_update_village_tharnite_data", "s_village_building_upgraded"})}}));
    // The effect runs 3.5 s; the stock is well above the minimum.
    ASSERT_TRUE(Click("VillageCanvas/MineIcon/CollectButton", 30));
    ASSERT_TRUE(WaitFor("event_received", {{"names", Json::array({"s_village_tharnite_collected",
                                                                  "s_update_village_tharnite_data",
                                                                  "s_update_currency"})}}));
    ASSERT_TRUE(Ok({{"cmd", "sleep"}, {"seconds", 1.0}}));
    ASSERT_TRUE(Ok({{"cmd", "quit"}}));
    EXPECT_TRUE(client.WaitForExit(std::chrono::seconds(15)));

    bool windowOpened = false;
    for (const Json& line : client.Lines("village"))
        windowOpened =
            windowOpened || (line.value("window", -1) == 0 && line.value("level", -1) == 1);
    EXPECT_TRUE(windowOpened) << "the tap opened the mine's window";

    const auto talents = Sent("c_talent_upgrade_petition");
    ASSERT_EQ(talents.size(), 1u);
    EXPECT_EQ(talents[0], Json({{"node_id", "tal_k_1"}}));
    const long long upgraded = SentFrame("c_talent_upgrade_petition");
    EXPECT_TRUE(PackReceivedAfter("s_update_saved_character_talents", upgraded));
    EXPECT_TRUE(PackReceivedAfter("s_update_spent_talent_points", upgraded));

    const auto buildings = Sent("c_improve_building_to_next_level");
    ASSERT_EQ(buildings.size(), 1u);
    EXPECT_EQ(buildings[0], Json({{"building_type", 0}, {"building_level", 1}}));
    EXPECT_TRUE(PackReceivedAfter("s_village_building_upgraded",
                                  SentFrame("c_improve_building_to_next_level")));
    ASSERT_EQ(Sent("c_collect_village_tharnite").size(), 1u);
    EXPECT_TRUE(
        PackReceivedAfter("s_village_tharnite_collected", SentFrame("c_collect_village_tharnite")));
    const Json state = server.Control("village", {{"id", "5f0c0ffee0000000000000d9"}});
    EXPECT_EQ(state["levels"]["0"], 2) << state.dump();
}

}  // namespace
}  // namespace E2E
