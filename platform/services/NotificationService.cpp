/*
 * Keeps notification channels and scheduled notifications in memory and mirrors them to a JSON
 * file. Methods that read or change the lists call Sync first, which loads the file on first use
 * or when its path changes. Changes end in Changed, which gathers the writes of a frame into one
 * Save while the engine runs and saves at once otherwise. Whether a notification is pending or
 * shown is not stored but worked out from its fire time and the wall clock.
 */
#include "platform/services/NotificationService.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/services/ServiceSlot.h"

namespace fs = std::filesystem;

namespace Platform {
namespace {

using Json = nlohmann::ordered_json;
using Clock = std::chrono::system_clock;

constexpr const char* kTag = "Notifications";
constexpr int kVersion = 1;
// Fire times are kept as Unix milliseconds inside a range that converts back
// to the clock's nanosecond time points without overflow (about year 2223).
constexpr int64_t kMaxMillis = 8'000'000'000'000;

// Drops anything finer than a millisecond and clamps to the range ReadNotification accepts, so a
// saved time is never rejected on load. A time at 9,000,000,000,000 ms is stored as
// 8,000,000,000,000.
int64_t ToMillis(Clock::time_point time) {
    const int64_t ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
    return std::clamp(ms, -kMaxMillis, kMaxMillis);
}

Clock::time_point FromMillis(int64_t ms) {
    return Clock::time_point(
        std::chrono::duration_cast<Clock::duration>(std::chrono::milliseconds(ms)));
}

// Cuts at a UTF-8 character boundary.
std::string Cut(const std::string& text, std::size_t maxBytes) {
    // Past this line text[maxBytes] exists, so the loop may look at the first byte that would be
    // cut off. With a limit of 4, "abc" plus a 2-byte character has its second byte at index 4, so
    // n steps back to 3 and "abc" remains.
    if (text.size() <= maxBytes)
        return text;
    std::size_t n = maxBytes;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    return text.substr(0, n);
}

// A missing key and a value that is not a string both read as "", so callers need only one test
// for required fields.
std::string Text(const Json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Only the id is required. A bad importance leaves the struct's default in place instead of losing
// the channel.
std::optional<NotificationChannel> ReadChannel(const Json& entry) {
    if (!entry.is_object())
        return std::nullopt;
    NotificationChannel channel;
    channel.id = Text(entry, "id");
    if (channel.id.empty())
        return std::nullopt;
    channel.name = Text(entry, "name");
    channel.description = Text(entry, "description");
    const auto importance = entry.find("importance");
    if (importance != entry.end() && importance->is_number_integer()) {
        // Compared as 64 bits before the cast, so 4294967297 is rejected and not narrowed to 1.
        const int64_t value = importance->get<int64_t>();
        if (value >= 0 && value <= static_cast<int64_t>(ENotificationImportance::HIGH))
            channel.importance = static_cast<ENotificationImportance>(value);
    }
    return channel;
}

// Needs an integer id, an integer fire time and a channel id; the other fields may be empty.
// Out-of-range numbers reject the entry: an id of 4294967298 would otherwise narrow to 2 and clash
// with a real one, and a fire time beyond kMaxMillis could overflow in FromMillis.
std::optional<LocalNotification> ReadNotification(const Json& entry) {
    if (!entry.is_object())
        return std::nullopt;
    const auto id = entry.find("id");
    const auto fire = entry.find("fire_time_ms");
    if (id == entry.end() || !id->is_number_integer() || fire == entry.end() ||
        !fire->is_number_integer())
        return std::nullopt;
    const int64_t idValue = id->get<int64_t>();
    const int64_t fireValue = fire->get<int64_t>();
    if (idValue < std::numeric_limits<int>::min() || idValue > std::numeric_limits<int>::max() ||
        fireValue < -kMaxMillis || fireValue > kMaxMillis)
        return std::nullopt;
    LocalNotification notification;
    notification.id = static_cast<int>(idValue);
    notification.fireTime = FromMillis(fireValue);
    notification.channelId = Text(entry, "channel");
    if (notification.channelId.empty())
        return std::nullopt;
    // Cut again on reading, since a file may hold longer texts than Schedule lets through.
    notification.title = Cut(Text(entry, "title"), LocalNotificationService::kMaxTextBytes);
    notification.text = Cut(Text(entry, "text"), LocalNotificationService::kMaxTextBytes);
    notification.smallIcon = Text(entry, "small_icon");
    notification.largeIcon = Text(entry, "large_icon");
    return notification;
}

std::string Describe(const LocalNotification& n) {
    return std::to_string(n.id) + " on " + n.channelId;
}

}  // namespace

// m_self holds a pointer to this object so that callbacks can keep a weak handle to it and notice
// when it is gone.
LocalNotificationService::LocalNotificationService()
    : m_self(std::make_shared<LocalNotificationService*>(this)) {}

LocalNotificationService::LocalNotificationService(fs::path file)
    : m_fixedFile(std::move(file)), m_self(std::make_shared<LocalNotificationService*>(this)) {}

// Writes a change that is still waiting for its callback, which would otherwise be lost with the
// object.
LocalNotificationService::~LocalNotificationService() {
    Flush();
}

// Call it after the lists have been changed, since the save may happen right here.
void LocalNotificationService::Changed() {
    if (!Engine::IsRunning()) {
        Save();
        return;
    }
    // One posted save covers later changes too, because Save writes the lists as they are when it
    // runs.
    if (m_savePending)
        return;
    m_savePending = true;
    std::weak_ptr<LocalNotificationService*> self = m_self;
    // If the callback is cancelled instead of run, the change is still written. That path goes
    // through the weak handle and does nothing once m_self has been released.
    m_callbacks.Post(
        0.0, [this] { Flush(); },
        [self] {
            if (auto service = self.lock())
                (*service)->Flush();
        });
}

// Does nothing without a pending save, so the callback, the destructor and Sync may each call it
// without writing twice.
void LocalNotificationService::Flush() const {
    if (!m_savePending)
        return;
    m_savePending = false;
    Save();
}

fs::path LocalNotificationService::FilePath() const {
    return m_fixedFile ? *m_fixedFile : DataFolder::Get() / kFileName;
}

// Compares paths, not contents: edits made to the file by others while it is loaded are not
// noticed and are overwritten by the next save.
void LocalNotificationService::Sync() const {
    const fs::path file = FilePath();
    if (m_loaded && file == m_loadedFile)
        return;
    // Pending changes belong to the previous file. Save writes to m_loadedFile, which still names
    // that file here, so the flush has to come before Load replaces both the path and the lists.
    Flush();
    Load(file);
}

void LocalNotificationService::Load(const fs::path& file) const {
    // Set before anything can return early, so a missing or damaged file counts as loaded and
    // empty and is not tried again on each call.
    m_loaded = true;
    m_loadedFile = file;
    m_channels.clear();
    m_notifications.clear();

    std::error_code ec;
    if (!fs::exists(file, ec))
        return;
    const auto text = Files::ReadAll(file);
    // With exceptions turned off, bad JSON gives a discarded value, and an unreadable file gives
    // null. Neither is an object, so both fail the check below.
    const Json doc = text ? Json::parse(*text, nullptr, false) : Json();
    const bool usable = doc.is_object() && doc.contains("version") &&
                        doc["version"].is_number_integer() && doc["version"] == kVersion &&
                        doc.contains("channels") && doc["channels"].is_array() &&
                        doc.contains("notifications") && doc["notifications"].is_array();
    if (!usable) {
        // Moved out of the way so that the next save does not overwrite what may still be
        // recovered by hand.
        const auto aside = Files::MoveAside(file);
        Log::Warning(kTag, "damaged " + file.string() + " read as empty" +
                               (aside ? ", kept as " + aside->string() : ""));
        return;
    }

    std::size_t skipped = 0;
    for (const auto& entry : doc["channels"]) {
        auto channel = ReadChannel(entry);
        // The first entry with an id wins and later ones are skipped, which keeps ids unique as
        // the lookups by id expect.
        const bool duplicate =
            channel && std::any_of(m_channels.begin(), m_channels.end(),
                                   [&](const auto& c) { return c.id == channel->id; });
        if (!channel || duplicate) {
            ++skipped;
            continue;
        }
        m_channels.push_back(std::move(*channel));
    }
    for (const auto& entry : doc["notifications"]) {
        auto notification = ReadNotification(entry);
        const bool duplicate =
            notification && std::any_of(m_notifications.begin(), m_notifications.end(),
                                        [&](const auto& n) { return n.id == notification->id; });
        // The limit counts entries already kept, so broken or repeated ones do not use up room.
        // Entries beyond it are included in the skipped count.
        if (!notification || duplicate || m_notifications.size() >= kMaxNotifications) {
            ++skipped;
            continue;
        }
        m_notifications.push_back(std::move(*notification));
    }
    // Skipped entries stay in the file until the next change causes a save.
    if (skipped > 0)
        Log::Warning(kTag,
                     "skipped " + std::to_string(skipped) + " broken entries of " + file.string());
    Log::Info(kTag, "read " + std::to_string(m_notifications.size()) + " notifications on " +
                        std::to_string(m_channels.size()) + " channels");
}

// Writes both lists in full to m_loadedFile, so a Load must have set that path first; Sync sees to
// this.
void LocalNotificationService::Save() const {
    Json doc;
    doc["version"] = kVersion;
    Json channels = Json::array();
    for (const auto& c : m_channels) {
        // Each inner pair starts with a string, which makes the library build an object and not a
        // nested array. The ordered JSON type keeps the keys in the order given here.
        channels.push_back({{"id", c.id},
                            {"name", c.name},
                            {"description", c.description},
                            {"importance", static_cast<int>(c.importance)}});
    }
    doc["channels"] = std::move(channels);
    Json notifications = Json::array();
    for (const auto& n : m_notifications) {
        notifications.push_back({{"id", n.id},
                                 {"title", n.title},
                                 {"text", n.text},
                                 {"fire_time_ms", ToMillis(n.fireTime)},
                                 {"channel", n.channelId},
                                 {"small_icon", n.smallIcon},
                                 {"large_icon", n.largeIcon}});
    }
    doc["notifications"] = std::move(notifications);
    // Texts come from the server: bytes that are not UTF-8 are replaced, not thrown on.
    const std::string text = doc.dump(1, '\t', false, Json::error_handler_t::replace);
    std::error_code ec;
    // A bare file name has no parent to create. An error here is not reported by itself, as the
    // write below then fails and logs.
    if (m_loadedFile.has_parent_path())
        fs::create_directories(m_loadedFile.parent_path(), ec);
    if (!Files::WriteAtomically(m_loadedFile, text + "\n"))
        Log::Warning(kTag, "could not save; the change holds for this run only");
}

// The exact fire time already counts as shown. Since only the clock decides, a notification turns
// from pending to shown with no call made, and setting the clock back turns it pending again.
bool LocalNotificationService::IsDisplayed(const LocalNotification& notification) const {
    return notification.fireTime <= Time::WallClock();
}

void LocalNotificationService::RegisterChannel(const NotificationChannel& channel) {
    Sync();
    if (channel.id.empty()) {
        Log::Warning(kTag, "refused a channel without id");
        return;
    }
    auto it = std::find_if(m_channels.begin(), m_channels.end(),
                           [&](const auto& c) { return c.id == channel.id; });
    if (it == m_channels.end()) {
        NotificationChannel added = channel;
        // A caller may cast any number to the enum. An unknown value becomes DEFAULT, so that the
        // saved file holds one ReadChannel accepts.
        const int importance = static_cast<int>(channel.importance);
        if (importance < 0 || importance > static_cast<int>(ENotificationImportance::HIGH))
            added.importance = ENotificationImportance::DEFAULT;
        m_channels.push_back(std::move(added));
        Log::Info(kTag, "channel " + channel.id + " registered");
    } else {
        // Only name and description can change on an existing channel. A different importance is
        // ignored, and with nothing else changed there is no save.
        if (it->name == channel.name && it->description == channel.description)
            return;
        it->name = channel.name;
        it->description = channel.description;
        Log::Info(kTag, "channel " + channel.id + " renamed");
    }
    Changed();
}

std::vector<NotificationChannel> LocalNotificationService::Channels() const {
    Sync();
    return m_channels;
}

// Refusals leave the lists untouched, so a notification that is turned down does not remove an
// earlier one with the same id.
bool LocalNotificationService::Schedule(const LocalNotification& notification) {
    Sync();
    const bool knownChannel = std::any_of(m_channels.begin(), m_channels.end(), [&](const auto& c) {
        return c.id == notification.channelId;
    });
    if (!knownChannel) {
        Log::Warning(kTag, "refused " + Describe(notification) + ": no such channel");
        return false;
    }
    auto existing = std::find_if(m_notifications.begin(), m_notifications.end(),
                                 [&](const auto& n) { return n.id == notification.id; });
    const bool replacing = existing != m_notifications.end();
    // Replacing is allowed at the limit because the count does not grow.
    if (!replacing && m_notifications.size() >= kMaxNotifications) {
        Log::Warning(kTag, "refused " + Describe(notification) + ": " +
                               std::to_string(kMaxNotifications) + " already scheduled");
        return false;
    }
    // The old entry goes first so that the id stays unique. The new one is added at the end, and
    // existing must not be used after this.
    if (replacing)
        m_notifications.erase(existing);

    LocalNotification stored = notification;
    // Through milliseconds and back, so the time held in memory equals the one a reload gives.
    stored.fireTime = FromMillis(ToMillis(notification.fireTime));
    stored.title = Cut(notification.title, kMaxTextBytes);
    stored.text = Cut(notification.text, kMaxTextBytes);
    const auto now = Time::WallClock();
    // Built before stored is moved from below. Seconds are rounded up, so 1.2 s left reads "in 2
    // s" and a future time never reads as 0.
    const std::string when =
        stored.fireTime > now
            ? " in " +
                  std::to_string(
                      std::chrono::ceil<std::chrono::seconds>(stored.fireTime - now).count()) +
                  " s"
            : ", shown at once";
    m_notifications.push_back(std::move(stored));
    Log::Info(kTag, std::string(replacing ? "rescheduled " : "scheduled ") +
                        Describe(notification) + when);
    Changed();
    return true;
}

bool LocalNotificationService::Cancel(int id) {
    Sync();
    auto it = std::find_if(m_notifications.begin(), m_notifications.end(),
                           [&](const auto& n) { return n.id == id; });
    if (it == m_notifications.end())
        return false;
    // Logged before the erase, which makes it invalid.
    Log::Info(kTag, "cancelled " + Describe(*it));
    m_notifications.erase(it);
    Changed();
    return true;
}

void LocalNotificationService::CancelAll() {
    Sync();
    Log::Info(kTag, "cancelled all (" + std::to_string(m_notifications.size()) + ")");
    // With nothing to remove the file is left alone.
    if (m_notifications.empty())
        return;
    m_notifications.clear();
    Changed();
}

std::size_t LocalNotificationService::CancelAllDisplayed() {
    Sync();
    const auto before = m_notifications.size();
    std::erase_if(m_notifications, [&](const auto& n) { return IsDisplayed(n); });
    const std::size_t removed = before - m_notifications.size();
    Log::Info(kTag, "removed " + std::to_string(removed) + " shown");
    // Saved only when something went, so calling this often costs no writes.
    if (removed > 0)
        Changed();
    return removed;
}

// Returns copies, soonest first. Equal times are ordered by id, so ids 7 and 3 due together come
// out as 3, 7; ids are unique, which makes the order fully determined.
std::vector<LocalNotification> LocalNotificationService::Scheduled() const {
    Sync();
    std::vector<LocalNotification> pending;
    for (const auto& n : m_notifications) {
        if (!IsDisplayed(n))
            pending.push_back(n);
    }
    std::sort(pending.begin(), pending.end(), [](const auto& a, const auto& b) {
        return a.fireTime != b.fireTime ? a.fireTime < b.fireTime : a.id < b.id;
    });
    return pending;
}

// The counterpart of Scheduled, with the same order, so the one shown longest comes first.
std::vector<LocalNotification> LocalNotificationService::Displayed() const {
    Sync();
    std::vector<LocalNotification> shown;
    for (const auto& n : m_notifications) {
        if (IsDisplayed(n))
            shown.push_back(n);
    }
    std::sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) {
        return a.fireTime != b.fireTime ? a.fireTime < b.fireTime : a.id < b.id;
    });
    return shown;
}

// Looks through pending and shown entries alike. The result is a copy, so changing it has no
// effect until it is passed to Schedule.
std::optional<LocalNotification> LocalNotificationService::Find(int id) const {
    Sync();
    for (const auto& n : m_notifications) {
        if (n.id == id)
            return n;
    }
    return std::nullopt;
}

namespace Notifications {
// These three functions must name the same pair of types, because each pair makes a separate
// ServiceSlot.
NotificationService& Instance() {
    return ServiceSlot<NotificationService, LocalNotificationService>::Instance();
}

void SetService(std::unique_ptr<NotificationService> service) {
    ServiceSlot<NotificationService, LocalNotificationService>::Set(std::move(service));
}

LocalNotificationService* Local() {
    return ServiceSlot<NotificationService, LocalNotificationService>::Local();
}

}  // namespace Notifications
}  // namespace Platform
