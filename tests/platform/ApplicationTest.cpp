/*
 * Checks the application-wide services: focus, pause and quit notifications, device and language
 * facts, opened links and mails, and asynchronous asset loads. Notifications are gathered as words
 * in one shared list, so a single comparison covers both delivery and order. Quitting and asset
 * loading are requested first and take effect in a later Step, so those tests look at the state on
 * both sides of it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/AssetLoader.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/KeyValueStore.h"
#include "platform/core/Log.h"
#include "platform/core/Routine.h"
#include "tests/support/EngineTest.h"

#include <fstream>

using namespace Platform;

namespace {

// Written by components and by event handlers alike, which is what makes their relative order
// visible. It outlives a single test, so SetUp empties it.
std::vector<std::string> g_seen;

class Listener : public Component {
protected:
    void OnApplicationFocus(bool focus) override { g_seen.push_back(focus ? "focus" : "blur"); }
    void OnApplicationPause(bool paused) override { g_seen.push_back(paused ? "pause" : "resume"); }
    void OnApplicationQuit() override { g_seen.push_back("quit"); }
};

class ApplicationTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_seen.clear();
    }
};

}  // namespace

TEST_F(ApplicationTest, NotificationsReachActiveComponentsThenListeners) {
    auto active = GameObject::Create("Active");
    active->AddComponent<Listener>();
    auto inactive = GameObject::Create("Inactive");
    inactive->AddComponent<Listener>();
    inactive->SetActive(false);
    Application::PauseChanged().Add(
        [](bool p) { g_seen.push_back(p ? "event pause" : "event resume"); });

    // Blur is expected once, from the active object; a call to the inactive one would double it.
    // Each pause change then gives the component's word before the event's.
    Application::RaiseFocus(false);
    Application::RaisePause(true);
    EXPECT_TRUE(Application::IsPaused());
    EXPECT_FALSE(Application::IsFocused());
    Application::RaisePause(false);
    EXPECT_EQ(g_seen,
              (std::vector<std::string>{"blur", "pause", "event pause", "resume", "event resume"}));
}

TEST_F(ApplicationTest, QuitIsDeliveredAtTheEndOfTheFrameAndSavesTheStore) {
    GameObject::Create("L")->AddComponent<Listener>();
    bool event = false;
    Application::Quitting().Add([&] { event = true; });
    KeyValueStore::Instance().SetInt("TutorialStep", 4);
    // Quit only files a request: IsQuitting stays false until the Step below carries it out.
    Application::Quit();
    EXPECT_FALSE(Application::IsQuitting());
    Step();
    EXPECT_TRUE(Application::IsQuitting());
    EXPECT_TRUE(event);
    EXPECT_EQ(g_seen, (std::vector<std::string>{"quit"}));
    // A second store reads the file from disk, so finding 4 shows that quitting wrote the value
    // and did not just keep it in memory.
    KeyValueStore reopened;
    reopened.Open(DataDir() / KeyValueStore::kFileName);
    EXPECT_EQ(reopened.GetInt("TutorialStep"), 4);
    Step();  // delivered once
    EXPECT_EQ(g_seen.size(), 1u);
}

TEST_F(ApplicationTest, DeviceFactsAndLanguageNames) {
    // The language is taken from the part before the underscore, and an encoding suffix does not
    // matter. C and POSIX count as English, while a code that is not known gives "Unknown".
    for (auto [locale, name] :
         std::vector<std::pair<const char*, const char*>>{{"de_DE.UTF-8", "German"},
                                                          {"pt_BR", "Portuguese"},
                                                          {"C", "English"},
                                                          {"POSIX", "English"},
                                                          {"en", "English"},
                                                          {"xx_YY", "Unknown"},
                                                          {"", "English"}}) {
        EXPECT_EQ(Application::LanguageNameFromLocale(locale), name) << locale;
    }
    Application::SetSystemLanguage("French");
    EXPECT_EQ(Application::SystemLanguage(), "French");

    const std::string id = Application::DeviceUniqueIdentifier();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(Application::DeviceUniqueIdentifier(), id);
    EXPECT_FALSE(Application::DeviceModel().empty());

    LogCapture log;
    // A width of 0 refuses the whole call, so the default width of 1920 stays; the next call is
    // valid and replaces it.
    Application::SetScreen(0, 100, 1);
    EXPECT_EQ(Application::ScreenWidth(), 1920);
    Application::SetScreen(1080, 2340, 480);
    EXPECT_EQ(Application::ScreenHeight(), 2340);
    EXPECT_FLOAT_EQ(Application::ScreenDpi(), 480.0f);

    Engine::Shutdown();
    Engine::Init({std::make_unique<ManualClock>()});
    EXPECT_EQ(Application::ScreenWidth(), 1920);  // reset for the next run
}

TEST_F(ApplicationTest, OpenedUrlsAndMailsAreRecordedWithSecretsHiddenInTheLog) {
    LogCapture log;
    Application::OpenUrl("https://pay.example/checkout?order=17&token=s3cr3t");
    // Space, ampersand, colon and line break must be percent-encoded in the mail link. A bare
    // ampersand in the subject would otherwise begin a new query field.
    Application::OpenMail("support@example.com", "Help & more", "user id: 42\nline two");
    ASSERT_EQ(Application::OpenedUrls().size(), 2u);
    EXPECT_EQ(Application::OpenedUrls()[0], "https://pay.example/checkout?order=17&token=s3cr3t");
    EXPECT_EQ(
        Application::OpenedUrls()[1],
        "mailto:support@example.com?subject=Help%20%26%20more&body=user%20id%3A%2042%0Aline%20two");
    // The recorded link keeps the token, but the log shows asterisks in its place and leaves the
    // order number readable.
    EXPECT_FALSE(log.Contains("s3cr3t"));
    EXPECT_TRUE(log.Contains("order=17&token=***"));
    EXPECT_TRUE(log.Contains("open mail to support@example.com"));
}

TEST_F(ApplicationTest, AssetLoadsFinishOnALaterFrameAndRefuseBadKeys) {
    Assets::SetRoot(DataDir());
    std::filesystem::create_directories(DataDir() / "Localization");
    std::ofstream(DataDir() / "Localization" / "english.txt") << "#OK=Ok\n";

    auto text = AssetLoader::LoadTextAsync("Localization/english");
    auto missing = AssetLoader::LoadTextAsync("Localization/klingon");
    LogCapture log;
    // This key climbs out of the asset root. It still counts as a pending load and finishes with
    // no result, as the missing file does, but it also leaves a message in the log, so the capture
    // has to exist before the call.
    auto escape = AssetLoader::LoadTextAsync("../prefs.json");
    EXPECT_FALSE(text.IsDone());
    EXPECT_EQ(AssetLoader::PendingCount(), 3u);
    Step();
    ASSERT_TRUE(text.IsCompleted());
    EXPECT_EQ(text.Result(), std::optional<std::string>("#OK=Ok\n"));
    EXPECT_EQ(missing.Result(), std::nullopt);
    EXPECT_EQ(escape.Result(), std::nullopt);
    EXPECT_TRUE(log.Contains("refused asset key"));
    EXPECT_TRUE(AssetLoader::Exists("Localization/english"));
    // Resolved as a path, this key would lead to the file that exists; it is refused for the ".."
    // alone.
    EXPECT_FALSE(AssetLoader::Exists("Localization/../Localization/english"));
}
