// A returning player in the main menu changes equipment and opens a reward:
// the helmet taken off in the inventory's equipped panel is committed on
// leaving as the whole six-slot set and confirmed by the server; an energy
// pack the server gives pops up, asks, opens and closes. A worn item the
// server names but the player does not own is left out of an equip from the
// item card, which the server then accepts.

#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/RoadFixture.h"

namespace E2E {
namespace {

using namespace std::chrono_literals;

// Two end-to-end tests drive the real client by UI path through its control input, then compare
// what it sent with what the server keeps. Each signs in, holds its taps until the trace reports
// fighter_dressed, changes equipment through the inventory and quits the client. Checks come from
// two sides: the client's trace, which is read only while a wait or command polls it, and the
// server's Control replies. A check on sent commands or stored state therefore follows a wait that
// shows the exchange has finished.
constexpr const char* kAccount = "5f0c0ffee0000000000000c3";

class ItemsRoadTest : public RoadTest {
protected:
    // Server packs received so far that hold the subcommand.
    size_t PacksWith(const std::string& subcommand) const {
        // Adds one for each matching name, so a pack that names the subcommand twice counts twice.
        // Only lines already read from the trace are seen, so the count is for comparing before
        // and after, inside a WaitFor that keeps reading.
        size_t count = 0;
        for (const Json& line : client.Lines("event_received"))
            for (const Json& name : line.value("names", Json::array())) count += name == subcommand;
        return count;
    }
};

TEST_F(ItemsRoadTest, HelmetOffIsCommittedOnLeavingAndAnEnergyPackOpens) {
    Json account = {{"id", kAccount},
                    {"password", "pw-items-road-1"},
                    {"is_customized", true},
                    {"tutorial_done", true},
                    {"saved_talents", Json::array({"up_k_2_1"})}};
    SignIn(account);
    ASSERT_TRUE(client.WaitFor(
        [](const Json& l) { return l.value("kind", "") == "fighter_dressed"; }, 40s));

    // Item ids are the first twelve characters of the account id plus four more: 5f0c0ffee000 and
    // 0002 give 5f0c0ffee0000002 for the chest.
    const std::string prefix(kAccount, 12);
    const std::string chest = prefix + "0002", shield = prefix + "0003", sword = prefix + "0004";

    ASSERT_TRUE(Click("ItemsCanvas/InventoryButton", 10));
    ASSERT_TRUE(Click("Inventory/Tabs/EquippedTab/Button", 10));
    ASSERT_TRUE(Click("Inventory/Equipped/Helm/ToggleButton", 10));
    ASSERT_TRUE(Click("Inventory/BackButton", 10));
    ASSERT_TRUE(client.WaitFor(
        [&](const Json&) {
            // A negative frame means the command has not been sent yet. Passing the frame on ties
            // the server's pack to this change, so one received earlier under the same name does
            // not end the wait.
            const long long sent = SentFrame("c_change_equipped_items");
            return sent >= 0 && PackReceivedAfter("s_update_character_equipped_items", sent);
        },
        20s));
    const auto changes = Sent("c_change_equipped_items");
    // Exactly one command: taking the helmet off and leaving must not send the set twice.
    ASSERT_EQ(changes.size(), 1u);
    // The two arrays pair up by position: the chest goes with slot 1, the shield with 6 and the
    // sword with 7, while 2, 3 and 4 carry empty ids. Array comparison is ordered, so a change of
    // order in the client fails here too.
    EXPECT_EQ(changes[0]["ids"], (Json{chest, "", "", "", shield, sword}));
    EXPECT_EQ(changes[0]["slots"], (Json{1, 2, 3, 4, 6, 7}));
    const Json kept = server.Control("inventory", {{"id", kAccount}});
    // The "?" default makes a missing field fail; only a field that is present and empty passes.
    EXPECT_EQ(kept["equipped"].value("helmEqObj", "?"), "");

    // Back in the panel: no helmet tile.
    ASSERT_TRUE(Click("ItemsCanvas/InventoryButton", 10));
    ASSERT_TRUE(Click("Inventory/Tabs/EquippedTab/Button", 10));
    // The torso tile shows that the panel is up, so the dump below is not taken before its tiles
    // exist.
    const Json torso = client.Command({{"cmd", "wait"}, {"path", "Inventory/Equipped/Torso"}});
    ASSERT_TRUE(torso.value("ok", false)) << torso.dump();
    const Json dump = client.Command({{"cmd", "dump"}});
    // Starts false and turns true only on a dump line that says active=0, so a helmet tile absent
    // from the dump fails as well. The " Rect" in the prefix keeps out children such as
    // Helm/ToggleButton.
    bool helmetHidden = false;
    for (const Json& line : dump.value("lines", Json::array()))
        if (line.get<std::string>().rfind("Inventory/Equipped/Helm Rect", 0) == 0)
            helmetHidden = line.get<std::string>().find("active=0") != std::string::npos;
    EXPECT_TRUE(helmetHidden) << "no helmet tile";
    ASSERT_TRUE(Click("Inventory/BackButton", 10));

    // An energy pack from the server: tapped, yes, opened, closed.
    ASSERT_TRUE(server.Control("set_currency", {{"id", kAccount}, {"currency", 8}, {"quantity", 1}})
                    .value("ok", false));
    // Consumable 8 and quantity 1 repeat the set_currency call above, so what the client is told
    // agrees with what the server was given to hold.
    ASSERT_TRUE(
        server
            .Control("send_pack",
                     {{"subcommands",
                       Json::array({{{"command", "s_consumables_given"},
                                     {"consumables_and_quantity",
                                      Json::array({{{"consumable", 8}, {"quantity", 1}}})}}})}})
            .value("ok", false));
    ASSERT_TRUE(Click("CurrencyObtained/Window/StackableItemButton/InfoButton", 10));
    ASSERT_TRUE(Click("YesNoBox/Panel/YesButton", 10));
    // The closing of the screen ends the exchange, so the unpack commands are counted only after
    // it.
    ASSERT_TRUE(client.WaitFor(
        [](const Json& l) {
            return l.value("kind", "") == "screen_closed" &&
                   l.value("name", "") == "CurrencyObtained";
        },
        20s));
    const auto unpacks = Sent("c_unpack_currency_pack");
    ASSERT_EQ(unpacks.size(), 1u);
    // The whole object is compared, so an extra field would fail as much as a wrong currency.
    EXPECT_EQ(unpacks[0], (Json{{"currency", 8}}));
    EXPECT_TRUE(PackReceivedAfter("s_currency_unpacked", SentFrame("c_unpack_currency_pack")));

    client.Command({{"cmd", "quit"}});
    EXPECT_TRUE(client.WaitForExit(10s));
    // Only a clean quit gives 0. A client killed when the ten seconds run out would show 137,
    // which is 128 plus signal 9.
    EXPECT_EQ(client.ExitCode(), 0);
}

TEST_F(ItemsRoadTest, AnEquipFromTheCardLeavesOutAWornItemThePlayerDoesNotOwn) {
    // This id shares its first twelve characters with kAccount, so both tests build the same item
    // ids and only the account differs.
    constexpr const char* kOther = "5f0c0ffee0000000000000c7";
    SignIn({{"id", kOther},
            {"password", "pw-items-road-2"},
            {"is_customized", true},
            {"tutorial_done", true}});
    ASSERT_TRUE(client.WaitFor(
        [](const Json& l) { return l.value("kind", "") == "fighter_dressed"; }, 40s));
    const std::string prefix(kOther, 12);
    const std::string chest = prefix + "0002", shield = prefix + "0003", sword2 = prefix + "0006",
                      ghost = prefix + "ffff";

    // The server's update names a helmet the account does not own.
    const size_t before = PacksWith("s_update_character_equipped_items");
    ASSERT_TRUE(
        server
            .Control("send_pack", {{"subcommands",
                                    Json::array({{{"command", "s_update_character_equipped_items"},
                                                  {"chestEqObj", chest},
                                                  {"handsEqObj", ""},
                                                  {"legsEqObj", ""},
                                                  {"helmEqObj", ghost},
                                                  {"lHandEqObj", shield},
                                                  {"rHandEqObj", prefix + "0004"}}})}})
            .value("ok", false));
    ASSERT_TRUE(client.WaitFor(
        [&](const Json&) { return PacksWith("s_update_character_equipped_items") > before; }, 20s));

    ASSERT_TRUE(Click("PermanentCanvas/DropDownMenu/InventoryButton"));
    ASSERT_TRUE(Click("Inventory/Tabs/WeaponsTab/Button"));
    ASSERT_TRUE(Click("Inventory/Grid/Viewport/Content/Weapons/" + sword2 + "/Button"));
    ASSERT_TRUE(Click("ItemIndexCard/Box/Info/EquipButton"));
    ASSERT_TRUE(client.WaitFor(
        [&](const Json&) {
            // Asks the server's own record, not the client's trace. The predicate ignores its line
            // and runs once for each trace line, old or new, until the list is no longer empty.
            const Json changes = server.Control("equipment_changes", Json::object());
            return !changes.value("changes", Json::array()).empty();
        },
        20s));
    const Json changes = server.Control("equipment_changes", Json::object())["changes"];
    ASSERT_EQ(changes.size(), 1u) << changes.dump();
    // The ghost helmet's id appears nowhere: its place is empty like the other bare slots. The
    // chest and shield stay, and the new sword takes the last place, where 0004 was.
    EXPECT_EQ(changes[0]["ids"], (Json{chest, "", "", "", shield, sword2}));
    EXPECT_EQ(changes[0].value("answer", ""), "s_update_character_equipped_items");
    EXPECT_EQ(server.Control("inventory", {{"id", kOther}})["equipped"].value("rHandEqObj", ""),
              sword2);

    client.Command({{"cmd", "quit"}});
    EXPECT_TRUE(client.WaitForExit(10s));
}

}  // namespace
}  // namespace E2E
