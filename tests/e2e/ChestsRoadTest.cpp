// A returning player in the main menu opens a chest from the server and
// plays the treasure crypt: three items spin, stop and open one by one, the
// summary closes; the crypt deals, turns its cards down, a card tapped at
// its screen point is the free pick, the rest are bought at once, and the
// crypt closes.

#include <chrono>
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/RoadFixture.h"

namespace E2E {
namespace {

using namespace std::chrono_literals;

constexpr const char* kAccount = "5f0c0ffee0000000000000c6";

class ChestsRoadTest : public RoadTest {
protected:
    // The crypt's dump line field "card<i>=x,y,up|down".
    bool CardPoint(int index, double& x, double& y, std::string& face) {
        const Json dump = client.Command({{"cmd", "dump"}});
        const std::regex field(" card" + std::to_string(index) + "=\"?(-?\\d+),(-?\\d+),(up|down)");
        for (const Json& line : dump.value("lines", Json::array())) {
            const std::string text = line.get<std::string>();
            std::smatch m;
            if (text.rfind("TreasureCrypt ", 0) == 0 && std::regex_search(text, m, field)) {
                x = std::stod(m[1]);
                y = std::stod(m[2]);
                face = m[3];
                return true;
            }
        }
        return false;
    }
};

TEST_F(ChestsRoadTest, AChestOpensItemByItemAndTheCryptIsPlayed) {
    SignIn({{"id", kAccount},
            {"password", "pw-chests-road-1"},
            {"is_customized", true},
            {"tutorial_done", true}});
    WaitForMenu();

    ASSERT_TRUE(server.Control("open_chest", {{"id", kAccount}}).value("ok", false));
    ASSERT_TRUE(Ok({{"cmd", "wait"}, {"path", "OpenChestScreen/TapArea"}, {"timeout_s", 20}}));
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(ReadText("OpenChestScreen/NumberOfItems"), std::to_string(n) + "/3");
        ASSERT_TRUE(Click("OpenChestScreen/TapArea"));
        // The carousel stops and the chest opens: the tap-to-continue text.
        ASSERT_TRUE(
            Ok({{"cmd", "wait"}, {"path", "OpenChestScreen/TapToContinue"}, {"timeout_s", 20}}));
        EXPECT_FALSE(ReadText("OpenChestScreen/ItemName").empty());
        ASSERT_TRUE(Click("OpenChestScreen/TapArea"));
    }
    ASSERT_TRUE(Ok({{"cmd", "wait"}, {"path", "OpenChestScreen/Summary/CloseButton"}}));
    ASSERT_TRUE(Click("OpenChestScreen/Summary/CloseButton"));

    ASSERT_TRUE(
        server.Control("set_currency", {{"id", kAccount}, {"currency", 2}, {"quantity", 100}})
            .value("ok", false));
    ASSERT_TRUE(server.Control("offer_crypt", {{"id", kAccount}}).value("ok", false));
    ASSERT_TRUE(Click("TreasureCrypt/Screen/StartButton", 20));
    // The cards turn down one after another, then shuffle.
    ASSERT_TRUE(Ok({{"cmd", "sleep"}, {"seconds", 3}}));
    double x = 0, y = 0;
    std::string face;
    ASSERT_TRUE(CardPoint(2, x, y, face));
    EXPECT_EQ(face, "down");
    ASSERT_TRUE(Ok({{"cmd", "tap"}, {"x", x}, {"y", y}}));
    ASSERT_TRUE(
        Ok({{"cmd", "wait"}, {"path", "TreasureCrypt/Screen/CloseButton"}, {"timeout_s", 20}}));
    EXPECT_EQ(Sent("c_buy_single_treasure_crypt_card").size(), 1u);
    ASSERT_TRUE(Ok({{"cmd", "sleep"}, {"seconds", 0.5}}));
    ASSERT_TRUE(CardPoint(2, x, y, face));
    EXPECT_EQ(face, "up");

    // Another card: the buy panel; buy all.
    ASSERT_TRUE(CardPoint(0, x, y, face));
    ASSERT_TRUE(Ok({{"cmd", "tap"}, {"x", x}, {"y", y}}));
    ASSERT_TRUE(Click("TreasureCrypt/Screen/BuyPanel/BuyAllButton", 10));
    ASSERT_TRUE(Ok({{"cmd", "sleep"}, {"seconds", 2}}));
    EXPECT_EQ(Sent("c_buy_all_treasure_crypt_cards").size(), 1u);
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(CardPoint(i, x, y, face));
        EXPECT_EQ(face, "up") << i;
    }
    ASSERT_TRUE(Click("TreasureCrypt/Screen/CloseButton"));
    ASSERT_TRUE(Ok({{"cmd", "sleep"}, {"seconds", 0.5}}));
    EXPECT_EQ(Sent("c_close_treasure_crypt_screen").size(), 1u);
    const Json crypt = server.Control("crypt", Json::object());
    EXPECT_EQ(crypt["commands"],
              (Json{"c_buy_single_treasure_crypt_card", "c_buy_all_treasure_crypt_cards",
                    "c_close_treasure_crypt_screen"}));
}

}  // namespace
}  // namespace E2E
