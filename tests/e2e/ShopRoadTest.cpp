// A returning player buys in the shop: a gem pack on the store road (the
// receipt written, sent, granted once, the file emptied and the store
// transaction finished), a cancelled one (nothing sent), gold for gems after
// a yes; and a purchase survives the client being killed at each point
// between the store's answer and the server's.

#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "foundation/settings/PendingReceiptsFile.h"
#include "tests/e2e/RoadFixture.h"

namespace E2E {
namespace {

using namespace std::chrono_literals;
using Korvane::PendingReceiptsFile;

constexpr const char* kGemsBuy = "ShopCanvas/Pages/Gems/Items/Tile0/BuyButton";

class ShopRoadTest : public RoadTest {
protected:
    // Signs the account in with the local store's options file written first.
    void SignInWithStore(const std::string& id, const Json& storeOptions) {
        const Json added = server.Control("add_account", {{"id", id},
                                                          {"password", "pw-" + id},
                                                          {"is_customized", true},
                                                          {"tutorial_done", true}});
        ASSERT_TRUE(added.value("ok", false)) << added.dump();
        SeedSettings(data, {{"user_id", id}, {"password", "pw-" + id}});
        WriteStoreOptions(storeOptions);
        StartClient();
    }
    void WriteStoreOptions(const Json& options) {
        std::ofstream(data / "local-store.json", std::ios::trunc) << options.dump();
    }
    // A new run on the same data folder; the consent screens only if asked.
    void Restart() {
        std::vector<std::string> args = ServerArgs();
        args.push_back("--control");
        std::string error;
        ASSERT_TRUE(client.Start(data, args, temp.Path(), &error)) << error;
        const Json consent = client.Command(
            {{"cmd", "wait"}, {"path", "TOSAndPrivacy/Panel/AcceptButton"}, {"timeout_s", 8}}, 20s);
        if (consent.value("ok", false)) {
            ASSERT_TRUE(client.AnswerConsent(&error)) << error;
        }
    }
    void OpenGems() {
        WaitForMenu();
        ASSERT_TRUE(Click("PermanentCanvas/DropDownMenu/StoreButton", 10));
        ASSERT_TRUE(Ok({{"cmd", "wait"}, {"path", kGemsBuy}, {"timeout_s", 20}}));
    }
    Json Purchases() { return server.Control("purchases", Json::object()); }
    bool WaitServer(const std::function<bool(const Json&)>& done,
                    std::chrono::milliseconds limit = 30s) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            if (done(Purchases()))
                return true;
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }
    static size_t Grants(const Json& p) { return p.value("grants", Json::array()).size(); }
    // No receipt pending and no store transaction open.
    bool WaitSettled(std::chrono::milliseconds limit = 30s) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            const auto read = PendingReceiptsFile::Read(data / "prnvbsy.bin");
            std::ifstream in(data / "local-store-transactions.json");
            std::string transactions((std::istreambuf_iterator<char>(in)), {});
            const bool noReceipt =
                read.status != PendingReceiptsFile::EReadStatus::OK || read.entries.empty();
            if (noReceipt && read.status != PendingReceiptsFile::EReadStatus::DAMAGED &&
                (transactions.empty() || transactions == "[]"))
                return true;
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }
    // Reads the client's trace up to a pack holding that subcommand.
    bool SeenPack(const std::string& subcommand) {
        return client.WaitFor(
            [&](const Json& l) {
                for (const Json& name : l.value("names", Json::array()))
                    if (name == subcommand)
                        return true;
                return false;
            },
            20s);
    }
    void ExpectNoSecrets() {
        for (const std::string& text : {client.TraceText(), client.LogText()})
            EXPECT_EQ(text.find("purchaseToken"), std::string::npos);
    }
};

