// The executable as a new user starts it: endpoints that are not URLs are
// refused at start with the reason, and a plain start says nothing about a
// localization that is in fact loaded.

#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/KorvaneProcess.h"
#include "tests/support/TempFolder.h"

namespace E2E {
namespace {

using namespace std::chrono_literals;

// The name becomes part of the generated test's name, so it must be unique and hold only letters,
// digits and underscores. The reason is searched for as a substring of the log, so the opening of
// a message is enough.
struct BadUrlCase {
    const char* name;
    std::vector<std::string> args;
    const char* reason;
};

class BadUrlTest : public ::testing::TestWithParam<BadUrlCase> {};

TEST_P(BadUrlTest, IsRefusedAtStartWithExitCodeTwoAndTheReason) {
    Platform::Testing::TempFolder temp;
    KorvaneProcess client;
    std::string error;
    // Start only has to launch the process here; the refusal itself is read from the exit code and
    // the log.
    ASSERT_TRUE(client.Start(temp.Path() / "data", GetParam().args, temp.Path(), &error)) << error;
    // The exit code means something only once the process has ended, so a client that keeps
    // running stops the test here.
    ASSERT_TRUE(client.WaitForExit(10s));
    EXPECT_EQ(client.ExitCode(), 2);
    EXPECT_NE(client.LogText().find(GetParam().reason), std::string::npos) << client.LogText();
    // No scene may have loaded, which shows the refusal came before the game proper began.
    EXPECT_TRUE(client.Lines("scene_loaded").empty());
}

// ServerFtp passes its value as --server=value, the others as two arguments, so both forms are
// covered. LogUrlWithUser has an accepted scheme and is still refused for the user part. Only the
// first case pins the message through to the quoted value.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadUrlTest,
    ::testing::Values(
        BadUrlCase{"ServerWithoutScheme",
                   {"--server", "localhost:3000"},
                   "--server needs an http, https, ws or wss URL, not \"localhost:3000\""},
        BadUrlCase{"ServerFtp", {"--server=ftp://example.test/"}, "--server needs an http"},
        BadUrlCase{"VersionUrlWord", {"--version-url", "staging"}, "--version-url needs an http"},
        BadUrlCase{
            "LogUrlWithUser", {"--log-url", "https://me@example.test"}, "--log-url needs an http"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LaunchTest, AStartShowsTheConsentTextsAndNoLocalizationWarning) {
    Platform::Testing::TempFolder temp;
    KorvaneProcess client;
    std::string error;
    // Nothing listens on the endpoints: only the start-up matters here.
    const std::string dead = "http://127.0.0.1:" + std::to_string(UnusedPort());
    ASSERT_TRUE(
        client.Start(temp.Path() / "data",
                     {"--server", dead, "--version-url", dead, "--log-url", dead, "--control"},
                     temp.Path(), &error))
        << error;
    // A reply without "ok" counts as a failure, and the read below needs the button to be there.
    const Json shown = client.Command(
        {{"cmd", "wait"}, {"path", "TOSAndPrivacy/Panel/AcceptButton"}, {"timeout_s", 20}});
    ASSERT_TRUE(shown.value("ok", false)) << shown.dump();
    const Json label =
        client.Command({{"cmd", "read"}, {"path", "TOSAndPrivacy/Panel/AcceptButton"}});
    // A reply that lacks "text" falls back to the empty string, so it fails just as a blank label
    // does.
    EXPECT_FALSE(label.value("text", "").empty()) << label.dump();
    EXPECT_TRUE(client.Command({{"cmd", "quit"}}).value("ok", false));
    ASSERT_TRUE(client.WaitForExit(10s));
    EXPECT_EQ(client.ExitCode(), 0);
    // Searched after the exit, so the log covers the run up to its shutdown.
    EXPECT_EQ(client.LogText().find("Localization not loaded"), std::string::npos)
        << client.LogText();
}

}  // namespace
}  // namespace E2E
