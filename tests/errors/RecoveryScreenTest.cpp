// The e-mail recovery screen and the link-e-mail reminder, driven through
// taps and typing, with the server's replies delivered on the socket.

#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "connection/recovery/LinkEmailUI.h"
#include "connection/recovery/RecoveryUI.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/settings/GameState.h"
#include "foundation/ui/GradientColor.h"
#include "foundation/ui/IMainMenuRoute.h"
#include "foundation/util/TextColorUtils.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/core/Transform.h"
#include "platform/services/Analytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UITree.h"
#include "tests/errors/ErrorsFixture.h"

namespace ErrorsTest {
namespace {

using Korvane::GameState;
using Korvane::RecoveryUI;
using Korvane::Localization::LocalizationManager;
using Platform::UITree::Click;
using Platform::UITree::Type;
using ::testing::ElementsAre;

constexpr const char* K_SEND = "EmailRecovery/SendEmailButton";
constexpr const char* K_RECOVER = "CodeRecovery/RecoverButton";

// Puts the recovery screen on the connected scripted socket, next to two plain objects that take
// the place of the play options and the connecting notice.
class RecoveryScreenTest : public ErrorsFixture {
protected:
    void SetUp() override {
        ErrorsFixture::SetUp();
        // With no service and no event file, events are read back from Local(), as the test of the
        // first code check does.
        Platform::Analytics::SetService(nullptr);
        Platform::Analytics::Local()->SetEventFile(std::nullopt);
        // Done before the screen exists. Connect() clears emits, so the tests do not count
        // commands sent on connect.
        Connect();
        choices = Platform::UIFactory::CreateRect("PlayOptions", canvas);
        connecting = Platform::UIFactory::CreateRect("Connecting", canvas);
        // Starts inactive, so that finding it active after a recovery proves the screen switched
        // it on.
        connecting->SetActive(false);
        screen = RecoveryUI::Create(canvas);
        ASSERT_TRUE(screen);
        // The screen flips these two when it hides after a recovery: the choices go off and the
        // connecting object comes on.
        screen->playOptionButtonsGO = choices;
        screen->connectingGO = connecting;
    }
    void TearDown() override {
        Platform::Analytics::SetService(nullptr);
        ErrorsFixture::TearDown();
    }

    // An object counts as shown only if its parents are active too; a null reference counts as
    // hidden.
    bool Shown(const Platform::Ref<Platform::GameObject>& object) const {
        return object && object->ActiveInHierarchy();
    }
    std::string Info(const Platform::Ref<Platform::Text>& text) const {
        return text ? text->GetText() : "<none>";
    }
    // The colour is read from the gradient effect, and just its first colour is compared. A text
    // without that effect is not red.
    static bool IsRed(const Platform::Ref<Platform::Text>& text) {
        auto effect = text->GetGameObject().GetComponent<Korvane::GradientColor>();
        auto red = Korvane::TextColorUtils::GetGradientColors(Korvane::EColor::RED);
        return effect && red && effect->GetFirstColor() == red->first;
    }
    // The address as the field holds it (pasted: blanks and all).
    void AskForCode(const std::string& address) {
        // Returns right after the tap with the request still open, so the test decides which reply
        // comes and when.
        screen->Show();
        Step();
        screen->m_emailInput->SetText(address);
        ASSERT_TRUE(Click(K_SEND));
    }
    // An empty error_type is what marks success. A reply that lacks the field is an error, as the
    // table of mail errors shows.
    void CodeMailed() { Socket().Deliver("s_send_password_by_email", Json{{"error_type", ""}}); }

