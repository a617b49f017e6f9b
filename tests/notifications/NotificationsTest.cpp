// Local notifications as the game schedules them, the in-game notice queue,
// the push token and the analytics events, on the platform stand-ins (the
// notification service keeps its file in the test's data folder).

#include <chrono>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "connection/ConnectionManager.h"
#include "connection/CoreManager.h"
#include "connection/notifications/AnalyticsManager.h"
#include "connection/notifications/InternalNotificationUI.h"
#include "connection/notifications/LocalNotifications.h"
#include "connection/notifications/PushMessagingManager.h"
#include "foundation/localization/LocalizationManager.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/services/Analytics.h"
#include "platform/services/CrashReporter.h"
#include "platform/services/NotificationService.h"
#include "platform/services/PushService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "platform/ui/UITree.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace std::chrono;
using Korvane::LocalNotifications;
using Korvane::Localization::LocalizationManager;
using ::testing::ElementsAre;

// Common ground for all the tests here: every test starts with cleared service slots and freshly
// loaded English texts. Time is driven by hand through the engine's manual clock, and Restart
// plays a second launch on the same data folder, so a test can look at what one run leaves for the
// next.
class NotificationsTest : public Platform::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ResetServices();
        Platform::EventSystem::Reset();
        LocalizationManager::Shutdown();
        LocalizationManager::LoadHelperEnglishLanguage();
        LocalizationManager::LoadLanguage(Korvane::Localization::Language::English);
    }
    void TearDown() override {
        // The engine goes down first, while the services and texts are still in place for whatever
        // it destroys.
        EngineTest::TearDown();
        ResetServices();
        LocalizationManager::Shutdown();
        Platform::EventSystem::Reset();
    }
    // These slots are static and outlive a test, so they are cleared both before and after it, and
    // again in Restart, where keeping the old service object would hide whether its state really
    // came back from the file.
    static void ResetServices() {
        Platform::Notifications::SetService(nullptr);
        Platform::PushMessaging::SetService(nullptr);
        Platform::CrashReporting::SetService(nullptr);
        Platform::Analytics::SetService(nullptr);
        Korvane::PushMessagingManager::ResetForTesting();
    }
    // A new process on the same data folder, `later` on the wall clock.
    void Restart(seconds later = seconds(0)) {
        // Read before Shutdown, because the engine owns the clock. The new clock starts at this
        // time plus `later`, so with 60 seconds a notification that was due in 120 has 60 left.
        const auto wall = Clock().WallNow();
        Platform::Engine::Shutdown();
        ResetServices();
        auto clock = std::make_unique<Platform::ManualClock>();
        clock->SetWallClock(wall + later);
        Platform::Engine::Init({std::move(clock)});
    }
    static Platform::NotificationService& Service() { return Platform::Notifications::Instance(); }
    // Keeps the service's own order, which the tests below expect to be soonest first and not by
    // id.
    static std::vector<int> ScheduledIds() {
        std::vector<int> ids;
        for (const auto& n : Service().Scheduled()) ids.push_back(n.id);
        return ids;
    }
};

// ---------------------------------------------------------------------------
// Local notifications

TEST_F(NotificationsTest, StartingRegistersTheSixChannelsInOrderWithLocalizedNames) {
    // No Step follows, so the channels have to be registered by the time Create returns.
    auto notifications = LocalNotifications::Create();
    ASSERT_TRUE(notifications);
    const auto channels = Service().Channels();
    std::vector<std::string> ids;
    for (const auto& c : channels) ids.push_back(c.id);
    EXPECT_THAT(ids, ElementsAre("chest_channel", "energy_channel", "village_channel",
                                 "arena_channel", "event_channel", "quests_channel"));
    // Fatal, since the lines below index up to channels[5].
    ASSERT_EQ(channels.size(), 6u);
    EXPECT_EQ(channels[0].name, LocalizationManager::GetLocalizedValue("#CHESTS"));
    EXPECT_EQ(channels[0].description, "Free, daily, member chest");
    // This channel serves both energies, so its name is two localized texts joined by a space.
    EXPECT_EQ(channels[1].name, LocalizationManager::GetLocalizedValue("#pve_energy") + " " +
                                    LocalizationManager::GetLocalizedValue("#pvp_energy"));
    EXPECT_EQ(channels[1].description, "PVP Mana and PVE Energy");
    EXPECT_EQ(channels[2].description, "Full Tharnite");
    EXPECT_EQ(channels[5].description, "Quests");
    for (const auto& c : channels)
        EXPECT_EQ(c.importance, Platform::ENotificationImportance::DEFAULT);
}

