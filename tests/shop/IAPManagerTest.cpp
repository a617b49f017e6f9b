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
    EXPECT_TRUE(Entries().empty());
    EXPECT_TRUE(Store().Unfinished().empty());
    // A second confirmation changes nothing and clears the flag again.
    purchases->IsMakingPurchase = true;
    Confirm(receipt);
    EXPECT_FALSE(purchases->IsMakingPurchase);
    EXPECT_TRUE(Entries().empty());
    EXPECT_TRUE(TakeBuys().empty());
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
    // Once the character is in, a later store choice sends again.
    StoreToUse("google");
    EXPECT_EQ(TakeBuys().size(), 1u);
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