TEST_F(ShopRoadTest, AGemPackIsGrantedOnceAndItsReceiptForgotten) {
    SignInWithStore("5f0c0ffee0000000000000d1", Json::object());
    OpenGems();
    ASSERT_TRUE(Click(kGemsBuy, 10));
    ASSERT_TRUE(WaitServer([](const Json& p) { return Grants(p) == 1; }));
    ASSERT_TRUE(WaitSettled());
    ASSERT_TRUE(SeenPack("s_receipt_processed_in_server"));
    const auto sent = Sent("c_buy_in_app_purchase");
    ASSERT_EQ(sent.size(), 1u);
    // The local server names the store "google".
    EXPECT_EQ(sent[0].value("store", ""), "google");
    const long long frame = SentFrame("c_buy_in_app_purchase");
    EXPECT_TRUE(PackReceivedAfter("s_update_currency", frame));
    EXPECT_TRUE(PackReceivedAfter("s_receipt_processed_in_server", frame));
    ExpectNoSecrets();
}

TEST_F(ShopRoadTest, ACancelledPurchaseSendsNothing) {
    SignInWithStore("5f0c0ffee0000000000000d2", {{"outcome", "cancel"}});
    OpenGems();
    ASSERT_TRUE(Click(kGemsBuy, 10));
    std::this_thread::sleep_for(2s);
    // A later command's answer: every trace line before it has been read.
    ASSERT_TRUE(Ok({{"cmd", "wait"}, {"path", kGemsBuy}, {"timeout_s", 5}}));
    EXPECT_TRUE(Sent("c_buy_in_app_purchase").empty());
    EXPECT_EQ(Purchases().value("buys", Json::array()).size(), 0u);
    EXPECT_TRUE(WaitSettled(2s));
}

TEST_F(ShopRoadTest, GoldIsBoughtForGemsAfterYes) {
    SignInWithStore("5f0c0ffee0000000000000d3", Json::object());
    OpenGems();
    ASSERT_TRUE(Click("ShopCanvas/Tabs/GoldTab", 10));
    ASSERT_TRUE(Click("ShopCanvas/Pages/Gold/Items/Tile0/BuyButton", 20));
    ASSERT_TRUE(Click("YesNoBox/Panel/YesButton", 10));
    ASSERT_TRUE(WaitServer([](const Json& p) {
        for (const Json& b : p.value("buys", Json::array()))
            if (b.value("consumable", Json()) == "201" && b.value("granted", false))
                return true;
        return false;
    }));
    ASSERT_TRUE(client.WaitFor(
        [](const Json& l) { return l.value("command", "") == "c_buy_consumable_item"; }, 20s));
    const auto sent = Sent("c_buy_consumable_item");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].value("consumable_id", 0), 201);
    // The currencies the buy changed come after it (one came at sign-in too).
    const long long bought = SentFrame("c_buy_consumable_item");
    EXPECT_TRUE(client.WaitFor(
        [&](const Json&) { return PackReceivedAfter("s_update_currency", bought); }, 20s));
}

TEST_F(ShopRoadTest, AChestIsBoughtForGemsAfterYesAndOpens) {
    SignInWithStore("5f0c0ffee0000000000000d4", Json::object());
    OpenGems();
    ASSERT_TRUE(Click("ShopCanvas/Tabs/ChestsTab", 10));
    // The first section's second slot: 20 gems, no limit.
    const std::string slot = "ShopCanvas/Pages/Chests/Scroll/List/Content2/Slot19";
    ASSERT_TRUE(Ok({{"cmd", "wait"}, {"path", slot + "/BuyButton"}, {"timeout_s", 20}}));
    ASSERT_TRUE(Click(slot + "/BuyButton", 10));
    ASSERT_TRUE(Click("YesNoBox/Panel/YesButton", 10));
    ASSERT_TRUE(WaitServer([](const Json& p) {
        for (const Json& b : p.value("buys", Json::array()))
            if (b.value("chest", Json()) == "chest_gems_5" && b.value("granted", false))
                return true;
        return false;
    }));
    ASSERT_TRUE(Ok({{"cmd", "wait"}, {"path", "OpenChestScreen/TapArea"}, {"timeout_s", 20}}));
    const auto sent = Sent("c_buy_chest");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].value("chest_instance_id", ""), "chest_gems_5");
    EXPECT_TRUE(PackReceivedAfter("s_chest_open", SentFrame("c_buy_chest")));
}