    Platform::Ref<Platform::GameObject> choices;
    Platform::Ref<Platform::GameObject> connecting;
    Platform::Ref<RecoveryUI> screen;
};

TEST_F(RecoveryScreenTest, StartsHiddenAndShowOpensTheFirstStep) {
    EXPECT_FALSE(Shown(screen->m_recovery));
    EXPECT_EQ(Info(screen->m_emailInfoText), "");
    EXPECT_EQ(Info(screen->m_codeInfoText), "");

    screen->Show();
    EXPECT_TRUE(Shown(screen->m_recovery));
    EXPECT_TRUE(Shown(screen->m_emailRecovery));
    EXPECT_FALSE(Shown(screen->m_codeRecovery));
    // Button and wheel take turns: the button is there while the step is idle, the wheel while a
    // request is open.
    EXPECT_TRUE(screen->m_sendEmailButton->GetGameObject().ActiveSelf());
    EXPECT_FALSE(screen->m_loadingWheel->GetGameObject().ActiveSelf());
}

TEST_F(RecoveryScreenTest, TitleBarsGrowTwelvePerCharacterFromFiveHundredSeventy) {
    EXPECT_FLOAT_EQ(screen->GetTextLength(""), 570.0f);
    // Ten characters at 12 each on top of 570 give 690.
    EXPECT_FLOAT_EQ(screen->GetTextLength("ABCDEFGHIJ"), 690.0f);
    // Characters, not bytes.
    EXPECT_FLOAT_EQ(screen->GetTextLength("\xC3\xA9t\xC3\xA9"), 606.0f);

    const float height = screen->m_emailTitle->GetSizeDelta().y;
    screen->Show();
    Step();  // the localized titles are in place
    // Sets a known width to start from, so that the two checks around Step() can tell the old
    // width from the new one. The height is put back unchanged because the resize may touch the
    // width alone.
    screen->m_emailTitle->SetSizeDelta({570.0f, height});
    screen->m_emailTitleText->SetText("ABCDEFGHIJ");
    // An empty title leaves the bar at its base width of 570.
    screen->m_codeTitleText->SetText("");
    screen->Show();
    EXPECT_FLOAT_EQ(screen->m_emailTitle->GetSizeDelta().x, 570.0f);  // one frame later
    Step();
    EXPECT_FLOAT_EQ(screen->m_emailTitle->GetSizeDelta().x, 690.0f);
    EXPECT_FLOAT_EQ(screen->m_emailTitle->GetSizeDelta().y, height);
    EXPECT_FLOAT_EQ(screen->m_codeTitle->GetSizeDelta().x, 570.0f);
}

TEST_F(RecoveryScreenTest, AddressGoesOutAsTypedAndTheCodeStepFollowsTheMail) {
    AskForCode(" Ann@Example.com ");
    auto sent = Sent("c_send_password_by_email");
    ASSERT_EQ(sent.size(), 1u);
    // Blanks and capitals go out untouched; the client does not tidy the address.
    EXPECT_EQ(sent[0]["data"], (Json{{"email", " Ann@Example.com "}}));
    EXPECT_TRUE(sent[0].contains("seq"));
    EXPECT_EQ(core->GetCommandsBuffer().Size(), 0u);  // numbered, never buffered
    // Hiding the button while the reply is awaited keeps the player from sending a second request.
    EXPECT_FALSE(screen->m_sendEmailButton->GetGameObject().ActiveSelf());
    EXPECT_TRUE(screen->m_loadingWheel->GetGameObject().ActiveSelf());
    EXPECT_TRUE(screen->IsWaitingForEmail());

    CodeMailed();
    EXPECT_FALSE(screen->IsWaitingForEmail());
    EXPECT_FALSE(Shown(screen->m_emailRecovery));
    EXPECT_TRUE(Shown(screen->m_codeRecovery));
    EXPECT_EQ(Info(screen->m_codeInfoText), LocalizationManager::GetLocalizedValue("#EMAIL_SENT"));
    // The info text serves for good news and for errors, so the colour has to be checked apart
    // from the wording.
    EXPECT_FALSE(IsRed(screen->m_codeInfoText));

    // Only one request, one reply: a second reply finds nobody listening.
    Socket().Deliver("s_send_password_by_email", Json{{"error_type", "#ERR_EMAIL_NOT_VALID"}});
    EXPECT_TRUE(Shown(screen->m_codeRecovery));
}

// One row of the table: the raw reply and the localization key whose text the player should then
// see. The name becomes the end of the test's name.
struct MailErrorCase {
    const char* name;
    const char* reply;
    const char* shownKey;
};

class RecoveryMailErrors : public RecoveryScreenTest,
                           public ::testing::WithParamInterface<MailErrorCase> {};

TEST_P(RecoveryMailErrors, StayOnTheFirstStepInRedWithTheButtonBack) {
    AskForCode("nobody@example.com");
    // Parsed from text, so that a row can hold null or a list where a string is expected.
    Socket().Deliver("s_send_password_by_email", Json::parse(GetParam().reply));
    EXPECT_TRUE(Shown(screen->m_emailRecovery));
    EXPECT_FALSE(Shown(screen->m_codeRecovery));
    EXPECT_TRUE(screen->m_sendEmailButton->GetGameObject().ActiveSelf());
    EXPECT_FALSE(screen->m_loadingWheel->GetGameObject().ActiveSelf());
    EXPECT_EQ(Info(screen->m_emailInfoText),
              LocalizationManager::GetLocalizedValue(GetParam().shownKey));
    EXPECT_TRUE(IsRed(screen->m_emailInfoText));
    // Shows that the button can be tapped again and is not merely visible.
    EXPECT_TRUE(Click(K_SEND));
}

// The first two rows spell the same error with and without "#" and must lead to the same text. The
// other three have no string in error_type and fall back to the generic error, even the one whose
// result says "sent".
INSTANTIATE_TEST_SUITE_P(
    Table, RecoveryMailErrors,
    ::testing::Values(MailErrorCase{"ServerKey", R"({"error_type": "#ERR_EMAIL_NOT_VALID"})",
                                    "#ERR_EMAIL_NOT_VALID"},
                      // The code as the server writes most of them, without the "#".
                      MailErrorCase{"ServerCode", R"({"error_type": "ERR_EMAIL_NOT_VALID"})",
                                    "#ERR_EMAIL_NOT_VALID"},
                      MailErrorCase{"NoErrorType", R"({"result": "sent"})", "#ERR_GENERIC"},
                      MailErrorCase{"NullErrorType", R"({"error_type": null})", "#ERR_GENERIC"},
                      MailErrorCase{"ListErrorType", R"({"error_type": []})", "#ERR_GENERIC"}),
    [](const ::testing::TestParamInfo<MailErrorCase>& info) {
        // Names must be unique within the table and made of letters, digits or underscores, or the
        // test framework rejects them.
        return std::string(info.param.name);
    });

TEST_F(RecoveryScreenTest, CodeGoesOutTrimmedWithTheAddressOfTheRequest) {
    AskForCode(" Ann@Example.com ");
    CodeMailed();
    ASSERT_TRUE(Type("CodeRecovery/Input", "  X7K2Q \t"));
    ASSERT_TRUE(Click(K_RECOVER));
    auto sent = Sent("c_get_user");
    ASSERT_EQ(sent.size(), 1u);
    // The code travels in the "password" field and loses its blanks and tab, so "  X7K2Q \t"
    // becomes "X7K2Q". The address keeps its blanks, because it has to match the one the code was
    // requested for.
    EXPECT_EQ(sent[0]["data"], (Json{{"email", " Ann@Example.com "}, {"password", "X7K2Q"}}));
    // Locked while the reply is awaited, so a second tap cannot send the code twice.
    EXPECT_FALSE(screen->m_recoverButton->IsInteractable());
    EXPECT_TRUE(screen->IsWaitingForUser());
}

TEST_F(RecoveryScreenTest, CodeCheckWithoutARequestSendsAnEmptyAddress) {
    // Called directly, because the code step and its button are not open without a request. The
    // command still goes out, with "" as the address.
    screen->OnCheckRecoveryCodeButtonPressed();
    auto sent = Sent("c_get_user");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["data"]["email"], "");
}

TEST_F(RecoveryScreenTest, FirstCodeCheckIsReportedOncePerInstallation) {
    // Both calls go past the button, which locks after the first tap. Two checks leave one event,
    // because a flag in GameState remembers the first.
    screen->OnCheckRecoveryCodeButtonPressed();
    screen->OnCheckRecoveryCodeButtonPressed();
    std::vector<std::string> names;
    for (const auto& e : Platform::Analytics::Local()->Events()) names.push_back(e.name);
    EXPECT_THAT(names, ElementsAre("FTUE_Click Recovery Code"));
    EXPECT_TRUE(GameState::GetClickRecoveryCodeFirstTime());
}

TEST_F(RecoveryScreenTest, RecoveredAccountIsStoredAndTheScreenHidesHalfASecondLater) {
    AskForCode("ann@example.com");
    CodeMailed();
    ASSERT_TRUE(Type("CodeRecovery/Input", "X7K2Q"));
    ASSERT_TRUE(Click(K_RECOVER));
    Socket().Deliver("s_get_user",
                     Json{{"error_type", ""}, {"_id", "u-77"}, {"password", "pw-77"}});
    EXPECT_FALSE(screen->IsWaitingForUser());
    // The reply carries no address, so the stored one must come from the request made earlier.
    EXPECT_EQ(GameState::GetUserEmail(), "ann@example.com");
    // Stays locked after a success, unlike after an error: there is nothing left to try while the
    // screen waits to hide.
    EXPECT_FALSE(screen->m_recoverButton->IsInteractable());
    EXPECT_EQ(Info(screen->m_codeInfoText),
              LocalizationManager::GetLocalizedValue("#USER_RECOVERED"));

    // 0.4 seconds is still within the half-second delay; another 0.2 makes 0.6 and is past it.
    Advance(0.4);
    EXPECT_TRUE(Shown(screen->m_recovery));
    Advance(0.2);
    EXPECT_FALSE(Shown(screen->m_recovery));
    EXPECT_FALSE(Shown(screen->m_codeRecovery));
    // The choices stay off after the recovery and the connecting object takes their place, since a
    // sign-in follows.
    EXPECT_FALSE(Shown(choices));
    EXPECT_TRUE(Shown(connecting));
}

TEST_F(RecoveryScreenTest, WrongCodeLetsThePlayerTryAgain) {
    AskForCode("ann@example.com");
    CodeMailed();
    ASSERT_TRUE(Type("CodeRecovery/Input", "WRONG"));
    ASSERT_TRUE(Click(K_RECOVER));
    Socket().Deliver("s_get_user", Json{{"error_type", "#ERR_GENERIC"}});
    EXPECT_TRUE(screen->m_recoverButton->IsInteractable());
    EXPECT_EQ(Info(screen->m_codeInfoText), LocalizationManager::GetLocalizedValue("#ERR_GENERIC"));
    EXPECT_TRUE(IsRed(screen->m_codeInfoText));
    // The address is stored on success alone; a refused code must leave no trace of it in
    // GameState.
    EXPECT_TRUE(GameState::GetUserEmail().empty());
    // One second is twice the delay after which a success hides the screen, so this shows that an
    // error schedules no hiding.
    Advance(1.0);
    EXPECT_TRUE(Shown(screen->m_codeRecovery));
}

TEST_F(RecoveryScreenTest, ClosingAStepClearsItAndALateReplyChangesNothing) {
    AskForCode("ann@example.com");
    ASSERT_TRUE(Click("EmailRecovery/CloseButton"));
    EXPECT_EQ(screen->m_emailInput->GetText(), "");
    EXPECT_FALSE(Shown(screen->m_emailRecovery));
    EXPECT_FALSE(screen->m_loadingWheel->GetGameObject().ActiveSelf());
    EXPECT_FALSE(screen->IsWaitingForEmail());
    // This is a success reply, but closing the step ended the wait, so it must not open the code
    // step behind the player's back.
    CodeMailed();
    EXPECT_FALSE(Shown(screen->m_codeRecovery));

    // Opened again, the first step is usable at once.
    screen->Show();
    Step();
    // Closing emptied the field, so this tap sends a blank address; the scripted reply alone moves
    // the screen on.
    EXPECT_TRUE(Click(K_SEND));
    CodeMailed();
    ASSERT_TRUE(Type("CodeRecovery/Input", "X7K2Q"));
    ASSERT_TRUE(Click(K_RECOVER));
    ASSERT_TRUE(Click("CodeRecovery/CloseButton"));
    EXPECT_EQ(screen->m_codeInput->GetText(), "");
    EXPECT_EQ(Info(screen->m_codeInfoText), "");
    EXPECT_FALSE(Shown(screen->m_codeRecovery));
    // Closing during an open request must also unlock the button, or the code step would be stuck
    // when opened again.
    EXPECT_TRUE(screen->m_recoverButton->IsInteractable());
    // A complete account arriving after the close must not be stored, since the player has given
    // up this recovery.
    Socket().Deliver("s_get_user", Json{{"error_type", ""}, {"_id", "u-1"}, {"password", "p"}});
    EXPECT_TRUE(GameState::GetUserEmail().empty());
}

TEST_F(RecoveryScreenTest, WheelTurnsAConstantAnglePerFrame) {
    AskForCode("ann@example.com");
    Platform::Transform& wheel = *screen->m_loadingWheel;
    // The expected turn uses the fixed time step, not the length of the frame.
    const float step = RecoveryUI::K_WHEEL_DEGREES * Platform::Time::FixedDeltaTime();
    const float before = wheel.GetLocalEulerAngles().z;
    Step(1.0 / 60.0);
    const float once = wheel.GetLocalEulerAngles().z;
    // This frame is six times as long as the one before, yet the wheel has to turn by the same
    // angle.
    Step(1.0 / 10.0);
    const float twice = wheel.GetLocalEulerAngles().z;
    // The angle falls as the wheel turns and may wrap below zero. Adding 720 keeps the value
    // positive: from 5 to 355 gives 5 - 355 + 720 = 370, which is a turn of 10 degrees.
    auto turned = [](float from, float to) {
        float d = std::fmod(from - to + 720.0f, 360.0f);
        return d;
    };
    EXPECT_NEAR(turned(before, once), step, 1e-3);
    EXPECT_NEAR(turned(once, twice), step, 1e-3);
}

TEST_F(RecoveryScreenTest, TheCodeAndThePasswordNeverReachTheLogOrTheTrace) {
    // Lowered before anything is typed, so that debug lines are covered by the checks below.
    Platform::Log::SetMinLevel(Platform::LogLevel::Debug);
    Platform::LogCapture log;
    Platform::TraceCapture trace;
    Platform::Trace::Enable(false);
    AskForCode("ann@example.com");
    CodeMailed();
    ASSERT_TRUE(Type("CodeRecovery/Input", "Q9ZW4M"));
    // Dumps the UI tree while the code is still in the field, which is when a dump could give it
    // away.
    Platform::UITree::TraceDump("test");
    ASSERT_TRUE(Click(K_RECOVER));
    Socket().Deliver("s_get_user",
                     Json{{"error_type", ""}, {"_id", "u-77"}, {"password", "pw-secret-77"}});
    // Runs past the half-second delay, so that what is logged while the screen hides is captured
    // too.
    Advance(1.0);
    Platform::Log::SetMinLevel(Platform::LogLevel::Info);
    EXPECT_FALSE(log.Contains("Q9ZW4M"));
    EXPECT_FALSE(log.Contains("pw-secret-77"));
    EXPECT_FALSE(trace.Contains("Q9ZW4M"));
    EXPECT_FALSE(trace.Contains("pw-secret-77"));
    // The field shows one star for each of the six characters while its real text stays readable
    // to the code.
    EXPECT_EQ(screen->m_codeInput->GetDisplayedText(), "******");
    std::vector<std::string> steps;
    // Reading the steps back also proves that the trace was recording, so the missing secrets
    // above are not due to an empty capture.
    for (const auto& line : trace.Lines("recovery"))
        steps.push_back(Json::parse(line).value("step", ""));
    EXPECT_THAT(steps, ElementsAre("email", "code", "recovered"));
}

// ---------------------------------------------------------------------------
// Link-e-mail reminder

struct ReminderCase {
    const char* name;
    int level;
    // Goes into the ShowLinkEmail setting, the one that the "don't show" button clears.
    bool allowed;
    bool leveledUp;
    // Empty stands for an account with no address linked.
    const char* email;
    bool shown;
};

class LinkEmailReminder : public ErrorsFixture, public ::testing::WithParamInterface<ReminderCase> {
protected:
    void TearDown() override {
        // The player and the static address outlive the fixture, so both are put back before the
        // next row runs.
        Korvane::CharacterManager::ResetForTesting();
        Korvane::ConnectionManager::email.clear();
        ErrorsFixture::TearDown();
    }
};

TEST_P(LinkEmailReminder, ShowsOnlyAfterALevelUpAboveFiveWithoutAnAddress) {
    const ReminderCase& c = GetParam();
    Korvane::CharacterManager::Player.Level = c.level;
    GameState::SetShowLinkEmail(c.allowed);
    GameState::SetHasLeveledUp(c.leveledUp);
    Korvane::ConnectionManager::email = c.email;
    auto reminder = Korvane::LinkEmailUI::Create(canvas);
    ASSERT_TRUE(reminder);
    reminder->ShowLinkEmailIfNeeded();
    EXPECT_EQ(reminder->GetGameObject().ActiveSelf(), c.shown);
    // Asked after the reminder was shown, so the LevelSix row also proves that showing it does not
    // use up the level-up flag.
    EXPECT_EQ(reminder->MustShowLinkEmailScreen(), c.shown);
}

// The first two rows mark the boundary: level 5 stays hidden, level 6 shows. The other three sit
// well above it at level 9 and each break one condition, so a failing row points at the condition
// that is ignored.
INSTANTIATE_TEST_SUITE_P(Table, LinkEmailReminder,
                         ::testing::Values(ReminderCase{"LevelFive", 5, true, true, "", false},
                                           ReminderCase{"LevelSix", 6, true, true, "", true},
                                           ReminderCase{"NotAllowed", 9, false, true, "", false},
                                           ReminderCase{"NoLevelUp", 9, true, false, "", false},
                                           ReminderCase{"AddressLinked", 9, true, true,
                                                        "ann@example.com", false}),
                         [](const ::testing::TestParamInfo<ReminderCase>& info) {
                             return std::string(info.param.name);
                         });

// Starts with the conditions for the reminder met, at level 8. It does not set
// ConnectionManager::email, which has to be empty for the reminder to appear.
class LinkEmailTest : public ErrorsFixture {
protected:
    void SetUp() override {
        ErrorsFixture::SetUp();
        Korvane::CharacterManager::Player.Level = 8;
        GameState::SetShowLinkEmail(true);
        GameState::SetHasLeveledUp(true);
        reminder = Korvane::LinkEmailUI::Create(canvas);
        ASSERT_TRUE(reminder);
    }
    void TearDown() override {
        Korvane::CharacterManager::ResetForTesting();
        ErrorsFixture::TearDown();
    }
    Platform::Ref<Korvane::LinkEmailUI> reminder;
};

TEST_F(LinkEmailTest, DontShowAgainClosesAndRemembers) {
    reminder->ShowLinkEmailIfNeeded();
    ASSERT_TRUE(reminder->GetGameObject().ActiveSelf());
    ASSERT_TRUE(Click("LinkEmailUI/Panel/DontShowButton"));
    EXPECT_FALSE(reminder->GetGameObject().ActiveSelf());
    EXPECT_FALSE(GameState::GetShowLinkEmail());
    // Level and level-up flag are unchanged, so the cleared setting is what keeps the reminder
    // closed this time.
    reminder->ShowLinkEmailIfNeeded();
    EXPECT_FALSE(reminder->GetGameObject().ActiveSelf());
}

TEST_F(LinkEmailTest, YesOpensHomeAndTheSettings) {
    // Records the routes in the order they are called. That order matters: home has to come first,
    // then the settings.
    struct Menu : Korvane::IMainMenuRoute {
        std::vector<std::string> routes;
        void RouteToStore() override { routes.push_back("store"); }
        void RouteToHome() override { routes.push_back("home"); }
        void ShowSettings() override { routes.push_back("settings"); }
    } menu;
    Korvane::IMainMenuRoute::SetInstance(&menu);

    reminder->ShowLinkEmailIfNeeded();
    ASSERT_TRUE(Click("LinkEmailUI/Panel/YesButton"));
    // The menu is a local object, so the pointer is taken back before it goes out of scope, and
    // ahead of the checks.
    Korvane::IMainMenuRoute::SetInstance(nullptr);
    EXPECT_FALSE(reminder->GetGameObject().ActiveSelf());
    EXPECT_EQ(menu.routes, (std::vector<std::string>{"home", "settings"}));
    // Saying yes does not switch off later reminders; the "don't show" button does that.
    EXPECT_TRUE(GameState::GetShowLinkEmail());
}

}  // namespace
}  // namespace ErrorsTest
