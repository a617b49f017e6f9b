// Every server event the client registers, fed maps and arguments of every
// wrong shape: nothing may throw, crash or corrupt the stream's state.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/connection/ConnectionFixture.h"

namespace ConnectionTest {
namespace {

const std::vector<std::string>& Events() {
    static const std::vector<std::string> events = {
        "ack_sent_from_server",     "command_error", "s_send_error", "disconnected",
        "subcommands_pack",         "s_login",       "s_register",   "s_recover",
        "s_send_password_by_email", "s_get_user"};
    return events;
}

// Arguments of every kind the wire can carry.
std::vector<Json> Junk() {
    const std::string big(100000, 'x');
    return {
        Json::object(),
        Json{{"seq", "x"}},
        Json{{"seq", nullptr}, {"last_ack", nullptr}},
        Json{{"seq", 1e308}, {"last_ack", -1e308}},
        Json{{"seq", std::numeric_limits<int64_t>::max()}, {"last_ack", "99999999999999999999"}},
        Json{{"seq", Json::array({1})}, {"last_ack", Json{{"n", 1}}}},
        Json{{"seq", true}, {"last_ack", false}},
        Json{{"subcommands", 5}},
        Json{{"subcommands", "[]"}},
        Json{{"subcommands", Json::array({1, "a", nullptr, Json::array(), Json::object()})}},
        Json{{"subcommands",
              Json::array({{{"command", 5}}, {{"command", Json::object()}}, {{"command", big}}})}},
        Json{{"error", 5}, {"command", Json::array()}},
        Json{{"error", "NOT_LOGGED_IN"}},
        Json{{"error", Json{{"error", "NOT_LOGGED_IN"}}}},
        Json{{"command", big}, {"password", big}},
        Json{{"a", Json{{"b", Json{{"c", Json::array({Json::object()})}}}}}},
        Json(5),
        Json("text"),
        Json(nullptr),
        Json::array(),
        Json(3.5),
    };
}

class RobustnessTest : public ConnectionFixture {};

TEST_F(RobustnessTest, EveryHandlerSurvivesAnyArgument) {
    Connect();
    Send("c_kept");
    for (const std::string& event : Events()) {
        for (const Json& arg : Junk()) {
            SCOPED_TRACE(event + " " + arg.dump().substr(0, 80));
            EXPECT_NO_THROW(Socket().Deliver(event, arg));
            EXPECT_NO_THROW(Socket().DeliverArgs(event, Json::array({arg, arg})));
        }
        EXPECT_NO_THROW(Socket().DeliverArgs(event, Json::array()));
        EXPECT_NO_THROW(Socket().DeliverArgs(event, Json("not an array")));
    }
    Step();
    // Junk maps log in (an "s_login" map without a seq is a valid reply), but
    // the stream is still whole: numbering goes on and the socket is the same.
    EXPECT_EQ(Net().SocketsMade(), 1);
    const int seq = core->Seq();
    Send("c_after");
    EXPECT_EQ(core->Seq(), seq + 1);
    EXPECT_GE(core->Ack(), 0);
}

TEST_F(RobustnessTest, JunkNeverMovesTheServerNumberingOrEmptiesTheBufferWhileLoggedIn) {
    ConnectAndLogin();
    Send("c_a");
    Send("c_b");
    const int ack = core->Ack();
    for (const Json& arg : Junk()) {
        if (arg.is_object() && arg.contains("last_ack"))
            continue;  // may acknowledge
        Socket().Deliver("subcommands_pack", arg);
        Socket().Deliver("ack_sent_from_server", arg);
    }
    EXPECT_EQ(core->Ack(), ack);
    EXPECT_EQ(core->GetCommandsBuffer().Size(), 2u);
}

}  // namespace
}  // namespace ConnectionTest