TEST_F(ShopRoadTest, AGemPackIsPaidOnTheWebAndGrantedOnce) {
    const std::string account = "5f0c0ffee0000000000000d5";
    std::ofstream(data / "local-web-payment.json")
        << Json{{"status", "paid"}, {"paid_after_queries", 2}}.dump();
    SignInWithStore(account, Json::object());
    WaitForMenu();
    ASSERT_EQ(
        server.Control("store_to_use", {{"id", account}, {"store", "xsolla"}}).value("sessions", 0),
        1);
    ASSERT_TRUE(SeenPack("s_update_xsolla_info"));
    OpenGems();
    // The web price of the pack.
    EXPECT_EQ(ReadText("ShopCanvas/Pages/Gems/Items/Tile0/BuyButton/RealMoneyPrice"), "0.99 USD");
    ASSERT_TRUE(Click(kGemsBuy, 10));
    ASSERT_TRUE(WaitServer([](const Json& p) { return p.value("web_grants", 0) == 1; }));
    ASSERT_TRUE(WaitSettled());
    ASSERT_TRUE(SeenPack("s_receipt_processed_in_server"));
    const auto sent = Sent("c_buy_in_app_purchase");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].value("store", ""), "xsolla");
    EXPECT_EQ(Sent("c_get_xsolla_info").size(), 1u);
    // The player's token and the order's payment token stay out of both.
    for (const std::string& text : {client.TraceText(), client.LogText()}) {
        EXPECT_EQ(text.find("jwt."), std::string::npos);
        EXPECT_EQ(text.find("webpaytoken-"), std::string::npos);
    }
    ExpectNoSecrets();
}

// Money already paid after the connection is lost: the server restarted twice
// while it holds its answer. Each new connection sends the receipt once, after
// its own sign-in; the server grants it once; the file empties at the end.
TEST_F(ShopRoadTest, AHeldPurchaseGoesOncePerConnectionAcrossServerRestarts) {
    SignInWithStore("5f0c0ffee0000000000000d6", Json::object());
    ASSERT_TRUE(server.Control("purchase_faults", {{"hold_answers", true}}).value("ok", false));
    OpenGems();
    ASSERT_TRUE(Click(kGemsBuy, 10));
    ASSERT_TRUE(WaitServer([](const Json& p) { return Grants(p) == 1; }));
    // The server goes down, comes back, and the client signs in again; then
    // a while for any late send of that connection to arrive.
    auto restartAndSignIn = [&](size_t signIns) {
        ASSERT_TRUE(server.Control("restart", {{"down_ms", 300}}).value("ok", false));
        ASSERT_TRUE(client.WaitFor(
            [&](const Json&) { return client.Steps("character_ready").size() >= signIns; }, 60s));
        ASSERT_TRUE(Ok({{"cmd", "sleep"}, {"seconds", 1.5}}));
    };
    restartAndSignIn(2);
    ASSERT_TRUE(server.Control("purchase_faults", {{"hold_answers", false}}).value("ok", false));
    restartAndSignIn(3);
    ASSERT_TRUE(WaitSettled());
    // Nothing more comes once it is confirmed.
    ASSERT_TRUE(Ok({{"cmd", "sleep"}, {"seconds", 1.5}}));
    const Json p = Purchases();
    const Json buys = p.value("buys", Json::array());
    std::map<std::string, int> perSession;
    for (const Json& b : buys) {
        ++perSession[b.value("session", "")];
        EXPECT_EQ(b.value("store", ""), "google");
    }
    EXPECT_EQ(perSession.size(), 3u) << buys.dump();
    for (const auto& [session, sends] : perSession) EXPECT_EQ(sends, 1) << buys.dump();
    ASSERT_FALSE(buys.empty());
    EXPECT_TRUE(buys.back().value("answered", false));
    EXPECT_EQ(Grants(p), 1u);
    ExpectNoSecrets();
}

