// The web-payment road: the info asked once per token, prices, an order kept
// before it is paid, the status poll (resumed after a restart, given up after
// 15 minutes in a run, sending once however many "paid" answers come), and
// secrets kept out of the log and the trace.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/data/GlobalInfo.h"
#include "menu/shop/XsollaManager.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Trace.h"
#include "tests/shop/PurchasesFixture.h"

namespace Korvane::Testing {
namespace {

// A payment service the test answers by hand.
class ScriptedWebPayment : public Platform::WebPaymentService {
public:
    void SetToken(const std::string& jwt) override {
        token = jwt;
        ++tokensSet;
    }
    bool HasToken() const override { return !token.empty(); }
    void GetVirtualCurrencyPackages(
        int, int,
        std::function<void(const std::vector<Platform::WebPaymentPackage>&)> done) override {
        // Answers inside the call, as the plans and orders below do, so prices are in place as
        // soon as XsollaInfo() returns. Only status queries wait for the test.
        done(packages);
    }
    void GetSubscriptionPlans(
        int, int, std::function<void(const std::vector<Platform::WebPaymentPlan>&)> done) override {
        done(plans);
    }
    void CreateOrder(const std::string& sku,
                     std::function<void(const Platform::WebPaymentOrder&)> done,
                     ErrorCallback error) override {
        skus.push_back(sku);
        if (orderFails)
            error("refused");
        else
            done({nextOrder++, "pt-secret-payment-token"});
    }
    void OpenPurchaseUi(const std::string&) override { ++pages; }
    void CheckOrderStatus(int64_t orderId, std::function<void(const std::string&)> done,
                          ErrorCallback) override {
        // Held until Answer() is called, which lets a test have several queries open at once. The
        // error callback is dropped, so a failed status query cannot be played.
        queries.push_back({orderId, std::move(done)});
    }
    void CloseInAppBrowser() override { ++browserClosed; }

    // Answers every query asked so far with status.
    void Answer(const std::string& status) {
        // The list is moved out first because a callback may ask again, and adding to the list
        // being walked would break the loop. A query asked during an answer waits for the next
        // Answer().
        auto asked = std::move(queries);
        queries.clear();
        for (auto& q : asked) q.done(status);
    }

    struct Query {
        int64_t orderId;
        std::function<void(const std::string&)> done;
    };
    std::string token;
    int tokensSet = 0;
    std::vector<Platform::WebPaymentPackage> packages;
    std::vector<Platform::WebPaymentPlan> plans;
    std::vector<std::string> skus;
    bool orderFails = false;
    int64_t nextOrder = 5001;
    int pages = 0;
    int browserClosed = 0;
    std::vector<Query> queries;
};

class XsollaManagerTest : public PurchasesFixture {
protected:
    void SetUp() override {
        PurchasesFixture::SetUp();
        auto owned = std::make_unique<ScriptedWebPayment>();
        // Platform::WebPayment owns the service from the next line on. This pointer is for the
        // test's use and is dead once TearDown() has reset the service.
        service = owned.get();
        Platform::WebPayment::SetService(std::move(owned));
        web = XsollaManager::Create().Get();
        Step();
        // Set after the base SetUp(), which clears it, and written directly rather than through
        // the server's message, so no info request goes out before the test begins.
        GlobalInfo::GetInstance().StoreToUse = "xsolla";
    }
    void TearDown() override {
        Platform::WebPayment::SetService(nullptr);
        PurchasesFixture::TearDown();
    }
    void XsollaInfo(const std::string& jwt = "jwt-secret-value") {
        Deliver(Json::array(
            {Sub("s_update_xsolla_info", {{"user_jwt", jwt},
                                          {"subscription_payment_url", "https://pay.example/sub"},
                                          {"subscription_active", "False"},
                                          {"has_bought_any_subscription", "False"}})}));
    }
    // Counts without clearing, unlike TakeBuys(); a test that wants a fresh count empties
    // socket->emits itself.
    size_t Sent(const std::string& command) {
        size_t n = 0;
        for (const auto& e : socket->emits)
            if (e.event == "command" && e.data.value("command", "") == command)
                ++n;
        return n;
    }
    // A new run: the manager is replaced; the pending file stays.
    void RestartWeb() {
        // Only the web manager is replaced. The purchase manager and the scripted service live on,
        // and with them the queries still open.
        Platform::Destroy(web->GetGameObject());
        Step();
        web = XsollaManager::Create().Get();
        Step();
    }
    Entry Awaiting(int64_t order) const {
        return {std::to_string(order), "xsolla", "acct-A", EEntryState::AWAITING_PAYMENT};
    }