TEST_F(NotificationsTest, ReschedulingAKindReplacesItsPendingNotification) {
    auto notifications = LocalNotifications::Create();
    const auto start = Platform::Time::WallClock();
    notifications->SetLocalNotification("#notice", "#full_pve_energy", 600,
                                        notifications->fullPveEnergyId, "energy_channel");
    Clock().Advance(10);
    notifications->SetLocalNotification("#notice", "#full_pve_energy", 300,
                                        notifications->fullPveEnergyId, "energy_channel");
    const auto scheduled = Service().Scheduled();
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0].id, 4000);
    // The delay counts from the second call: 10 seconds passed, plus 300, gives start + 310. The
    // first call's start + 600 must be gone, which the size of one above confirms.
    EXPECT_EQ(scheduled[0].fireTime, start + seconds(310));
    EXPECT_EQ(scheduled[0].channelId, "energy_channel");
    EXPECT_EQ(scheduled[0].title, LocalizationManager::GetLocalizedValue("#notice"));
    EXPECT_EQ(scheduled[0].text, LocalizationManager::GetLocalizedValue("#full_pve_energy"));
    EXPECT_EQ(scheduled[0].smallIcon, "icon_small_notification_48");
    EXPECT_EQ(scheduled[0].largeIcon, "icon_notification_192_b");
}

TEST_F(NotificationsTest, TheIdsOfAnEventAreTheBasesPlusTheEventId) {
    auto notifications = LocalNotifications::Create();
    const int eventId = 12;
    // The bases for start, ending soon and end lie 10000 apart, so event ids must stay below 10000
    // or one kind would run into the next. Event 12 gives 10012 and 30012.
    notifications->SetLocalNotification("#notice", "#event_start", 100,
                                        notifications->startNewEventId + eventId, "event_channel");
    notifications->SetLocalNotification("#notice", "#event_end", 900,
                                        notifications->endEventId + eventId, "event_channel");
    EXPECT_THAT(ScheduledIds(), ElementsAre(10012, 30012));
}

TEST_F(NotificationsTest, DefaultIdsPerKind) {
    // The numbers are spelled out because pending notifications outlive the process and are
    // replaced or cancelled by id. After a changed base, a new run would no longer match what an
    // earlier one had scheduled.
    LocalNotifications* n = LocalNotifications::GetInstance();
    EXPECT_EQ(n->freeChestId, 1000);
    EXPECT_EQ(n->freeDailyChestId, 2000);
    EXPECT_EQ(n->fullPvpEnergytId, 3000);
    EXPECT_EQ(n->fullPveEnergyId, 4000);
    EXPECT_EQ(n->fullVillageTharniteId, 5000);
    EXPECT_EQ(n->memberChestId, 6000);
    EXPECT_EQ(n->startNewArenaTournamentId, 7000);
    EXPECT_EQ(n->endingSoonArenaTournamentId, 8000);
    EXPECT_EQ(n->questCompletedId, 9000);
    EXPECT_EQ(n->startNewEventId, 10000);
    EXPECT_EQ(n->endingSoonEventId, 20000);
    EXPECT_EQ(n->endEventId, 30000);
}

