// From the login reply to the first game scene: the initial data, the device
// info once the push token is there, the character, the first scene by the
// stored flags (once per start-up, never after a reconnection), and logout.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "connection/ConnectionManager.h"
#include "connection/CoreManager.h"
#include "connection/SocketManager.h"
#include "fight/NewTutorialCombatHelper.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/scenes/LoadingManager.h"
#include "foundation/settings/GameState.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/services/CrashReporter.h"
#include "platform/services/PushService.h"
#include "tests/signin/SignInFixture.h"

namespace SignInTest {
namespace {

using Korvane::ConnectionManager;
using Korvane::GameState;
using Korvane::LoadingManager;

using Names = std::vector<std::string>;

// Adds the steps shared by the start-up tests and counts how often the tutorial fight is asked
// for. The helpers build on each other: SignIn must come before CharacterBurst or Reconnect,
// because both need a socket.
class StartupRoadTest : public SignInFixture {
protected:
    void SetUp() override {
        SignInFixture::SetUp();
        m_tutorial = ConnectionManager::OnStartFightTutorial.Add([this] { ++tutorialFights; });
    }
    void TearDown() override {
        // The event is static and its handler captures this test, so it must be removed before the
        // object goes away.
        ConnectionManager::OnStartFightTutorial.Remove(m_tutorial);
        SignInFixture::TearDown();
    }

    // Signed in with stored credentials and logged in.
    void SignIn() {
        // The credentials must be stored before Connect, because the sign-in decides from them
        // during the frames Connect runs. With both present it sends c_login and nothing else.
        GameState::SetUserId("u1");
        GameState::SetUserPassword("p1");
        Connect();
        ASSERT_EQ(CommandNames(), Names{"c_login"});
        LoginReply();
    }
    // The server's character burst as the handlers store it.
    void CharacterBurst(bool customized, bool tutorialDone, int block, int level = 7) {
        // The records travel in one pack and the trigger in the next, so all flags are stored by
        // the time the trigger makes the client act on them.
        Pack(Json::array(
            {{{"command", "s_update_name_visible"}, {"name_visible", "Ysolde#4821"}},
             {{"command", "s_update_level"}, {"level", level}},
             {{"command", "s_update_tutorial_done"}, {"tutorial_done", tutorialDone}},
             {{"command", "s_update_last_completed_tutorial_block"},
              {"last_completed_tutorial_block", block}},
             {{"command", "s_update_is_character_customized"}, {"is_customized", customized}}}));
        Trigger("trigger_get_my_character_data_sent");
    }
    // The socket drops; the next frame rebuilds it and it connects again.
    void Reconnect() {
        // Socket() is called again after the frame because the rebuild has replaced the socket; a
        // pointer kept from before the drop would refer to the old one.
        Socket()->RaiseDisconnect();
        Step();
        Socket()->RaiseConnect();
        SettleSignIn();
    }
    // The scenes the loading manager was asked for; empty when none.
    static std::vector<std::string> SceneAsked() {
        // There may be no loading manager yet, which counts as no scene asked for.
        const LoadingManager* loading = LoadingManager::Instance();
        return loading ? loading->GetScenesToLoad() : std::vector<std::string>{};
    }

