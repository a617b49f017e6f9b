// E-mail recovery end to end over real sockets: the recovery screen on the
// client's CoreManager and Socket.IO client against the local game server,
// which mails a code (its test inbox hands it over), trades the code for the
// account, and then takes the sign-in's login with the recovered account.
//
// Frames run on the manual clock while the I/O loop runs in real time
// between them; every wait is bounded.

#include <chrono>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "connection/ConnectionManager.h"
#include "connection/CoreManager.h"
#include "connection/SocketManager.h"
#include "connection/recovery/RecoveryUI.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/settings/GameState.h"
#include "foundation/ui/ScreenControllerUI.h"
#include "foundation/ui/SignalBus.h"
#include "foundation/ui/Signals.h"
#include "foundation/ui/UISetup.h"
#include "platform/core/Log.h"
#include "platform/net/IoLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "platform/ui/UITree.h"
#include "tests/support/GameServerProcess.h"
#include "tests/support/NetworkedEngineTest.h"

namespace {

using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;
using Korvane::GameState;
using Korvane::RecoveryUI;
using Korvane::Localization::LocalizationManager;
using Platform::UITree::Click;
using Platform::UITree::Type;

// The account planted on the server in SetUp; the sign-in checks compare the client's state with
// these same values.
constexpr const char* K_EMAIL = "ann@example.com";
constexpr const char* K_USER_ID = "u-ann-4471";
constexpr const char* K_PASSWORD = "pw-ann-9d1c";

class RecoveryFlowTest : public Platform::Testing::NetworkedEngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Platform::EventSystem::Reset();
        Platform::Canvas::SetScreenSize({1920.0f, 1080.0f});
        LocalizationManager::Shutdown();
        LocalizationManager::LoadHelperEnglishLanguage();
        LocalizationManager::LoadLanguage(Korvane::Localization::Language::English);
        Korvane::UISetup::Install();

        TestSupport::GameServerConfig config;
        config.path = "/core/";
        std::string error;
        // Streaming the error text makes a server that does not start report why.
        ASSERT_TRUE(m_server.Start(config, &error)) << error;
        // An account the server issued, with an address linked to it.
        const Json account = {{"id", K_USER_ID}, {"password", K_PASSWORD}, {"email", K_EMAIL}};
        // If the server refuses to add the account, the same object is used to link the address to
        // it instead. Control() then fails the test if that is refused too.
        if (!m_server.ControlOk("add_account", account))
            Control("link_email", account);

        auto canvas = Platform::Ref<Platform::GameObject>(
            Platform::UIFactory::CreateCanvas("ConnectionCanvas")->GetGameObject());
        canvas->AddComponent<Korvane::ScreenControllerUI>();
        screen = RecoveryUI::Create(canvas);
        ASSERT_TRUE(screen);
        auto* manager = Korvane::ConnectionManager::GetInstance();
        ASSERT_NE(manager, nullptr);
        core = manager->GetCoreManager();
        // Subscribed before Initialize(), so the connect cannot be missed. The returned token is
        // what TearDown needs to unsubscribe.
        m_connected = Korvane::SocketManager::SocketInitialized.Add([this] { ++connects; });
        core->Initialize(m_server.Url() + "/core/");
        // Frames run until the socket has come up, so a test can send its first request at once.
        ASSERT_TRUE(RunUntil([this] { return connects > 0; }));
    }

    void TearDown() override {
        // The handler captured this fixture, so it is removed before anything else is taken down.
        Korvane::SocketManager::SocketInitialized.Remove(m_connected);
        EngineTest::TearDown();
        m_server.Stop();
        Korvane::UISetup::Uninstall();
        LocalizationManager::Shutdown();
        Korvane::SignalBus<Korvane::SignalScreenShow>::Dispose();
        Korvane::SignalBus<Korvane::SignalScreenClose>::Dispose();
        Platform::EventSystem::Reset();
    }

    // A reply without "ok": true fails the test but does not stop it, because EXPECT is not fatal;
    // the caller still gets the JSON back.
    Json Control(const std::string& command, const Json& args = Json::object()) {
        Json reply = m_server.Control(command, args);
        EXPECT_TRUE(reply.value("ok", false)) << command << ": " << reply.dump();
        return reply;
    }
    // The last code mailed to the address, or "".
    std::string MailedCode(const std::string& email) {
        // The list is copied out of the temporary reply. An empty inbox gives "", which the test
        // for an unknown address relies on, and so does a mail without a code.
        const Json mails = Control("mails", {{"email", email}})["mails"];
        return mails.empty() ? std::string() : mails.back().value("code", "");
    }
    // Reads back what the server recorded under that command name, so the tests check what arrived
    // there and not just what the client meant to send.
    Json Commands(const std::string& name) {
        return Control("commands", {{"command", name}})["commands"];
    }

    // Walks the first step through the UI. A failed ASSERT leaves only this helper, not the
    // calling test, so callers check for themselves which step is open afterwards.
    void AskForCode(const std::string& email) {
        screen->Show();
        Step();
        ASSERT_TRUE(Type("EmailRecovery/Input", email));
        ASSERT_TRUE(Click("EmailRecovery/SendEmailButton"));
        // The wait ends when the reply is in, whether a code was mailed or the address was
        // refused.
        ASSERT_TRUE(RunUntil([this] { return !screen->IsWaitingForEmail(); }));
    }

    Korvane::CoreManager* core = nullptr;
    Platform::Ref<RecoveryUI> screen;
    int connects = 0;

private:
    int m_connected = 0;
    TestSupport::GameServerProcess m_server;
};

