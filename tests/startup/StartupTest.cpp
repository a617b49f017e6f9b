// The first scene and the side screens around start-up: consent screens in
// order and a second start straight to "connection", the ads consent set
// from the player's own answers, the beta notice, the update-needed screen,
// the quit confirmation and the game-service sign-in.

#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "connection/CoreManager.h"
#include "connection/notifications/LocalNotifications.h"
#include "connection/startup/BetaScreenUI.h"
#include "connection/startup/GPGSAndGCManager.h"
#include "connection/startup/GameUpdateCheckerUI.h"
#include "connection/startup/LegalFrameworks.h"
#include "connection/startup/QuitAppUI.h"
#include "connection/startup/StartupScene.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/settings/GameState.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/ui/ScreenControllerUI.h"
#include "foundation/ui/SignalBus.h"
#include "foundation/ui/Signals.h"
#include "foundation/ui/UISetup.h"
#include "foundation/util/Constants.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/KeyValueStore.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Trace.h"
#include "platform/services/AdsConsentService.h"
#include "platform/services/Analytics.h"
#include "platform/services/GameSignInService.h"
#include "platform/services/NotificationService.h"
#include "platform/services/PushService.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UIFactory.h"
#include "platform/ui/UITree.h"
#include "tests/support/EngineTest.h"

namespace {

using Korvane::GameState;
using Platform::EAdsAudience;
using Platform::EAdsSaleOfData;
using Platform::EAdsUserConsent;
using Platform::UITree::Click;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class StartupTest : public Platform::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Boot();
    }
    // The base takes the engine down first; Reset then clears the static state that would
    // otherwise reach the next test.
    void TearDown() override {
        EngineTest::TearDown();
        Reset();
    }

    // Clears what lives in statics and so survives an engine shutdown. A null service drops the
    // one in use: after Restart the event list is empty again and the consent has to be set anew.
    static void Reset() {
        Korvane::UISetup::Uninstall();
        Korvane::Localization::LocalizationManager::Shutdown();
        Korvane::SignalBus<Korvane::SignalScreenShow>::Dispose();
        Korvane::SignalBus<Korvane::SignalScreenClose>::Dispose();
        Platform::EventSystem::Reset();
        Platform::Analytics::SetService(nullptr);
        Platform::AdsConsent::SetService(nullptr);
        Platform::GameSignIn::SetService(nullptr);
        Platform::Notifications::SetService(nullptr);
        Platform::PushMessaging::SetService(nullptr);
    }

    // What every run does before its first scene.
    void Boot() {
        Reset();
        Platform::Canvas::SetScreenSize({1920.0f, 1080.0f});
        Korvane::Localization::LocalizationManager::LoadHelperEnglishLanguage();
        Korvane::Localization::LocalizationManager::LoadLanguage(
            Korvane::Localization::Language::English);
        Korvane::UISetup::Install();
        // No event file is set; the tests read the events back through Events().
        Platform::Analytics::Local()->SetEventFile(std::nullopt);
        // The options are handed over here, so a derived fixture has to change them before Boot
        // runs.
        Korvane::StartupScene::Register("startup", options);
        // Boot registers the scene again in each run. The handler captures the fixture and merely
        // counts.
        Platform::SceneManager::Register("connection",
                                         [this](Platform::Scene) { ++connectionLoads; });
    }

    // The process ends (the store is saved, as the platform does at quit)
    // and starts again on the same data folder.
    void Restart() {
        // Saving comes first, because the store is opened again from its file below and unsaved
        // values would be lost.
        ASSERT_TRUE(Platform::KeyValueStore::Instance().Save());
        Platform::Engine::Shutdown();
        Platform::KeyValueStore::Instance().Open(DataDir() / Platform::KeyValueStore::kFileName);
        // With a manual clock, time moves when a test steps or advances it, not with the real time
        // the test takes.
        Platform::Engine::Init({std::make_unique<Platform::ManualClock>()});
        // Counts start again with each run, so a 1 after Restart means the new run loaded the
        // scene itself.
        connectionLoads = 0;
        Boot();
    }

    void StartFirstScene() {
        ASSERT_TRUE(Platform::SceneManager::LoadScene("startup"));
        Step();
        Step();
    }

    // False both for an object that is hidden and for one that does not exist, so a negative check
    // does not tell the two apart.
    static bool Showing(std::string_view name) {
        auto object = Platform::UITree::Find(name);
        return object && Platform::Canvas::IsVisible(*object);
    }
    static std::vector<std::string> Events() {
        std::vector<std::string> names;
        for (const auto& e : Platform::Analytics::Local()->Events()) names.push_back(e.name);
        return names;
    }
    static Platform::AdsConsentSettings Consent() {
        return Platform::AdsConsent::Instance().Settings();
    }
    // Press and release each get a frame of their own, so the key is seen going down and a second
    // call counts as a new press.
    void PressBack() {
        Platform::Input::PressKey(Platform::EKeyCode::ESCAPE);
        Step();
        Platform::Input::ReleaseKey(Platform::EKeyCode::ESCAPE);
        Step();
    }

    Korvane::StartupSceneOptions options;
    int connectionLoads = 0;
};

