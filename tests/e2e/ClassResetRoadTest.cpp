// A knight with a class scroll changes class: the scroll in the inventory's
// consumables opens the reset question, yes asks the server, and on its
// answer the menu goes home and offers the three classes again; the warrior
// taken there is what the server's account holds.

#include <algorithm>
#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/RoadFixture.h"

namespace E2E {
namespace {

using namespace std::chrono_literals;

constexpr const char* kAccount = "5f0c0ffee0000000000000e6";
// The currency id under which the scroll is counted. The server's account and the pack sent to the
// client must use the same one, or the two would disagree about what the player owns.
constexpr int kScrollClass = 20;

// Adds to RoadTest a wait on the class selector's trace, which tells when the selector comes up
// and when it goes away.
class ClassResetRoadTest : public RoadTest {
protected:
    // Matches the traced call by its exact name and gives up after 20 seconds, returning false for
    // the caller to assert on.
    bool SelectorTraced(const std::string& call) {
        return client.WaitFor(
            [&](const Json& l) {
                return l.value("kind", "") == "class_selector" && l.value("call", "") == call;
            },
            20s);
    }
};

// The account starts as a knight and ends as a warrior, so the final check can't pass on the class
// it began with.
TEST_F(ClassResetRoadTest, TheClassScrollResetsTheClassAndTheSelectorOffersItAgain) {
    SignIn({{"id", kAccount},
            {"password", "pw-class-reset-road-1"},
            {"is_customized", true},
            {"tutorial_done", true},
            {"class", "KNIGHT"}});
    WaitForMenu();
    // The scroll is granted in two steps: this one changes the account on the server, and the pack
    // below tells the client, already in the menu, about the same quantity of 1.
    ASSERT_TRUE(server
                    .Control("set_currency",
                             {{"id", kAccount}, {"currency", kScrollClass}, {"quantity", 1}})
                    .value("ok", false));
    ASSERT_TRUE(
        server
            .Control("send_pack", {{"subcommands", Json::array({{{"command", "s_update_currency"},
                                                                 {"currency_id", kScrollClass},
                                                                 {"quantity", 1}}})}})
            .value("ok", false));

    ASSERT_TRUE(Click("PermanentCanvas/DropDownMenu/InventoryButton"));
    // The armor filters show that the inventory is up; only then is its consumables tab clicked.
    ASSERT_TRUE(Ok({{"cmd", "wait"}, {"path", "Inventory/ArmorFilters"}, {"timeout_s", 20}}));
    ASSERT_TRUE(Click("Inventory/Tabs/ConsumablesTab/Button"));
    const std::string content = "Inventory/Consumables/Viewport/Content/";
    ASSERT_TRUE(Click(content + "StackableItemButton/InfoButton"))
        << client.Command({{"cmd", "dump"}}).dump();
    ASSERT_TRUE(
        Ok({{"cmd", "wait"}, {"path", "ResetClassCanvas/ConfirmButton"}, {"timeout_s", 10}}));
    ASSERT_TRUE(Click("ResetClassCanvas/ConfirmButton"));
    // Waiting first for the petition and then for the selector tells a question that was never
    // sent from an answer that was not acted on.
    ASSERT_TRUE(
        client.WaitFor([&](const Json&) { return !Sent("c_class_reset_petition").empty(); }, 20s));
    ASSERT_TRUE(SelectorTraced("Initialize"));

    // The same choice as a new character's.
    ASSERT_TRUE(Ok({{"cmd", "click"},
                    {"path", "ClassSelectorCanvas/WarriorPanel/WarriorButton"},
                    {"timeout_s", 10}}));
    ASSERT_TRUE(Ok({{"cmd", "click"}, {"path", "YesNoBox/Panel/YesButton"}, {"timeout_s", 10}}));
    // The client quits only once the selector has hidden, so the choice has run its course before
    // the sent commands are examined.
    ASSERT_TRUE(SelectorTraced("Hide"));
    ASSERT_TRUE(Ok({{"cmd", "quit"}}));
    EXPECT_TRUE(client.WaitForExit(15s));

    const auto sent = client.CommandsSent();
    const auto petition = std::find(sent.begin(), sent.end(), "c_class_reset_petition");
    ASSERT_NE(petition, sent.end());
    // The search starts at the petition, not at the beginning, so it checks order too: a
    // c_set_class sent only before the petition would not be found.
    EXPECT_NE(std::find(petition, sent.end(), "c_set_class"), sent.end());
    // The expectation above does not stop the test, so this guards the call to back() on an empty
    // list.
    ASSERT_FALSE(Sent("c_set_class").empty());
    // The command carries the class as a number, 1 for the warrior, while the account below holds
    // it by name.
    EXPECT_EQ(Sent("c_set_class").back().value("class", -1), 1);
    // Asked after the client has exited, so the answer rests on what the server holds. This test
    // signs in a single account, hence index 0.
    const Json accounts = server.Control("accounts", Json::object());
    EXPECT_EQ(accounts["accounts"][0]["character"].value("class", ""), "WARRIOR");
}

}  // namespace
}  // namespace E2E
