// A player with a name scroll changes name: the scroll in the inventory's
// consumables opens the name change, and the name typed there and confirmed
// is the one the server's account holds.

#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/RoadFixture.h"

namespace E2E {
namespace {

using namespace std::chrono_literals;

constexpr const char* kAccount = "5f0c0ffee0000000000000e9";
// The same id goes into the account on the server and into the pack sent to the client; the two
// must agree.
constexpr int kScrollName = 18;

class NameScrollRoadTest : public RoadTest {};

TEST_F(NameScrollRoadTest, TheNameScrollOpensTheNameChangeAndTheNewNameReachesTheServer) {
    SignIn({{"id", kAccount},
            {"password", "pw-name-scroll-road-1"},
            {"is_customized", true},
            {"tutorial_done", true}});
    WaitForMenu();
    // The quantity is set twice: here on the server's account, found by its id, then through a
    // pack that tells the running client. Both say 1, so the two sides hold the same count.
    ASSERT_TRUE(
        server
            .Control("set_currency", {{"id", kAccount}, {"currency", kScrollName}, {"quantity", 1}})
            .value("ok", false));
    ASSERT_TRUE(
        server
            .Control("send_pack", {{"subcommands", Json::array({{{"command", "s_update_currency"},
                                                                 {"currency_id", kScrollName},
                                                                 {"quantity", 1}}})}})
            .value("ok", false));

    ASSERT_TRUE(Click("PermanentCanvas/DropDownMenu/InventoryButton"));
    // The inventory's first page must be up before its tabs are clicked.
    ASSERT_TRUE(Ok({{"cmd", "wait"}, {"path", "Inventory/ArmorFilters"}, {"timeout_s", 20}}));
    ASSERT_TRUE(Click("Inventory/Tabs/ConsumablesTab/Button"));
    const std::string content = "Inventory/Consumables/Viewport/Content/";
    ASSERT_TRUE(Click(content + "StackableItemButton/InfoButton"))
        << client.Command({{"cmd", "dump"}}).dump();
    ASSERT_TRUE(
        Ok({{"cmd", "wait"}, {"path", "ChangeNameCanvas/Panel/NameInput"}, {"timeout_s", 10}}));

    // With clear set, the typed text replaces what the field holds; otherwise the exact
    // comparisons below could meet a longer name.
    ASSERT_TRUE(Ok({{"cmd", "type"},
                    {"path", "ChangeNameCanvas/Panel/NameInput"},
                    {"text", "Scrollwise"},
                    {"clear", true}}));
    ASSERT_TRUE(Click("ChangeNameCanvas/Panel/SendButton"));
    ASSERT_TRUE(Click("YesNoBox/Panel/YesButton"));
    // Counting from frame 0 accepts the reply whenever it came in the run. Waiting for it first
    // keeps the checks of the sent command and the account from running too early.
    ASSERT_TRUE(client.WaitFor(
        [&](const Json&) { return PackReceivedAfter("s_update_change_name_petition", 0); }, 20s));
    const auto sent = Sent("c_change_name_petition");
    // Exactly one request: a press that sent the name twice would fail here, and the index below
    // needs an entry.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].value("name_visible", ""), "Scrollwise");
    const Json accounts = server.Control("accounts", Json::object());
    // Without this flag, a list lacking the account would skip the name check and pass.
    bool found = false;
    for (const Json& account : accounts.value("accounts", Json::array()))
        if (account.value("id", "") == kAccount) {
            found = true;
            EXPECT_EQ(account["character"].value("name_visible", ""), "Scrollwise");
        }
    EXPECT_TRUE(found) << accounts.dump();
    EXPECT_TRUE(Ok({{"cmd", "quit"}}));
    ASSERT_TRUE(client.WaitForExit(15s));
}

}  // namespace
}  // namespace E2E