TEST_F(RecoveryFlowTest, CodeMailedAccountReceivedAndSignedInWithIt) {
    // Lowered before the recovery starts, so that the log checks at the end cover debug lines as
    // well.
    Platform::Log::SetMinLevel(Platform::LogLevel::Debug);
    Platform::LogCapture log;
    AskForCode(K_EMAIL);
    ASSERT_TRUE(screen->m_codeRecovery->ActiveInHierarchy());
    const std::string code = MailedCode(K_EMAIL);
    ASSERT_EQ(code.size(), 6u);

    // The blanks must be stripped on the way out: a six-character code typed like this would
    // otherwise reach the server as eight characters.
    ASSERT_TRUE(Type("CodeRecovery/Input", " " + code + " "));
    ASSERT_TRUE(Click("CodeRecovery/RecoverButton"));
    // The sign-in logs in with the account the server returned.
    ASSERT_TRUE(RunUntil([this] { return core->IsLoggedIn(); }));
    EXPECT_EQ(GameState::GetUserId(), K_USER_ID);
    EXPECT_EQ(GameState::GetUserPassword(), K_PASSWORD);
    EXPECT_EQ(GameState::GetUserEmail(), K_EMAIL);
    const Json logins = Commands("c_login");
    ASSERT_FALSE(logins.empty());
    // More than one login may be on record; the last one has to carry the recovered id and to have
    // been processed.
    EXPECT_EQ(logins.back()["data"]["id"], K_USER_ID);
    EXPECT_EQ(logins.back()["outcome"], "processed");

    // The screen hides a moment after the account arrives, not together with the login, so this
    // needs a wait of its own, bounded at five seconds.
    ASSERT_TRUE(RunUntil([this] { return !screen->m_recovery->ActiveInHierarchy(); }, 5s));
    Platform::Log::SetMinLevel(Platform::LogLevel::Info);

    // Both requests were numbered and taken once.
    for (const char* name : {"c_send_password_by_email", "c_get_user"}) {
        const Json sent = Commands(name);
        // A request that was sent again would show up here as two entries.
        ASSERT_EQ(sent.size(), 1u) << name;
        EXPECT_TRUE(sent[0]["seq"].is_number()) << name;
    }
    // Neither the mailed code nor the account's password may appear in the log, even at debug
    // level.
    EXPECT_FALSE(log.Contains(code));
    EXPECT_FALSE(log.Contains(K_PASSWORD));
}

TEST_F(RecoveryFlowTest, AWrongCodeIsShownInRedAndTheRightOneStillWorks) {
    AskForCode(K_EMAIL);
    const std::string code = MailedCode(K_EMAIL);
    ASSERT_FALSE(code.empty());

    // The typed code must differ from the mailed one. Should the server happen to mail ZZZZZZ,
    // YYYYYY is typed instead, so the test cannot pass a right code by chance.
    ASSERT_TRUE(Type("CodeRecovery/Input", "ZZZZZZ" == code ? "YYYYYY" : "ZZZZZZ"));
    ASSERT_TRUE(Click("CodeRecovery/RecoverButton"));
    ASSERT_TRUE(RunUntil([this] { return !screen->IsWaitingForUser(); }));
    // A refusal unlocks the button again; without that the second attempt below could not be made.
    EXPECT_TRUE(screen->m_recoverButton->IsInteractable());
    EXPECT_EQ(screen->m_codeInfoText->GetText(),
              LocalizationManager::GetLocalizedValue("#ERR_WRONG_RECOVERY_CODE"));
    EXPECT_FALSE(core->IsLoggedIn());

    // Puts the right code in place of the wrong one. The refused attempt must not have used up the
    // mailed code, since no new one is requested.
    screen->m_codeInput->SetText(code);
    ASSERT_TRUE(Click("CodeRecovery/RecoverButton"));
    ASSERT_TRUE(RunUntil([this] { return core->IsLoggedIn(); }));
    EXPECT_EQ(GameState::GetUserId(), K_USER_ID);
}

// An unknown address leads to the same code step as a known one; the difference shows in the
// server's inbox, which stays empty.
TEST_F(RecoveryFlowTest, AnAddressWithoutAccountGetsNoMailAndNoAccount) {
    AskForCode("nobody@example.com");
    // The answer does not tell which addresses have accounts.
    EXPECT_TRUE(screen->m_codeRecovery->ActiveInHierarchy());
    EXPECT_TRUE(MailedCode("nobody@example.com").empty());

    // No code was issued for this address, so whatever is typed here has to be refused.
    ASSERT_TRUE(Type("CodeRecovery/Input", "ABCDEF"));
    ASSERT_TRUE(Click("CodeRecovery/RecoverButton"));
    ASSERT_TRUE(RunUntil([this] { return !screen->IsWaitingForUser(); }));
    // Checks that some message is shown, not which one, and that no user id was stored.
    EXPECT_FALSE(screen->m_codeInfoText->GetText().empty());
    EXPECT_TRUE(GameState::GetUserId().empty());
}

// AskForCode() returns on a refusal as well, so no further wait is needed: the first step is still
// open and names the error.
TEST_F(RecoveryFlowTest, AMalformedAddressIsRefusedOnTheFirstStep) {
    AskForCode("not-an-address");
    EXPECT_TRUE(screen->m_emailRecovery->ActiveInHierarchy());
    EXPECT_EQ(screen->m_emailInfoText->GetText(),
              LocalizationManager::GetLocalizedValue("#ERR_EMAIL_NOT_VALID"));
}

}  // namespace
