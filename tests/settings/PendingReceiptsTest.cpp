/*
 * Checks how purchase receipts still waiting for the server are kept on disk. Some tests go
 * through the GameState calls, others use PendingReceiptsFile's encoding, decoding, Put and Write
 * directly; both meet in the one file that File() names, so what one side writes the other reads
 * back. A result of nullopt means that no usable set was found, which is kept apart from a set
 * that is empty. The later tests leave a half-finished, damaged or unreplaceable file in place
 * first and then check what the next call makes of it.
 */
#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/settings/GameState.h"
#include "foundation/settings/PendingReceiptsFile.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "tests/settings/SettingsTest.h"

namespace Korvane {
namespace {

namespace fs = std::filesystem;
using Receipts = PendingReceiptsFile::Receipts;
using Testing::SettingsTest;

class PendingReceipts : public SettingsTest {
protected:
    // Asks GameState for the path, so raw writes and Put land on the very file that the GameState
    // calls use.
    fs::path File() const { return fs::path(GameState::ReceiptsPath()); }

    // Finds the copies of damaged files by the start of their name: rfind with position 0 can
    // match only at the beginning. Directory order is unspecified, so callers should rely on the
    // number of entries, or on the single one, and not on their order.
    std::vector<fs::path> Aside() const {
        std::vector<fs::path> out;
        for (const auto& entry : fs::directory_iterator(DataDir()))
            if (entry.path().filename().string().rfind("prnvbsy.bin.damaged-", 0) == 0)
                out.push_back(entry.path());
        return out;
    }

