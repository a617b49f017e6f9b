// A player walks every part of the game that shows texts, played through
// --control against the local server: the menu, each inventory tab and an
// item card, the talents and a talent's detail, each shop tab, a chest's
// contents, a bought chest shown item by item and its summary, the village,
// the fight hub, the arena's tabs and an opponent's pop-up, the campaign map
// and a node's pop-up, a fight and its results, and a refused fight's error
// box. Every visible text on the way is real text: no "#word" key and no
// "ERR_" code.

#include <chrono>
#include <iostream>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/RoadFixture.h"

namespace E2E {
namespace {

using namespace std::chrono_literals;

constexpr const char* kAccount = "5f0c0ffee0000000000000e4";
constexpr const char* kChest = "ShopCanvas/Pages/Chests/Scroll/List/Content2/Slot19";

struct Widget {
    std::string path;
    std::string kind;
    std::string text;
    bool shown = false;
};

// The dump's lines: path, kind, quoted text, then "active=" (shown on screen).
std::vector<Widget> Parse(const Json& dump) {
    static const std::regex line(R"re(^(.*?) ([A-Za-z]+) "((?:[^"\\]|\\.)*)" active=(\d))re");
    std::vector<Widget> out;
    for (const Json& entry : dump.value("lines", Json::array())) {
        const std::string text = entry.get<std::string>();
        std::smatch m;
        if (!std::regex_search(text, m, line))
            continue;
        std::string shown;
        const std::string raw = m[3];
        for (size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] == '\\' && i + 1 < raw.size()) {
                ++i;
                shown += raw[i] == 'n' ? '\n' : raw[i];
            } else {
                shown += raw[i];
            }
        }
        out.push_back({m[1], m[2], shown, m[4] == "1"});
    }
    return out;
}

class TextsRoadTest : public RoadTest {
protected:
    // The visible texts that read as a key or a server error code.
    std::vector<std::string> RawTexts(std::vector<Widget>* all = nullptr) {
        static const std::regex key(R"((^|[\s(\[])#[A-Za-z_][A-Za-z0-9_]*)");
        static const std::regex code(R"(\bERR_[A-Z0-9_]+)");
        const std::vector<Widget> widgets = Parse(client.Command({{"cmd", "dump"}}));
        std::vector<std::string> raw;
        for (const Widget& w : widgets) {
            if (!w.shown || (w.kind != "Text" && w.kind != "Button" && w.kind != "InputField" &&
                             w.kind != "Toggle"))
                continue;
            if (std::regex_search(w.text, key) || std::regex_search(w.text, code))
                raw.push_back(w.path + ": \"" + w.text + "\"");
        }
        if (all)
            *all = widgets;
        return raw;
    }
    // Checks what the screen shows now; false when the dump lists nothing.
    bool Check(const std::string& where) {
        std::vector<Widget> widgets;
        const std::vector<std::string> raw = RawTexts(&widgets);
        std::string list;
        for (const std::string& r : raw) list += "\n  " + r;
        EXPECT_TRUE(raw.empty()) << where << " shows raw texts:" << list;
        EXPECT_FALSE(widgets.empty()) << where << ": empty dump";
        checked.push_back(where);
        return !widgets.empty();
    }
    // The first shown widget whose path matches.
    std::string FirstShown(const std::string& pattern) {
        const std::regex wanted(pattern);
        for (const Widget& w : Parse(client.Command({{"cmd", "dump"}})))
            if (w.shown && std::regex_match(w.path, wanted))
                return w.path;
        return "";
    }
    bool WaitPath(const std::string& path, double timeout_s = 20) {
        return Ok({{"cmd", "wait"}, {"path", path}, {"timeout_s", timeout_s}},
                  std::chrono::milliseconds(static_cast<int>(timeout_s * 1000) + 10000));
    }
    bool Settle(double seconds = 0.8) { return Ok({{"cmd", "sleep"}, {"seconds", seconds}}); }
    std::vector<std::string> checked;
};

TEST_F(TextsRoadTest, EveryScreenOnTheWayShowsRealTexts) {
    // Fights end by their time; a short one keeps the walk quick.
    ASSERT_TRUE(server.Control("fight_data", {{"expire_seconds", 25}}).contains("expire_seconds"));
    SignIn({{"id", kAccount},
            {"password", "pw-texts-road-1"},
            {"is_customized", true},
            {"tutorial_done", true},
            {"last_completed_tutorial_block", 6},
            {"completed_nodes", 3},
            {"level", 10},
            {"member_remaining_time", 86400}});
    WaitForMenu();
    ASSERT_TRUE(Settle(1.5));
    Check("home");
    const std::string bar = "PermanentCanvas/DropDownMenu/";

    // The inventory, each tab, an item's card.
    ASSERT_TRUE(Click(bar + "InventoryButton"));
    ASSERT_TRUE(WaitPath("Inventory/ArmorFilters"));
    for (const char* tab : {"WeaponsTab", "EquippedTab", "ConsumablesTab", "ArmorTab"}) {
        ASSERT_TRUE(Click(std::string("Inventory/Tabs/") + tab + "/Button"));
        ASSERT_TRUE(Settle());
        Check(std::string("inventory ") + tab);
    }
    const std::string tile = FirstShown(R"(Inventory/Grid/Viewport/Content/Armor/[^/]+/Button)");
    ASSERT_FALSE(tile.empty());
    ASSERT_TRUE(Click(tile));
    ASSERT_TRUE(WaitPath("ItemIndexCard/Box/Info"));
    ASSERT_TRUE(Settle());
    Check("item card");
    ASSERT_TRUE(Click("ItemIndexCard/Box/CloseButton"));
    ASSERT_TRUE(Settle());

    // The talents and one talent's detail.
    ASSERT_TRUE(Click("InventoryStatsCanvas/TalentsButton"));
    ASSERT_TRUE(WaitPath("TalentsCanvas/Title"));
    ASSERT_TRUE(Settle());
    Check("talents");
    const std::string talent = FirstShown(R"(TalentsCanvas/[A-Za-z]+Path/Talent3)");
    ASSERT_FALSE(talent.empty());
    ASSERT_TRUE(Click(talent));
    ASSERT_TRUE(WaitPath("TalentsCanvas/TalentDetail/CloseButton"));
    ASSERT_TRUE(Settle());
    Check("talent detail");
    ASSERT_TRUE(Click("TalentsCanvas/TalentDetail/CloseButton"));
    ASSERT_TRUE(Settle());

    // The shop's tabs, a chest's contents, the chest bought and shown.
    ASSERT_TRUE(Click(bar + "StoreButton"));
    ASSERT_TRUE(WaitPath("ShopCanvas/Pages/Gems/Items/Tile0/BuyButton"));
    ASSERT_TRUE(Settle());
    Check("shop gems");
    for (const auto& [tab, shown] :
         {std::pair<const char*, std::string>{"GoldTab", "ShopCanvas/Pages/Gold/Items/Tile0/Title"},
          {"OtherTab", "ShopCanvas/Pages/Other/Items/Tile0/Title"},
          {"ChestsTab", std::string(kChest) + "/BuyButton"}}) {
        ASSERT_TRUE(Click(std::string("ShopCanvas/Tabs/") + tab, 10));
        ASSERT_TRUE(WaitPath(shown));
        ASSERT_TRUE(Settle());
        Check(std::string("shop ") + tab);
    }
    ASSERT_TRUE(Click(std::string(kChest) + "/MoreInfoButton"));
    ASSERT_TRUE(WaitPath("ContentChestScreen/CloseButton"));
    ASSERT_TRUE(Settle());
    Check("chest contents");
    ASSERT_TRUE(Click("ContentChestScreen/CloseButton"));
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(Click(std::string(kChest) + "/BuyButton"));
    ASSERT_TRUE(Click("YesNoBox/Panel/YesButton"));
    ASSERT_TRUE(WaitPath("OpenChestScreen/TapArea"));
    Check("chest show");
    // "1/3": one item shown after the other.
    const std::string count = ReadText("OpenChestScreen/NumberOfItems");
    const size_t slash = count.find('/');
    ASSERT_NE(slash, std::string::npos) << count;
    const int items = std::stoi(count.substr(slash + 1));
    for (int n = 1; n <= items; ++n) {
        ASSERT_TRUE(Click("OpenChestScreen/TapArea"));
        ASSERT_TRUE(WaitPath("OpenChestScreen/TapToContinue"));
        Check("chest item " + std::to_string(n));
        ASSERT_TRUE(Click("OpenChestScreen/TapArea"));
    }
    ASSERT_TRUE(WaitPath("OpenChestScreen/Summary/CloseButton"));
    ASSERT_TRUE(Settle());
    Check("chest summary");
    ASSERT_TRUE(Click("OpenChestScreen/Summary/CloseButton"));
    ASSERT_TRUE(Settle());

    // The village (from the gems page: the chests page's shortcuts lie over the top bar).
    ASSERT_TRUE(Click("ShopCanvas/Tabs/GemsTab", 10));
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(Click(bar + "VillageButton"));
    ASSERT_TRUE(WaitPath("VillageCanvas/Title"));
    ASSERT_TRUE(Settle());
    Check("village");

    // The fight hub, the arena's tabs and an opponent's pop-up.
    ASSERT_TRUE(Click(bar + "FightButton"));
    ASSERT_TRUE(WaitPath("FightCanvas/ArenaButton"));
    ASSERT_TRUE(Settle());
    Check("fight hub");
    ASSERT_TRUE(Click("FightCanvas/ArenaButton"));
    const std::string row = "ArenaCanvas/Window/Attack/Scroll/Viewport/Content/AttackRow";
    ASSERT_TRUE(WaitPath(row));
    ASSERT_TRUE(Settle());
    Check("arena opponents");
    // The other tabs where a tap reaches them (the character panel lies over some).
    for (const char* tab : {"RankingTab", "LogTab", "ProtectionTab", "AttackTab"}) {
        const Json tapped = client.Command(
            {{"cmd", "click"}, {"path", std::string("ArenaCanvas/Window/Tabs/") + tab}});
        if (!tapped.value("ok", false)) {
            std::cerr << "arena " << tab << " not reached: " << tapped.dump() << "\n";
            continue;
        }
        ASSERT_TRUE(Settle(1.2));
        Check(std::string("arena ") + tab);
    }
    ASSERT_TRUE(WaitPath(row));
    // The first tap chooses the opponent (and loads it), the second opens its pop-up.
    ASSERT_TRUE(Click(row));
    ASSERT_TRUE(Settle(2));
    ASSERT_TRUE(Click(row));
    ASSERT_TRUE(WaitPath("ChatInteractionWindow/Panel/Title"));
    ASSERT_TRUE(Settle());
    Check("arena opponent's pop-up");
    // The name as sent, its tags not shown: the row's colouring is not escaped again.
    const std::string title = ReadText("ChatInteractionWindow/Panel/Title");
    EXPECT_EQ(title.find("noparse"), std::string::npos) << title;
    EXPECT_EQ(title.find("color"), std::string::npos) << title;
    ASSERT_TRUE(Ok({{"cmd", "back"}}));
    ASSERT_TRUE(Settle());

    // The campaign map, a node's pop-up, a fight and its results.
    ASSERT_TRUE(Click(bar + "FightButton"));
    ASSERT_TRUE(Click("FightCanvas/CampaignButton"));
    ASSERT_TRUE(Click("CampaignCanvas/Scroll/Content/ChapterBlock0/ImageButton"));
    ASSERT_TRUE(Settle());
    Check("campaign chapters");
    ASSERT_TRUE(Click("CampaignCanvas/Scroll/Content/ChapterBlock0/PlayButton"));
    ASSERT_TRUE(WaitPath("MapCanvas/Scroll/Content/NodeBlock0"));
    ASSERT_TRUE(Settle());
    Check("campaign map");
    ASSERT_TRUE(Click("MapCanvas/Scroll/Content/NodeBlock0"));
    ASSERT_TRUE(WaitPath("NodePopupCanvas/Panel/FightButton"));
    ASSERT_TRUE(Settle());
    Check("node pop-up");
    ASSERT_TRUE(Click("NodePopupCanvas/Panel/FightButton"));
    ASSERT_TRUE(Ok({{"cmd", "wait"}, {"scene", "combatLogic"}, {"timeout_s", 40}}, 50s));
    ASSERT_TRUE(Click("StartCombatCanvas/SkipButton"));
    ASSERT_TRUE(Settle());
    Check("fight");
    ASSERT_TRUE(Click("CombatCanvas/InGameUI/AutoCombatControl/AutoButton"));
    // Only the texts around the fight matter here, not how long it plays.
    ASSERT_TRUE(Click("CombatCanvas/InGameUI/CombatSpeed/Speed2"));
    ASSERT_TRUE(WaitTrace("combat_ended", 150));
    ASSERT_TRUE(client.WaitFor(
        [](const Json& line) { return line.value("kind", "") == "combat_results_buttons"; }, 40s));
    ASSERT_TRUE(Settle());
    Check("fight results");
    ASSERT_TRUE(Click("EndCombatCanvas/CombatEnd/BottomButtons/CampaignButtons/BackButton", 20));
    ASSERT_TRUE(Ok({{"cmd", "wait"}, {"scene", "menuScene"}, {"timeout_s", 40}}, 50s));

    // A refused fight: the error box shows the code's text.
    ASSERT_TRUE(server
                    .Control("refuse_next", {{"command", "c_try_to_fight_campaign_node"},
                                             {"error", "ERR_NOT_ENOUGH_ENERGY"}})
                    .contains("refusals"));
    ASSERT_TRUE(WaitPath("MapCanvas/Scroll/Content/NodeBlock0", 40));
    ASSERT_TRUE(Settle(1.5));
    ASSERT_TRUE(Click("MapCanvas/Scroll/Content/NodeBlock0"));
    ASSERT_TRUE(Click("NodePopupCanvas/Panel/FightButton"));
    ASSERT_TRUE(WaitPath("MessageBox/Box/Text"));
    ASSERT_TRUE(Settle());
    Check("error box");
    EXPECT_EQ(ReadText("MessageBox/Box/Text"), "You do not have enough energy.");

    EXPECT_TRUE(Ok({{"cmd", "quit"}}));
    ASSERT_TRUE(client.WaitForExit(15s));
    EXPECT_EQ(client.ExitCode(), 0);
}

}  // namespace
}  // namespace E2E