TEST_F(StartupTest, FirstStartGoesThroughTermsAndAgeThenTheNextStartStraightToConnection) {
    Platform::TraceCapture trace;
    StartFirstScene();
    EXPECT_TRUE(Showing("TOSAndPrivacy"));
    EXPECT_FALSE(Showing("Coppa"));
    EXPECT_EQ(connectionLoads, 0);

    // The age screen comes up within the click itself; no frame is stepped before the checks.
    ASSERT_TRUE(Click("TOSAndPrivacy/Panel/AcceptButton"));
    EXPECT_FALSE(Showing("TOSAndPrivacy"));
    EXPECT_TRUE(Showing("Coppa"));
    EXPECT_TRUE(GameState::GetTOSAndPrivacyPolicyAccepted());

    ASSERT_TRUE(Click("Coppa/Panel/YoungerButton"));
    // The answer is taken at the click, but the change to "connection" needs a frame.
    Step();
    EXPECT_EQ(connectionLoads, 1);
    EXPECT_FALSE(GameState::GetIsAdult());
    EXPECT_TRUE(GameState::GetCOPPAAccepted());
    // The younger answer sets all three consent values to their restrictive side; the adult test
    // below expects the opposite of each.
    EXPECT_EQ(Consent(),
              (Platform::AdsConsentSettings{EAdsAudience::CHILDREN, EAdsUserConsent::DENIED,
                                            EAdsSaleOfData::OPT_OUT_SALE}));
    // The event names are compared letter for letter and in order, so renaming an event in the
    // code fails here.
    EXPECT_THAT(Events(), ElementsAre("FTUE_Entrada a la aplicacion", "FTUE_TOS And Privacy Policy",
                                      "FTUE_COPPA"));
    std::vector<std::string> screens;
    for (const auto& line : trace.Lines("startup_screen"))
        screens.push_back(nlohmann::ordered_json::parse(line).value("name", ""));
    EXPECT_THAT(screens, ElementsAre("TOSAndPrivacy", "Coppa"));
    // The consent is set once in the run, after the answer, and not already when a screen is
    // shown.
    ASSERT_EQ(trace.Count("ads_consent"), 1u);
    EXPECT_EQ(
        nlohmann::ordered_json::parse(trace.Lines("ads_consent")[0]).value("sale_of_data", ""),
        Platform::AdsSaleOfDataName(EAdsSaleOfData::OPT_OUT_SALE));

    Restart();
    StartFirstScene();
    // Both acceptances were stored, so this run loads "connection" without a click and reports no
    // first-time events. The service was reset, so the child's consent below has been set again
    // from the stored answer.
    EXPECT_EQ(connectionLoads, 1);
    EXPECT_THAT(Events(), IsEmpty());
    EXPECT_EQ(Consent().audience, EAdsAudience::CHILDREN);
    EXPECT_EQ(Consent().saleOfData, EAdsSaleOfData::OPT_OUT_SALE);
}

TEST_F(StartupTest, AnAdultsAnswerOptsIn) {
    StartFirstScene();
    ASSERT_TRUE(Click("TOSAndPrivacy/Panel/AcceptButton"));
    ASSERT_TRUE(Click("Coppa/Panel/OlderButton"));
    Step();
    EXPECT_EQ(connectionLoads, 1);
    EXPECT_TRUE(GameState::GetIsAdult());
    EXPECT_EQ(Consent(),
              (Platform::AdsConsentSettings{EAdsAudience::NOT_CHILDREN, EAdsUserConsent::ACCEPTED,
                                            EAdsSaleOfData::OPT_IN_SALE}));
}

TEST_F(StartupTest, TheBackKeyOnlyClicksAndNeverAnswersForThePlayer) {
    StartFirstScene();
    auto* sound = Korvane::SoundManager::Instance();
    ASSERT_NE(sound, nullptr);
    Advance(0.5);  // the click's bank loads
    // Counts the sources playing the click at this moment, not the clicks since the start, so it
    // has to be read soon after the key press.
    auto clicks = [&] {
        int n = 0;
        for (const auto& source : sound->GetAudioSources()) {
            if (source.soundLabelPlaying == "UI_BUTTON_CLICK")
                ++n;
        }
        return n;
    };

    PressBack();
    EXPECT_GE(clicks(), 1);
    EXPECT_TRUE(Showing("TOSAndPrivacy"));
    EXPECT_FALSE(GameState::GetTOSAndPrivacyPolicyAccepted());

    ASSERT_TRUE(Click("TOSAndPrivacy/Panel/AcceptButton"));
    // Leaves time between the accept button and the next key press, since clicks() looks at
    // whatever is playing when it is called.
    Advance(1.0);
    PressBack();
    EXPECT_GE(clicks(), 1);
    Advance(1.0);
    EXPECT_TRUE(Showing("Coppa"));
    EXPECT_FALSE(GameState::GetCOPPAAccepted());
    EXPECT_EQ(connectionLoads, 0);
    // UNSET shows that no consent was set at all, not even the restrictive one.
    EXPECT_EQ(Consent().audience, EAdsAudience::UNSET);
}

