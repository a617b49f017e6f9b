// The --trace lines of the protocol: one per command sent, event received,
// acknowledgement either way and connection state change, secrets redacted.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Trace.h"
#include "tests/connection/ConnectionFixture.h"

namespace ConnectionTest {
namespace {

// Every check here reads the lines gathered since set-up, so those written by Connect and Login
// count too and shift the indices that the tests use.
class ProtocolTraceTest : public ConnectionFixture {
protected:
    // After the engine's set-up, which clears every trace hook.
    void SetUp() override {
        ConnectionFixture::SetUp();
        m_trace = std::make_unique<Platform::TraceCapture>();
    }
    void TearDown() override {
        // The capture goes while the engine is still up, the reverse of the order in SetUp.
        m_trace.reset();
        ConnectionFixture::TearDown();
    }
    std::vector<Json> Lines(std::string_view kind) {
        std::vector<Json> out;
        for (const auto& line : m_trace->Lines(kind)) out.push_back(Json::parse(line));
        return out;
    }
    bool Contains(std::string_view text) const { return m_trace->Contains(text); }

private:
    std::unique_ptr<Platform::TraceCapture> m_trace;
};

TEST_F(ProtocolTraceTest, OneLinePerCommandWithNameSeqKindAndRedactedData) {
    Connect();
    SendUnnumbered("c_login");
    Send("c_get_user");
    Send("c_get_initial_data");  // logged out: queued, not sent
    Login();

    const auto sent = Lines("command_sent");
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0]["kind"], "command_sent");
    EXPECT_EQ(sent[0]["command"], "c_login");
    EXPECT_TRUE(sent[0]["seq"].is_null());
    EXPECT_EQ(sent[0]["command_kind"], "unnumbered");
    EXPECT_EQ(sent[0]["data"]["password"], "***");
    EXPECT_EQ(sent[1]["command_kind"], "numbered");
    // The numbering starts here: the unnumbered c_login before it took no number, so c_get_user
    // gets 1.
    EXPECT_EQ(sent[1]["seq"], 1);
    EXPECT_EQ(sent[2]["command"], "c_get_initial_data");
    EXPECT_EQ(sent[2]["command_kind"], "buffered");
    // The command held back before the login leaves afterwards as a resend, so it has one
    // command_queued line and one command_sent line.
    EXPECT_EQ(sent[2]["resend"], true);
    // This searches the whole capture, so the text may not turn up in a line of any other kind
    // either.
    EXPECT_FALSE(Contains("hunter2"));
    ASSERT_EQ(Lines("command_queued").size(), 1u);
}

TEST_F(ProtocolTraceTest, ThePushTokenOfTheDeviceInfoIsRedacted) {
    ConnectAndLogin();
    Json& data = core->BeginCommand();
    data["push_key"] = "push-token-4711";
    data["device_model"] = "Headless";
    core->SendCommandToServer("c_send_device_info", data, true);

    const auto sent = Lines("command_sent");
    ASSERT_FALSE(sent.empty());
    // The last line is the one to read, because the login may have put commands of its own before
    // it.
    EXPECT_EQ(sent.back()["data"]["push_key"], "***");
    // Redaction goes by key: the neighbouring field of the same command keeps its value.
    EXPECT_EQ(sent.back()["data"]["device_model"], "Headless");
    EXPECT_FALSE(Contains("push-token-4711"));
}

TEST_F(ProtocolTraceTest, AcknowledgementsBothWaysAndEventsReceived) {
    ConnectAndLogin();
    Send("c_a");
    // This acknowledges c_a, the one command waiting, which gives removed 1 and buffered 0 below.
    Socket().Deliver("ack_sent_from_server", {{"last_ack", 1}});
    Socket().Deliver("subcommands_pack",
                     {{"seq", 2}, {"subcommands", Json::array({{{"command", "s_ok"}}})}});
    // The same seq 2 comes again, this time without subcommands. It is still traced as received,
    // at index 3 of the events, but is then dropped as a repeat and brings no third ack_sent line.
    Socket().Deliver("subcommands_pack", {{"seq", 2}});

    const auto acksSent = Lines("ack_sent");
    ASSERT_EQ(acksSent.size(), 2u);  // the login reply's and the pack's
    EXPECT_EQ(acksSent[1]["last_ack"], 2);
    const auto acksReceived = Lines("ack_received");
    ASSERT_EQ(acksReceived.size(), 1u);
    EXPECT_EQ(acksReceived[0]["removed"], 1);
    EXPECT_EQ(acksReceived[0]["buffered"], 0);

    const auto events = Lines("event_received");
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[2]["event"], "subcommands_pack");
    EXPECT_EQ(events[2]["subcommands"], 1);
    EXPECT_EQ(events[2]["names"], Json::array({"s_ok"}));
    ASSERT_EQ(Lines("packet_dropped").size(), 1u);
    EXPECT_EQ(Lines("packet_dropped")[0]["reason"], "repeat");
}

TEST_F(ProtocolTraceTest, ConnectionStateChangesAreTraced) {
    ConnectAndLogin();
    Socket().RaiseDisconnect();
    Step();
    Socket().RaiseConnect();

    std::vector<std::string> path;
    for (const auto& line : Lines("connection_state")) path.push_back(line["to"]);
    // The whole list is compared, so an extra, missing or reordered change fails as well.
    EXPECT_EQ(path, (std::vector<std::string>{"TRYING_TO_CONNECT", "WAITING_FOR_CONNECTION",
                                              "CLOSED", "CONNECTED"}));
}

TEST_F(ProtocolTraceTest, AClientThatNeverConnectedIsNotReportedConnected) {
    core->Initialize(K_URL);
    Layer()->Close();
    const auto lines = Lines("connection_state");
    // Initialize alone writes no state line; the single one comes from Close and goes straight
    // from NOT_CONNECTED to CLOSED.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["from"], "NOT_CONNECTED");
    EXPECT_EQ(lines[0]["to"], "CLOSED");
}

}  // namespace
}  // namespace ConnectionTest
