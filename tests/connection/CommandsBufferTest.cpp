// The resend buffer on its own: keys, insertion order, acknowledgement scans
// and the renumbering after a login.

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include <nlohmann/json.hpp>

#include "connection/CommandsBuffer.h"

namespace {

using Json = nlohmann::ordered_json;
using Korvane::CommandBufferItem;
using Korvane::CommandsBuffer;

// The data repeats the seq the item was made with, so a test can still tell the items apart after
// they have been renumbered.
CommandBufferItem Item(int seq, const std::string& name = "c_test") {
    return CommandBufferItem(seq, name, Json{{"n", seq}});
}

// Expects each key to be new, so a list with a repeated number fails the test. It uses EXPECT
// because gtest's ASSERT macros cannot be used in a function that returns a value.
CommandsBuffer Filled(const std::vector<int>& seqs) {
    CommandsBuffer buffer;
    for (int seq : seqs) EXPECT_TRUE(buffer.AddBufferItem(seq, Item(seq)));
    return buffer;
}

TEST(CommandsBufferTest, KeepsInsertionOrderAndNeverReplacesAKey) {
    // The keys are out of numeric order on purpose: a container sorted by key would give 3, 7, 9.
    CommandsBuffer buffer = Filled({7, 3, 9});
    CommandBufferItem later(3, "c_later", Json{{"n", "later"}});
    // The refused item leaves the old one in place, so Find still returns c_test under 3.
    EXPECT_FALSE(buffer.AddBufferItem(3, later));
    EXPECT_EQ(buffer.Seqs(), (std::vector<int>{7, 3, 9}));
    EXPECT_EQ(buffer.Find(3)->Command(), "c_test");
    EXPECT_EQ(buffer.HighestSeq(), 9);
}

TEST(CommandsBufferTest, ItemKeepsItsOwnSnapshotOfTheData) {
    Json data = {{"a", 1}, {"nested", {{"b", 2}}}};
    CommandBufferItem item(1, "c_x", data);
    // Both levels are changed, since a copy of the top level alone would still let the nested 99
    // through.
    data["a"] = 99;
    data["nested"]["b"] = 99;
    EXPECT_EQ(item.Data(), (Json{{"a", 1}, {"nested", {{"b", 2}}}}));
    // Data that is not a map is stored as an empty map, never as garbage.
    EXPECT_EQ(CommandBufferItem(2, "c_y", Json::array({1})).Data(), Json::object());
}

// Acknowledgements applied in turn to one buffer. The reference is where the next scan starts: the
// last key removed, or 0 when nothing has been removed.
struct AckCase {
    const char* name;
    std::vector<int> buffered;
    std::vector<int> acks;
    std::vector<int> left;
    int reference;
};

class AckScanTest : public ::testing::TestWithParam<AckCase> {};

// Checks the reference along with the keys, because a wrong reference shows only later, when an
// acknowledgement skips keys it should have removed.
TEST_P(AckScanTest, RemovesKeysFromTheReferenceUpToTheAck) {
    const AckCase& c = GetParam();
    CommandsBuffer buffer = Filled(c.buffered);
    for (int ack : c.acks) buffer.RemoveBufferItemsFrom(ack);
    EXPECT_EQ(buffer.Seqs(), c.left);
    EXPECT_EQ(buffer.FirstSeqIndexReference(), c.reference);
}

// In the gap case, an ack of 5 over 1, 2, 8, 9 removes 1 and 2 and leaves the reference at 2, the
// last key found, not at 5. The ack of 4 after 6 lies below the reference of 6 and has no effect.
INSTANTIATE_TEST_SUITE_P(
    Cases, AckScanTest,
    ::testing::Values(AckCase{"AckFiveOverFourFiveSix", {4, 5, 6}, {5}, {6}, 5},
                      AckCase{"SecondAckFiveRemovesNothing", {4, 5, 6}, {5, 5}, {6}, 5},
                      AckCase{"AckBelowEverything", {4, 5, 6}, {3}, {4, 5, 6}, 0},
                      AckCase{"AckOfAll", {1, 2, 3}, {3}, {}, 3},
                      AckCase{"AckInsideAGap", {1, 2, 8, 9}, {5}, {8, 9}, 2},
                      AckCase{"NegativeAck", {1, 2}, {-4}, {1, 2}, 0},
                      AckCase{"AckBelowTheReferenceDoesNothing", {2, 6, 7}, {6, 4}, {7}, 6},
                      // A hostile number is as cheap as any other.
                      AckCase{"HugeAck", {1, 2, 3}, {std::numeric_limits<int>::max()}, {}, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommandsBufferTest, KeysBelowTheReferenceAreNotVisitedAgain) {
    CommandsBuffer buffer = Filled({7});
    buffer.RemoveBufferItemsFrom(7);
    // Key 3 enters below the reference of 7, so the scan for 9 starts above it and leaves it in
    // the buffer, although 3 is less than 9.
    ASSERT_TRUE(buffer.AddBufferItem(3, Item(3)));
    buffer.RemoveBufferItemsFrom(9);
    EXPECT_EQ(buffer.Seqs(), (std::vector<int>{3}));
    // The login reply starts the scan from 0 again.
    buffer.ResetBufferIndexReference();
    buffer.RemoveBufferItemsFrom(3);
    EXPECT_TRUE(buffer.Empty());
}

TEST(CommandsBufferTest, RemoveBufferItemMovesTheReferenceEvenForAnAbsentKey) {
    CommandsBuffer buffer = Filled({1, 2, 3});
    buffer.RemoveBufferItem(2);
    EXPECT_EQ(buffer.Seqs(), (std::vector<int>{1, 3}));
    // Key 40 does not exist, yet the reference moves to it. Keys 1 and 3 now lie below it, and an
    // acknowledgement of 3 finds them only after the reset. The return value of 2 is the number of
    // items removed.
    buffer.RemoveBufferItem(40);
    EXPECT_EQ(buffer.FirstSeqIndexReference(), 40);
    buffer.ResetBufferIndexReference();
    EXPECT_EQ(buffer.RemoveBufferItemsFrom(3), 2u);
    EXPECT_TRUE(buffer.Empty());
}

// Insertion order decides the new numbers, not the old keys: 12, 2, 30 become 1, 2, 3. The return
// value is the last number given out, from which the caller can go on counting.
TEST(CommandsBufferTest, RenumbersInInsertionOrderAndSendsInThatOrder) {
    CommandsBuffer buffer;
    buffer.AddBufferItem(12, Item(12, "c_first"));
    buffer.AddBufferItem(2, Item(2, "c_second"));
    buffer.AddBufferItem(30, Item(30, "c_third"));

    std::vector<Json> sent;
    const int last = buffer.PrepareAndSendBuffer([&](const Json& e) { sent.push_back(e); });

    EXPECT_EQ(last, 3);
    EXPECT_EQ(buffer.Seqs(), (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(sent.size(), 3u);
    // Only the envelope gets the new number, and the data still says 12. Here seq comes before
    // data, unlike in a first send.
    EXPECT_EQ(sent[0].dump(), R"({"command":"c_first","seq":1,"data":{"n":12}})");
    EXPECT_EQ(sent[1]["command"], "c_second");
    EXPECT_EQ(sent[2]["seq"], 3);
    // The new keys are real keys: an acknowledgement finds them.
    buffer.ResetBufferIndexReference();
    buffer.RemoveBufferItemsFrom(2);
    EXPECT_EQ(buffer.Seqs(), (std::vector<int>{3}));
}

// -1 cannot be mistaken for a number that was sent, so a caller can tell that there was nothing to
// send.
TEST(CommandsBufferTest, SendingAnEmptyBufferReportsMinusOne) {
    CommandsBuffer buffer;
    int calls = 0;
    EXPECT_EQ(buffer.PrepareAndSendBuffer([&](const Json&) { ++calls; }), -1);
    EXPECT_EQ(calls, 0);
}

// The emitter removes the item being sent while the send is still running. A loop over the live
// container would lose its place, so the send has to work from something the emitter cannot
// change. The result is still 3, although the buffer is empty by then.
TEST(CommandsBufferTest, AnEmitterThatChangesTheBufferDoesNotDisturbTheSend) {
    CommandsBuffer buffer = Filled({1, 2, 3});
    std::vector<int> sent;
    // As a server that acknowledges each command the moment it arrives.
    const int last = buffer.SendBuffer([&](const Json& e) {
        sent.push_back(e["seq"].get<int>());
        buffer.RemoveBufferItemsFrom(e["seq"].get<int>());
    });
    EXPECT_EQ(sent, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(last, 3);
    EXPECT_TRUE(buffer.Empty());
}

}  // namespace