    // Binary mode keeps line ends as given. The stream is a temporary that closes at the end of
    // the statement, so the bytes are in the file before the next call reads it.
    void WriteRaw(std::string_view bytes) const {
        std::ofstream(File(), std::ios::binary | std::ios::trunc) << bytes;
    }
};

TEST_F(PendingReceipts, FileLivesInTheDataFolder) {
    EXPECT_EQ(File(), DataDir() / "prnvbsy.bin");
}

TEST_F(PendingReceipts, ReadingWithoutAFileCreatesItEmptyAndGivesNone) {
    // The first read finds no file, the second finds the zero-byte file the first one made. Both
    // must give none, and the empty file must not stand in the way of the first add.
    EXPECT_EQ(GameState::GetAllPurchaseReceiptsNotValidatedByServerYet(), std::nullopt);
    ASSERT_TRUE(fs::exists(File()));
    EXPECT_EQ(fs::file_size(File()), 0u);
    EXPECT_EQ(GameState::GetAllPurchaseReceiptsNotValidatedByServerYet(), std::nullopt);
    ASSERT_TRUE(GameState::AddPurchaseReceiptNotValidatedByServerYet("GPA.1"));
    EXPECT_EQ(GameState::GetAllPurchaseReceiptsNotValidatedByServerYet(), Receipts{"GPA.1"});
}

TEST_F(PendingReceipts, AddAndRemoveKeepASet) {
    struct Step {
        bool add;
        std::string receipt;
        Receipts after;
    };
    // The rows build on each other: each `after` is the whole set left by all the rows so far.
    // Adding a receipt twice and removing an absent one both count as success and leave the set as
    // it was.
    const std::vector<Step> steps = {
        {true, "r1", {"r1"}},
        {true, "r1", {"r1"}},
        {true, "12345", {"r1", "12345"}},
        {false, "absent", {"r1", "12345"}},
        {false, "r1", {"12345"}},
        {false, "12345", {}},
    };
    for (const auto& step : steps) {
        const bool ok = step.add
                            ? GameState::AddPurchaseReceiptNotValidatedByServerYet(step.receipt)
                            : GameState::RemovePurchaseReceiptNotValidatedByServerYet(step.receipt);
        ASSERT_TRUE(ok) << step.receipt;
        // An emptied set is still a set: it reads as empty, not as none.
        EXPECT_EQ(GameState::GetAllPurchaseReceiptsNotValidatedByServerYet(), step.after)
            << (step.add ? "add " : "remove ") << step.receipt;
    }
}

TEST_F(PendingReceipts, EncodingRoundTripsAnyReceiptText) {
    // A set holding one empty receipt must not come back as the empty set. The text with a literal
    // backslash and n must not come back as a line feed, so the backslash itself has to be
    // escaped. The explicit length 10 is needed because a string built from the bare literal would
    // stop at the zero byte after "nul".
    const std::vector<Receipts> sets = {
        {},
        {""},
        {"plain", "with=equals", "with,comma"},
        {"line\nfeed", "carriage\rreturn", "back\\slash", "\\n literally"},
        {std::string("nul\0inside", 10), "ünïcödé 中文", std::string(10000, 'r')},
    };
    for (const auto& set : sets) {
        const std::string bytes = PendingReceiptsFile::Encode(set);
        EXPECT_EQ(PendingReceiptsFile::Decode(bytes), set);
    }
    // Fixes the exact bytes: version line, count, then one receipt per line, with the line feed
    // inside "b\nc" written as a backslash and an n. Round trips alone would still pass if encoder
    // and decoder changed together, and files already written would then be unreadable.
    EXPECT_EQ(PendingReceiptsFile::Encode({"a", "b\nc"}),
              "korvane-pending-receipts 1\n2\na\nb\\nc\n");
}

TEST_F(PendingReceipts, DecodingRefusesAnythingButAWholeSet) {
    const std::string good = PendingReceiptsFile::Encode({"alpha", "beta"});
    std::vector<std::string> damaged;
    // Tries each shorter beginning of a good file, down to one byte. The longest lacks just the
    // final line feed and must be refused too, since its last receipt may have been cut.
    for (size_t cut = 1; cut < good.size(); ++cut) damaged.push_back(good.substr(0, cut));
    // The rows without a remark have a bad count: negative, too large for 64 bits, or missing.
    damaged.insert(damaged.end(),
                   {
                       "korvane-pending-receipts 3\n0\n",          // unknown version
                       "korvane-pending-receipts 1\n3\na\nb\n",    // fewer receipts than counted
                       "korvane-pending-receipts 1\n1\na\nb\n",    // more than counted
                       "korvane-pending-receipts 1\n1\nbad\\x\n",  // unknown escape
                       "korvane-pending-receipts 1\n2\na\na\n",    // a repeated receipt
                       "korvane-pending-receipts 1\n-1\n",
                       "korvane-pending-receipts 1\n99999999999999999999999\n",
                       "korvane-pending-receipts 1\n\n",
                       "korvane-pending-receipts 1\r\n1\r\na\r\n",  // line ends changed by a copy
                       "\x80\x04\x95 binary from another serializer",
                   });
    for (const auto& bytes : damaged)
        EXPECT_EQ(PendingReceiptsFile::Decode(bytes), std::nullopt) << bytes;
}

TEST_F(PendingReceipts, EntriesKeepStoreAccountAndStateAndReadTheEarlierFormat) {
    using Entry = PendingReceiptsFile::Entry;
    using State = PendingReceiptsFile::EEntryState;
    // The third row puts tabs and backslashes inside the fields, because a raw tab separates
    // fields. The last row has three empty texts, which must still be read as fields that are
    // present.
    const PendingReceiptsFile::Entries entries = {
        {"GPA.1", "google_play", "acct-A", State::PAID},
        {"88123", "xsolla", "acct-B", State::AWAITING_PAYMENT},
        {"tab\there", "st\tore", "ac\\ct", State::PAID},
        {"", "", "", State::PAID},
    };
    // Decoding gives entries ordered by receipt, not in the order they were encoded. Here that is
    // "", "88123", "GPA.1", then the one with the tab.
    auto sorted = entries;
    std::sort(sorted.begin(), sorted.end(),
              [](const Entry& a, const Entry& b) { return a.receipt < b.receipt; });
    EXPECT_EQ(PendingReceiptsFile::DecodeEntries(PendingReceiptsFile::EncodeEntries(entries)),
              sorted);
    // The earlier format: no store, no account, paid.
    EXPECT_EQ(
        PendingReceiptsFile::DecodeEntries(PendingReceiptsFile::Encode({"b", "a"})),
        (PendingReceiptsFile::Entries{{"a", "", "", State::PAID}, {"b", "", "", State::PAID}}));
    // A version 2 line has exactly four fields: receipt, store, account and state. The repeated
    // row differs in store and account, which shows that the receipt alone identifies an entry.
    for (const char* damaged : {
             "korvane-pending-receipts 2\n1\nr\ts\ta\n",                       // a field short
             "korvane-pending-receipts 2\n1\nr\ts\ta\tpaid\tx\n",              // one too many
             "korvane-pending-receipts 2\n1\nr\ts\ta\tPAID\n",                 // unknown state
             "korvane-pending-receipts 2\n2\nr\ts\ta\tpaid\nr\tt\tb\tpaid\n",  // repeated
             "korvane-pending-receipts 1\n1\nr\tx\n",  // a raw tab in version 1
         })
        EXPECT_EQ(PendingReceiptsFile::DecodeEntries(damaged), std::nullopt) << damaged;
    // Put replaces the entry of the same receipt: a web order becomes paid.
    ASSERT_TRUE(
        PendingReceiptsFile::Put(File(), {"88123", "xsolla", "acct-B", State::AWAITING_PAYMENT}));
    ASSERT_TRUE(PendingReceiptsFile::Put(File(), {"88123", "xsolla", "acct-B", State::PAID}));
    EXPECT_EQ(PendingReceiptsFile::ReadEntries(File()),
              (PendingReceiptsFile::Entries{{"88123", "xsolla", "acct-B", State::PAID}}));
}

// The store and account are written when the receipt is first recorded: the
// server checks a receipt against the store it was bought in.
TEST_F(PendingReceipts, AReceiptRecordedAgainKeepsItsStoreAndAccount) {
    using State = PendingReceiptsFile::EEntryState;
    ASSERT_TRUE(PendingReceiptsFile::Put(File(), {"GPA.1", "amazon", "acct-A", State::PAID}));
    // Put reports success although it keeps the first store and account, so true does not mean
    // that the new values were taken.
    ASSERT_TRUE(PendingReceiptsFile::Put(File(), {"GPA.1", "google_play", "acct-B", State::PAID}));
    EXPECT_EQ(PendingReceiptsFile::ReadEntries(File()),
              (PendingReceiptsFile::Entries{{"GPA.1", "amazon", "acct-A", State::PAID}}));
    // An entry of the earlier format takes an account, and its store stays
    // unknown (sent under the store of the moment).
    ASSERT_TRUE(PendingReceiptsFile::Write(File(), {{"old", "", "", State::PAID}}));
    ASSERT_TRUE(PendingReceiptsFile::Put(File(), {"old", "google_play", "acct-A", State::PAID}));
    // The account was empty before the previous Put, which filled it with acct-A. Now it is set,
    // so acct-B is ignored.
    ASSERT_TRUE(PendingReceiptsFile::Put(File(), {"old", "amazon", "acct-B", State::PAID}));
    EXPECT_EQ(PendingReceiptsFile::ReadEntries(File()),
              (PendingReceiptsFile::Entries{{"old", "", "acct-A", State::PAID}}));
}

TEST_F(PendingReceipts, ACrashBeforeTheRenameLeavesTheOldSet) {
    ASSERT_TRUE(GameState::AddPurchaseReceiptNotValidatedByServerYet("paid-1"));
    ASSERT_TRUE(GameState::AddPurchaseReceiptNotValidatedByServerYet("paid-2"));
    // The writer died after writing (part of) its temporary file, before the rename.
    const std::string next = PendingReceiptsFile::Encode({"paid-1", "paid-2", "paid-3"});
    // Even a complete temporary file must not be taken for the set: only the rename makes it
    // count. The two rounds stand for a crash halfway through writing and one just before the
    // rename.
    for (const std::string& partial : {next.substr(0, next.size() / 2), next}) {
        std::ofstream(File().string() + ".tmp-4242-17", std::ios::binary | std::ios::trunc)
            << partial;
        Restart();
        EXPECT_EQ(GameState::GetAllPurchaseReceiptsNotValidatedByServerYet(),
                  (Receipts{"paid-1", "paid-2"}));
    }
    // Writing goes on from the old set.
    ASSERT_TRUE(GameState::AddPurchaseReceiptNotValidatedByServerYet("paid-3"));
    EXPECT_EQ(GameState::GetAllPurchaseReceiptsNotValidatedByServerYet(),
              (Receipts{"paid-1", "paid-2", "paid-3"}));
    // A leftover temporary file is not damage, so nothing may have been moved aside.
    EXPECT_TRUE(Aside().empty());
}

TEST_F(PendingReceipts, ADamagedFileIsMovedAsideReportedAndANewSetStarts) {
    struct Case {
        const char* what;
        bool readFirst;  // reading all finds it, else adding does
    };
    for (const Case c : {Case{"read all", true}, Case{"add", false}}) {
        // Clears the copy from the round before, so that the count of exactly one below holds for
        // both rounds.
        for (const auto& path : Aside()) fs::remove(path);
        const std::string garbage = "korvane-pending-receipts 1\n5\nonly-one\n";
        WriteRaw(garbage);
        Platform::LogCapture log;
        if (c.readFirst) {
            EXPECT_EQ(GameState::GetAllPurchaseReceiptsNotValidatedByServerYet(), std::nullopt)
                << c.what;
            // After damage the read leaves no file behind, unlike a read that finds none and
            // creates an empty one.
            EXPECT_FALSE(fs::exists(File())) << c.what;
        }
        // In the second round this add is the first call to meet the damage. It must move the file
        // aside and still record its own receipt.
        ASSERT_TRUE(GameState::AddPurchaseReceiptNotValidatedByServerYet("fresh")) << c.what;
        EXPECT_EQ(GameState::GetAllPurchaseReceiptsNotValidatedByServerYet(), Receipts{"fresh"})
            << c.what;
        EXPECT_TRUE(log.Contains("damaged receipts file kept as")) << c.what;
        EXPECT_GE(log.Count(Platform::LogLevel::Error), 1u) << c.what;
        // The damaged content is kept for support, byte for byte.
        const auto aside = Aside();
        ASSERT_EQ(aside.size(), 1u) << c.what;
        EXPECT_EQ(Platform::Files::ReadAll(aside[0]), garbage) << c.what;
    }
}

TEST_F(PendingReceipts, AFailedWriteIsReportedAndChangesNothing) {
    ASSERT_TRUE(GameState::AddPurchaseReceiptNotValidatedByServerYet("kept"));
    // Something that is not a file stands where the set goes: it can neither
    // be read nor be replaced.
    fs::remove(File());
    // A directory under the file's name makes reading and replacing fail without relying on
    // permissions, which some accounts ignore.
    fs::create_directory(File());
    Platform::LogCapture log;
    EXPECT_FALSE(GameState::AddPurchaseReceiptNotValidatedByServerYet("new"));
    EXPECT_FALSE(GameState::RemovePurchaseReceiptNotValidatedByServerYet("kept"));
    EXPECT_EQ(GameState::GetAllPurchaseReceiptsNotValidatedByServerYet(), std::nullopt);
    EXPECT_TRUE(fs::is_directory(File()));
    // Three calls failed above, and the log must hold at least as many errors.
    EXPECT_GE(log.Count(Platform::LogLevel::Error), 3u);
}

}  // namespace
}  // namespace Korvane