    ScriptedWebPayment* service = nullptr;
    XsollaManager* web = nullptr;
};

TEST_F(XsollaManagerTest, TheInfoIsAskedOnlyWhileThereIsNoToken) {
    StoreToUse("xsolla");
    StoreToUse("xsolla");
    // Each message asks again as long as no token has come, so two messages make two requests.
    EXPECT_EQ(Sent("c_get_xsolla_info"), 2u);
    XsollaInfo();
    EXPECT_EQ(service->token, "jwt-secret-value");
    socket->emits.clear();
    StoreToUse("xsolla");
    EXPECT_EQ(Sent("c_get_xsolla_info"), 0u);
    // Another store asks nothing either.
    service->token.clear();
    // The token is empty again, so only the store's name can hold the request back here.
    StoreToUse("google_play");
    EXPECT_EQ(Sent("c_get_xsolla_info"), 0u);
}

TEST_F(XsollaManagerTest, PricesComeFromPricedPackagesAndTheLastChargedPlan) {
    service->packages = {{"gems_pack_1", "0.99", "USD"}, {"gems_pack_2", std::nullopt, "USD"}};
    // All plans share the one price under "subs_monthly". Each plan with a charge overwrites it
    // and "b", without one, is passed over, so "c" is what remains.
    service->plans = {{"a", 4.5f, "EUR"}, {"b", std::nullopt, "EUR"}, {"c", 3.25f, "USD"}};
    XsollaInfo();
    EXPECT_EQ(web->GetLocalizedPriceByIAPId("gems_pack_1"), "0.99 USD");
    EXPECT_EQ(web->GetLocalizedPriceByIAPId("gems_pack_2"), "");
    EXPECT_EQ(web->GetLocalizedPriceByIAPId("subs_monthly"), "3.25 USD");
    // A later answer overwrites, never removes.
    service->packages = {};
    service->plans = {{"d", 9.0f, "USD"}};
    XsollaInfo();
    EXPECT_EQ(web->GetLocalizedPriceByIAPId("gems_pack_1"), "0.99 USD");
    // A plan's charge is a number turned into text without trailing zeros, so 9.0 reads "9"; a
    // package's price is already text.
    EXPECT_EQ(web->GetLocalizedPriceByIAPId("subs_monthly"), "9 USD");
}

TEST_F(XsollaManagerTest, AnOrderIsKeptBeforePaymentAndSentOnceWhenPaid) {
    CharacterDataArrives();
    TakeBuys();
    web->BuyInAppPurchase("gems_pack_1");
    EXPECT_TRUE(purchases->IsMakingPurchase);
    EXPECT_EQ(service->pages, 1);
    // The order is on disk while still unpaid, so it can be picked up again if the app ends while
    // the payment page is open.
    EXPECT_EQ(Entries(), PendingReceiptsFile::Entries{Awaiting(5001)});
    // Unpaid: polled once a second, nothing sent.
    service->Answer("created");
    Advance(1.05);
    ASSERT_EQ(service->queries.size(), 1u);
    service->Answer("created");
    EXPECT_TRUE(TakeBuys().empty());
    // Two queries out at once, both answered "paid": one send.
    Advance(1.05);
    // Puts a second query for the same order beside the open one, with the same callback. The
    // first "paid" ends the wait for the order, so the second finds nothing left to send.
    service->CheckOrderStatus(5001, service->queries.back().done, nullptr);
    service->Answer("paid");
    const auto buys = TakeBuys();
    ASSERT_EQ(buys.size(), 1u);
    EXPECT_EQ(buys[0].value("receipt", ""), "5001");
    EXPECT_EQ(buys[0].value("store", ""), "xsolla");
    // Payment changes the entry's state but does not remove it; it stays until the server confirms
    // the receipt.
    EXPECT_EQ(Entries(),
              (PendingReceiptsFile::Entries{{"5001", "xsolla", "acct-A", EEntryState::PAID}}));
    EXPECT_EQ(service->browserClosed, 1);
    // Three seconds would bring three more queries if the poll were still running.
    Advance(3);
    EXPECT_TRUE(service->queries.empty());
    EXPECT_FALSE(web->IsPolling(5001));
    Confirm("5001");
    EXPECT_TRUE(Entries().empty());
    EXPECT_FALSE(purchases->IsMakingPurchase);
}

TEST_F(XsollaManagerTest, TheStatusDecidesWhatHappensToTheOrder) {
    struct Case {
        const char* status;
        bool sent;
        bool entryKept;
        bool stillPolling;
    };
    // Statuses are matched exactly. "paid" and "done" send the purchase, "canceled" drops the
    // entry, and the rest, "Paid" and an empty text among them, leave the order waiting and the
    // poll running.
    const Case cases[] = {
        {"paid", true, true, false},       {"done", true, true, false},
        {"created", false, true, true},    {"Paid", false, true, true},
        {"canceled", false, false, false}, {"", false, true, true},
    };
    CharacterDataArrives();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        TakeBuys();
        web->BuyInAppPurchase("gems_pack_1");
        const int64_t order = service->nextOrder - 1;
        // Reaches every open query, including those of earlier rows that are still polled, so the
        // checks below look at this row's order alone.
        service->Answer(c.status);
        Advance(1.05);
        // (The command stream repeats earlier unacknowledged sends; only this order counts.)
        size_t sent = 0;
        // == binds tighter than +=, so this adds 1 for each purchase that carries this order's
        // number.
        for (const Json& b : TakeBuys()) sent += b.value("receipt", "") == std::to_string(order);
        EXPECT_EQ(sent, c.sent ? 1u : 0u);
        bool kept = false;
        for (const Entry& e : Entries()) kept |= e.receipt == std::to_string(order);
        EXPECT_EQ(kept, c.entryKept);
        EXPECT_EQ(web->IsPolling(order), c.stillPolling);
    }
}

TEST_F(XsollaManagerTest, AnUnpaidOrderResumesAfterARestartAndIsGivenUpAfterFifteenMinutes) {
    // The second order belongs to another account: it must not be polled in this sign-in, but must
    // not be lost from the file either.
    WriteEntries({Awaiting(7001), {"7002", "xsolla", "acct-B", EEntryState::AWAITING_PAYMENT}});
    RestartWeb();
    EXPECT_TRUE(service->queries.empty());  // not before the sign-in's data
    CharacterDataArrives();
    ASSERT_EQ(service->queries.size(), 1u);  // only this account's order
    EXPECT_EQ(service->queries[0].orderId, 7001);
    EXPECT_TRUE(web->IsPolling(7001));
    // Never paid in this run: the poll ends after 15 minutes, the order stays.
    auto pollFor = [&](int seconds) {
        // Each round answers the open query and moves one second on, so the poll asks again and
        // its time runs as in play.
        for (int i = 0; i < seconds; ++i) {
            service->Answer("created");
            Step(1.0);
        }
    };
    // The limit is 900 seconds: after 890 the poll still runs, and 20 more take it to 910, past
    // the end. The margins keep the test off the exact second.
    pollFor(890);
    EXPECT_TRUE(web->IsPolling(7001));
    pollFor(20);
    EXPECT_FALSE(web->IsPolling(7001));
    EXPECT_EQ(Entries().size(), 2u);
    // The next start polls it again and it is paid then.
    service->queries.clear();
    // The service outlives the manager, so its open queries were emptied first; the one counted
    // below comes from the new run, whose 15 minutes start afresh.
    RestartWeb();
    CharacterDataArrives();
    ASSERT_EQ(service->queries.size(), 1u);
    TakeBuys();
    service->Answer("paid");
    const auto buys = TakeBuys();
    ASSERT_EQ(buys.size(), 1u);
    EXPECT_EQ(buys[0].value("receipt", ""), "7001");
}

TEST_F(XsollaManagerTest, AnOrderErrorClearsThePurchaseUnderWay) {
    service->orderFails = true;
    web->BuyInAppPurchase("gems_pack_1");
    // The refusal arrives inside the call, before there is an order number, so no entry is written
    // and the flag is already down when the call returns.
    EXPECT_FALSE(purchases->IsMakingPurchase);
    EXPECT_TRUE(Entries().empty());
    EXPECT_TRUE(log.Contains("Error message: refused"));
}

TEST_F(XsollaManagerTest, OnlyAnHttpsMembershipAddressIsOpened) {
    struct Case {
        const char* url;
        bool opened;
    };
    // The scheme must be https in upper or lower case, followed by a host that is not empty. A
    // user part before the host or a space in the address is refused; a bracketed IPv6 host with a
    // port is accepted.
    const Case cases[] = {
        {"https://pay.example/sub?id=1", true},
        {"HTTPS://pay.example/", true},
        {"http://pay.example/sub", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"https://", false},
        {"", false},
        {"https:///path", false},
        {"https://user@evil.example", false},
        {"https://pay.example/sub?id=1 2", false},
        {"https://[2001:db8::1]:8443/sub", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // Opened addresses add up over the rows, so the list is emptied to count this row's alone.
        Platform::Application::ClearOpenedUrls();
        GlobalInfo::GetInstance().WebSubscriptionPaymentUrl = c.url;
        web->OpenSubscriptionPaymentUrl();
        EXPECT_EQ(Platform::Application::OpenedUrls().size(), c.opened ? 1u : 0u);
    }
}

TEST_F(XsollaManagerTest, TheTokensNeverReachTheLogOrTheTrace) {
    // Starts before the first token arrives, so the trace covers the whole road from the info to
    // the server's confirmation. The first secret comes in with the info, the second with the
    // order.
    Platform::TraceCapture trace;
    XsollaInfo("jwt-secret-value");
    CharacterDataArrives();
    web->BuyInAppPurchase("gems_pack_1");
    service->Answer("paid");
    Confirm("5001");
    for (const char* secret : {"jwt-secret-value", "pt-secret-payment-token"}) {
        for (const auto& e : trace.Entries())
            EXPECT_EQ(e.line.find(secret), std::string::npos) << e.line;
        for (const auto& e : log.Entries())
            EXPECT_EQ(e.message.find(secret), std::string::npos) << e.message;
    }
}

}  // namespace
}  // namespace Korvane::Testing
