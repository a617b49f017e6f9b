/*
 * Runs one local server and one client process per test and turns each player action into a JSON
 * control command whose answer is checked. SetUp starts only the server; the client starts later,
 * through Launch, StartClient or SignIn, so a test can first add accounts or write files. Taps,
 * walks and trace waits pass through Ok, which records a failure and also returns it, so helpers
 * chain with && and stop at the first step that fails. Sent, SentFrame and PackReceivedAfter send
 * no command: they look back over the trace lines the client object holds.
 */
#include "tests/e2e/RoadFixture.h"

#include <fstream>
#include <iostream>
#include <iterator>

namespace E2E {

using namespace std::chrono_literals;

namespace {

// A 30 s wait gives 40000 ms, so the client's own timeout can come back as an answer.
std::chrono::milliseconds AnswerLimit(double timeout_s) {
    // The client's own wait plus room for its answer to come back.
    return std::chrono::milliseconds(static_cast<int>(timeout_s * 1000) + 10000);
}

}  // namespace

// A server that fails to start is a fatal failure here, so gtest skips the test body but still
// runs TearDown.
void RoadTest::SetUp() {
    TestSupport::GameServerConfig config;
    config.path = "/core/";
    std::string error;
    ASSERT_TRUE(server.Start(config, &error)) << error;
    data = temp.Path() / "data";
}

void RoadTest::TearDown() {
    // The client stops while the server is still up, so the shutdown does not look like a lost
    // connection in the trace printed below.
    client.Stop();
    if (HasFailure())
        std::cerr << "---- client trace\n"
                  << client.TraceText() << "---- client log\n"
                  << client.LogText();
    server.Stop();
}

std::vector<std::string> RoadTest::ServerArgs() const {
    const std::string url = server.Url();
    return {"--server", url, "--version-url", url, "--log-url", url};
}

void RoadTest::Launch(const std::vector<std::string>& extra) {
    std::vector<std::string> args = ServerArgs();
    args.push_back("--control");
    args.insert(args.end(), extra.begin(), extra.end());
    std::string error;
    ASSERT_TRUE(client.Start(data, args, temp.Path(), &error)) << error;
}

void RoadTest::StartClient(const std::vector<std::string>& extra) {
    Launch(extra);
    // A failed ASSERT_TRUE inside Launch returns only from Launch, so the failure has to be looked
    // up here before the consent screens are answered.
    if (HasFatalFailure())
        return;
    std::string error;
    ASSERT_TRUE(client.AnswerConsent(&error)) << error;
}

void RoadTest::SignIn(const Json& account, const std::vector<std::string>& extra) {
    ASSERT_TRUE(account.contains("id") && account.contains("password")) << account.dump();
    const Json added = server.Control("add_account", account);
    ASSERT_TRUE(added.value("ok", false)) << added.dump();
    // Written before the client starts, so the credentials are already in its data folder at
    // launch.
    SeedSettings(data, {{"user_id", account["id"].get<std::string>()},
                        {"password", account["password"].get<std::string>()}});
    StartClient(extra);
}

void RoadTest::WaitForMenu(std::chrono::milliseconds limit) {
    ASSERT_TRUE(client.WaitFor(
        [](const Json& l) {
            return l.value("kind", "") == "main_menu" && l.value("step", 0) == 13;
        },
        limit));
    // The limit covers only the first wait; this one has its own 30 s, so the default call can
    // take 90 s.
    ASSERT_TRUE(client.WaitFor(
        [](const Json& l) {
            return l.value("kind", "") == "loading_screen" && l.value("state", "") == "removed";
        },
        30s));
}

bool RoadTest::Ok(const Json& command, std::chrono::milliseconds limit) {
    const Json answer = client.Command(command, limit);
    // EXPECT rather than ASSERT, which cannot be used in a function that returns a value. An
    // answer without "ok" counts as a failure.
    EXPECT_TRUE(answer.value("ok", false)) << command.dump() << " -> " << answer.dump();
    return answer.value("ok", false);
}

bool RoadTest::Walk(double dx, double dy, double seconds) {
    // The stick is placed where the touch begins, on the left half.
    constexpr double kX = 420;
    constexpr double kY = 400;
    // The same finger in every touch command makes them one continuous drag: with dx = 100 it goes
    // down at x 420, moves to 470 and 520, rests there and lifts at 520.
    constexpr int kFinger = 3;
    return Ok({{"cmd", "touch"}, {"finger", kFinger}, {"phase", "down"}, {"x", kX}, {"y", kY}}) &&
           Ok({{"cmd", "touch"},
               {"finger", kFinger},
               {"phase", "move"},
               {"x", kX + dx / 2},
               {"y", kY + dy / 2}}) &&
           Ok({{"cmd", "touch"},
               {"finger", kFinger},
               {"phase", "move"},
               {"x", kX + dx},
               {"y", kY + dy}}) &&
           Ok({{"cmd", "sleep"}, {"seconds", seconds}}) &&
           Ok({{"cmd", "touch"},
               {"finger", kFinger},
               {"phase", "up"},
               {"x", kX + dx},
               {"y", kY + dy}});
}

bool RoadTest::Click(const std::string& path, double timeout_s) {
    // Ok's default 40 s would cut off longer waits, so the limit grows with timeout_s.
    return Ok({{"cmd", "click"}, {"path", path}, {"timeout_s", timeout_s}}, AnswerLimit(timeout_s));
}

bool RoadTest::OpenFirstChapterMap() {
    return Click("PermanentCanvas/DropDownMenu/FightButton") &&
           Click("FightCanvas/CampaignButton") &&
           Click("CampaignCanvas/Scroll/Content/ChapterBlock0/ImageButton") &&
           Click("CampaignCanvas/Scroll/Content/ChapterBlock0/PlayButton");
}

std::string RoadTest::ReadText(const std::string& path) {
    // Bypasses Ok, so an answer without text gives "" and records no failure.
    return client.Command({{"cmd", "read"}, {"path", path}}).value("text", "");
}

bool RoadTest::WaitTrace(const std::string& kind, double timeout_s) {
    return Ok({{"cmd", "wait"}, {"trace", kind}, {"timeout_s", timeout_s}}, AnswerLimit(timeout_s));
}

bool RoadTest::WaitTrace(const std::string& kind, const Json& fields, double timeout_s) {
    return Ok({{"cmd", "wait"}, {"trace", kind}, {"fields", fields}, {"timeout_s", timeout_s}},
              AnswerLimit(timeout_s));
}

std::vector<Json> RoadTest::Sent(const std::string& name) const {
    std::vector<Json> out;
    for (const Json& line : client.Lines("command_sent"))
        if (line.value("command", "") == name && !line.value("resend", false))
            out.push_back(line["data"]);
    return out;
}

long long RoadTest::SentFrame(const std::string& name) const {
    // Unlike Sent, this does not filter out resends; the first matching line wins.
    for (const Json& line : client.Lines("command_sent"))
        if (line.value("command", "") == name)
            return line.value("frame", -1LL);
    return -1;
}

bool RoadTest::PackReceivedAfter(const std::string& subcommand, long long frame) const {
    for (const Json& line : client.Lines("event_received")) {
        // A line without a frame counts as -1 and is skipped for any frame from 0 up. Passing
        // SentFrame's -1 rules out no line by its frame, so check first that the command was sent.
        if (line.value("frame", -1LL) < frame)
            continue;
        for (const Json& name : line.value("names", Json::array()))
            if (name == subcommand)
                return true;
    }
    return false;
}

std::map<std::string, std::string> RoadTest::WriteTargets(const std::string& prefix) {
    const Json answer = client.Command({{"cmd", "write_targets"}, {"prefix", prefix}});
    EXPECT_TRUE(answer.value("ok", false)) << answer.dump();
    std::map<std::string, std::string> parts;
    const std::filesystem::path folder = answer.value("folder", "");
    for (const Json& target : answer.value("targets", Json::array())) {
        std::ifstream in(folder / target.value("file", ""), std::ios::binary);
        const std::string name = target.value("name", "");
        // "CreationPlayer.HeadDiffuse" is stored under "HeadDiffuse". Without a dot, npos + 1
        // wraps to 0 and the whole name is the key; if two names share the same remainder, the
        // later file replaces the earlier.
        parts[name.substr(name.find('.') + 1)] = {std::istreambuf_iterator<char>(in), {}};
    }
    return parts;
}

}  // namespace E2E