    int tutorialFights = 0;

private:
    int m_tutorial = 0;
};

TEST_F(StartupRoadTest, TheLoginAsksForTheDataAndTheDeviceInfoFollowsTheToken) {
    SignIn();
    EXPECT_EQ(CommandNames(), (Names{"c_login", "c_get_initial_data"}));
    // The token comes in a later frame; then the device registers.
    Step();
    Step();
    ASSERT_EQ(CommandNames(), (Names{"c_login", "c_get_initial_data", "c_send_device_info"}));
    const Json data = LastCommand()["data"];
    EXPECT_EQ(data["device_unique_id"], Platform::Application::DeviceUniqueIdentifier());
    EXPECT_EQ(data["device_model"], Platform::Application::DeviceModel());
    EXPECT_EQ(data["platform"], "android");
    EXPECT_FALSE(data["push_key"].get<std::string>().empty());

    // The end of the initial data is what prompts the request for the character.
    Trigger("trigger_initial_data_sent");
    EXPECT_EQ(CommandNames().back(), "c_get_my_character");
}

TEST_F(StartupRoadTest, WithoutAPushTokenTheDeviceInfoIsNeverSent) {
    // Set before SignIn, since the login is what starts the wait for a token. Thirty seconds of
    // clock time then show that no timeout sends the device info without one.
    Platform::PushMessaging::Local()->GetOptions().token =
        Platform::LocalPushService::ETokenOutcome::NEVER;
    SignIn();
    Advance(30.0);
    EXPECT_EQ(Count("c_send_device_info"), 0u);

    Platform::PushMessaging::Local()->GetOptions().token =
        Platform::LocalPushService::ETokenOutcome::FAILED;
    // A second login reply starts another attempt, this time with a token request that fails
    // instead of staying open.
    LoginReply();
    Advance(1.0);
    EXPECT_EQ(Count("c_send_device_info"), 0u);
}

TEST_F(StartupRoadTest, TwoLoginsWhileTheTokenIsAwaitedSendTheDeviceInfoOnce) {
    // One second is long enough for both logins to happen while the first token request is still
    // open.
    Platform::PushMessaging::Local()->GetOptions().tokenDelaySeconds = 1.0;
    SignIn();
    // Acknowledges the first request, so the second c_get_initial_data counted below comes from
    // the new login and not from a resend.
    Answer("ack_sent_from_server", {{"last_ack", 1}});
    Reconnect();
    LoginReply();
    // Two seconds pass the one-second delay, so a duplicate device info would have shown up by
    // now.
    Advance(2.0);
    EXPECT_EQ(Count("c_get_initial_data"), 2u);
    EXPECT_EQ(Count("c_send_device_info"), 1u);
}

// One set of stored flags and the start they lead to. A block of -1 means none completed; 0
// already counts as the first one done.
struct SceneCase {
    const char* name;
    bool customized;
    bool tutorialDone;
    int block;
    // Empty: the first tutorial fight.
    std::string scene;
};

class FirstSceneTest : public StartupRoadTest, public ::testing::WithParamInterface<SceneCase> {};

TEST_P(FirstSceneTest, TheStoredFlagsChooseTheFirstScene) {
    const SceneCase& c = GetParam();
    SignIn();
    Trigger("trigger_initial_data_sent");
    CharacterBurst(c.customized, c.tutorialDone, c.block);

    // Choosing the first scene ends the first connection, which is what keeps later bursts from
    // choosing again.
    EXPECT_FALSE(core->IsFirstConnection());
    // The tutorial fight is announced through an event and asks for no scene by itself, so each
    // branch also checks that the other way was not taken.
    if (c.scene.empty()) {
        EXPECT_EQ(tutorialFights, 1);
        EXPECT_TRUE(SceneAsked().empty());
    } else {
        EXPECT_EQ(tutorialFights, 0);
        EXPECT_EQ(SceneAsked(), std::vector<std::string>{c.scene});
    }
    // The crash reporter gets the stored account id in the course of the sign-in.
    EXPECT_EQ(Platform::CrashReporting::Instance().UserId(), "u1");
    const auto ready = Steps("character_ready");
    ASSERT_EQ(ready.size(), 1u);
    EXPECT_EQ(ready[0]["name"], "Ysolde#4821");
    EXPECT_EQ(ready[0]["level"], 7);
}

// The rows fix the order of precedence. A customized character goes to the menu whatever the
// tutorial flags say; otherwise a finished tutorial or any block from 0 up leads to arena00. Only
// {false, false, -1} starts the tutorial fight. GoogleTest builds test names from the name field,
// so it may hold only letters, digits and underscores and must be unique.
INSTANTIATE_TEST_SUITE_P(Cases, FirstSceneTest,
                         ::testing::Values(SceneCase{"Customized", true, false, -1, "menuScene"},
                                           SceneCase{"CustomizedOutranksTutorial", true, true, 3,
                                                     "menuScene"},
                                           SceneCase{"TutorialDone", false, true, -1, "arena00"},
                                           SceneCase{"FirstBlockDone", false, false, 0, "arena00"},
                                           SceneCase{"LaterBlockDone", false, false, 2, "arena00"},
                                           SceneCase{"NothingDone", false, false, -1, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartupRoadTest, AfterAReconnectionTheSameBurstOnlyRefreshesTheRecords) {
    SignIn();
    Trigger("trigger_initial_data_sent");
    CharacterBurst(true, true, 0);
    ASSERT_EQ(SceneAsked(), std::vector<std::string>{"menuScene"});
    // Empties the request list, so a scene found at the end can only come from the second burst.
    LoadingManager::Instance()->LoadScenes({});

    // The socket drops; the next frame rebuilds it and the sign-in runs again.
    ClearEmits();
    Reconnect();
    ASSERT_EQ(SocketsMade(), 2);
    ASSERT_EQ(CommandNames(), Names{"c_login"});
    // The new login asks for a reset, which fits LoginReply starting the server's numbering at 1
    // again.
    EXPECT_EQ(LastCommand()["data"]["reset"], 1);
    LoginReply();
    Trigger("trigger_initial_data_sent");
    // Level 8 instead of the default 7 shows that the records were stored a second time although
    // no scene followed.
    CharacterBurst(true, true, 0, 8);

    EXPECT_EQ(Korvane::CharacterManager::Player.Level, 8);
    EXPECT_TRUE(SceneAsked().empty());
    EXPECT_EQ(tutorialFights, 0);
    // The trace was never cleared, so this single line stems from the first burst.
    EXPECT_EQ(Steps("first_scene").size(), 1u);
}

TEST_F(StartupRoadTest, ADropDuringTheInitialBurstSignsInAgainAndTheFirstSceneLoadsOnce) {
    SignIn();
    Answer("ack_sent_from_server", {{"last_ack", 1}});
    // Part of the initial data without its closing trigger, so the connection drops in the middle
    // of the burst.
    Pack(Json::array({{{"command", "s_update_coins_for_rating"}, {"coins_for_rating", 50}}}));
    Reconnect();
    // The emits are not cleared here, so the list shows both sign-ins: the first login with its
    // data request, then the second login still waiting for its reply.
    EXPECT_EQ(CommandNames(), (Names{"c_login", "c_get_initial_data", "c_login"}));
    LoginReply();
    // The request was taken before the drop; the new login asks again.
    EXPECT_EQ(Count("c_get_initial_data"), 2u);
    Trigger("trigger_initial_data_sent");
    // The first burst never reached the character, so this is still the first connection and the
    // scene choice is open. With nothing completed, it falls on the tutorial fight.
    CharacterBurst(false, false, -1);
    EXPECT_EQ(tutorialFights, 1);
    EXPECT_EQ(Steps("first_scene").size(), 1u);
}

TEST_F(StartupRoadTest, LogoutForgetsTheAccountAndReturnsOnceTheServerDroppedTheDevice) {
    SignIn();
    Trigger("trigger_initial_data_sent");
    CharacterBurst(true, true, 0);
    // Each value differs from what logout leaves behind, so a field that is not wiped shows up
    // below.
    GameState::SetGooglePlayId("gp");
    GameState::SetUserEmail("ann@example.com");
    GameState::SetTempUserId("u9");
    GameState::SetFightsPlayedForRating(4);
    GameState::SetMusicVolume(0.8f);
    LoadingManager::Instance()->LoadScenes({});
    ClearEmits();

    // Logout works in two stages. The account data goes at once, while the socket stays open so
    // that the server can be told to forget the device; the way back waits for its answer.
    manager->Logout();
    EXPECT_EQ(GameState::GetUserId(), "");
    EXPECT_EQ(GameState::GetUserPassword(), "");
    EXPECT_EQ(GameState::GetGooglePlayId(), "");
    EXPECT_EQ(GameState::GetUserEmail(), "");
    EXPECT_EQ(GameState::GetTempUserId(), "");
    EXPECT_EQ(GameState::GetFightsPlayedForRating(), 0);
    EXPECT_FLOAT_EQ(GameState::GetMusicVolume(), 0.8f);  // a kept setting
    ASSERT_EQ(CommandNames(), Names{"c_delete_device_info"});
    EXPECT_EQ(LastCommand()["data"]["device_unique_id"],
              Platform::Application::DeviceUniqueIdentifier());
    EXPECT_TRUE(manager->IsLogoutPending());
    // No scene may be asked for while the answer is outstanding.
    EXPECT_TRUE(SceneAsked().empty());

    // The server's confirmation finishes the logout: the state is as before a first connection,
    // the socket is gone and the connection scene is asked for.
    Pack(Json::array({{{"command", "s_delete_device_info_done"}}}));
    EXPECT_FALSE(manager->IsLogoutPending());
    EXPECT_TRUE(core->IsFirstConnection());
    EXPECT_FALSE(core->IsLoggedIn());
    EXPECT_EQ(core->GetActiveSocket(), nullptr);
    EXPECT_EQ(SceneAsked(), std::vector<std::string>{"connection"});
}

TEST_F(StartupRoadTest, ADeviceDeletionNobodyAskedForEndsNothing) {
    SignIn();
    // The same message that ends a logout, but Logout was not called, so nothing is pending and
    // the session must stay as it is.
    Pack(Json::array({{{"command", "s_delete_device_info_done"}}}));
    EXPECT_TRUE(core->IsLoggedIn());
    EXPECT_NE(core->GetActiveSocket(), nullptr);
    EXPECT_TRUE(SceneAsked().empty());
}

TEST_F(StartupRoadTest, TheServersEmailUpdateReachesTheManager) {
    SignIn();
    Pack(Json::array({{{"command", "s_update_email"}, {"email", "ann@example.com"}}}));
    EXPECT_EQ(ConnectionManager::email, "ann@example.com");
}

// Outside the sign-in fixture: the creation itself is what is tested.
class ConnectionManagerCreationTest : public Platform::Testing::EngineTest {};

TEST_F(ConnectionManagerCreationTest, TakesTheStoredEmailThenResetsTheLocalGameData) {
    // These must be stored before GetInstance, because creating the manager is what reads and
    // resets them.
    GameState::SetUserEmail("ann@example.com");
    GameState::SetUserId("u1");
    GameState::SetIsCharacterCustomized(true);
    GameState::SetLastNodePlayed(12);
    GameState::SetGUIVolume(0.7f);
    ASSERT_NE(ConnectionManager::GetInstance(), nullptr);
    // The email is copied to the manager before the reset wipes the stored one. The account id and
    // the volume survive, while progress falls back to its defaults, such as -1 for the last node
    // played.
    EXPECT_EQ(ConnectionManager::email, "ann@example.com");
    EXPECT_EQ(GameState::GetUserId(), "u1");
    EXPECT_FLOAT_EQ(GameState::GetGUIVolume(), 0.7f);
    EXPECT_FALSE(GameState::GetIsCharacterCustomized());
    EXPECT_EQ(GameState::GetLastNodePlayed(), -1);
    EXPECT_EQ(GameState::GetUserEmail(), "");
    // Made once: a second call neither makes another object nor resets again.
    GameState::SetLastNodePlayed(3);
    ConnectionManager* again = ConnectionManager::GetInstance();
    EXPECT_EQ(again, ConnectionManager::Instance());
    EXPECT_EQ(GameState::GetLastNodePlayed(), 3);
    // The email is static and would carry over into the next test.
    ConnectionManager::email.clear();
}

// The first tutorial fight's starter, in the scene open when the character
// data arrives.
class TutorialStarterTest : public StartupRoadTest {
protected:
    void SetUp() override {
        StartupRoadTest::SetUp();
        // The helper has to exist before the character data arrives, because it reacts to the
        // start event and would miss an earlier one.
        helper = Platform::GameObject::Create("NewTutorialCombatHelper")
                     ->AddComponent<Korvane::NewTutorialCombatHelper>();
    }
    // Builds the server's reply with both fighters in one subcommand. The arguments are passed on
    // unchecked, so tests can send malformed data too.
    static Json Characters(const Json& player, const Json& enemy) {
        return Json::array({{{"command", "s_load_tutorial_characters"},
                             {"player_data", player},
                             {"enemy_data", enemy}}});
    }
    Platform::Ref<Korvane::NewTutorialCombatHelper> helper;
};

TEST_F(TutorialStarterTest, AsksForTheFightAndLoadsTheSecondArenaWithTheFightLogic) {
    SignIn();
    Trigger("trigger_initial_data_sent");
    CharacterBurst(false, false, -1);
    // The start event makes the helper ask for the fight data. It loads nothing until the reply is
    // there, as the next two checks show.
    EXPECT_EQ(CommandNames().back(), "c_get_tutorial_fight_data");
    EXPECT_TRUE(helper->IsWaitingForCharacters());
    EXPECT_TRUE(SceneAsked().empty());

    Pack(Characters({{"character", {{"level", 1}}}}, {{"character", {{"level", 2}}}}));
    // The order matters to the comparison: the arena comes first, then the fight logic.
    EXPECT_EQ(SceneAsked(), (std::vector<std::string>{"arena02", "combatLogic"}));
    EXPECT_FALSE(helper->IsWaitingForCharacters());
    ASSERT_NE(helper->PlayerData(), nullptr);
    EXPECT_EQ((*helper->EnemyData())["character"]["level"], 2);

    // A repeated reply is not a second fight.
    LoadingManager::Instance()->LoadScenes({});
    Pack(Characters(Json::object(), Json::object()));
    EXPECT_TRUE(SceneAsked().empty());
}

TEST_F(TutorialStarterTest, UnreadableCharactersStillStartTheFight) {
    SignIn();
    // Fires the event directly, which puts the helper into its waiting state without a character
    // burst.
    ConnectionManager::OnStartFightTutorial.Invoke();
    // Neither a string nor an array is a map, so no player data is kept, yet the scenes load all
    // the same.
    Pack(Characters("not a map", Json::array()));
    EXPECT_EQ(SceneAsked(), (std::vector<std::string>{"arena02", "combatLogic"}));
    EXPECT_EQ(helper->PlayerData(), nullptr);
}

TEST_F(TutorialStarterTest, ADisabledStarterIgnoresTheStart) {
    SignIn();
    helper->SetEnabled(false);
    // Removes the commands of the sign-in, so the empty list below speaks for the helper alone.
    ClearEmits();
    ConnectionManager::OnStartFightTutorial.Invoke();
    EXPECT_TRUE(CommandNames().empty());
    // The disabled helper never began to wait, so a reply that arrives anyway loads nothing.
    Pack(Characters(Json::object(), Json::object()));
    EXPECT_TRUE(SceneAsked().empty());
}

}  // namespace
}  // namespace SignInTest
