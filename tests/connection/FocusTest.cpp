// Focus, pause and quit: the restart after a long background, the cases in
// which it must not happen, and what the server is told of focus changes.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/settings/GameState.h"
#include "menu/shop/IAPManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "tests/connection/ConnectionFixture.h"

namespace ConnectionTest {
namespace {

using Korvane::GameState;
using Korvane::IAPManager;

// Drives the connection code through focus, pause and quit events and checks when an absence sends
// the user back to sign in. Play() builds the signed-in state the restart tests start from,
// Background() loses focus, moves the clock without running a frame and regains focus, and
// Restarted() reads the outcome from the connection log. That log is static and is cleared only
// between tests, so an entry stays once written: within one test, a check for no restart has to
// come before a check for one.
class FocusTest : public ConnectionFixture {
protected:
    void SetUp() override {
        ConnectionFixture::SetUp();
        Platform::SceneManager::Register("connection",
                                         [this](Platform::Scene) { ++connectionLoads; });
        Platform::SceneManager::Register("combatLogic", [](Platform::Scene) {});
        // Regaining focus restarts nothing without a live purchase manager, so the tests that
        // expect a restart depend on this object.
        auto object = Platform::GameObject::Create("IAPManager");
        purchases = object->AddComponent<IAPManager>().Get();
        // Focus changes are told to the server only with a stored user id; the NoUserId case
        // deletes this one.
        GameState::SetUserId("u1");
    }

    // Signed in and past the first game scene.
    void Play() {
        ConnectAndLogin();
        // A restart turns this flag back to true, which BackgroundTest checks, so it has to be
        // false beforehand.
        core->SetIsFirstConnection(false);
        Net().ClearEmits();
    }
    bool Restarted() const {
        return Korvane::ConnectionManager::ConnectionLogs().contains("Reconnect User To Game");
    }
    // Away for seconds of real time, no frame running.
    void Background(double seconds) {
        RaiseFocus(false);
        Clock().Advance(seconds);
        RaiseFocus(true);
    }
    std::vector<Json> FocusCommands() {
        std::vector<Json> out;
        for (const auto& c : Net().Commands()) {
            // An envelope without a name reads as "" and is skipped. A matching one must hold
            // "data", because operator[] on a const Json does not add a missing key.
            if (c.value("command", "") == "c_update_user_focus_status")
                out.push_back(c["data"]);
        }
        return out;
    }