// Bought while the server named "amazon", killed before the answer; the next
// start finds the server naming "google_play" and still sends it as bought.
TEST_F(ShopRoadTest, AReceiptIsResentUnderTheStoreItWasBoughtIn) {
    ASSERT_TRUE(server.Control("store_to_use", {{"store", "amazon"}, {"at_sign_in", true}})
                    .value("ok", false));
    SignInWithStore("5f0c0ffee0000000000000d7", Json::object());
    ASSERT_TRUE(server.Control("purchase_faults", {{"hold_answers", true}}).value("ok", false));
    OpenGems();
    ASSERT_TRUE(Click(kGemsBuy, 10));
    ASSERT_TRUE(WaitServer([](const Json& p) { return Grants(p) == 1; }));
    client.Kill();
    EXPECT_EQ(client.ExitCode(), 128 + 9);
    ASSERT_TRUE(server.Control("store_to_use", {{"store", "google_play"}, {"at_sign_in", true}})
                    .value("ok", false));
    ASSERT_TRUE(server.Control("purchase_faults", {{"hold_answers", false}}).value("ok", false));
    WriteStoreOptions(Json::object());
    Restart();
    ASSERT_TRUE(WaitServer([](const Json& p) {
        for (const Json& b : p.value("buys", Json::array()))
            if (b.value("answered", false))
                return true;
        return false;
    }));
    ASSERT_TRUE(WaitSettled());
    ASSERT_TRUE(SeenPack("s_update_store_to_use"));
    const Json p = Purchases();
    const Json buys = p.value("buys", Json::array());
    ASSERT_EQ(buys.size(), 2u) << buys.dump();
    for (const Json& b : buys) EXPECT_EQ(b.value("store", ""), "amazon") << buys.dump();
    EXPECT_EQ(Grants(p), 1u);
}

// The server confirms a receipt of some earlier purchase while this one is
// under way: the purchase, its overlay and its wait go on until its own.
TEST_F(ShopRoadTest, AnotherReceiptsConfirmationLeavesThePurchaseUnderWay) {
    SignInWithStore("5f0c0ffee0000000000000d8", Json::object());
    ASSERT_TRUE(server.Control("purchase_faults", {{"hold_answers", true}}).value("ok", false));
    OpenGems();
    ASSERT_TRUE(Click(kGemsBuy, 10));
    ASSERT_TRUE(WaitServer([](const Json& p) { return Grants(p) == 1; }));
    ASSERT_TRUE(WaitTrace("waiting_ui", {{"active", true}}, 20));
    const Json sent = server.Control(
        "send_pack",
        {{"subcommands", Json::array({{{"command", "s_receipt_processed_in_server"},
                                       {"receipt", "a receipt of an earlier purchase"}}})}});
    ASSERT_TRUE(sent.value("ok", false)) << sent.dump();
    ASSERT_TRUE(SeenPack("s_receipt_processed_in_server"));
    // A later command's answer: the pack has been handled.
    ASSERT_TRUE(Ok({{"cmd", "sleep"}, {"seconds", 0.5}}));
    const auto overlay = client.Lines("waiting_ui");
    ASSERT_FALSE(overlay.empty());
    EXPECT_TRUE(overlay.back().value("active", false));
    const auto underWay = client.Lines("purchase_under_way");
    ASSERT_FALSE(underWay.empty());
    EXPECT_TRUE(underWay.back().value("value", false));
    ASSERT_TRUE(Ok({{"cmd", "wait"}, {"path", "WaitingUI/Blocker"}, {"timeout_s", 1}}));

    // Its own confirmation, after the next sign-in, ends it.
    ASSERT_TRUE(server.Control("purchase_faults", {{"hold_answers", false}}).value("ok", false));
    ASSERT_TRUE(server.Control("restart", {{"down_ms", 300}}).value("ok", false));
    ASSERT_TRUE(WaitTrace("purchase_under_way", {{"value", false}}, 60));
    ASSERT_TRUE(WaitSettled());
    EXPECT_FALSE(client.Lines("waiting_ui").back().value("active", true));
    EXPECT_EQ(Grants(Purchases()), 1u);
}

