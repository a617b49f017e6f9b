// The command stream through a real CoreManager and SocketManager over the
// fake network: numbering, buffering, acknowledgements, the in-order rule,
// the resend timer and the login reply.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "tests/connection/ConnectionFixture.h"

namespace ConnectionTest {
namespace {

using Ints = std::vector<int>;
using Names = std::vector<std::string>;

// Adds exact timing to the connection fixture. The tests act as both ends of the line: they send
// through the core, deliver the server's events by hand, and then compare the emits that the fake
// network recorded with what is left in the core's buffer.
class CommandStreamTest : public ConnectionFixture {
protected:
    // Frames of a quarter second: exact in binary, so 5 s is exactly 20 frames.
    void AdvanceExactly(double seconds) { Advance(seconds, 0.25); }
    // Counts resends too, so a command sent once and resent once makes 2.
    size_t CommandCount() { return Net().Commands().size(); }
};

// The unnumbered command stands between two numbered ones, so if it used up a number, c_second
// would go out as 3.
TEST_F(CommandStreamTest, NumberedCommandsCountFromOneAndUnnumberedOnesTakeNoNumber) {
    ConnectAndLogin();
    Send("c_first", 1);
    SendUnnumbered("c_login");
    Send("c_second", 2);

    const auto commands = Net().Commands();
    ASSERT_EQ(commands.size(), 3u);
    // The dump is compared as text because the JSON type keeps insertion order, and a first send
    // puts data before seq.
    EXPECT_EQ(commands[0].dump(), R"({"command":"c_first","data":{"tag":1},"seq":1})");
    EXPECT_EQ(commands[1].dump(), R"({"command":"c_login","data":{"password":"hunter2"}})");
    EXPECT_EQ(commands[2]["seq"], 2);
    // Seq is the next number to give out, not the last one used.
    EXPECT_EQ(core->Seq(), 3);
}

// This command takes a number but is not put in the buffer, so it can leave before the login. The
// 16 s cover three resend periods of 5 s, and the login does not send it again either.
TEST_F(CommandStreamTest, NumberedUnbufferedCommandGoesOutLoggedOutAndIsNeverResent) {
    Connect();
    Send("c_send_password_by_email");
    EXPECT_EQ(Net().CommandSeqs(), Ints{1});
    EXPECT_TRUE(core->GetCommandsBuffer().Empty());

    Login();
    AdvanceExactly(16);
    EXPECT_EQ(Net().CommandNames(), Names{"c_send_password_by_email"});
}

TEST_F(CommandStreamTest, BufferedCommandWaitsWhileLoggedOutAndGoesAfterTheLoginAsSeqOne) {
    Connect();
    Send("c_get_initial_data");
    EXPECT_TRUE(Net().Commands().empty());
    // 11 s hold two resend periods, so the silence comes from the missing login and not from a
    // timer that is not yet due.
    AdvanceExactly(11);  // the resend timer sends nothing while logged out
    EXPECT_TRUE(Net().Commands().empty());

    Login();
    Send("c_next");
    EXPECT_EQ(Net().CommandNames(), (Names{"c_get_initial_data", "c_next"}));
    EXPECT_EQ(Net().CommandSeqs(), (Ints{1, 2}));
    // The resend keeps the wire's other key order.
    EXPECT_EQ(Net().Commands()[0].dump(),
              R"({"command":"c_get_initial_data","seq":1,"data":{"tag":0}})");
}

// Shows both fates of a command without a socket. The buffered one waits for the login and goes
// out as number 1, while the one meant to go at once is lost and only leaves log entries.
TEST_F(CommandStreamTest, CommandsSentBeforeTheSocketExistsAreKeptOrReported) {
    Platform::LogCapture log;
    Send("c_early");     // buffered, nothing to send it with
    Send("c_get_user");  // numbered, sent at once: no socket
    EXPECT_TRUE(log.Contains("Error in Emit, socket is closed. Command = command"));
    EXPECT_TRUE(log.Contains("not kept for resending"));

    ConnectAndLogin();
    EXPECT_EQ(Net().CommandNames(), Names{"c_early"});
    EXPECT_EQ(Net().CommandSeqs(), Ints{1});
}

TEST_F(CommandStreamTest, AcknowledgementFiveOverFourFiveSixLeavesSix) {
    ConnectAndLogin();
    // Moves the counter so that the three commands take 4, 5 and 6. An acknowledgement is
    // cumulative: 5 also settles 4, and repeating it removes nothing more.
    core->SetSeq(4);
    Send("c_a");
    Send("c_b");
    Send("c_c");
    Ack(5);
    EXPECT_EQ(core->GetCommandsBuffer().Seqs(), Ints{6});
    Ack(5);
    EXPECT_EQ(core->GetCommandsBuffer().Seqs(), Ints{6});
}

// One form of last_ack and the numbers that stay in the buffer out of 1, 2 and 3. The name becomes
// part of the test's name, so it must be unique and made of letters and digits.
struct AckFormCase {
    const char* name;
    Json lastAck;
    Ints left;
};

class AckFormTest : public CommandStreamTest, public ::testing::WithParamInterface<AckFormCase> {};

// A value read as 2 leaves only 3. A value that cannot be read must leave the whole buffer, since
// a wrong guess would drop commands the server has not confirmed.
TEST_P(AckFormTest, LastAckIsReadThroughItsTextAsADecimalInteger) {
    ConnectAndLogin();
    Send("c_a");
    Send("c_b");
    Send("c_c");
    Ack(GetParam().lastAck);
    EXPECT_EQ(core->GetCommandsBuffer().Seqs(), GetParam().left);
}

// True is not taken as 1, which would have removed the first command. 99999999999 does not fit an
// int and is refused, while the largest int is a valid number and empties the buffer. -2 can be
// read, but lies below every number in the buffer.
INSTANTIATE_TEST_SUITE_P(
    Forms, AckFormTest,
    ::testing::Values(
        AckFormCase{"Number", 2, {3}}, AckFormCase{"Text", "2", {3}},
        AckFormCase{"WholeFloat", 2.0, {3}}, AckFormCase{"Padded", " 2 ", {3}},
        AckFormCase{"Fraction", 2.5, {1, 2, 3}}, AckFormCase{"FractionText", "2.5", {1, 2, 3}},
        AckFormCase{"Word", "two", {1, 2, 3}}, AckFormCase{"Null", nullptr, {1, 2, 3}},
        AckFormCase{"Bool", true, {1, 2, 3}}, AckFormCase{"List", Json::array({2}), {1, 2, 3}},
        AckFormCase{"Map", Json{{"n", 2}}, {1, 2, 3}}, AckFormCase{"Huge", 1e300, {1, 2, 3}},
        AckFormCase{"BeyondInt", "99999999999", {1, 2, 3}}, AckFormCase{"MaxInt", 2147483647, {}},
        AckFormCase{"Negative", -2, {1, 2, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommandStreamTest, AcknowledgementWithoutLastAckChangesNothing) {
    ConnectAndLogin();
    Send("c_a");
    // The number is there under another key, and the core must not take it from there.
    Socket().Deliver("ack_sent_from_server", {{"ack", 1}});
    EXPECT_EQ(core->GetCommandsBuffer().Seqs(), Ints{1});
}

TEST_F(CommandStreamTest, PacksOneTwoTwoFourThreeAreTakenInOrderOnce) {
    Connect();
    Login(Json::object());  // no seq: the server's numbering starts at the first pack
    ASSERT_EQ(core->Ack(), 0);

    std::vector<bool> accepted;
    // A pack is taken only when its seq is one above the last taken. After 1 and 2, the second 2
    // is old and 4 skips 3, so both are refused. The 4 is not kept for later: once 3 arrives, Ack
    // stands at 3 and the server has to send 4 again.
    for (int seq : {1, 2, 2, 4, 3}) accepted.push_back(core->ProcessReceivedPacket({{"seq", seq}}));

    EXPECT_EQ(accepted, (std::vector<bool>{true, true, false, false, true}));
    EXPECT_EQ(Net().AcksSent(), (Ints{1, 2, 3}));
    EXPECT_EQ(core->Ack(), 3);
}

// The same numbers as above, but by way of the socket event, which shows that the event handler
// applies the order rule too and sends no acknowledgement for a refused pack.
TEST_F(CommandStreamTest, PacksFromTheSocketAreAcknowledgedInOrderOnly) {
    Connect();
    Login(Json::object());
    for (int seq : {1, 2, 2, 4, 3}) Pack(seq, Json::array({{{"command", "s_ok"}}}));
    EXPECT_EQ(Net().AcksSent(), (Ints{1, 2, 3}));
    EXPECT_EQ(core->Ack(), 3);
}

TEST_F(CommandStreamTest, PackWithoutSeqIsTakenButNotAcknowledged) {
    ConnectAndLogin();
    const int ack = core->Ack();
    // The login reply had seq 1 and was acknowledged, so the record is cleared before looking for
    // new acknowledgements.
    Net().ClearEmits();
    EXPECT_TRUE(core->ProcessReceivedPacket({{"subcommands", Json::array()}}));
    Socket().Deliver("subcommands_pack", {{"subcommands", Json::array()}});
    EXPECT_TRUE(Net().AcksSent().empty());
    EXPECT_EQ(core->Ack(), ack);
}

// One form of seq and whether the pack counts as the first of the stream.
struct SeqFormCase {
    const char* name;
    Json seq;
    bool accepted;
};

class SeqFormTest : public CommandStreamTest, public ::testing::WithParamInterface<SeqFormCase> {};

// The login reply without a seq leaves Ack at 0, so 1 is the one number in order. A refused pack
// must leave Ack at 0, or the real pack 1 would later be taken for a repeat.
TEST_P(SeqFormTest, SeqIsReadThroughItsTextAndAnythingElseIsDroppedUnacknowledged) {
    Connect();
    Login(Json::object());
    EXPECT_EQ(core->ProcessReceivedPacket({{"seq", GetParam().seq}}), GetParam().accepted);
    EXPECT_EQ(Net().AcksSent(), GetParam().accepted ? Ints{1} : Ints{});
    EXPECT_EQ(core->Ack(), GetParam().accepted ? 1 : 0);
}

// Zero and Negative are readable integers, refused because they are not the next number. The other
// refused forms are not whole numbers at all.
INSTANTIATE_TEST_SUITE_P(
    Forms, SeqFormTest,
    ::testing::Values(SeqFormCase{"Number", 1, true}, SeqFormCase{"Text", "1", true},
                      SeqFormCase{"WholeFloat", 1.0, true}, SeqFormCase{"Fraction", 1.5, false},
                      SeqFormCase{"Word", "one", false}, SeqFormCase{"Empty", "", false},
                      SeqFormCase{"Null", nullptr, false}, SeqFormCase{"Bool", true, false},
                      SeqFormCase{"List", Json::array({1}), false},
                      SeqFormCase{"Map", Json{{"seq", 1}}, false},
                      SeqFormCase{"Huge", 1e300, false}, SeqFormCase{"Zero", 0, false},
                      SeqFormCase{"Negative", -1, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommandStreamTest,
       UnacknowledgedCommandIsSentAgainFiveSecondsAfterTheLastSendThenEveryFive) {
    ConnectAndLogin();
    Step(0.25);  // the first frame arms the timer
    Send("c_a");
    // The resend is due on the 20th frame after the send. 4.75 s are 19 frames, so the count must
    // still stand, and one more frame of 0.25 s brings the resend. The same pair of steps then
    // checks the second period.
    AdvanceExactly(4.75);
    EXPECT_EQ(CommandCount(), 1u);
    AdvanceExactly(0.25);
    EXPECT_EQ(CommandCount(), 2u);
    AdvanceExactly(4.75);
    EXPECT_EQ(CommandCount(), 2u);
    AdvanceExactly(0.25);
    EXPECT_EQ(CommandCount(), 3u);
    EXPECT_EQ(Net().CommandSeqs(), (Ints{1, 1, 1}));

    Ack(1);
    // Four more periods pass with an empty buffer, and nothing is sent.
    AdvanceExactly(20);
    EXPECT_EQ(CommandCount(), 3u);
}

// The timer counts from the last send of any command. c_b goes out at t = 4, so the resend is due
// at t = 9, and it carries the whole buffer with the numbers unchanged.
TEST_F(CommandStreamTest, ANewSendPushesTheResendBackAndTheResendCarriesBoth) {
    ConnectAndLogin();
    Step(0.25);
    Send("c_a");
    AdvanceExactly(4);
    Send("c_b");
    AdvanceExactly(1);  // t = 5: the first resend would have been now
    EXPECT_EQ(Net().CommandSeqs(), (Ints{1, 2}));
    AdvanceExactly(3.75);
    EXPECT_EQ(CommandCount(), 2u);
    AdvanceExactly(0.25);  // t = 9
    EXPECT_EQ(Net().CommandSeqs(), (Ints{1, 2, 1, 2}));
}

TEST_F(CommandStreamTest, ResendTimerRunsOnRealTimeThroughAPausedGame) {
    ConnectAndLogin();
    Step(0.25);
    Send("c_a");
    // At scale 0 game time stands still, so a timer fed from scaled time would not reach 5 s here.
    Platform::Time::SetTimeScale(0.0f);
    AdvanceExactly(5);
    Platform::Time::SetTimeScale(1.0f);
    EXPECT_EQ(CommandCount(), 2u);
}

// An empty buffer reports -1 as its last number. Taking that plus one as the next number would
// give 0, so the login must leave the counter alone in this case.
TEST_F(CommandStreamTest, LoginReplyWithAnEmptyBufferKeepsSeqOne) {
    ConnectAndLogin();
    EXPECT_EQ(core->Seq(), 1);
    EXPECT_TRUE(Net().Commands().empty());
}

TEST_F(CommandStreamTest, LoginReplyIsAcknowledgedBeforeItIsAnnounced) {
    Connect();
    Send("c_waiting");
    LoginDoneProbe probe;
    Ints acksAtAnnounce;
    size_t commandsAtAnnounce = 0;
    // What was sent is copied inside the listener, because after the login the order of the events
    // could no longer be told. The event is static and the lambda refers to locals of this test,
    // so it must be removed before they go out of scope.
    const int id = Korvane::CoreManager::CoreManagerLoginDone.Add([&](const Json&) {
        acksAtAnnounce = Net().AcksSent();
        commandsAtAnnounce = Net().Commands().size();
    });
    Login(Json{{"seq", 1}, {"user", "u1"}});
    Korvane::CoreManager::CoreManagerLoginDone.Remove(id);

    EXPECT_EQ(acksAtAnnounce, Ints{1});
    EXPECT_EQ(commandsAtAnnounce, 1u);  // the buffer went out first
    ASSERT_EQ(probe.replies.size(), 1u);
    EXPECT_EQ(probe.replies[0]["user"], "u1");
}

TEST_F(CommandStreamTest, LoginReplyOutOfOrderLeavesTheClientLoggedInAndDoesNothingElse) {
    Connect();
    Send("c_waiting");
    LoginDoneProbe probe;
    // The first expected number is 1, so a reply with 2 is out of order. The login itself still
    // counts, but the buffer stays unsent, nothing is acknowledged and no listener is called.
    Login(Json{{"seq", 2}});
    EXPECT_TRUE(core->IsLoggedIn());
    EXPECT_TRUE(Net().Commands().empty());
    EXPECT_TRUE(Net().AcksSent().empty());
    EXPECT_TRUE(probe.replies.empty());
}

// The server has already seen 1 and 2. The waiting c_b must therefore go out again as 2, and c_c
// as 3. Renumbering from 1, as after a first login, would make c_b look like the command already
// acknowledged.
TEST_F(CommandStreamTest, SecondLoginWithoutResetKeepsTheNumbersTheServerHasSeen) {
    ConnectAndLogin();
    Send("c_a");
    Send("c_b");
    Ack(1);
    Net().ClearEmits();
    Login(Json{{"seq", 2}});  // a later login in the same session, no reset asked
    EXPECT_EQ(Net().CommandNames(), Names{"c_b"});
    EXPECT_EQ(Net().CommandSeqs(), Ints{2});
    Send("c_c");
    EXPECT_EQ(Net().CommandSeqs(), (Ints{2, 3}));
}

TEST_F(CommandStreamTest, BufferedDataIsTheSendersAtTheTimeOfSending) {
    ConnectAndLogin();
    Send("c_a", 1);
    Send("c_b", 2);  // the sender's map is cleared and refilled
    Net().ClearEmits();
    // No frame ran before the sends, so the first one of 0.25 s only arms the timer and the 5 s
    // follow it. If the buffer shared the sender's map, both resent commands would carry tag 2.
    AdvanceExactly(5.25);
    const auto commands = Net().Commands();
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0]["data"], (Json{{"tag", 1}}));
    EXPECT_EQ(commands[1]["data"], (Json{{"tag", 2}}));
}

}  // namespace
}  // namespace ConnectionTest
