// The sign-in decision on every connect (TryEnterGame in its order), the
// game-service sign-in before it, and the account replies that lead to a
// login: registration, recovery by platform id, recovery by e-mail.

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "connection/ConnectionManager.h"
#include "connection/CoreManager.h"
#include "foundation/settings/GameState.h"
#include "platform/core/KeyValueStore.h"
#include "platform/core/Log.h"
#include "platform/services/GameSignInService.h"
#include "tests/signin/SignInFixture.h"

namespace SignInTest {
namespace {

using Korvane::ConnectionManager;
using Korvane::GameState;

// Counts the three screen actions the sign-in can raise.
class ScreenActions {
public:
    // Counting starts with construction. Tests create the object after the connect when actions
    // raised by the connect itself must not be counted, and before it when they must.
    ScreenActions() {
        m_choices =
            ConnectionManager::OnHideConnectingImageAndShowLowerBarEvent.Add([this] { ++choices; });
        m_found = ConnectionManager::OnFoundGPOrGCAccountEvent.Add(
            [this](const std::string& id, const std::string& password, const std::string& name) {
                found.push_back({id, password, name});
            });
        m_register = ConnectionManager::OnRegisterNewUserEvent.Add([this] { ++registerNow; });
    }
    // The handlers capture this object, so they have to be gone before it is.
    ~ScreenActions() {
        ConnectionManager::OnHideConnectingImageAndShowLowerBarEvent.Remove(m_choices);
        ConnectionManager::OnFoundGPOrGCAccountEvent.Remove(m_found);
        ConnectionManager::OnRegisterNewUserEvent.Remove(m_register);
    }
    struct Found {
        std::string id, password, name;
    };
    // Times the connecting image was hidden to show the choices.
    int choices = 0;
    int registerNow = 0;
    // One entry per offered account, in the order raised.
    std::vector<Found> found;

private:
    // The listener numbers returned by Add, needed to remove exactly these listeners.
    int m_choices = 0, m_found = 0, m_register = 0;
};

// The cases fill this by position, so the order of the fields matters: the third is the temporary
// id and the last the Google Play id.
struct Stored {
    std::string userId, password, tempUserId, facebookId, gameCenterId, googlePlayId;
};

struct DecisionCase {
    const char* name;
    Stored stored;
    // "c_login", "c_recover", "choices" or "" (waits for the open question).
    std::string expected;
};

// These two add nothing to the fixture; they give the tests suite names of their own.
class GameSignInTest : public SignInFixture {};
class AccountReplyTest : public SignInFixture {};

class DecisionTest : public SignInFixture, public ::testing::WithParamInterface<DecisionCase> {};

TEST_P(DecisionTest, TryEnterGameTakesTheFirstRuleThatHolds) {
    const DecisionCase& c = GetParam();
    // All six values are written, the empty ones too, so a case does not depend on what was stored
    // before.
    GameState::SetUserId(c.stored.userId);
    GameState::SetUserPassword(c.stored.password);
    GameState::SetTempUserId(c.stored.tempUserId);
    GameState::SetFacebookId(c.stored.facebookId);
    GameState::SetGameCenterId(c.stored.gameCenterId);
    GameState::SetGooglePlayId(c.stored.googlePlayId);
    core->Initialize(K_URL);
    Socket()->RaiseConnect();
    // The connect may already have sent something. Clearing the commands and creating the counter
    // only now leaves just the direct call below to be judged. The game-service sign-in is not
    // settled here, since its answer would store K_PLAYER_ID over the case's own Google Play id.
    ClearEmits();
    ScreenActions actions;

    manager->TryEnterGame();

    const auto names = CommandNames();
    if (c.expected == "choices") {
        EXPECT_TRUE(names.empty());
        EXPECT_EQ(actions.choices, 1);
    } else if (c.expected.empty()) {
        // Waiting means that neither a command goes out nor the choices appear.
        EXPECT_TRUE(names.empty());
        EXPECT_EQ(actions.choices, 0);
    } else {
        // The whole list is compared, so a recovery sent along with a login fails.
        ASSERT_EQ(names, std::vector<std::string>{c.expected});
        EXPECT_EQ(actions.choices, 0);
        const Json data = LastCommand()["data"];
        if (c.expected == "c_login") {
            EXPECT_EQ(data["id"], c.stored.userId);
            EXPECT_EQ(data["password"], c.stored.password);
            // The login calls this field "googleplay_id", while the recovery below calls the same
            // value "google_id".
            EXPECT_EQ(data["googleplay_id"], c.stored.googlePlayId);
        } else {
            EXPECT_EQ(data["facebook_id"], c.stored.facebookId);
            EXPECT_EQ(data["gamecenter_id"], c.stored.gameCenterId);
            EXPECT_EQ(data["google_id"], c.stored.googlePlayId);
        }
    }
}

// The first rule that holds wins: user id and password together log in, then a temporary id waits,
// then any platform id recovers, and otherwise the choices appear. "OpenQuestionWaits" has a
// Google Play id as well, but the temporary id comes first, so nothing is sent.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecisionTest,
    ::testing::Values(
        DecisionCase{"StoredCredentials", {"u1", "p1", "", "", "", "gp"}, "c_login"},
        // A temporary id does not outrank stored credentials.
        DecisionCase{"CredentialsBeforeTempId", {"u1", "p1", "u9", "", "", ""}, "c_login"},
        DecisionCase{"IdWithoutPasswordIsNoLogin", {"u1", "", "", "", "", ""}, "choices"},
        DecisionCase{"PasswordWithoutIdIsNoLogin", {"", "p1", "", "", "", "gp"}, "c_recover"},
        DecisionCase{"OpenQuestionWaits", {"", "", "u9", "", "", "gp"}, ""},
        DecisionCase{"OnlyGooglePlayId", {"", "", "", "", "", "gp"}, "c_recover"},
        DecisionCase{"OnlyFacebookId", {"", "", "", "fb", "", ""}, "c_recover"},
        DecisionCase{"OnlyGameCenterId", {"", "", "", "", "gc", ""}, "c_recover"},
        DecisionCase{"Nothing", {"", "", "", "", "", ""}, "choices"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameSignInTest, TheGameServiceIdIsStoredBeforeTheDecisionSoAFreshInstallRecovers) {
    Connect();
    // The id must be stored before the decision runs. Decided earlier, a fresh install would have
    // no id at all and would get the choices instead of a recovery.
    EXPECT_EQ(GameState::GetGooglePlayId(), K_PLAYER_ID);
    EXPECT_EQ(ConnectionManager::ConnectionLogs().value("On Socket Initialized", ""), "H");
    ASSERT_EQ(CommandNames(), std::vector<std::string>{"c_recover"});
    EXPECT_EQ(LastCommand()["data"]["google_id"], K_PLAYER_ID);
    // The recovery goes out without a "seq" field.
    EXPECT_FALSE(LastCommand().contains("seq"));
}

TEST_F(GameSignInTest, AFailedGameServiceSignInIsLoggedAndTheSignInGoesOn) {
    Platform::GameSignIn::Local()->GetOptions().outcome = Platform::ESignInStatus::NETWORK_ERROR;
    Platform::LogCapture log;
    ScreenActions actions;
    Connect();
    EXPECT_TRUE(log.Contains("Failed to authenticate with NetworkError"));
    EXPECT_EQ(GameState::GetGooglePlayId(), "");
    EXPECT_TRUE(CommandNames().empty());
    // The failure leaves no id to recover with, so the decision falls through to the choices
    // instead of stopping.
    EXPECT_EQ(actions.choices, 1);
}

TEST_F(GameSignInTest, AGameServiceAnswerForAnOlderConnectionDoesNotSignInTwice) {
    GameState::SetUserId("u1");
    GameState::SetUserPassword("p1");
    // Half a second keeps the first answer outstanding while the socket is dropped and rebuilt.
    Platform::GameSignIn::Local()->GetOptions().delaySeconds = 0.5;
    core->Initialize(K_URL);
    Socket()->RaiseConnect();
    // The socket drops and is rebuilt before the first answer comes.
    Socket()->RaiseDisconnect();
    Step();
    // Makes sure that the connect below is raised on the second socket and not again on the first.
    ASSERT_EQ(SocketsMade(), 2);
    Socket()->RaiseConnect();
    // One second covers both delayed answers. The one belonging to the dropped connection has to
    // be ignored, or c_login would go out twice.
    Advance(1.0);
    EXPECT_EQ(Count("c_login"), 1u);
}

// ---- Replies ----------------------------------------------------------------------

TEST_F(AccountReplyTest, RegistrationStoresTheIssuedCredentialsAndLogsInWithThem) {
    Connect();
    // Removes the c_recover of the connect, so the login is the one command left to compare.
    ClearEmits();
    Answer("s_register", {{"id", "u-new"}, {"password", "pw-new"}});
    EXPECT_EQ(GameState::GetUserId(), "u-new");
    EXPECT_EQ(GameState::GetUserPassword(), "pw-new");
    ASSERT_EQ(CommandNames(), std::vector<std::string>{"c_login"});
    EXPECT_EQ(LastCommand()["data"]["id"], "u-new");
    EXPECT_EQ(LastCommand()["data"]["reset"], 1);
    // Saved at once: a crash now must not lose the account.
    Platform::KeyValueStore reread;
    // A second store opened on the same file sees what was written to disk, not what the running
    // store holds in memory.
    reread.Open(Platform::KeyValueStore::Instance().FilePath());
    EXPECT_TRUE(reread.HasKey("user_id"));
}

TEST_F(AccountReplyTest, ARegistrationReplyWithoutCredentialsStoresNothingAndOffersTheChoices) {
    Connect();
    ClearEmits();
    ScreenActions actions;
    // Five ways to lack usable credentials: no password, no id, an empty id, a null id and an id
    // of the wrong type. Half a pair must not be stored either, hence the empty user id below.
    for (const Json& reply :
         {Json{{"id", "u-new"}}, Json{{"password", "pw"}}, Json{{"id", ""}, {"password", "pw"}},
          Json{{"id", nullptr}, {"password", "pw"}},
          Json{{"id", Json::array()}, {"password", "pw"}}}) {
        Answer("s_register", reply);
    }
    EXPECT_TRUE(CommandNames().empty());
    EXPECT_EQ(GameState::GetUserId(), "");
    // One for each of the five replies, so none of them leaves the player without a way on.
    EXPECT_EQ(actions.choices, 5);
}

// The name has three meanings: absent means no account is offered, empty means an account is
// offered without a name, and any other text is the name to show.
struct RecoverCase {
    const char* name;
    Json reply;
    // Empty: register at once.
    std::optional<std::string> characterName;
};

class RecoverTest : public SignInFixture, public ::testing::WithParamInterface<RecoverCase> {};

TEST_P(RecoverTest, AFoundAccountIsOfferedAndAnyOtherAnswerRegistersAtOnce) {
    Connect();
    // Created after the connect, so only the effect of the reply is counted.
    ScreenActions actions;
    Answer("s_recover", GetParam().reply);
    if (!GetParam().characterName) {
        EXPECT_EQ(actions.registerNow, 1);
        EXPECT_TRUE(actions.found.empty());
        // Nothing was offered, so there is no entry for the checks below to read.
        return;
    }
    EXPECT_EQ(actions.registerNow, 0);
    ASSERT_EQ(actions.found.size(), 1u);
    // The cases that offer an account all use u7 and pw7; only the name varies.
    EXPECT_EQ(actions.found[0].id, "u7");
    EXPECT_EQ(actions.found[0].password, "pw7");
    EXPECT_EQ(actions.found[0].name, *GetParam().characterName);
}

// Success may be the text "1" or the number 1; 0, "0" or no such key means not found. Success
// without an id and password also registers, since there would be nothing to log in with. "A%2"
// ends before the two hex digits an escape needs, so it stays undecoded.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecoverTest,
    ::testing::Values(
        RecoverCase{"EscapedName",
                    {{"success", "1"},
                     {"id", "u7"},
                     {"password", "pw7"},
                     {"character_name", "Iron%20Fist%231234"}},
                    "Iron Fist#1234"},
        RecoverCase{"NumberOne",
                    {{"success", 1}, {"id", "u7"}, {"password", "pw7"}, {"character_name", "Ysa"}},
                    "Ysa"},
        RecoverCase{"NoName", {{"success", "1"}, {"id", "u7"}, {"password", "pw7"}}, ""},
        // A broken escape is shown as it came.
        RecoverCase{
            "BrokenEscape",
            {{"success", "1"}, {"id", "u7"}, {"password", "pw7"}, {"character_name", "A%2"}},
            "A%2"},
        RecoverCase{"NotFound", {{"success", 0}}, std::nullopt},
        RecoverCase{"NotFoundText", {{"success", "0"}, {"id", "u7"}}, std::nullopt},
        RecoverCase{"NoSuccessKey", {{"id", "u7"}, {"password", "pw7"}}, std::nullopt},
        RecoverCase{"FoundWithoutCredentials", {{"success", "1"}}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AccountReplyTest, TheAccountReturnedByTheEmailRecoveryLogsIn) {
    Connect();
    ClearEmits();
    // Three replies that must be refused although all carry credentials: a named error, no
    // error_type at all, and a null one.
    Answer("s_get_user", {{"error_type", "#ERR_WRONG_CODE"}, {"_id", "u8"}, {"password", "pw8"}});
    Answer("s_get_user", {{"_id", "u8"}, {"password", "pw8"}});
    Answer("s_get_user", {{"error_type", nullptr}, {"_id", "u8"}, {"password", "pw8"}});
    EXPECT_TRUE(CommandNames().empty());
    EXPECT_EQ(GameState::GetUserId(), "");

    // Only an error_type that is present and empty means success. The credentials are the same as
    // before, so this field alone makes the difference.
    Answer("s_get_user", {{"error_type", ""}, {"_id", "u8"}, {"password", "pw8"}});
    ASSERT_EQ(CommandNames(), std::vector<std::string>{"c_login"});
    EXPECT_EQ(GameState::GetUserId(), "u8");
    EXPECT_EQ(GameState::GetUserPassword(), "pw8");
}

TEST_F(AccountReplyTest, TheTraceFollowsTheRoadWithoutCredentials) {
    Connect();
    Answer("s_recover", {{"success", "0"}});
    Answer("s_register", {{"id", "u-new"}, {"password", "pw-secret-42"}});
    std::vector<std::string> steps;
    for (const Json& s : Steps()) steps.push_back(s["step"]);
    // The full list fixes the order as well: the game-service answer comes before the decision,
    // and the refused recovery before the registration.
    EXPECT_EQ(steps, (std::vector<std::string>{"socket_connected", "game_sign_in", "try_enter_game",
                                               "recovered", "registered"}));
    // Searches all captured entries, not just the sign-in steps. The password is an unusual text,
    // so a match cannot come about by chance, and the offending line is printed.
    for (const auto& entry : trace->Entries())
        EXPECT_EQ(entry.line.find("pw-secret-42"), std::string::npos) << entry.line;
}

}  // namespace
}  // namespace SignInTest
