// A player of level 15 designs a helmet at the forge and hammers it into
// being: the forge asks for its data, the helmet's stats come on choosing
// it, the forge command carries the choices, thirty taps finish the game,
// the new item's tiles and name show, and the way back finds an empty forge.

#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/RoadFixture.h"

namespace E2E {
namespace {

using namespace std::chrono_literals;

constexpr const char* kAccount = "5f0c0ffee0000000000000f5";

class ForgeRoadTest : public RoadTest {
protected:
    // The dump line of the object at path, or "".
    std::string DumpLine(const std::string& path) {
        const Json dump = client.Command({{"cmd", "dump"}});
        for (const Json& line : dump.value("lines", Json::array())) {
            const std::string text = line.get<std::string>();
            if (text.rfind(path + " ", 0) == 0)
                return text;
        }
        return "";
    }
};

TEST_F(ForgeRoadTest, AHelmetIsDesignedForgedAndHammered) {
    SignIn({{"id", kAccount},
            {"password", "pw-forge-road-1"},
            {"is_customized", true},
            {"tutorial_done", true},
            {"level", 15}});
    WaitForMenu();

    ASSERT_TRUE(Click("PermanentCanvas/DropDownMenu/StoreButton", 20));
    ASSERT_TRUE(Click("ShopCanvas/Forge/ForgeButton", 20));
    ASSERT_TRUE(WaitTrace("forge", {{"event", "options"}}, 20));
    ASSERT_EQ(Sent("c_get_forge_data").size(), 1u);

    ASSERT_TRUE(Click("Forge/Main/Looks/Look1000", 10));
    ASSERT_TRUE(
        client.WaitFor([&](const Json&) { return !Sent("c_get_forge_item_stats").empty(); }, 10s));
    EXPECT_EQ(Sent("c_get_forge_item_stats")[0], (Json{{"type", 0}}));
    // EPIC: 30 of the player's 40 gems.
    ASSERT_TRUE(Click("Forge/Main/Rarities/Rarity4", 10));
    ASSERT_TRUE(Ok({{"cmd", "type"}, {"path", "Forge/Main/NameInput"}, {"text", "Dawnbreaker"}}));
    // The button shows once the helmet's stats are in.
    ASSERT_TRUE(Click("Forge/Main/ForgeButton", 20));
    ASSERT_TRUE(Click("ForgeConfirmBox/Panel/YesButton", 10));
    ASSERT_TRUE(WaitTrace("forge_minigame", {{"event", "shown"}}, 20));

    const auto forged = Sent("c_forge_item");
    ASSERT_EQ(forged.size(), 1u);
    EXPECT_EQ(forged[0].value("item_def_id", 0), 1000);
    EXPECT_EQ(forged[0].value("rarity", 0), 4);
    EXPECT_EQ(forged[0].value("name", ""), "Dawnbreaker");
    EXPECT_EQ(forged[0].value("effect_id", 0), -1);
    EXPECT_EQ(forged[0].value("critical_chance", -1), 0);
    EXPECT_NE(forged[0].value("item_data_id", 0), 0);
    const Json kept = server.Control("inventory", {{"id", kAccount}});
    EXPECT_EQ(kept["currencies"].value("2", -1), 10);

    // Thirty blows, then more while the bar drains short of full. The blows
    // go five at a time without waiting for each answer: one at a time, a
    // loaded machine's round trips let the bar drain faster than it fills.
    const auto ended = [&] {
        for (const Json& line : client.Lines("forge_minigame"))
            if (line.value("event", "") == "ended")
                return true;
        return false;
    };
    int blows = 0;
    for (; blows < 30 || (!ended() && blows < 150); blows += 5) {
        for (int i = 0; i < 5; ++i)
            ASSERT_TRUE(client.Send({{"cmd", "click"}, {"path", "ForgeMinigame/Game/TapButton"}}));
        const Json settled = client.Command({{"cmd", "sleep"}, {"seconds", 0.05}});
        ASSERT_TRUE(settled.value("ok", false)) << settled.dump();
    }
    ASSERT_TRUE(client.WaitFor([&](const Json&) { return ended(); }, 10s)) << blows << " blows";
    ASSERT_TRUE(WaitTrace("forge_minigame", {{"event", "revealed"}}, 30));
    EXPECT_EQ(ReadText("ForgeMinigame/Game/Name"), "Dawnbreaker");
    EXPECT_NE(DumpLine("ForgeMinigame/Game/Results/Result0/Icon").find("gui_helmet_iron_0"),
              std::string::npos)
        << DumpLine("ForgeMinigame/Game/Results/Result0/Icon");

    ASSERT_TRUE(Click("ForgeMinigame/Game/GoBackButton", 10));
    const Json wait = client.Command({{"cmd", "wait"}, {"path", "Forge/Main/ForgeButtonGreyed"}});
    ASSERT_TRUE(wait.value("ok", false)) << wait.dump();
    EXPECT_EQ(ReadText("Forge/Main/Preview/Name"), "");
    EXPECT_EQ(ReadText("Forge/Main/NameInput"), "");
    EXPECT_NE(DumpLine("Forge/Main/Looks/Look1000/Checkmark").find("active=0"), std::string::npos)
        << DumpLine("Forge/Main/Looks/Look1000/Checkmark");

    // Leaving the forge finds the shop it was opened from.
    ASSERT_TRUE(Click("Forge/BackButton", 10));
    const Json shop = client.Command({{"cmd", "wait"}, {"path", "ShopCanvas/Forge/ForgeButton"}});
    EXPECT_TRUE(shop.value("ok", false)) << shop.dump();
}

}  // namespace
}  // namespace E2E
