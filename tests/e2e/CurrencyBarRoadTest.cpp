// The menu's currency bar: it shows the player's energy, gold and gems as
// the server holds them, and a tap on gold or gems opens the shop on that
// currency's page with the top menu's highlight on the store.

#include <cctype>
#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/RoadFixture.h"

namespace E2E {
namespace {

using namespace std::chrono_literals;

constexpr const char* kAccount = "5f0c0ffee0000000000000e7";
constexpr const char* kBar = "PermanentCanvas/CurrenciesUI/";

class CurrencyBarRoadTest : public RoadTest {
protected:
    // The dump's line of the object at path.
    std::string Line(const std::string& path) {
        const Json dump = client.Command({{"cmd", "dump"}});
        for (const Json& line : dump.value("lines", Json::array()))
            if (line.is_string() && line.get<std::string>().rfind(path + " ", 0) == 0)
                return line.get<std::string>();
        return "";
    }
    static std::string Upper(std::string text) {
        for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return text;
    }
    bool Shown(const std::string& path, double timeout_s = 20) {
        return Ok({{"cmd", "wait"}, {"path", path}, {"timeout_s", timeout_s}});
    }
};

TEST_F(CurrencyBarRoadTest, TheBarShowsTheAmountsAndGemsOpenTheShopsGemsPage) {
    SignIn({{"id", kAccount},
            {"password", "pw-currency-bar-road-1"},
            {"is_customized", true},
            {"tutorial_done", true}});
    WaitForMenu();
    ASSERT_TRUE(
        server.Control("set_currency", {{"id", kAccount}, {"currency", 2}, {"quantity", 1234}})
            .value("ok", false));
    ASSERT_TRUE(
        server.Control("set_currency", {{"id", kAccount}, {"currency", 1}, {"quantity", 5678}})
            .value("ok", false));
    ASSERT_TRUE(
        server
            .Control("send_pack", {{"subcommands", Json::array({{{"command", "s_update_currency"},
                                                                 {"currency_id", 2},
                                                                 {"quantity", 1234}},
                                                                {{"command", "s_update_currency"},
                                                                 {"currency_id", 1},
                                                                 {"quantity", 5678}}})}})
            .value("ok", false));

    // Energy, gold and gems, each slot on its first counter.
    const std::string gems = std::string(kBar) + "Slot3/CounterA";
    const std::string gold = std::string(kBar) + "Slot2/CounterA";
    ASSERT_TRUE(Shown(gems)) << client.Command({{"cmd", "dump"}}).dump();
    ASSERT_TRUE(client.WaitFor(
        [&](const Json&) { return ReadText(gems + "/Amount/Text") == "1,234"; }, 20s))
        << ReadText(gems + "/Amount/Text");
    EXPECT_EQ(ReadText(gold + "/Amount/Text"), "5,678");
    EXPECT_NE(ReadText(std::string(kBar) + "Slot1/CounterA/Amount/Text").find('/'),
              std::string::npos)
        << "energy reads as amount/maximum";

    // Gold first, so the gems page is the bar's doing and not the shop's first page.
    ASSERT_TRUE(Click(gold, 10));
    ASSERT_TRUE(Shown("ShopCanvas/Pages/Gold"));
    ASSERT_TRUE(Ok({{"cmd", "back"}}));
    ASSERT_TRUE(Ok({{"cmd", "wait"}, {"path", "HomeCanvas"}, {"timeout_s", 20}}));
    ASSERT_TRUE(Click(gems, 10));
    ASSERT_TRUE(Shown("ShopCanvas/Pages/Gems/Items/Tile0/BuyButton"))
        << client.Command({{"cmd", "dump"}}).dump();
    EXPECT_NE(Line("ShopCanvas/Pages/Gems").find("active=1"), std::string::npos);
    EXPECT_NE(Line("ShopCanvas/Pages/Gold").find("active=0"), std::string::npos)
        << "one page at a time";
    EXPECT_NE(Line("ShopCanvas/Tabs/GemsTab").find("interactable=0"), std::string::npos)
        << "the gems tab is the one selected";
    EXPECT_EQ(Upper(ReadText("PermanentCanvas/DropDownMenu/Highlight/Label")),
              Upper(ReadText("PermanentCanvas/DropDownMenu/StoreButton")));
}

}  // namespace
}  // namespace E2E