TEST_F(NotificationsTest, ALaterStartSeesReplacementsAndNotWhatWasCancelled) {
    {
        auto notifications = LocalNotifications::Create();
        notifications->SetLocalNotification("#notice", "#free_chest_available", 3600,
                                            notifications->freeChestId, "chest_channel");
        notifications->SetLocalNotification("#notice", "#collect_quest_available", 900,
                                            notifications->questCompletedId, "quests_channel");
        notifications->SetLocalNotification("#notice", "#full_village_tharnite", 1200,
                                            notifications->fullVillageTharniteId,
                                            "village_channel");
        // Same id as the quest notification above, so 120 seconds replaces 900. With the village
        // one cancelled below, two of the four calls leave something pending.
        notifications->SetLocalNotification("#notice", "#collect_quest_available", 120,
                                            notifications->questCompletedId, "quests_channel");
        notifications->CancelLocalNotification(notifications->fullVillageTharniteId);
    }
    Restart(seconds(60));
    // After 60 seconds the quest notification has 60 left and the free chest 3540, so both are
    // still pending, in that order, and nothing has been shown.
    EXPECT_THAT(ScheduledIds(), ElementsAre(9000, 1000));
    EXPECT_TRUE(Service().Displayed().empty());

    // The new run's component finds them and replaces by id as before.
    auto notifications = LocalNotifications::Create();
    // 30 seconds is sooner than the quest's remaining 60, so the chest moves to the front. The
    // list staying at two shows that the entry from the earlier run was replaced and not doubled.
    notifications->SetLocalNotification("#notice", "#free_chest_available", 30,
                                        notifications->freeChestId, "chest_channel");
    EXPECT_THAT(ScheduledIds(), ElementsAre(1000, 9000));
}

TEST_F(NotificationsTest, StartAndReturnFromPauseRemoveWhatWasShown) {
    // The protocol hub passes the return from a pause on.
    ASSERT_NE(Korvane::ConnectionManager::GetInstance(), nullptr);
    auto notifications = LocalNotifications::Create();
    notifications->SetLocalNotification("#notice", "#full_pvp_energy", 60,
                                        notifications->fullPvpEnergytId, "energy_channel");
    notifications->SetLocalNotification("#notice", "#full_pve_energy", 6000,
                                        notifications->fullPveEnergyId, "energy_channel");
    Step();
    Platform::Application::RaisePause(true);
    // Past the notification due at 60 seconds, well short of the one due at 6000.
    Clock().Advance(120);
    EXPECT_EQ(Service().Displayed().size(), 1u);
    Platform::Application::RaisePause(false);
    // Coming back clears only what was shown; the pending one keeps its place.
    EXPECT_TRUE(Service().Displayed().empty());
    EXPECT_THAT(ScheduledIds(), ElementsAre(4000));

    // Shown while the game was closed: gone when it starts again.
    notifications->SetLocalNotification("#notice", "#full_pvp_energy", 60,
                                        notifications->fullPvpEnergytId, "energy_channel");
    Restart(seconds(300));
    // Still displayed after the restart, so it is the Create below that removes it and not the
    // engine's start.
    EXPECT_EQ(Service().Displayed().size(), 1u);
    LocalNotifications::Create();
    EXPECT_TRUE(Service().Displayed().empty());
}

TEST_F(NotificationsTest, OnlyTheFirstComponentLivesAndItSurvivesSceneLoads) {
    // The scene builds nothing, so a component found after the load must have been carried over.
    Platform::SceneManager::Register("other", [](Platform::Scene) {});
    auto first = LocalNotifications::Create();
    auto second = LocalNotifications::Create();
    // The duplicate is checked after a frame, by which time its Ref reads as empty.
    Step();
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);
    EXPECT_EQ(LocalNotifications::Instance(), first.Get());
    Platform::SceneManager::LoadScene("other");
    Step();
    EXPECT_TRUE(first);
}