TEST_F(StartupTest, AStoredAccountWithoutAcceptedTermsSeesTheScreensEveryStart) {
    // An account in the store without accepted terms is a case of its own: the buttons lead on to
    // "connection", but the two acceptances are not stored and no first-time events are sent. The
    // age answer is stored.
    GameState::SetUserId("u-12");
    StartFirstScene();
    EXPECT_TRUE(Showing("TOSAndPrivacy"));
    ASSERT_TRUE(Click("TOSAndPrivacy/Panel/AcceptButton"));
    ASSERT_TRUE(Click("Coppa/Panel/OlderButton"));
    Step();
    EXPECT_EQ(connectionLoads, 1);
    EXPECT_FALSE(GameState::GetTOSAndPrivacyPolicyAccepted());
    EXPECT_FALSE(GameState::GetCOPPAAccepted());
    EXPECT_TRUE(GameState::GetIsAdult());
    EXPECT_THAT(Events(), IsEmpty());
    // The answer given this run counts for the consent.
    EXPECT_EQ(Consent().audience, EAdsAudience::NOT_CHILDREN);

    // The account is kept across the restart and the acceptances are still missing, so the terms
    // come up again and nothing loads until they are answered.
    Restart();
    StartFirstScene();
    EXPECT_TRUE(Showing("TOSAndPrivacy"));
    EXPECT_EQ(connectionLoads, 0);
}

TEST_F(StartupTest, TermsAndPrivacyOpenTheirPages) {
    // The list of opened pages is static, so entries from before would spoil the exact comparison
    // below.
    Platform::Application::ClearOpenedUrls();
    StartFirstScene();
    ASSERT_TRUE(Click("TOSAndPrivacy/Panel/TermsOfUseButton"));
    ASSERT_TRUE(Click("TOSAndPrivacy/Panel/PrivacyPolicyButton"));
    EXPECT_THAT(Platform::Application::OpenedUrls(),
                ElementsAre(std::string(Korvane::Constants::TERMS_OF_USE_LINK),
                            std::string(Korvane::Constants::PRIVACY_POLICY_LINK)));
    // Reading the pages does not count as accepting them.
    EXPECT_FALSE(GameState::GetTOSAndPrivacyPolicyAccepted());
}

TEST_F(StartupTest, TheFirstSceneStartsTheServicesOfTheRun) {
    StartFirstScene();
    EXPECT_NE(Korvane::LocalNotifications::Instance(), nullptr);
    // The first scene alone sets up the channels, so adding or dropping one changes this number.
    EXPECT_EQ(Platform::Notifications::Instance().Channels().size(), 6u);
    EXPECT_NE(Korvane::GameUpdateCheckerUI::GetInstance(), nullptr);
}

// ---------------------------------------------------------------------------
// Beta notice

class BetaNoticeTest : public StartupTest {
protected:
    void SetUp() override {
        // Has to come before the base SetUp, whose Boot passes the options on when it registers
        // the scene.
        options.showBetaNotice = true;
        StartupTest::SetUp();
    }
};

TEST_F(BetaNoticeTest, OkOnlyHidesTheNotice) {
    StartFirstScene();
    EXPECT_TRUE(Showing("BetaScreen/Panel"));
    ASSERT_TRUE(Click("BetaScreen/Panel/OkButton"));
    EXPECT_FALSE(Showing("BetaScreen/Panel"));
    EXPECT_TRUE(Showing("TOSAndPrivacy"));
    // Nothing is stored by this button, and the terms screen under the notice still waits for its
    // answer.
    EXPECT_FALSE(GameState::GetBetaScreenAccepted());
    EXPECT_EQ(connectionLoads, 0);
}

TEST_F(BetaNoticeTest, ContinueRemembersAndGoesOnWithTheRestrictiveConsentUntilAnswered) {
    StartFirstScene();
    // Continue leads past the terms and age screens. With no age given, the consent falls to the
    // same values as for a child.
    ASSERT_TRUE(Click("BetaScreen/Panel/ContinueButton"));
    Step();
    EXPECT_EQ(connectionLoads, 1);
    EXPECT_TRUE(GameState::GetBetaScreenAccepted());
    EXPECT_THAT(Events(), ElementsAre("FTUE_Entrada a la aplicacion", "FTUE_BetaScreen"));
    EXPECT_EQ(Consent(),
              (Platform::AdsConsentSettings{EAdsAudience::CHILDREN, EAdsUserConsent::DENIED,
                                            EAdsSaleOfData::OPT_OUT_SALE}));
}

