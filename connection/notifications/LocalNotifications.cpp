#include "connection/notifications/LocalNotifications.h"

#include <chrono>
#include <string>

#include "connection/CoreManager.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/localization/Localized.h"
#include "foundation/util/Constants.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/services/NotificationService.h"

namespace Korvane {
namespace {

constexpr const char* K_TAG = "LocalNotifications";

Platform::Ref<LocalNotifications>& Registered() {
    static Platform::Ref<LocalNotifications> instance;
    return instance;
}

// Handed out while no component exists; kept for the run so a pointer
// handed out earlier never dangles.
LocalNotifications& StandIn() {
    static LocalNotifications standIn;
    return standIn;
}

}  // namespace

// ---- Platform part ---------------------------------------------------------

void LocalNotificationsAndroid::Start() {
    // Once per service: a replaced service (a test, a restart) starts afresh.
    const auto& service = Platform::Notifications::Instance();
    // Both tests are needed: the address tells a replaced service from the known one, and an empty
    // channel list means that the set-up has to run again even on the same service.
    if (m_startedOn == &service && !service.Channels().empty())
        return;
    m_startedOn = &service;
    CancelAllDisplayedAndroidNotifications();
    CreateNotificationChannels();
}

void LocalNotificationsAndroid::CreateNotificationChannels() {
    using Platform::NotificationChannel;
    const auto importance = Platform::ENotificationImportance::DEFAULT;
    auto& service = Platform::Notifications::Instance();
    // Built anew on each call, so the channel names come out in the language that is active then.
    // The descriptions are fixed English texts.
    const NotificationChannel channels[] = {
        {std::string(Constants::ChestChannelId), Localized("#CHESTS"), "Free, daily, member chest",
         importance},
        {std::string(Constants::EnergyChannelId),
         Localized("#pve_energy") + " " + Localized("#pvp_energy"), "PVP Mana and PVE Energy",
         importance},
        {std::string(Constants::VillageChannelId), Localized("#VILLAGE"), "Full Tharnite",
         importance},
        {std::string(Constants::ArenaChannelId), Localized("#arena"), "Arena", importance},
        {std::string(Constants::EventsChannelId), Localized("#events"), "Events", importance},
        {std::string(Constants::QuestsChannelId), Localized("#quests"), "Quests", importance},
    };
    for (const NotificationChannel& channel : channels) service.RegisterChannel(channel);
}

bool LocalNotificationsAndroid::SetLocalAndroidNotification(const std::string& title,
                                                            const std::string& text, int seconds,
                                                            int notificationId,
                                                            std::string_view channelId) {
    // Makes sure the channel named below is registered even if no component ever woke up. Later
    // calls return early, so repeating it costs little.
    Start();
    auto& service = Platform::Notifications::Instance();
    // Cancelled first, so rescheduling a kind never leaves two behind.
    service.Cancel(notificationId);
    Platform::LocalNotification notification;
    notification.id = notificationId;
    notification.title = title;
    notification.text = text;
    // The delay becomes a fixed moment on the wall clock: 3600 means one hour after this call, not
    // after the game is closed.
    notification.fireTime = Platform::Time::WallClock() + std::chrono::seconds(seconds);
    notification.channelId = std::string(channelId);
    notification.smallIcon = K_SMALL_ICON;
    notification.largeIcon = K_LARGE_ICON;
    // The result goes back to SetLocalNotification, which logs a refusal. The earlier notification
    // with this id has been cancelled by then in either case.
    return service.Schedule(notification);
}

void LocalNotificationsAndroid::CancelLocalAndroidNotification(int notificationId) {
    Platform::Notifications::Instance().Cancel(notificationId);
}

void LocalNotificationsAndroid::CancelAllDisplayedAndroidNotifications() {
    Platform::Notifications::Instance().CancelAllDisplayed();
}

// ---- Game side -------------------------------------------------------------

LocalNotifications* LocalNotifications::Instance() {
    return Registered().Get();
}

// Never returns null, so callers can chain a call without a test. Use Instance to find out whether
// a real component exists.
LocalNotifications* LocalNotifications::GetInstance() {
    if (LocalNotifications* live = Registered().Get())
        return live;
    return &StandIn();
}

Platform::Ref<LocalNotifications> LocalNotifications::Create() {
    auto object = Platform::GameObject::Create(std::string(K_OBJECT_NAME));
    if (!object)
        return {};
    // If another component is already registered, Awake of the new one destroys its object, so the
    // ref returned is then not the registered one.
    return object->AddComponent<LocalNotifications>();
}

void LocalNotifications::Awake() {
    if (Registered() && Registered().Get() != this) {
        Platform::Destroy(GetGameObject());
        return;
    }
    Registered() = Platform::Ref<LocalNotifications>(*this);
    m_registered = true;
    Platform::DontDestroyOnLoad(GetGameObject());
    notificationsAndroid->Start();
    // Assigned, not added, so it replaces whatever hook was there. It looks the instance up on
    // each call and captures nothing, so it holds no pointer to this component.
    CoreManager::OnResumeFromPause = [] {
        LocalNotifications::GetInstance()->CancelAllDisplayedLocalNotification();
    };
}

void LocalNotifications::OnDestroy() {
    // A duplicate never set the resume hook. Without this test its destruction would clear the
    // hook that belongs to the registered component.
    if (!m_registered)
        return;
    if (Registered().Get() == this)
        Registered().Reset();
    CoreManager::OnResumeFromPause = nullptr;
}

// Creates the part when the pointer is still empty and then keeps it, so the scheduling and
// cancelling calls below can use the result without a test.
LocalNotificationsAndroid& LocalNotifications::AndroidPart() {
    if (!notificationsAndroid)
        notificationsAndroid = std::make_unique<LocalNotificationsAndroid>();
    return *notificationsAndroid;
}

void LocalNotifications::SetLocalNotification(std::string_view title, std::string_view text,
                                              int seconds, int notificationId,
                                              std::string_view channelId) {
    // A moment already past is treated as now: -5 becomes 0 and the fire time is the current time.
    if (seconds < 0)
        seconds = 0;
    // Title and text are looked up here, at scheduling time, so a later change of language does
    // not alter a notification that is already waiting.
    if (!AndroidPart().SetLocalAndroidNotification(Localized(title), Localized(text), seconds,
                                                   notificationId, channelId)) {
        Platform::Log::Warning(
            K_TAG, "notification " + std::to_string(notificationId) + " was not scheduled");
    }
}

void LocalNotifications::CancelLocalNotification(int notificationID) {
    AndroidPart().CancelLocalAndroidNotification(notificationID);
}

void LocalNotifications::CancelAllDisplayedLocalNotification() {
    AndroidPart().CancelAllDisplayedAndroidNotifications();
}

}  // namespace Korvane