TEST_F(NotificationsTest, WithoutAComponentTheStandInStillSchedules) {
    LocalNotifications* standIn = LocalNotifications::GetInstance();
    ASSERT_NE(standIn, nullptr);
    EXPECT_EQ(LocalNotifications::Instance(), nullptr);
    standIn->SetLocalNotification("#notice", "#member_chest_available", 50, standIn->memberChestId,
                                  "chest_channel");
    EXPECT_THAT(ScheduledIds(), ElementsAre(6000));
    EXPECT_EQ(LocalNotifications::GetInstance(), standIn);
}

// ---------------------------------------------------------------------------
// In-game notices

class InternalNoticeTest : public NotificationsTest {
protected:
    void SetUp() override {
        NotificationsTest::SetUp();
        notice = Korvane::InternalNotificationUI::Create();
        ASSERT_TRUE(notice);
        Step();
    }
    std::string Shown() const {
        // Either switch hides the notice, so the text is read only when both the canvas and the
        // container are on. A leftover text on a hidden panel then never counts as shown.
        if (!notice->m_canvas->IsEnabled() || !notice->m_container->ActiveInHierarchy())
            return "<hidden>";
        return notice->m_notificationText->GetText();
    }
    // The full run of one notice, pop and display together. Taken from the helper's constants so
    // the tests follow when the timing changes.
    static constexpr double K_ANIMATION = Korvane::InternalNotificationHelper::K_POP_SECONDS +
                                          Korvane::InternalNotificationHelper::K_SHOWN_SECONDS;
    Platform::Ref<Korvane::InternalNotificationUI> notice;
};

TEST_F(InternalNoticeTest, QueuedTextsShowOneAfterAnotherAsEachAnimationEnds) {
    EXPECT_EQ(Shown(), "<hidden>");
    notice->QueueNotification("First");
    notice->QueueNotification("Second");
    notice->QueueNotification("Third");
    // The first text shows at once, without a Step; the others wait in the queue.
    EXPECT_EQ(Shown(), "First");
    EXPECT_EQ(notice->m_notificationTitle->GetText(),
              LocalizationManager::GetLocalizedValue("#notice"));
    // With D for K_ANIMATION, the checks fall at D - 0.1 (First), D + 0.1 (Second), 2D + 0.1
    // (Third), 3D + 0.1 (Late) and 4D + 0.1 (hidden). The 0.1 keeps each check clear of the moment
    // of change.
    Advance(K_ANIMATION - 0.1);
    EXPECT_EQ(Shown(), "First");
    Advance(0.2);
    EXPECT_EQ(Shown(), "Second");
    // Queued while Second is showing, it has to line up behind Third.
    notice->QueueNotification("Late");
    Advance(K_ANIMATION);
    EXPECT_EQ(Shown(), "Third");
    Advance(K_ANIMATION);
    EXPECT_EQ(Shown(), "Late");
    Advance(K_ANIMATION);
    EXPECT_EQ(Shown(), "<hidden>");
    EXPECT_TRUE(notice->notificationQueue.empty());
}

TEST_F(InternalNoticeTest, AShownNoticeLetsTapsThroughToWhatLiesBelow) {
    // A button right under the notice's panel, on a canvas below it.
    auto canvas = Platform::UIFactory::CreateCanvas("Below", 0);
    auto below = Platform::UIFactory::CreateButton(
        "Button", Platform::Ref<Platform::GameObject>(canvas->GetGameObject()), "", "", {900, 220});
    // Puts the button exactly under the panel; anywhere else the tap would prove nothing about the
    // notice letting it through.
    below->GetTransform().SetPosition(notice->m_container->GetTransform().GetPosition());
    int taps = 0;
    below->onClick.AddListener([&] { ++taps; });
    notice->QueueNotification("Over the button");
    Step();
    ASSERT_EQ(Shown(), "Over the button");
    // Compared as text so that a failure prints what stands in the way, which the plain click
    // below would not tell.
    EXPECT_EQ(Platform::UITree::WhyNotClickable(below->GetGameObject()), "");
    EXPECT_TRUE(Platform::UITree::Click(below->GetGameObject()));
    EXPECT_EQ(taps, 1);
}