// ---------------------------------------------------------------------------
// Update needed, quit confirmation, game-service sign-in

TEST_F(StartupTest, UpdateNeededShowsTheStoreScreenForGood) {
    StartFirstScene();
    auto* update = Korvane::GameUpdateCheckerUI::GetInstance();
    ASSERT_NE(update, nullptr);
    EXPECT_FALSE(update->IsScreenActive());
    EXPECT_FALSE(Showing("GameUpdateCheckerUI/Panel"));

    // The screen reacts to this event and shows itself within the call, with no frame in between.
    Korvane::CoreManager::OnGameUpdateNeeded.Invoke();
    EXPECT_TRUE(update->IsScreenActive());
    EXPECT_TRUE(Showing("GameUpdateCheckerUI/Panel"));
    Platform::Application::ClearOpenedUrls();
    ASSERT_TRUE(Click("GameUpdateCheckerUI/Panel/UpdateButton"));
    EXPECT_THAT(Platform::Application::OpenedUrls(),
                ElementsAre(std::string(Korvane::Constants::STORE_GOOGLE_PLAY_LINK)));

    // It outlives the scene, and a copy made later goes away.
    Platform::SceneManager::LoadScene("connection");
    Step();
    // The first instance stays in charge: the copy is gone after one frame and its reference tests
    // false. Its removal must not clear the shared instance or hide the screen, as the two checks
    // after it make sure.
    auto copy = Korvane::GameUpdateCheckerUI::Create();
    Step();
    EXPECT_FALSE(copy);
    EXPECT_EQ(Korvane::GameUpdateCheckerUI::GetInstance(), update);
    EXPECT_TRUE(Showing("GameUpdateCheckerUI/Panel"));
}

TEST_F(StartupTest, QuitConfirmationAnnouncesItselfAndQuitsOnYes) {
    // No scene is started here, so the test builds its own canvas, with the screen controller on
    // the object the dialog is created under.
    auto canvas = Platform::Ref<Platform::GameObject>(
        Platform::UIFactory::CreateCanvas("MenuCanvas")->GetGameObject());
    auto controller = canvas->AddComponent<Korvane::ScreenControllerUI>();
    auto quit = Korvane::QuitAppUI::Create(canvas);
    ASSERT_TRUE(quit);
    // Switching the dialog on is what announces it; its screenInfo then has to be on top of the
    // controller.
    quit->GetGameObject().SetActive(true);
    ASSERT_NE(controller->Top(), nullptr);
    EXPECT_EQ(controller->Top(), quit->screenInfo.Get());
    ASSERT_TRUE(Click("QuitAppUI/Panel/NoButton"));
    EXPECT_FALSE(quit->GetGameObject().ActiveSelf());
    EXPECT_FALSE(Platform::Application::IsQuitRequested());

    // No hid the dialog, so it is shown again before the other button can be tried.
    quit->GetGameObject().SetActive(true);
    ASSERT_TRUE(Click("QuitAppUI/Panel/YesButton"));
    // Quitting is recorded as a request, which is why the test can go on and read it.
    EXPECT_TRUE(Platform::Application::IsQuitRequested());
}

TEST_F(StartupTest, GameServiceSignInKeepsThePlayerId) {
    // Set before the component exists, because the sign-in starts by itself once it is added.
    Platform::GameSignIn::Local()->GetOptions().playerId = "g0001";
    auto object = Platform::GameObject::Create("GPGS");
    object->AddComponent<Korvane::GPGSAndGCManager>();
    // Gives the sign-in time to answer; nothing else in the test asks for it.
    Advance(1.0);
    EXPECT_EQ(GameState::GetGooglePlayId(), "g0001");
    EXPECT_TRUE(Platform::GameSignIn::Local()->IsActivated());
}

TEST_F(StartupTest, GameServiceSignInFailureIsOnlyLogged) {
    Platform::GameSignIn::Local()->GetOptions().outcome = Platform::ESignInStatus::CANCELED;
    // Has to be in place before the sign-in starts, so that its message is caught.
    Platform::LogCapture log;
    auto object = Platform::GameObject::Create("GPGS");
    object->AddComponent<Korvane::GPGSAndGCManager>();
    Advance(1.0);
    // A failed sign-in leaves the stored id empty.
    EXPECT_TRUE(GameState::GetGooglePlayId().empty());
    EXPECT_TRUE(log.Contains("Failed to authenticate with Canceled"));
}

}  // namespace
