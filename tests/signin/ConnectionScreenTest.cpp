// The connection screen: the version query and the endpoint it chooses, the
// failure watchdog, the first-start choices and the found-account question,
// driven as a player would (taps, the back key) through the UI tree.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "connection/ConnectionAccountFoundUI.h"
#include "connection/ConnectionManager.h"
#include "connection/ConnectionUI.h"
#include "connection/CoreManager.h"
#include "connection/SocketManager.h"
#include "foundation/settings/GameState.h"
#include "foundation/util/Constants.h"
#include "platform/core/Input.h"
#include "platform/core/Trace.h"
#include "platform/net/HttpClient.h"
#include "platform/services/Analytics.h"
#include "platform/services/GameSignInService.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UITree.h"
#include "tests/signin/SignInFixture.h"

namespace SignInTest {
namespace {

using Korvane::ConnectionManager;
using Korvane::ConnectionUI;
using Korvane::Constants;
using Korvane::GameState;
using Platform::Net::EHttpOutcome;
using Platform::Net::HttpResponse;

// The two addresses differ, so comparing a socket's URL with either one shows which endpoint was
// taken.
constexpr const char* K_PRODUCTION = "https://production.test/core/";
constexpr const char* K_STAGING = "https://staging.test/core/";

// Catches both outgoing requests of the screen, the version query and the failure report, so a
// test decides when and how the query ends. The usual order is OpenScreen, a reply,
// Socket()->RaiseConnect() and SettleSignIn(): the socket is opened by the end of the query, so
// there is nothing to connect before the reply.
class ConnectionScreenTest : public SignInFixture {
protected:
    void SetUp() override {
        SignInFixture::SetUp();
        Platform::Canvas::SetScreenSize({1920.0f, 1080.0f});
        // Production is the address in force until a reply chooses one; the cases with an unusable
        // reply expect it.
        Constants::SetSocketServers(K_PRODUCTION, K_STAGING);
        // The callback is kept instead of called, so the query stays running until ReplyToQuery. A
        // test that never replies has a hanging query.
        ConnectionUI::SetVersionQuery([this](const std::string& url, auto done) {
            queries.push_back(url);
            m_pending = std::move(done);
        });
        Korvane::ConnectionManager::SetFailureReportSender(
            [this](const std::string& url, const std::string& data) {
                // Parsed on arrival, so tests can look entries up by key and also check their
                // order.
                reports.push_back({url, Json::parse(data)});
            });
    }

    // The screen as the scene builds it, started.
    void OpenScreen() {
        screen = ConnectionUI::Create();
        // A fatal assertion leaves this helper, not the test that called it; here it keeps Step
        // from running without a screen.
        ASSERT_TRUE(screen);
        // The screen starts its version query in this step, so queries already holds the URL when
        // OpenScreen returns.
        Step();
    }
    // Ends the version query as the HTTP client would.
    void ReplyToQuery(EHttpOutcome outcome, int status, std::string body) {
        ASSERT_TRUE(m_pending) << "no version query is running";
        HttpResponse response;
        response.outcome = outcome;
        response.status = status;
        response.body = std::move(body);
        // The callback is taken out and the member cleared before the call. If the callback
        // started another query, the new one would be stored in m_pending and must not be wiped
        // afterwards. A second reply to the same query fails the assertion above.
        auto done = std::move(m_pending);
        m_pending = nullptr;
        done(response);
    }
    void ReplyOk(const std::string& body) { ReplyToQuery(EHttpOutcome::SUCCESS, 200, body); }
    // Without an active socket this is an empty string, so a comparison with an endpoint fails
    // plainly instead of reading through a null pointer.
    std::string SocketUrl() const {
        const auto* socket = core->GetActiveSocket();
        return socket ? socket->Url() : std::string();
    }
    // A path that finds nothing counts as not shown, so a false result does not tell a hidden
    // object from an absent one.
    static bool Shown(const char* path) {
        auto object = Platform::UITree::Find(path, true);
        return object && object->ActiveInHierarchy();
    }
    // The tap takes effect when the frame runs, so the step belongs to the key press.
    void PressBack() {
        Platform::Input::TapKey(Platform::EKeyCode::ESCAPE);
        Step();
    }