TEST_F(InternalNoticeTest, ServerTextsAreShownAsTheyCome) {
    // The text starts with # as the localization keys do, yet it must come out unchanged: notice
    // texts are not looked up, unlike the title.
    Korvane::CoreManager::OnInternalNotificationReceived.Invoke(std::string("#maintenance at 12"));
    EXPECT_EQ(Shown(), "#maintenance at 12");
}

TEST_F(InternalNoticeTest, AnimationRunsOnRealTimeEvenWhenTheGameIsPaused) {
    // At scale zero game time stands still, so the notice can only end if its animation counts
    // unscaled time.
    Platform::Time::SetTimeScale(0.0f);
    notice->QueueNotification("Paused");
    Advance(K_ANIMATION + 0.1);
    EXPECT_EQ(Shown(), "<hidden>");
    // The scale is global. The check above is not fatal, so this line runs even when it fails.
    Platform::Time::SetTimeScale(1.0f);
}

TEST_F(InternalNoticeTest, ASecondPopUpDestroysItselfAndTheFirstStaysRegistered) {
    auto second = Korvane::InternalNotificationUI::Create();
    Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(Korvane::InternalNotificationUI::GetInstance(), notice.Get());
    // One event must give one notice: the text shows at once and nothing is left waiting behind
    // it, as a second listener feeding the same queue would leave.
    Korvane::CoreManager::OnInternalNotificationReceived.Invoke(std::string("Once"));
    EXPECT_EQ(Shown(), "Once");
    EXPECT_EQ(notice->notificationQueue.size(), 0u);
}

TEST_F(InternalNoticeTest, AGoneScreenStopsListeningToTheServer) {
    Platform::Destroy(Platform::Ref<Platform::GameObject>(notice->GetGameObject()));
    Step();
    EXPECT_EQ(Korvane::InternalNotificationUI::GetInstance(), nullptr);
    Korvane::CoreManager::OnInternalNotificationReceived.Invoke(std::string("Nobody"));
    // The listener must be taken off when the object is destroyed. A count of zero proves that,
    // where merely surviving the Invoke above would not.
    EXPECT_EQ(Korvane::CoreManager::OnInternalNotificationReceived.Count(), 0u);
}

// ---------------------------------------------------------------------------
// Push token

class PushTokenTest : public NotificationsTest {
protected:
    // Dereferences the local service, so it must be the one in use. The tests set its options
    // before creating the component, since creating it is what starts the work with the service.
    Platform::LocalPushService& Push() { return *Platform::PushMessaging::Local(); }
};

TEST_F(PushTokenTest, TheTokenWaitsForTheServiceAndIsNeverLogged) {
    Push().GetOptions().tokenDelaySeconds = 0.5;
    Platform::LogCapture log;
    auto token = Korvane::PushMessagingManager::GetPushKeyToken();
    // Twice the token delay, so a token still pending here is waiting for the component and not
    // for the delay.
    Advance(1.0);
    EXPECT_FALSE(token.IsDone());  // no component yet: the service was never asked

    Korvane::PushMessagingManager::Create();
    Advance(1.0);
    // This is the task handed out before the component existed: early callers are served later and
    // need not ask again.
    ASSERT_TRUE(token.IsCompleted());
    EXPECT_FALSE(token.Result().empty());
    EXPECT_TRUE(Korvane::PushMessagingManager::IsAvailable());
    // Fatal reporting is switched on once the service proves available; the next test checks that
    // it stays off otherwise.
    EXPECT_TRUE(Platform::CrashReporting::Instance().ReportsUncaughtExceptionsAsFatal());
    EXPECT_FALSE(log.Contains(token.Result()));
}