// The server refuses a receipt: the player reads its error, and the next
// purchase's overlay goes with that purchase's own confirmation, not after the
// pending notice's wait for the refused one.
TEST_F(ShopRoadTest, ARefusedReceiptLeavesTheNextPurchasesOverlayToItsOwnConfirmation) {
    SignInWithStore("5f0c0ffee0000000000000d9", Json::object());
    ASSERT_TRUE(
        server.Control("refuse_next", {{"command", "c_buy_in_app_purchase"}}).value("ok", false));
    OpenGems();
    ASSERT_TRUE(Click(kGemsBuy, 10));
    ASSERT_TRUE(Click("MessageBox/Box/Button", 20));
    ASSERT_TRUE(Click(kGemsBuy, 10));
    ASSERT_TRUE(WaitServer([](const Json& p) { return Grants(p) == 1; }));
    ASSERT_TRUE(SeenPack("s_receipt_processed_in_server"));
    // Well within the pending notice's 30 s.
    ASSERT_TRUE(WaitTrace("waiting_ui", {{"active", false}}, 10));
    EXPECT_EQ(Sent("c_buy_in_app_purchase").size(), 2u);
    for (const Json& box : client.Lines("dialog_shown"))
        EXPECT_EQ(box.value("text", "").find("being processed"), std::string::npos) << box.dump();
}

// Killed after the store's answer, after the receipt is written, or while the
// server holds its reply: the next start resends, the server grants once, the
// file empties and the store transaction is finished.
struct KillCase {
    const char* name;
    const char* killAt;  // the store's crash switch; "" while the server holds
    const char* account;
};

class ShopKillTest : public ShopRoadTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(ShopKillTest, APurchaseSurvivesTheClientKilled) {
    const KillCase& c = GetParam();
    const bool held = std::string(c.killAt).empty();
    SignInWithStore(c.account, held ? Json::object() : Json{{"kill_at", c.killAt}});
    if (held) {
        ASSERT_TRUE(server.Control("purchase_faults", {{"hold_answers", true}}).value("ok", false));
    }
    OpenGems();
    ASSERT_TRUE(client.Send({{"cmd", "click"}, {"path", kGemsBuy}}));
    if (held) {
        ASSERT_TRUE(WaitServer([](const Json& p) { return Grants(p) == 1; }));
        client.Stop();
        ASSERT_TRUE(
            server.Control("purchase_faults", {{"hold_answers", false}}).value("ok", false));
    } else {
        ASSERT_TRUE(client.WaitForExit(30s));
        EXPECT_EQ(client.ExitCode(), 128 + 9);
        EXPECT_EQ(Grants(Purchases()), 0u);
    }
    WriteStoreOptions(Json::object());
    Restart();
    ASSERT_TRUE(WaitServer([](const Json& p) {
        for (const Json& b : p.value("buys", Json::array()))
            if (b.value("answered", false))
                return true;
        return false;
    }));
    ASSERT_TRUE(WaitSettled());
    EXPECT_EQ(Grants(Purchases()), 1u);
    ExpectNoSecrets();
}

INSTANTIATE_TEST_SUITE_P(
    Points, ShopKillTest,
    ::testing::Values(KillCase{"StoreAnswered", "store_answered", "5f0c0ffee0000000000000e1"},
                      KillCase{"ReceiptWritten", "receipt_written", "5f0c0ffee0000000000000e2"},
                      KillCase{"ServerHoldsItsReply", "", "5f0c0ffee0000000000000e3"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace E2E
