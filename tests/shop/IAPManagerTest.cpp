#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/data/GlobalInfo.h"
#include "foundation/settings/GameState.h"
#include "foundation/ui/WaitingUI.h"
#include "platform/core/Files.h"
#include "platform/core/Trace.h"
#include "tests/shop/PurchasesFixture.h"

namespace Korvane::Testing {
namespace {

namespace fs = std::filesystem;
using Outcome = Platform::LocalStoreService::EOutcome;

class IAPManagerTest : public PurchasesFixture {
protected:
    // Signed in, character data in, one gem pack bought and sent.
    std::string BoughtAndSent() {
        CharacterDataArrives();
        TakeBuys();
        Buy("gems_pack_1");
        auto buys = TakeBuys();
        EXPECT_EQ(buys.size(), 1u);
        return buys.empty() ? std::string() : buys[0].value("receipt", "");
    }
};

TEST_F(IAPManagerTest, AReceiptIsWrittenSentAndFinishedOnlyByItsConfirmation) {
    const std::string receipt = BoughtAndSent();
    ASSERT_FALSE(receipt.empty());
    EXPECT_TRUE(purchases->IsMakingPurchase);
    EXPECT_EQ(
        Entries(),
        (PendingReceiptsFile::Entries{{receipt, "google_play", "acct-A", EEntryState::PAID}}));
    // The store still holds the transaction: the server has not answered.
    ASSERT_EQ(Store().Unfinished().size(), 1u);
    EXPECT_EQ(Store().Unfinished()[0].receipt, receipt);

    Confirm("some other receipt");
    EXPECT_EQ(Entries().size(), 1u);
    EXPECT_EQ(Store().Unfinished().size(), 1u);

    Confirm(receipt);
    EXPECT_FALSE(purchases->IsMakingPurchase);
    EXPECT_FALSE(WaitingUI::GetInstance()->IsActive());
    EXPECT_TRUE(Entries().empty());
    EXPECT_TRUE(Store().Unfinished().empty());
    // A second confirmation changes nothing, also not the next purchase.
    Buy("gems_pack_2");
    const auto next = TakeBuys();
    ASSERT_EQ(next.size(), 1u);
    Confirm(receipt);
    EXPECT_TRUE(purchases->IsMakingPurchase);
    EXPECT_TRUE(WaitingUI::GetInstance()->IsActive());
    EXPECT_EQ(Entries().size(), 1u);
    Confirm(next[0].value("receipt", ""));
    EXPECT_FALSE(purchases->IsMakingPurchase);
    EXPECT_TRUE(TakeBuys().empty());
}

// The server confirms whatever it is sent, also receipts of earlier runs: one
// of those leaves the purchase under way, its overlay and its notice alone.
TEST_F(IAPManagerTest, AConfirmationOfAnotherReceiptLeavesThePurchaseUnderWay) {
    const std::string receipt = BoughtAndSent();
    Advance(20.0);
    Confirm("a receipt of an earlier run");
    EXPECT_TRUE(purchases->IsMakingPurchase);
    EXPECT_EQ(purchases->ReceiptOfPurchase(), receipt);
    EXPECT_TRUE(WaitingUI::GetInstance()->IsActive());
    // Its own 30 s still run from its send.
    Advance(11.0);
    EXPECT_FALSE(WaitingUI::GetInstance()->IsActive());
    EXPECT_TRUE(log.Contains("no confirmation of the purchase yet"));
    EXPECT_TRUE(purchases->IsMakingPurchase);
    // Its own confirmation, however late, ends it.
    Confirm(receipt);
    EXPECT_FALSE(purchases->IsMakingPurchase);
    EXPECT_TRUE(Entries().empty());
}

// Two receipts under the overlay after a sign-in: it lifts with the last
// confirmation, not the first.
TEST_F(IAPManagerTest, TheOverlayOfSeveralSendsLiftsWithTheLastConfirmation) {
    WriteEntries({{"a-1", "google_play", "acct-A", EEntryState::PAID},
                  {"a-2", "google_play", "acct-A", EEntryState::PAID}});
    CharacterDataArrives();
    ASSERT_EQ(TakeBuys().size(), 2u);
    Confirm("a-1");
    EXPECT_TRUE(WaitingUI::GetInstance()->IsActive());
    Confirm("a-2");
    EXPECT_FALSE(WaitingUI::GetInstance()->IsActive());
    EXPECT_TRUE(Entries().empty());
}

TEST_F(IAPManagerTest, TheReceiptNeverReachesTheLogOrTheTrace) {
    Platform::TraceCapture trace;
    const std::string receipt = BoughtAndSent();
    Confirm(receipt);
    ASSERT_FALSE(receipt.empty());
    for (const auto& e : trace.Entries())
        EXPECT_EQ(e.line.find(receipt), std::string::npos) << e.line;
    for (const auto& e : log.Entries())
        EXPECT_EQ(e.message.find("purchaseToken"), std::string::npos) << e.message;
}

TEST_F(IAPManagerTest, AStoreThatDoesNotSellLeavesNothingSentAndTheFlagAlone) {
    struct Case {
        const char* what;
        Outcome outcome;
        bool flagAfter;
    };
    CharacterDataArrives();
    for (const Case c :
         {Case{"cancel", Outcome::CANCEL, false}, Case{"failure", Outcome::FAILURE, false},
          Case{"pending approval", Outcome::PENDING, false}}) {
        Store().GetOptions().outcome = c.outcome;
        TakeBuys();
        Buy("gems_pack_2");
        EXPECT_EQ(purchases->IsMakingPurchase, c.flagAfter) << c.what;
        EXPECT_TRUE(TakeBuys().empty()) << c.what;
        EXPECT_TRUE(Entries().empty()) << c.what;
        EXPECT_TRUE(Store().Unfinished().empty()) << c.what;
    }
    // Refused before the store is asked: the flag keeps whatever it was.
    Store().GetOptions().outcome = Outcome::SUCCESS;
    Store().GetOptions().unavailable = {"gems_pack_3"};
    Restart();
    for (bool before : {false, true}) {
        purchases->IsMakingPurchase = before;
        Buy("gems_pack_3");    // listed but not for sale
        Buy("not_a_product");  // not listed
        EXPECT_EQ(purchases->IsMakingPurchase, before);
    }
    EXPECT_TRUE(TakeBuys().empty());
}

TEST_F(IAPManagerTest, TheStoreNameFollowsTheServersChoice) {
    struct Case {
        std::string storeToUse;
        std::string sent;
    };
    CharacterDataArrives();
    for (const Case& c :
         {Case{"", "google_play"}, Case{"google", "google"}, Case{"amazon", "amazon"}}) {
        GlobalInfo::GetInstance().StoreToUse = c.storeToUse;
        EXPECT_EQ(IAPManager::GetStoreName(), c.sent);
        TakeBuys();
        Buy("gems_pack_1");
        auto buys = TakeBuys();
        ASSERT_EQ(buys.size(), 1u) << c.storeToUse;
        EXPECT_EQ(buys[0].value("store", ""), c.sent);
    }
}

// After each sign-in the account's own entries go again, each under the store
// it was bought in; another account's stay untouched; entries of the earlier
// format (no account) go to the account signing in.
TEST_F(IAPManagerTest, PendingEntriesAreResentPerAccountUnderTheirOwnStore) {
    WriteEntries({
        {"a-google", "google_play", "acct-A", EEntryState::PAID},
        {"a-web", "xsolla", "acct-A", EEntryState::PAID},
        {"a-web-unpaid", "xsolla", "acct-A", EEntryState::AWAITING_PAYMENT},
        {"b-google", "google_play", "acct-B", EEntryState::PAID},
        {"b-web", "xsolla", "acct-B", EEntryState::PAID},
    });
    GlobalInfo::GetInstance().StoreToUse = "amazon";
    CharacterDataArrives();
    auto buys = TakeBuys();
    std::vector<std::pair<std::string, std::string>> sent;
    for (const auto& b : buys) sent.emplace_back(b.value("receipt", ""), b.value("store", ""));
    EXPECT_EQ(sent, (std::vector<std::pair<std::string, std::string>>{{"a-google", "google_play"},
                                                                      {"a-web", "xsolla"}}));

    GameState::SetUserId("acct-B");
    CharacterDataArrives();
    sent.clear();
    for (const auto& b : TakeBuys())
        sent.emplace_back(b.value("receipt", ""), b.value("store", ""));
    EXPECT_EQ(sent, (std::vector<std::pair<std::string, std::string>>{{"b-google", "google_play"},
                                                                      {"b-web", "xsolla"}}));
    EXPECT_EQ(Entries().size(), 5u);
}

TEST_F(IAPManagerTest, AFileOfTheEarlierFormatGoesToTheNextAccountThatSignsIn) {
    ASSERT_TRUE(Platform::Files::WriteAtomically(GameState::ReceiptsPath(),
                                                 PendingReceiptsFile::Encode({"old-1", "old-2"})));
    GlobalInfo::GetInstance().StoreToUse = "google";
    CharacterDataArrives();
    auto buys = TakeBuys();
    ASSERT_EQ(buys.size(), 2u);
    EXPECT_EQ(buys[0].value("store", ""), "google");
    EXPECT_EQ(Entries(),
              (PendingReceiptsFile::Entries{{"old-1", "", "acct-A", EEntryState::PAID},
                                            {"old-2", "", "acct-A", EEntryState::PAID}}));
    // Taken: another account that signs in later does not send them.
    GameState::SetUserId("acct-B");
    CharacterDataArrives();
    EXPECT_TRUE(TakeBuys().empty());
}

TEST_F(IAPManagerTest, AStoreChoiceBeforeTheCharacterSendsNothing) {
    WriteEntries({{"a-1", "google_play", "acct-A", EEntryState::PAID}});
    StoreToUse("google");
    EXPECT_TRUE(TakeBuys().empty());
    CharacterDataArrives();
    EXPECT_EQ(TakeBuys().size(), 1u);
    // Sent on this connection already: a later store choice sends it no more.
    StoreToUse("google");
    EXPECT_TRUE(TakeBuys().empty());
}

// After a reconnection the store choice comes before the character data: only
// the character data arms the resend, and each entry goes once a connection,
// also when the lost connection's send goes again with the resend buffer.
TEST_F(IAPManagerTest, PendingEntriesGoOncePerConnectionAfterItsOwnSignIn) {
    WriteEntries({{"a-1", "google_play", "acct-A", EEntryState::PAID}});
    CharacterDataArrives();
    EXPECT_EQ(TakeBuys().size(), 1u);
    CharacterDataArrives();
    StoreToUse("google");
    EXPECT_TRUE(TakeBuys().empty());
    for (const bool acknowledged : {true, false, true}) {
        SCOPED_TRACE(acknowledged);
        if (acknowledged)
            AckAll();
        Reconnect();
        // The resend buffer goes at the login; nothing else before the character.
        StoreToUse("google");
        EXPECT_EQ(TakeBuys().size(), acknowledged ? 0u : 1u);
        CharacterDataArrives();
        StoreToUse("google");
        CharacterDataArrives();
        auto buys = TakeBuys();
        ASSERT_EQ(buys.size(), acknowledged ? 1u : 0u);
        if (acknowledged) {
            EXPECT_EQ(buys[0].value("receipt", ""), "a-1");
        }
    }
}

// A second account on the same client: nothing of it goes before its own
// character data, and the first account's entries never go under it.
TEST_F(IAPManagerTest, AnotherAccountSendsNothingBeforeItsOwnCharacterData) {
    WriteEntries({{"a-1", "google_play", "acct-A", EEntryState::PAID},
                  {"b-1", "amazon", "acct-B", EEntryState::PAID}});
    CharacterDataArrives();
    EXPECT_EQ(TakeBuys().size(), 1u);
    GameState::SetUserId("acct-B");
    StoreToUse("google");
    EXPECT_TRUE(TakeBuys().empty());
    CharacterDataArrives();
    auto buys = TakeBuys();
    ASSERT_EQ(buys.size(), 1u);
    EXPECT_EQ(buys[0].value("receipt", ""), "b-1");
    EXPECT_EQ(buys[0].value("store", ""), "amazon");
    // A logout disarms it too.
    GameState::SetUserId("");
    WriteEntries({{"b-2", "google_play", "acct-B", EEntryState::PAID}});
    StoreToUse("google");
    EXPECT_TRUE(TakeBuys().empty());
}

// Paid while the socket is down: written, not sent into the lost connection;
// the next sign-in sends it once.
TEST_F(IAPManagerTest, APurchaseDeliveredWhileDisconnectedGoesOnceAfterTheNextSignIn) {
    CharacterDataArrives();
    core->Disconnect();
    Buy("gems_pack_1");
    EXPECT_TRUE(TakeBuys().empty());
    ASSERT_EQ(Entries().size(), 1u);
    Reconnect();
    CharacterDataArrives();
    auto buys = TakeBuys();
    ASSERT_EQ(buys.size(), 1u);
    EXPECT_EQ(buys[0].value("receipt", ""), Entries().at(0).receipt);
}

// A receipt the store delivers again at start keeps the store it was bought
// in, whatever the server names now.
TEST_F(IAPManagerTest, ADeliveredAgainReceiptKeepsTheStoreItWasBoughtIn) {
    GlobalInfo::GetInstance().StoreToUse = "amazon";
    const std::string receipt = BoughtAndSent();
    ASSERT_EQ(Entries().at(0).store, "amazon");
    GlobalInfo::GetInstance().StoreToUse = "google_play";
    Restart();
    EXPECT_EQ(Entries(),
              (PendingReceiptsFile::Entries{{receipt, "amazon", "acct-A", EEntryState::PAID}}));
    CharacterDataArrives();
    auto buys = TakeBuys();
    ASSERT_EQ(buys.size(), 1u);
    EXPECT_EQ(buys[0].value("store", ""), "amazon");
}

// The store's own record is what carries a purchase paid just before a crash;
// the pending file what carries one the store already handed over.
TEST_F(IAPManagerTest, ARestartDeliversUnfinishedTransactionsAndSendsThemAfterSignIn) {
    const std::string receipt = BoughtAndSent();
    Restart();
    // Delivered again by the store at its start, recorded, not yet sent.
    EXPECT_TRUE(TakeBuys().empty());
    EXPECT_EQ(purchases->TransactionOf(receipt), Store().Unfinished().at(0).transactionId);
    CharacterDataArrives();
    auto buys = TakeBuys();
    ASSERT_EQ(buys.size(), 1u);
    EXPECT_EQ(buys[0].value("receipt", ""), receipt);
    Confirm(receipt);
    EXPECT_TRUE(Entries().empty());
    EXPECT_TRUE(Store().Unfinished().empty());
    Restart();
    CharacterDataArrives();
    EXPECT_TRUE(TakeBuys().empty());
}

TEST_F(IAPManagerTest, ADamagedTransactionsFileIsKeptAsideNotOverwritten) {
    CharacterDataArrives();
    const auto file = Platform::LocalStoreService::TransactionsFile();
    const std::string damaged = R"([{"transaction_id": "GPA.old", "receipt": )";
    ASSERT_TRUE(Platform::Files::WriteAtomically(file, damaged));
    Buy("gems_pack_1");
    EXPECT_EQ(Store().Unfinished().size(), 1u);
    // The damaged bytes survive beside the new file.
    int kept = 0;
    for (const auto& entry : fs::directory_iterator(file.parent_path()))
        if (entry.path().filename().string().starts_with(file.filename().string() + ".damaged"))
            kept += Platform::Files::ReadAll(entry.path()).value_or("") == damaged;
    EXPECT_EQ(kept, 1);
}

TEST_F(IAPManagerTest, AFailedWriteLeavesTheTransactionUnfinished) {
    CharacterDataArrives();
    fs::remove(GameState::ReceiptsPath());
    fs::create_directory(GameState::ReceiptsPath());
    Buy("gems_pack_1");
    auto buys = TakeBuys();
    ASSERT_EQ(buys.size(), 1u);  // sent all the same: the player waits for it
    EXPECT_EQ(Store().Unfinished().size(), 1u);
    fs::remove(GameState::ReceiptsPath());
    Restart();
    CharacterDataArrives();
    // The store hands it over again; this time it is written and sent.
    ASSERT_EQ(TakeBuys().size(), 1u);
    EXPECT_EQ(Entries().size(), 1u);
}

TEST_F(IAPManagerTest, AnUnansweredSendLiftsTheOverlayAfterThirtySecondsWithANotice) {
    BoughtAndSent();
    ASSERT_NE(WaitingUI::GetInstance(), nullptr);
    EXPECT_TRUE(WaitingUI::GetInstance()->IsActive());
    Advance(29.0);
    EXPECT_TRUE(WaitingUI::GetInstance()->IsActive());
    Advance(1.5);
    EXPECT_FALSE(WaitingUI::GetInstance()->IsActive());
    EXPECT_TRUE(log.Contains("no confirmation of the purchase yet"));
    EXPECT_EQ(Entries().size(), 1u);
}

TEST_F(IAPManagerTest, AHeldSubscriptionIsSentAtStartAndSetsTheTrialFlag) {
    struct Case {
        bool held;
        std::string freeTrial;
        bool trial;
        size_t sent;
    };
    CharacterDataArrives();
    for (const Case& c : {Case{false, "false", true, 0}, Case{true, "true", true, 1},
                          Case{true, "false", false, 1}, Case{true, "unsupported", false, 1}}) {
        Store().GetOptions().heldSubscriptions.clear();
        if (c.held)
            Store().GetOptions().heldSubscriptions.insert("subs_monthly");
        Store().GetOptions().freeTrial = c.freeTrial;
        Restart();
        EXPECT_EQ(GlobalInfo::GetInstance().AvailableSubscriptionTrial, c.trial) << c.freeTrial;
        EXPECT_EQ(TakeBuys().size(), c.sent) << c.freeTrial;
        EXPECT_TRUE(Entries().empty());
    }
}

}  // namespace
}  // namespace Korvane::Testing