    struct Report {
        std::string url;
        Json log;
    };
    // Also the way to the root object, which tests destroy to close the whole screen.
    Platform::Ref<ConnectionUI> screen;
    std::vector<std::string> queries;
    std::vector<Report> reports;

private:
    // Empty while no query is running; ReplyToQuery relies on that.
    std::function<void(const HttpResponse&)> m_pending;
};

// ---- Version query and endpoint -------------------------------------------------

struct EndpointCase {
    // Becomes the suffix of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    EHttpOutcome outcome;
    std::string body;
    // Expected both in Constants and as the URL of the opened socket.
    const char* endpoint;
    // The outcome's log entry, or "" for none.
    const char* outcomeLog;
    // Whether the reply made a choice. The endpoint alone cannot tell: "Above30" chooses
    // production, while "Word" chooses nothing and ends at production too.
    bool chosen;
};

class EndpointTest : public ConnectionScreenTest,
                     public ::testing::WithParamInterface<EndpointCase> {};

TEST_P(EndpointTest, TheVersionReplyChoosesTheEndpointAndTheSocketOpensWhatever) {
    const EndpointCase& c = GetParam();
    OpenScreen();
    ASSERT_EQ(queries.size(), 1u);
    EXPECT_EQ(queries[0], Constants::VERSION_URL() + "/addresables?platform=android");
    EXPECT_EQ(ConnectionManager::ConnectionLogs().value("GetRequest Enter", ""), "A");

    // The outcome decides, not the body. The "ProtocolError" case carries a version of 30, which
    // would select staging if it were read, yet production must stay.
    ReplyToQuery(c.outcome, c.outcome == EHttpOutcome::PROTOCOL_ERROR ? 500 : 200, c.body);

    EXPECT_EQ(Constants::SOCKET_SERVER(), c.endpoint);
    EXPECT_EQ(SocketUrl(), c.endpoint);
    const Json& logs = ConnectionManager::ConnectionLogs();
    // This entry is written just when a version was accepted, which separates a chosen production
    // from one left in place.
    EXPECT_EQ(logs.contains("SetSocketServer URL"), c.chosen);
    EXPECT_EQ(logs.value("ConnectionUI Connect", ""), "D");
    size_t outcomeEntries = 0;
    // Goes through all entries instead of looking up the expected key, so a second outcome entry
    // beside the right one fails as well. The rfind call with position 0 is a prefix test.
    for (auto it = logs.begin(); it != logs.end(); ++it)
        if (it.key().rfind("OstrelWebRequest", 0) == 0) {
            ++outcomeEntries;
            EXPECT_EQ(it.key(), c.outcomeLog);
        }
    // "EmptyBody" is the case with no outcome entry: the request succeeded, but an empty body is
    // not logged as a success.
    EXPECT_EQ(outcomeEntries, std::string(c.outcomeLog).empty() ? 0u : 1u);
}

constexpr const char* kSuccess = "OstrelWebRequest Success";

INSTANTIATE_TEST_SUITE_P(
    Cases, EndpointTest,
    ::testing::Values(
        EndpointCase{"Above30", EHttpOutcome::SUCCESS, R"({"staging_version":31})", K_PRODUCTION,
                     kSuccess, true},
        EndpointCase{"Exactly30", EHttpOutcome::SUCCESS, R"({"staging_version":30})", K_STAGING,
                     kSuccess, true},
        EndpointCase{"Zero", EHttpOutcome::SUCCESS, R"({"staging_version":0})", K_STAGING, kSuccess,
                     true},
        EndpointCase{"Negative", EHttpOutcome::SUCCESS, R"({"staging_version":-4})", K_STAGING,
                     kSuccess, true},
        EndpointCase{"NumberAsText", EHttpOutcome::SUCCESS, R"({"staging_version":"31"})",
                     K_PRODUCTION, kSuccess, true},
        EndpointCase{"WholeFloat", EHttpOutcome::SUCCESS, R"({"staging_version":31.0})",
                     K_PRODUCTION, kSuccess, true},
        EndpointCase{"Word", EHttpOutcome::SUCCESS, R"({"staging_version":"abc"})", K_PRODUCTION,
                     kSuccess, false},
        EndpointCase{"Fraction", EHttpOutcome::SUCCESS, R"({"staging_version":30.5})", K_PRODUCTION,
                     kSuccess, false},
        EndpointCase{"Huge", EHttpOutcome::SUCCESS, R"({"staging_version":1e300})", K_PRODUCTION,
                     kSuccess, false},
        EndpointCase{"Null", EHttpOutcome::SUCCESS, R"({"staging_version":null})", K_PRODUCTION,
                     kSuccess, false},
        EndpointCase{"NoKey", EHttpOutcome::SUCCESS, R"({"version":31})", K_PRODUCTION, kSuccess,
                     false},
        EndpointCase{"NotAnObject", EHttpOutcome::SUCCESS, "[31]", K_PRODUCTION, kSuccess, false},
        EndpointCase{"NotJson", EHttpOutcome::SUCCESS, "<html>", K_PRODUCTION, kSuccess, false},
        EndpointCase{"EmptyBody", EHttpOutcome::SUCCESS, "", K_PRODUCTION, "", false},
        EndpointCase{"ConnectionError", EHttpOutcome::CONNECTION_ERROR, "", K_PRODUCTION,
                     "OstrelWebRequest ConnectionError", false},
        EndpointCase{"ProtocolError", EHttpOutcome::PROTOCOL_ERROR, R"({"staging_version":30})",
                     K_PRODUCTION, "OstrelWebRequest ProtocolError", false},
        EndpointCase{"TooLarge", EHttpOutcome::DATA_PROCESSING_ERROR, "", K_PRODUCTION,
                     "OstrelWebRequest DataProcessingError", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConnectionScreenTest, OneUrlForBothEndpointsStillTracesTheChosenOneOnConnect) {
    // With equal addresses the choice cannot be recovered by comparing URLs, so the trace has to
    // remember which one was picked.
    Constants::SetSocketServers(K_STAGING, K_STAGING);
    Platform::TraceCapture trace;
    OpenScreen();
    ReplyOk(R"({"staging_version":30})");
    std::vector<std::string> names;
    for (const std::string& text : trace.Lines("sign_in")) {
        // Other steps are skipped, but the order is kept: the endpoint has to be traced before the
        // connect that uses it.
        const Json line = Json::parse(text);
        if (line["step"] == "endpoint")
            names.push_back("endpoint " + line.value("choice", ""));
        if (line["step"] == "connect")
            names.push_back("connect " + line.value("endpoint", ""));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"endpoint staging", "connect staging"}));
}

TEST_F(ConnectionScreenTest, AFailedQueryKeepsTheEndpointChosenEarlierInTheRun) {
    OpenScreen();
    ReplyOk(R"({"staging_version":30})");
    ASSERT_EQ(Constants::SOCKET_SERVER(), K_STAGING);
    // The root is destroyed, not just the component, and the step lets that finish before a second
    // screen is built.
    Platform::Destroy(
        Platform::Ref<Platform::GameObject>(screen->GetTransform().GetRoot().GetGameObject()));
    Step();

    OpenScreen();
    ReplyToQuery(EHttpOutcome::CONNECTION_ERROR, 0, "");
    // The choice lives in Constants and outlasts the screen. The second query fails, so staging
    // from the first reply stays in force and the new socket opens there.
    EXPECT_EQ(Constants::SOCKET_SERVER(), K_STAGING);
    EXPECT_EQ(SocketUrl(), K_STAGING);
}

TEST_F(ConnectionScreenTest, TheFirstVersionQueryOfAnInstallationIsReportedOnce) {
    auto* analytics = Platform::Analytics::Local();
    ASSERT_NE(analytics, nullptr);
    analytics->SetEventFile(std::nullopt);
    // Drops events recorded earlier, so the count below covers this test alone.
    analytics->Clear();
    OpenScreen();
    // This flag is kept in GameState, not in the screen, so the second screen finds it set and
    // stays silent.
    EXPECT_TRUE(GameState::GetUserOstrelWebRequestFirstTime());
    Platform::Destroy(
        Platform::Ref<Platform::GameObject>(screen->GetTransform().GetRoot().GetGameObject()));
    Step();
    OpenScreen();
    size_t sent = 0;
    // The comparison adds 1 for a match and 0 otherwise. Two screens were opened, so a report per
    // screen would give 2.
    for (const auto& e : analytics->Events()) sent += e.name == "FTUE_Ostrel Web Request";
    EXPECT_EQ(sent, 1u);
}

// ---- Failure watchdog ---------------------------------------------------------------

TEST_F(ConnectionScreenTest, NoSocketTenSecondsAfterTheQueryStartedSendsOneReport) {
    GameState::SetUserId("u1");
    OpenScreen();
    // A failed query still leads to a connect, so a socket exists, but no connect event is raised
    // for it.
    ReplyToQuery(EHttpOutcome::CONNECTION_ERROR, 0, "");
    // The socket layer says "open" until a first connect event: that is not up.
    ASSERT_TRUE(core->IsSocketActive());
    // 9.9 seconds is just short of the limit, and the next 0.2 brings the total to 10.1, just past
    // it. The margins keep frame rounding from deciding the result.
    Advance(9.9);
    EXPECT_TRUE(reports.empty());
    Advance(0.2);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].url, Constants::LOG_URL() + "/log/can_not_connect");
    const Json& log = reports[0].log;
    EXPECT_EQ(log.value("GetRequest Enter", ""), "A");
    EXPECT_EQ(log.value("OstrelWebRequest ConnectionError", ""), "B1");
    EXPECT_EQ(log.value("ConnectionUI Connect", ""), "D");
    EXPECT_EQ(log.value("Subscribe Sockets To Event", ""), "E");
    EXPECT_TRUE(log.contains("SocketManager OpenSocket"));
    EXPECT_EQ(log.value("user id", "?"), "u1");
    // The keys in the order they were written, the user id last.
    EXPECT_EQ(log.begin().key(), "GetRequest Enter");
    auto last = log.end();
    --last;
    EXPECT_EQ(last.key(), "user id");
    // The watchdog fires once and does not start over, even though the socket is still down.
    Advance(30.0);
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(ConnectionScreenTest, ASocketUpInTimeEmptiesTheLogAndReportsNothing) {
    OpenScreen();
    ReplyOk(R"({"staging_version":31})");
    // The connect event is what counts as up; an open socket without it would still be reported,
    // as in the test above.
    Socket()->RaiseConnect();
    Advance(10.1);
    EXPECT_TRUE(reports.empty());
    // The log serves the failure report, so it is emptied once the connection has succeeded.
    EXPECT_TRUE(ConnectionManager::ConnectionLogs().empty());
}

TEST_F(ConnectionScreenTest, ASocketLostAgainBeforeTheWatchdogCountsAsDown) {
    OpenScreen();
    ReplyOk(R"({"staging_version":31})");
    Socket()->RaiseConnect();
    // The watchdog looks at the state when its time is up, not at whether a connect ever happened.
    Socket()->RaiseDisconnect();
    Advance(10.1);
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(ConnectionScreenTest, AHangingQueryStillGetsTheReportSent) {
    OpenScreen();
    // No reply is given, so the countdown must start with the query and not with its end. The
    // missing connect entry shows that the screen never got as far as opening a socket.
    Advance(10.1);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_FALSE(reports[0].log.contains("ConnectionUI Connect"));
}

// ---- First-start choices and the found account ---------------------------------

TEST_F(ConnectionScreenTest, WithNothingStoredTheChoicesAppearAndContinueRegisters) {
    // A canceled game-service sign-in yields no player id. With no stored account either, there is
    // nothing to log in with or recover, which leaves the choices.
    Platform::GameSignIn::Local()->GetOptions().outcome = Platform::ESignInStatus::CANCELED;
    OpenScreen();
    EXPECT_TRUE(Shown("ConnectionCanvas/Connecting"));
    EXPECT_FALSE(Shown("ConnectionCanvas/PlayOptions"));
    ReplyOk(R"({"staging_version":31})");
    Socket()->RaiseConnect();
    SettleSignIn();
    EXPECT_FALSE(Shown("ConnectionCanvas/Connecting"));
    ASSERT_TRUE(Shown("ConnectionCanvas/PlayOptions"));
    EXPECT_EQ(Platform::UITree::ReadText("PlayOptions/GooglePlay"), "Google Play");
    // Nothing may be sent before the player has chosen.
    EXPECT_TRUE(CommandNames().empty());

    ASSERT_TRUE(Platform::UITree::Click("PlayOptions/ContinueButton"));
    ASSERT_EQ(CommandNames(), std::vector<std::string>{"c_register"});
    const Json data = LastCommand()["data"];
    // Comparing the whole object makes an extra field fail too. Unknown ids are sent as empty
    // strings, not left out.
    EXPECT_EQ(data, (Json{{"facebook_id", ""},
                          {"gamecenter_id", ""},
                          {"google_id", ""},
                          {"platform", "android"}}));
    // The tap brings the connecting image back and hides the choices while the registration is
    // under way.
    EXPECT_TRUE(Shown("ConnectionCanvas/Connecting"));
    EXPECT_FALSE(Shown("ConnectionCanvas/PlayOptions"));
    EXPECT_TRUE(GameState::GetClickConnectionFirstTime());
}

TEST_F(ConnectionScreenTest, NoAccountForTheGooglePlayIdRegistersWithoutATap) {
    OpenScreen();
    ReplyOk(R"({"staging_version":31})");
    Socket()->RaiseConnect();
    SettleSignIn();
    // The local game service answers with K_PLAYER_ID by default, so the sign-in first asks for an
    // account linked to it.
    ASSERT_EQ(CommandNames(), std::vector<std::string>{"c_recover"});
    Answer("s_recover", {{"success", 0}});
    // The refusal goes straight on to a registration that carries the same id.
    ASSERT_EQ(CommandNames(), (std::vector<std::string>{"c_recover", "c_register"}));
    EXPECT_EQ(LastCommand()["data"]["google_id"], K_PLAYER_ID);
    EXPECT_FALSE(Shown("ConnectionCanvas/PlayOptions"));
}

class FoundAccountTest : public ConnectionScreenTest {
protected:
    // Stops with the question on screen and unanswered. The earlier c_recover is cleared, so later
    // command checks see only what the answer causes. The name arrives escaped: %20 is a space and
    // %23 is "#", which gives "Iron Fist#1234".
    void AskFoundAccount() {
        OpenScreen();
        ReplyOk(R"({"staging_version":31})");
        Socket()->RaiseConnect();
        SettleSignIn();
        ClearEmits();
        Answer("s_recover", {{"success", "1"},
                             {"id", "u7"},
                             {"password", "pw7"},
                             {"character_name", "Iron%20Fist%231234"}});
        Step();
    }
};

TEST_F(FoundAccountTest, TheQuestionNamesTheCharacterAndWaitsForTheAnswer) {
    AskFoundAccount();
    ASSERT_TRUE(Shown("ConnectionAccountFound"));
    EXPECT_EQ(Platform::UITree::ReadText("ConnectionAccountFound/Panel/Title"), "Notice");
    EXPECT_EQ(Platform::UITree::ReadText("ConnectionAccountFound/Panel/Question"),
              "We found the character Iron Fist#1234 linked to your Google Play account. Do you "
              "want to play with it?");
    EXPECT_FALSE(Shown("ConnectionCanvas/Connecting"));
    EXPECT_FALSE(Shown("ConnectionCanvas/PlayOptions"));
    // The found id is held as a temporary one until the player says yes. Storing it as the user id
    // now would make the next connect log in unasked.
    EXPECT_EQ(GameState::GetTempUserId(), "u7");
    EXPECT_EQ(GameState::GetUserId(), "");
    EXPECT_TRUE(CommandNames().empty());

    // A socket rebuilt while the question is open does not ask again.
    Socket()->RaiseDisconnect();
    // The step lets the lost socket be replaced, so the connect below is raised on the new one.
    Step();
    Socket()->RaiseConnect();
    SettleSignIn();
    // The temporary id makes the sign-in decision wait, although a Google Play id is there to
    // recover with.
    EXPECT_TRUE(CommandNames().empty());
    EXPECT_TRUE(Shown("ConnectionAccountFound"));
}

TEST_F(FoundAccountTest, YesEntersTheFoundAccount) {
    AskFoundAccount();
    ASSERT_TRUE(Platform::UITree::Click("ConnectionAccountFound/Panel/YesButton"));
    EXPECT_FALSE(Shown("ConnectionAccountFound"));
    ASSERT_EQ(CommandNames(), std::vector<std::string>{"c_login"});
    EXPECT_EQ(LastCommand()["data"]["id"], "u7");
    EXPECT_EQ(LastCommand()["data"]["password"], "pw7");
    // Yes turns the temporary account into the stored one, and the login uses those same
    // credentials.
    EXPECT_EQ(GameState::GetUserId(), "u7");
    EXPECT_EQ(GameState::GetUserPassword(), "pw7");
    // The No action ran on closing; the Yes action came last and wins.
    EXPECT_TRUE(Shown("ConnectionCanvas/Connecting"));
    EXPECT_FALSE(Shown("ConnectionCanvas/PlayOptions"));
}

TEST_F(FoundAccountTest, NoOffersTheChoices) {
    AskFoundAccount();
    ASSERT_TRUE(Platform::UITree::Click("ConnectionAccountFound/Panel/NoButton"));
    EXPECT_FALSE(Shown("ConnectionAccountFound"));
    // No sends nothing by itself: registering is left to the choices.
    EXPECT_TRUE(CommandNames().empty());
    EXPECT_FALSE(Shown("ConnectionCanvas/Connecting"));
    EXPECT_TRUE(Shown("ConnectionCanvas/PlayOptions"));
}

TEST_F(FoundAccountTest, TheBackKeyClosesTheQuestionAsANo) {
    AskFoundAccount();
    PressBack();
    EXPECT_FALSE(Shown("ConnectionAccountFound"));
    EXPECT_TRUE(CommandNames().empty());
    EXPECT_TRUE(Shown("ConnectionCanvas/PlayOptions"));
    // Closing with the back key must not adopt the found account.
    EXPECT_EQ(GameState::GetUserId(), "");
}

}  // namespace
}  // namespace SignInTest
