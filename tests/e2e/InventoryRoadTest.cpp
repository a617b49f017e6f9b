// A returning player plays the inventory: it opens on ARMOR, the spare dagger
// is improved one level (its information asked first, the new level shown),
// then melted (asked, sent, gone from the grid), the two swords are fused
// (the result screen, then the card reopened on the fused sword), and the
// other dagger is cloned and melted with its clone in one go (a long press
// starts the selection).

#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/RoadFixture.h"

namespace E2E {
namespace {

using namespace std::chrono_literals;

constexpr const char* kAccount = "5f0c0ffee0000000000000d4";

class InventoryRoadTest : public RoadTest {
protected:
    bool SentOnce(const std::string& name) {
        return client.WaitFor([&](const Json&) { return !Sent(name).empty(); }, 20s);
    }
    // The card's own line of the UI dump ("... item=<id> tab=<page>").
    std::string CardLine() {
        const Json dump = client.Command({{"cmd", "dump"}});
        for (const Json& line : dump.value("lines", Json::array()))
            if (line.get<std::string>().rfind("ItemIndexCard ", 0) == 0)
                return line.get<std::string>();
        return "";
    }
    bool TileGone(const std::string& path) {
        return client.WaitFor(
            [&](const Json&) {
                return !client.Command({{"cmd", "read"}, {"path", path}}).value("ok", true);
            },
            20s);
    }
    bool Owns(const std::string& id) {
        const Json state = server.Control("inventory", {{"id", kAccount}});
        for (const Json& item : state["items"])
            if (item == id)
                return true;
        return false;
    }
};

TEST_F(InventoryRoadTest, ImproveMeltFuseCloneAndMultiMeltFromTheGrid) {
    SignIn({{"id", kAccount},
            {"password", "pw-inventory-road-1"},
            {"is_customized", true},
            {"tutorial_done", true}});
    ASSERT_TRUE(client.WaitFor(
        [](const Json& l) { return l.value("kind", "") == "fighter_dressed"; }, 40s));
    const std::string prefix(kAccount, 12);
    const std::string sword = prefix + "0004", dagger = prefix + "0005";
    const std::string weapons = "Inventory/Grid/Viewport/Content/Weapons/";

    ASSERT_TRUE(Click("PermanentCanvas/DropDownMenu/InventoryButton"));
    ASSERT_TRUE(Ok({{"cmd", "wait"}, {"path", "Inventory/ArmorFilters"}, {"timeout_s", 20}}));
    EXPECT_EQ(ReadText("Inventory/Capacity"), "3/40");

    // Improve the spare dagger one level.
    ASSERT_TRUE(Click("Inventory/Tabs/WeaponsTab/Button"));
    ASSERT_TRUE(Click(weapons + dagger + "/Button"));
    ASSERT_TRUE(Click("ItemIndexCard/Box/Tabs/ImproveTab"));
    ASSERT_TRUE(SentOnce("c_get_enhance_info"));
    ASSERT_TRUE(Click("ItemIndexCard/Box/Improve/NextLevel/ImproveButton"));
    ASSERT_TRUE(SentOnce("c_improve_item_to_next_level"));
    EXPECT_EQ(Sent("c_improve_item_to_next_level")[0].value("item_id", ""), dagger);
    EXPECT_TRUE(client.WaitFor(
        [&](const Json&) { return ReadText("ItemIndexCard/Box/Improve/Level") == "1/10"; }, 20s));

    // Melt it: asked, sent, and the rebuilt grid no longer holds it.
    ASSERT_TRUE(Click("ItemIndexCard/Box/Tabs/MeltTab"));
    ASSERT_TRUE(Click("ItemIndexCard/Box/Melt/MeltButton"));
    ASSERT_TRUE(Click("YesNoBox/Panel/YesButton"));
    ASSERT_TRUE(SentOnce("c_melt_item"));
    EXPECT_TRUE(client.WaitFor([&](const Json&) { return !Owns(dagger); }, 20s));
    EXPECT_TRUE(TileGone(weapons + dagger));

    // Fuse the two swords: the result, then the card on the fused sword.
    ASSERT_TRUE(Click(weapons + sword + "/Button"));
    ASSERT_TRUE(Click("ItemIndexCard/Box/Tabs/FuseTab"));
    ASSERT_TRUE(SentOnce("c_get_fusion_info"));
    ASSERT_TRUE(Click("ItemIndexCard/Box/Fuse/Ready/FuseButton"));
    ASSERT_TRUE(Click("YesNoBox/Panel/YesButton"));
    ASSERT_TRUE(SentOnce("c_fuse_item"));
    ASSERT_TRUE(Click("FusionScreen/Container/OkButton"));
    ASSERT_TRUE(Ok({{"cmd", "wait"}, {"path", "ItemIndexCard/Box/Info"}, {"timeout_s", 20}}));
    EXPECT_NE(CardLine().find("item=" + sword + " tab=0"), std::string::npos) << CardLine();
    EXPECT_FALSE(Owns(prefix + "0006")) << "the partner sword was not consumed";
    ASSERT_TRUE(Click("ItemIndexCard/Box/CloseButton"));

    // The other dagger cloned with the one clone tool the server grants.
    const std::string other = prefix + "0007", clone = prefix + "0009";
    ASSERT_TRUE(
        server.Control("set_currency", {{"id", kAccount}, {"currency", 24}, {"quantity", 1}})
            .value("ok", false));
    ASSERT_TRUE(
        server
            .Control("send_pack", {{"subcommands", Json::array({{{"command", "s_update_currency"},
                                                                 {"currency_id", 24},
                                                                 {"quantity", 1}}})}})
            .value("ok", false));
    ASSERT_TRUE(Click(weapons + other + "/Button"));
    ASSERT_TRUE(Click("ItemIndexCard/Box/Tabs/CloneTab"));
    ASSERT_TRUE(Click("ItemIndexCard/Box/Clone/CloneButton"));
    ASSERT_TRUE(Click("YesNoBox/Panel/YesButton"));
    ASSERT_TRUE(SentOnce("c_clone_item"));
    EXPECT_EQ(Sent("c_clone_item")[0].value("item_id", ""), other);
    // The clone's tile first: the inventory rebuilt under the finger would
    // take the long press for a tap.
    ASSERT_TRUE(Ok({{"cmd", "wait"}, {"path", weapons + clone}, {"timeout_s", 20}}));

    // Both melted at once: a long press selects the first and starts the
    // tool, a tap the second; the summary asks the yield, then yes melts.
    ASSERT_TRUE(Ok({{"cmd", "hold"},
                    {"path", weapons + other + "/Button"},
                    {"seconds", 1.3},
                    {"timeout_s", 20}}));
    ASSERT_TRUE(Click(weapons + clone + "/MultiMeltButton"));
    ASSERT_TRUE(Click("MultiMelt/BottomBar/SummaryButton"));
    ASSERT_TRUE(SentOnce("c_get_multi_melting_info"));
    const Json asked = Sent("c_get_multi_melting_info")[0]["item_ids"];
    EXPECT_EQ(asked, (Json{other, clone}));
    ASSERT_TRUE(Click("MultiMeltSummary/Window/MeltButton"));
    ASSERT_TRUE(Click("YesNoBox/Panel/YesButton"));
    ASSERT_TRUE(SentOnce("c_multi_melt_items"));
    EXPECT_EQ(Sent("c_multi_melt_items")[0]["item_ids"], asked);
    EXPECT_TRUE(client.WaitFor([&](const Json&) { return !Owns(other) && !Owns(clone); }, 20s));
    EXPECT_TRUE(TileGone(weapons + other));
    EXPECT_TRUE(TileGone(weapons + clone));

    client.Command({{"cmd", "quit"}});
    EXPECT_TRUE(client.WaitForExit(10s));
    EXPECT_EQ(client.ExitCode(), 0);
}

}  // namespace
}  // namespace E2E