TEST_F(PushTokenTest, AnUnavailableServiceIsLoggedAndTheTokenNeverComes) {
    Push().GetOptions().dependencies = Platform::EPushDependencyStatus::UNAVAILABLE_DISABLED;
    Platform::LogCapture log;
    Korvane::PushMessagingManager::Create();
    auto token = Korvane::PushMessagingManager::GetPushKeyToken();
    Advance(3.0);
    // The task neither completes nor fails, so a caller must not hold anything up until it is
    // done. A failed request is different and faults the task, as the next test shows.
    EXPECT_FALSE(token.IsDone());
    EXPECT_TRUE(log.Contains("UnavailableDisabled"));
    EXPECT_FALSE(Platform::CrashReporting::Instance().ReportsUncaughtExceptionsAsFatal());
}

TEST_F(PushTokenTest, AFailedRequestFailsTheToken) {
    Push().GetOptions().token = Platform::LocalPushService::ETokenOutcome::FAILED;
    Korvane::PushMessagingManager::Create();
    // Asked for after Create this time, and the failure still reaches the caller through the task.
    auto token = Korvane::PushMessagingManager::GetPushKeyToken();
    Advance(2.0);
    EXPECT_TRUE(token.IsFaulted());
}

TEST_F(PushTokenTest, DeletionIsAskedForWithoutWaiting) {
    Korvane::PushMessagingManager::Create();
    auto first = Korvane::PushMessagingManager::GetPushKeyToken();
    Advance(1.0);
    ASSERT_TRUE(first.IsCompleted());
    ASSERT_TRUE(Push().HasToken());
    // Nothing is returned to wait on; the short advance below is enough for the token to be gone.
    Korvane::PushMessagingManager::DeletePushKeyToken();
    Advance(0.1);
    EXPECT_FALSE(Push().HasToken());
    auto second = Korvane::PushMessagingManager::GetPushKeyToken();
    Advance(1.0);
    ASSERT_TRUE(second.IsCompleted());
    // A new request after a deletion must bring a new token and not a remembered one. The first
    // task keeps its old result, so holders of it have to ask again.
    EXPECT_NE(second.Result(), first.Result());
}

// ---------------------------------------------------------------------------
// Analytics

TEST_F(NotificationsTest, DesignEventsAreAppendedToTheSessionFileInTheDataFolder) {
    auto* analytics = Korvane::AnalyticsManager::GetInstance();
    ASSERT_NE(analytics, nullptr);
    // A second call must not leave anything in the file, which the exact list of three names below
    // would reveal.
    Korvane::AnalyticsManager::GetInstance();
    Korvane::AnalyticsManager::ShowNewDesignEvent("FTUE_COPPA");
    Korvane::AnalyticsManager::GAStartRatVideo();
    Korvane::AnalyticsManager::GAFinishRatVideo();
    // The callback fails the test if it ever runs: registering for impressions must not produce
    // one here.
    Korvane::AnalyticsManager::ListenForImpressions([](const std::string&) { FAIL(); });
    // Read from disk while the service is still running, so events have to be written as they come
    // and not at shutdown.
    const auto events = Platform::LocalAnalyticsService::ReadEventFile(
        DataDir() / Platform::LocalAnalyticsService::kEventFileName);
    std::vector<std::string> names;
    for (const auto& e : events) names.push_back(e.name);
    // Names and order are compared exactly. The Spanish names are part of what is recorded, so
    // rewording them changes the data.
    EXPECT_THAT(names, ElementsAre("FTUE_COPPA", "FTUE_Inicio video de la Rata",
                                   "FTUE_Finalizacion video de la Rata"));
}

TEST_F(NotificationsTest, ASecondAnalyticsComponentDestroysItsObject) {
    auto* first = Korvane::AnalyticsManager::GetInstance();
    auto other = Platform::GameObject::Create("AnalyticsCopy");
    auto copy = other->AddComponent<Korvane::AnalyticsManager>();
    Step();
    // The duplicate takes its whole GameObject with it, not just itself, so this component should
    // not share an object with anything that has to stay.
    EXPECT_FALSE(other);
    EXPECT_EQ(Korvane::AnalyticsManager::Instance(), first);
}

}  // namespace