    // Not owned: the component lives on its game object, and the pointer is dead once that object
    // is destroyed.
    IAPManager* purchases = nullptr;
    int connectionLoads = 0;
};

// The name becomes the suffix of the test name, so it must be unique and made of letters, digits
// or underscores.
struct AwayCase {
    const char* name;
    double seconds;
    bool restarts;
};

class BackgroundTest : public FocusTest, public ::testing::WithParamInterface<AwayCase> {};

TEST_P(BackgroundTest, RegainingFocusAfterTheAllowedTimeRestarts) {
    Play();
    Background(GetParam().seconds);
    EXPECT_EQ(Restarted(), GetParam().restarts);
    EXPECT_EQ(core->IsFirstConnection(), GetParam().restarts);
    // The log, the flag, the socket layer and the login all change within RaiseFocus(true), before
    // any frame runs. Only the scene load needs the frames that follow.
    EXPECT_EQ(core->GetActiveSocket() == nullptr, GetParam().restarts);
    EXPECT_EQ(core->IsLoggedIn(), !GetParam().restarts);
    // Through the loading screen: a fade to black, the loading scene, then "connection".
    Advance(10);
    EXPECT_EQ(connectionLoads, GetParam().restarts ? 1 : 0);
}

// The limit of 180 s is inclusive: 179.9 s keeps the session, 180 s ends it.
INSTANTIATE_TEST_SUITE_P(Cases, BackgroundTest,
                         ::testing::Values(AwayCase{"Short", 10, false},
                                           AwayCase{"JustUnder", 179.9, false},
                                           AwayCase{"Exactly", 180, true},
                                           AwayCase{"JustOver", 180.001, true},
                                           AwayCase{"Hours", 7200, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FocusTest, APhoneAsleepInTheBackgroundCountsTheSleepAndAChangedWallClockNothing) {
    Play();
    // Asleep for 200 s: the monotonic clock stood still, the boot clock did not.
    RaiseFocus(false);
    Clock().Advance(5);
    // The boot clock counts 5 + 200 = 205 s, past the limit of 180 s. The monotonic clock alone
    // would give 5 s and no restart.
    Clock().Sleep(200);
    RaiseFocus(true);
    EXPECT_TRUE(Restarted());
}

TEST_F(FocusTest, AWallClockMovedAheadFakesNoLongStay) {
    Play();
    RaiseFocus(false);
    Clock().Advance(5);
    // Only 5 s really pass. A stay measured on the wall clock would come to five hours and
    // restart.
    Clock().SetWallClock(Clock().WallNow() + std::chrono::hours(5));
    RaiseFocus(true);
    EXPECT_FALSE(Restarted());
}

TEST_F(FocusTest, ExactlyTheLimitAfterFramesHaveRunStillRestarts) {
    Play();
    // 1/60 has no exact binary form, so the recorded time is not a round number, and a plain
    // subtraction could land just under 180.
    Advance(3.3);  // frames of 1/60 s: the loss is recorded at an awkward time
    Background(180);
    EXPECT_TRUE(Restarted());
}

TEST_F(FocusTest, NoRestartDuringAFight) {
    Play();
    ASSERT_TRUE(
        Platform::SceneManager::LoadScene("combatLogic", Platform::ELoadSceneMode::ADDITIVE));
    // 1000 s is far past the limit, so the loaded "combatLogic" scene is what holds the restart
    // back.
    Background(1000);
    EXPECT_FALSE(Restarted());
    EXPECT_TRUE(core->IsLoggedIn());
}

TEST_F(FocusTest, NoRestartDuringAPurchase) {
    Play();
    RaiseFocus(false);
    // Set after the loss was recorded, so this covers the check made when focus returns, not the
    // one made when it is lost.
    purchases->IsMakingPurchase = true;
    Clock().Advance(1000);
    RaiseFocus(true);
    EXPECT_FALSE(Restarted());
}

TEST_F(FocusTest, ALossOfFocusDuringAPurchaseIsNotRecorded) {
    Play();
    Clock().Advance(150);
    purchases->IsMakingPurchase = true;
    RaiseFocus(false);  // not recorded: the measure still runs from start-up
    purchases->IsMakingPurchase = false;
    // Measured from start-up the stay is at least 150 + 40 = 190 s and restarts. Had the loss been
    // recorded, it would be 40 s and would not.
    Clock().Advance(40);
    RaiseFocus(true);
    EXPECT_TRUE(Restarted());
}

TEST_F(FocusTest, NoPurchaseManagerMeansNoRestart) {
    Play();
    Platform::Destroy(purchases->GetGameObject());
    Step();
    ASSERT_EQ(IAPManager::Instance(), nullptr);
    Background(1000);
    EXPECT_FALSE(Restarted());
}

TEST_F(FocusTest, NoRestartBeforeTheFirstConnection) {
    // Play() is left out on purpose: no socket was opened and nobody signed in.
    Background(1000);
    EXPECT_FALSE(Restarted());
}

TEST_F(FocusTest, TheServerCanChangeTheAllowedTime) {
    Play();
    core->SetAllowedSecondsUntilClientDisconnection(60);
    Background(59.5);
    EXPECT_FALSE(Restarted());
    Background(60);
    EXPECT_TRUE(Restarted());
}

TEST_F(FocusTest, TheRestartResetsLocalDataAndKeepsTheBufferForTheNextLogin) {
    Play();
    GameState::SetLastNodePlayed(12);
    Send("c_a", 1);
    Send("c_b", 2);
    Ack(1);
    // c_a is number 1 and leaves the buffer with Ack(1). The loss of focus is then buffered behind
    // c_b, and the restart happens before the return of focus is told.
    Background(200);
    ASSERT_TRUE(Restarted());
    EXPECT_EQ(GameState::GetLastNodePlayed(), -1);
    EXPECT_EQ(GameState::GetUserId(), "u1");  // the account is kept
    // c_b and the focus loss told before the restart.
    EXPECT_EQ(core->GetCommandsBuffer().Size(), 2u);

    // The connection scene signs in again.
    Net().ClearEmits();
    ConnectAndLogin();
    EXPECT_EQ(Net().CommandNames(),
              (std::vector<std::string>{"c_b", "c_update_user_focus_status"}));
    // The new login numbers the kept commands from 1 again, in the order they were issued.
    EXPECT_EQ(Net().CommandSeqs(), (std::vector<int>{1, 2}));
}

TEST_F(FocusTest, FocusChangesAreToldToTheServerWhileSignedIn) {
    Play();
    RaiseFocus(false);
    RaiseFocus(true);
    EXPECT_EQ(FocusCommands(), (std::vector<Json>{{{"focus", false}}, {{"focus", true}}}));
}

struct FocusStatusCase {
    const char* name;
    bool loggedIn;
    bool socketOpen;
    bool userId;
};

class FocusStatusTest : public FocusTest, public ::testing::WithParamInterface<FocusStatusCase> {};

TEST_P(FocusStatusTest, NothingIsToldUnlessSignedInOnAnOpenSocketWithAStoredUser) {
    const auto& c = GetParam();
    Connect();
    if (c.loggedIn)
        Login();
    if (!c.userId)
        GameState::DeleteUserId();
    // Comes last and without a Step(): the next frame would rebuild the socket and end the login,
    // and the case would no longer test the closed socket alone.
    if (!c.socketOpen)
        Socket().RaiseDisconnect();
    RaiseFocus(false);
    RaiseFocus(true);
    EXPECT_TRUE(FocusCommands().empty());
    // And nothing is waiting to go later either.
    EXPECT_TRUE(core->GetCommandsBuffer().Empty());
}

// Each row turns off exactly one condition, so each is shown to be enough to silence the focus
// command.
INSTANTIATE_TEST_SUITE_P(Cases, FocusStatusTest,
                         ::testing::Values(FocusStatusCase{"LoggedOut", false, true, true},
                                           FocusStatusCase{"SocketNotOpen", true, false, true},
                                           FocusStatusCase{"NoUserId", true, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FocusTest, ResumingFromAPauseRunsTheResumeHook) {
    int resumes = 0;
    Korvane::CoreManager::OnResumeFromPause = [&] { ++resumes; };
    RaisePause(true);
    EXPECT_EQ(resumes, 0);
    RaisePause(false);
    EXPECT_EQ(resumes, 1);
    // The hook is static and captures a local by reference, so it must be cleared before the test
    // returns.
    Korvane::CoreManager::OnResumeFromPause = nullptr;
}

TEST_F(FocusTest, QuitClosesTheSocketLayer) {
    Play();
    const size_t listeners = Korvane::SocketManager::OnSocketConnect.Count();
    RaiseQuit();
    EXPECT_FALSE(core->IsLoggedIn());
    // Unlike a restart, a quit leaves the layer in place, without its socket.
    EXPECT_FALSE(core->GetActiveSocket()->HasSocket());
    EXPECT_EQ(Korvane::SocketManager::OnSocketConnect.Count(), listeners - 1);
}

}  // namespace
}  // namespace ConnectionTest
