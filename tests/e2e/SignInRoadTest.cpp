// The real korvane executable against the local game server, played through
// --control and checked through its --trace: a first start answers the
// consent screens, registers and lands in the first game scene, a second
// start shows no consent screen and signs in with the stored credentials, a connection lost during
// the initial data is rebuilt without a scene change, a useless version
// query still connects, and no socket 10 s after start sends one report.
//
// Each test has its own server (free ports) and data folder, so ctest may
// run them side by side.

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/RoadFixture.h"

namespace E2E {
namespace {

using namespace std::chrono_literals;
using Names = std::vector<std::string>;

// The scenes a first start loads on its way into the first tutorial fight.
const Names K_TUTORIAL_ROAD = {"startup", "connection", "loading", "arena02", "combatLogic"};

class SignInRoadTest : public RoadTest {
protected:
    void TearDown() override {
        client.Stop();
        // A clean exit: no crash, no sanitizer report, the settings saved.
        EXPECT_EQ(client.ExitCode(), 0);
        RoadTest::TearDown();
    }

    // The application's own quit: settings saved, exit code 0.
    void Quit() {
        EXPECT_EQ(client.Command({{"cmd", "quit"}}).value("ok", false), true);
        EXPECT_TRUE(client.WaitForExit(10s));
    }
    Json Control(const std::string& command, const Json& args = Json::object()) {
        Json reply = server.Control(command, args);
        EXPECT_TRUE(reply.value("ok", false)) << command << ": " << reply.dump();
        return reply;
    }
    // The commands the server took, by name, in order.
    Names ServerCommands() {
        const Json commands = Control("commands")["commands"];
        Names out;
        for (const Json& c : commands) out.push_back(c.value("command", ""));
        return out;
    }
    Json Accounts() { return Control("accounts")["accounts"]; }
    static size_t Count(const Names& names, const std::string& name) {
        return static_cast<size_t>(std::count(names.begin(), names.end(), name));
    }
    // Every credential the trace shows is masked.
    void ExpectNoSecretIn(const Json& value) {
        if (value.is_object()) {
            for (auto it = value.begin(); it != value.end(); ++it) {
                if (it.key() == "password" || it.key() == "push_key" || it.key() == "token")
                    EXPECT_EQ(*it, "***") << it.key();
                else
                    ExpectNoSecretIn(*it);
            }
        } else if (value.is_array()) {
            for (const Json& v : value) ExpectNoSecretIn(v);
        }
    }
};

TEST_F(SignInRoadTest, AFirstStartRegistersAndLandsInTheFirstTutorialFight) {
    StartClient();
    const Json arrived =
        client.Command({{"cmd", "wait"}, {"scene", "combatLogic"}, {"timeout_s", 30}});
    ASSERT_TRUE(arrived.value("ok", false)) << arrived.dump();
    Quit();

    EXPECT_EQ(client.ScenesLoaded(), K_TUTORIAL_ROAD);
    // Recovery by the game-service id finds nothing; the account is made at once.
    ASSERT_EQ(client.Steps("recovered").size(), 1u);
    EXPECT_EQ(client.Steps("recovered")[0]["found"], false);
    ASSERT_EQ(client.Steps("registered").size(), 1u);
    const Json accounts = Accounts();
    ASSERT_EQ(accounts.size(), 1u);
    const std::string userId = accounts[0]["id"];
    EXPECT_EQ(client.Steps("registered")[0]["user_id"], userId);
    ASSERT_EQ(client.Steps("logged_in").size(), 1u);
    EXPECT_EQ(client.Steps("initial_data_done").size(), 1u);
    ASSERT_EQ(client.Steps("character_ready").size(), 1u);
    const Json ready = client.Steps("character_ready")[0];
    EXPECT_EQ(ready["name"], accounts[0]["character"]["name_visible"]);
    EXPECT_EQ(ready["level"], 1);
    ASSERT_EQ(client.Steps("first_scene").size(), 1u);
    EXPECT_EQ(client.Steps("first_scene")[0]["scene"], "tutorial_fight");

    const Names commands = ServerCommands();
    ASSERT_GE(commands.size(), 4u);
    EXPECT_EQ(Names(commands.begin(), commands.begin() + 4),
              (Names{"c_recover", "c_register", "c_login", "c_get_initial_data"}));
    EXPECT_EQ(Count(commands, "c_get_my_character"), 1u);
    EXPECT_EQ(Count(commands, "c_get_tutorial_fight_data"), 1u);
    // The device registers with its push token.
    ASSERT_TRUE(Control("device_infos")["devices"].size() == 1u);
    EXPECT_GT(Control("device_infos")["devices"][0]["push_key_length"].get<int>(), 0);
    for (const Json& line : client.Lines()) ExpectNoSecretIn(line);
}

TEST_F(SignInRoadTest, ASecondStartLogsInWithTheStoredCredentialsWithoutRegistering) {
    StartClient();
    ASSERT_TRUE(client.WaitForScene("combatLogic", 30s));
    Quit();
    Control("commands", {{"clear", true}});

    Launch();
    ASSERT_TRUE(client.WaitForScene("combatLogic", 30s));
    Quit();
    // The answers were kept: neither consent screen again.
    EXPECT_TRUE(client.Lines("startup_screen").empty());
    for (const Json& shown : client.Lines("screen_shown")) {
        EXPECT_NE(shown.value("name", ""), "TOSAndPrivacy");
        EXPECT_NE(shown.value("name", ""), "Coppa");
    }
    const Names commands = ServerCommands();
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands[0], "c_login");
    EXPECT_EQ(Count(commands, "c_register"), 0u);
    EXPECT_EQ(Count(commands, "c_recover"), 0u);
    ASSERT_EQ(client.Steps("try_enter_game").size(), 1u);
    EXPECT_EQ(client.Steps("try_enter_game")[0]["decision"], "login");
    EXPECT_EQ(Accounts().size(), 1u);
    EXPECT_EQ(Accounts()[0]["logins"], 2);
}

struct SceneCase {
    const char* name;
    Json account;
    Names road;
};

class FirstSceneTest : public SignInRoadTest, public ::testing::WithParamInterface<SceneCase> {};

TEST_P(FirstSceneTest, AReturningPlayerLandsWhereTheStoredFlagsSay) {
    Json account = GetParam().account;
    account["id"] = "5f0c0ffee0000000000000a1";
    account["password"] = "pw-returning-7f3e";
    Control("add_account", account);
    // Credentials from an older client, not yet in protected form.
    SeedSettings(data,
                 {{"user_id", "5f0c0ffee0000000000000a1"}, {"password", "pw-returning-7f3e"}});
    StartClient();
    const std::string last = GetParam().road.back();
    ASSERT_TRUE(client.WaitForScene(last, 30s));
    client.Stop();
    EXPECT_EQ(client.ScenesLoaded(), GetParam().road);
    const Names commands = ServerCommands();
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands[0], "c_login");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FirstSceneTest,
    ::testing::Values(SceneCase{"Customized",
                                {{"is_customized", true}, {"tutorial_done", true}},
                                {"startup", "connection", "loading", "menuScene"}},
                      SceneCase{"TutorialBlockDone",
                                {{"is_customized", false}, {"last_completed_tutorial_block", 0}},
                                // The creation arena adds the tutorial for an uncustomised look.
                                {"startup", "connection", "loading", "arena00", "tutorialLogic"}},
                      SceneCase{"NothingDone", {{"is_customized", false}}, K_TUTORIAL_ROAD}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SignInRoadTest, AConnectionLostDuringTheInitialDataIsRebuiltWithoutASceneChange) {
    // The server cuts the transport after two of the burst's packs, once.
    Control("game_data_faults", {{"cut_initial_after_packs", 2}, {"times", 1}});
    StartClient();
    ASSERT_TRUE(client.WaitForScene("combatLogic", 40s));
    client.Stop();

    // Two logins on two sockets, the second asking for the data again.
    EXPECT_EQ(client.Steps("socket_connected").size(), 2u);
    EXPECT_EQ(client.Steps("logged_in").size(), 2u);
    EXPECT_EQ(client.Steps("try_enter_game").back()["decision"], "login");
    EXPECT_GE(client.Steps("initial_data_done").size(), 1u);
    const Names commands = ServerCommands();
    EXPECT_EQ(Count(commands, "c_login"), 2u);
    EXPECT_EQ(Count(commands, "c_register"), 1u);
    EXPECT_GE(Count(commands, "c_get_initial_data"), 2u);
    // The whole burst arrived after the rebuild.
    bool complete = false;
    for (const Json& line : client.Lines("event_received"))
        for (const Json& name : line.value("names", Json::array()))
            complete = complete || name == "trigger_initial_data_sent";
    EXPECT_TRUE(complete);
    // No restart through the connection scene, one first scene.
    EXPECT_EQ(client.ScenesLoaded(), K_TUTORIAL_ROAD);
    EXPECT_EQ(client.Steps("first_scene").size(), 1u);
}

struct VersionCase {
    const char* name;
    int status;
    Json body;
    const char* outcome;
};

class VersionQueryTest : public SignInRoadTest,
                         public ::testing::WithParamInterface<VersionCase> {};

TEST_P(VersionQueryTest, AUselessVersionReplyStillConnects) {
    Control("set_version_reply", {{"status", GetParam().status}, {"body", GetParam().body}});
    StartClient();
    ASSERT_TRUE(client.WaitForStep("logged_in", 30s));
    client.Stop();
    ASSERT_EQ(client.Steps("version_query").size(), 1u);
    EXPECT_EQ(client.Steps("version_query")[0]["outcome"], GetParam().outcome);
    ASSERT_EQ(client.Steps("connect").size(), 1u);
    EXPECT_EQ(client.Steps("connect")[0]["url"], server.Url() + "/core/");
    EXPECT_EQ(Control("version_queries")["queries"][0]["query"], (Json{{"platform", "android"}}));
}

INSTANTIATE_TEST_SUITE_P(Cases, VersionQueryTest,
                         ::testing::Values(VersionCase{"ServerError", 500, "oops", "ProtocolError"},
                                           VersionCase{"NotANumber", 200,
                                                       Json{{"staging_version", "abc"}}, "Success"},
                                           VersionCase{"NotJson", 200, "<html>", "Success"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SignInRoadTest, NoSocketTenSecondsAfterStartSendsOneFailureReport) {
    // The version and log endpoints answer; the socket endpoint does not.
    const std::string dead = "http://127.0.0.1:" + std::to_string(UnusedPort());
    std::string error;
    ASSERT_TRUE(client.Start(data,
                             {"--server", dead, "--version-url", server.Url(), "--log-url",
                              server.Url(), "--run-seconds", "16", "--control"},
                             temp.Path(), &error))
        << error;
    ASSERT_TRUE(client.AnswerConsent(&error)) << error;
    ASSERT_TRUE(client.WaitForStep("failure_report", 20s));
    // Well past the report: it is sent once.
    client.WaitFor([](const Json&) { return false; }, 2s);
    client.Stop();
    EXPECT_EQ(client.Steps("failure_report").size(), 1u);
    EXPECT_TRUE(client.Steps("logged_in").empty());

    const Json reports = Control("failure_reports")["reports"];
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]["content_type"], "application/x-www-form-urlencoded");
    const Json log = Json::parse(reports[0]["fields"]["data"].get<std::string>(), nullptr, false);
    ASSERT_TRUE(log.is_object()) << reports[0].dump();
    EXPECT_EQ(log.value("GetRequest Enter", ""), "A");
    EXPECT_EQ(log.value("OstrelWebRequest Success", ""), "B4");
    EXPECT_EQ(log.value("SetSocketServer URL", ""), "C");
    EXPECT_EQ(log.value("ConnectionUI Connect", ""), "D");
    EXPECT_TRUE(log.contains("SocketManager OpenSocket"));
    EXPECT_FALSE(log.contains("SocketManager OnConnect"));
    EXPECT_EQ(log.value("user id", "?"), "");
}

}  // namespace
}  // namespace E2E
