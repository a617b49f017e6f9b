#pragma once
// Local notifications: the device's own reminders (a chest is free, the
// energy is full), scheduled by the game for a wall-clock time and shown by
// the system even when the game is not running.
//
//   auto& notifications = Notifications::Instance();
//   notifications.RegisterChannel({"energy_channel", "Energy", "PVP Mana and PVE Energy"});
//   notifications.Schedule({3000, "Notice", "Your energy is full",
//                           Time::WallClock() + std::chrono::seconds(300), "energy_channel"});
//
// As on the phone: a notification goes to a registered channel; scheduling an
// id that is already there replaces it; one whose fire time has passed counts
// as shown (displayed) and stays until it is cancelled. Times are read from
// the engine's wall clock, so a ManualClock moves them in tests.
//
// The local service keeps channels and notifications in "notifications.json"
// in the data folder, so a later start sees what the system still holds. The
// file is written atomically once per frame with changes (the log-in burst
// schedules a dozen at once; one durable write each would stall the frame),
// and at engine shutdown and when the service goes. A damaged file is moved
// aside and read as empty. When the data folder changes (--data-dir, a test's
// fresh folder), the next call reads the new folder's file. Main thread only.
//
// The file, for tools that read it after a run:
//   {"version":1,
//    "channels":[{"id","name","description","importance"}],
//    "notifications":[{"id","title","text","fire_time_ms" (Unix ms),"channel",
//                      "small_icon","large_icon"}]}

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/ServiceCallbacks.h"

namespace Platform {

// The platform's importance levels; DEFAULT (3) makes a sound and shows in the tray.
enum class ENotificationImportance { NONE = 0, MIN = 1, LOW = 2, DEFAULT = 3, HIGH = 4 };

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    ENotificationImportance importance = ENotificationImportance::DEFAULT;
};

struct LocalNotification {
    int id = 0;
    std::string title;
    std::string text;
    std::chrono::system_clock::time_point fireTime;
    std::string channelId;
    // Empty: the application's own icon.
    std::string smallIcon;
    std::string largeIcon;
};

class NotificationService {
public:
    virtual ~NotificationService() = default;

    // Registers a channel, or renames an existing one (its importance then
    // stays: on the phone the player owns it once the channel exists).
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    // In the order first registered.
    virtual std::vector<NotificationChannel> Channels() const = 0;

    // Schedules, replacing a notification with the same id. False (logged)
    // when refused: no id or an unknown channel, or too many pending.
    virtual bool Schedule(const LocalNotification& notification) = 0;
    // Removes the notification with that id, pending or shown; false when
    // there was none.
    virtual bool Cancel(int id) = 0;
    virtual void CancelAll() = 0;
    // Removes every notification already shown; returns how many.
    virtual std::size_t CancelAllDisplayed() = 0;

    // Pending ones, soonest first (ties by id).
    virtual std::vector<LocalNotification> Scheduled() const = 0;
    // Shown ones, oldest first.
    virtual std::vector<LocalNotification> Displayed() const = 0;
    virtual std::optional<LocalNotification> Find(int id) const = 0;
};

class LocalNotificationService : public NotificationService {
public:
    static constexpr const char* kFileName = "notifications.json";
    // The system's own limit on what one app may have scheduled.
    static constexpr std::size_t kMaxNotifications = 500;
    // Longer titles and texts are cut (at a character boundary), as the system does.
    static constexpr std::size_t kMaxTextBytes = 5120;

    // Keeps its file in the data folder (followed as it changes).
    LocalNotificationService();
    // Keeps its file at file.
    explicit LocalNotificationService(std::filesystem::path file);
    // Writes what is not written yet.
    ~LocalNotificationService() override;
    LocalNotificationService(const LocalNotificationService&) = delete;
    LocalNotificationService& operator=(const LocalNotificationService&) = delete;

    void RegisterChannel(const NotificationChannel& channel) override;
    std::vector<NotificationChannel> Channels() const override;
    bool Schedule(const LocalNotification& notification) override;
    bool Cancel(int id) override;
    void CancelAll() override;
    std::size_t CancelAllDisplayed() override;
    std::vector<LocalNotification> Scheduled() const override;
    std::vector<LocalNotification> Displayed() const override;
    std::optional<LocalNotification> Find(int id) const override;

    std::filesystem::path FilePath() const;
    // Writes the file now if a change is waiting for the end of the frame.
    void Flush() const;

private:
    // Reads the file when the path changed since the last call.
    void Sync() const;
    void Load(const std::filesystem::path& file) const;
    void Changed();
    void Save() const;
    bool IsDisplayed(const LocalNotification& notification) const;

    std::optional<std::filesystem::path> m_fixedFile;
    mutable std::filesystem::path m_loadedFile;
    mutable bool m_loaded = false;
    mutable bool m_savePending = false;
    mutable std::vector<NotificationChannel> m_channels;
    // In scheduling order.
    mutable std::vector<LocalNotification> m_notifications;
    // Lets the engine's shutdown flush a service that is still there.
    std::shared_ptr<LocalNotificationService*> m_self;
    ServiceCallbacks m_callbacks{"Notifications"};
};

namespace Notifications {

// The installed service; a LocalNotificationService until SetService is called.
NotificationService& Instance();
// Installs a service; nullptr puts a fresh local service back.
void SetService(std::unique_ptr<NotificationService> service);
// The installed service when it is the local one, else nullptr.
LocalNotificationService* Local();

}  // namespace Notifications
}  // namespace Platform
