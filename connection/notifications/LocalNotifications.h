#pragma once
// The device's local notifications as the game schedules them: a free chest,
// full energy, a full mine, a finished quest, an arena tournament or a timed
// event, shown by the system even when the game is not running.
//
//   auto* notifications = LocalNotifications::GetInstance();
//   notifications->SetLocalNotification("#notice", "#full_pve_energy", 300,
//                                        notifications->fullPveEnergyId, "energy_channel");
//
// Each kind has its own id (the fields below), so scheduling a kind again
// replaces its pending notification. Title and text arrive as localization
// keys and are shown localized. The persistent component (Create, kept across
// scene loads) starts the platform part: it removes what the system already
// shows and registers the six channels; a return from a pause removes what
// was shown meanwhile. Without a component, GetInstance hands out an
// unattached instance with the default ids, which schedules all the same.
//
// The platform part (LocalNotificationsAndroid) sits on the local
// notification service of platform/services, which keeps everything in the
// data folder, so a later start sees what is scheduled.

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Component.h"

namespace Korvane {

// The platform part: channels and notifications on the system's service.
class LocalNotificationsAndroid {
public:
    static constexpr const char* K_SMALL_ICON = "icon_small_notification_48";
    static constexpr const char* K_LARGE_ICON = "icon_notification_192_b";

    // Once per run: removes what is shown and registers the channels.
    void Start();
    bool IsStarted() const { return m_startedOn != nullptr; }
    void CreateNotificationChannels();
    // Replaces a notification with the same id; false when the system refused it.
    bool SetLocalAndroidNotification(const std::string& title, const std::string& text, int seconds,
                                     int notificationId, std::string_view channelId);
    void CancelLocalAndroidNotification(int notificationId);
    void CancelAllDisplayedAndroidNotifications();

private:
    const void* m_startedOn = nullptr;
};

// Nothing to do on this platform.
class LocalNotificationsiOS {};

class LocalNotifications : public Platform::Component {
public:
    static constexpr std::string_view K_OBJECT_NAME = "LocalNotifications";

    // The registered instance; without one, the unattached stand-in.
    static LocalNotifications* GetInstance();
    // The registered instance, or null.
    static LocalNotifications* Instance();
    // Makes the persistent object (a later copy destroys itself).
    static Platform::Ref<LocalNotifications> Create();

    std::unique_ptr<LocalNotificationsAndroid> notificationsAndroid =
        std::make_unique<LocalNotificationsAndroid>();
    std::unique_ptr<LocalNotificationsiOS> notificationsIOS =
        std::make_unique<LocalNotificationsiOS>();

    int freeChestId = 1000;
    int freeDailyChestId = 2000;
    int fullPvpEnergytId = 3000;
    int fullPveEnergyId = 4000;
    int fullVillageTharniteId = 5000;
    int memberChestId = 6000;
    int startNewArenaTournamentId = 7000;
    int endingSoonArenaTournamentId = 8000;
    int questCompletedId = 9000;
    int startNewEventId = 10000;
    int endingSoonEventId = 20000;
    int endEventId = 30000;

    // title and text are localization keys; seconds from now.
    void SetLocalNotification(std::string_view title, std::string_view text, int seconds,
                              int notificationId, std::string_view channelId);
    void CancelLocalNotification(int notificationID);
    void CancelAllDisplayedLocalNotification();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    LocalNotificationsAndroid& AndroidPart();
    bool m_registered = false;
};

}  // namespace Korvane
