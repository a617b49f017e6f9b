#pragma once
// The analytics service: named design events (one-shot funnel markers such as
// "FTUE_Seleccionar_una_clase" and the like).
//
// Callers go through Analytics::Instance(); a test or the app may install its
// own service with SetService. The local service keeps what it was sent, in
// order, and logs each event; every event has a one-line JSON form so that a
// file sink can append it as it is.
//
// The local service also appends each event's line to "analytics_events.jsonl"
// in the data folder (the folder as it is when the event is sent), so that a
// whole session's events can be read from outside the process. A line cut
// short by a crash is closed before the next one is written; readers skip
// what does not parse. The file is rotated to "<name>.1" at 1 MiB.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

struct AnalyticsEvent {
    std::string kind;  // "design"
    std::string name;
    // {"kind":"design","name":"..."} without a line feed.
    std::string ToJsonLine() const;
};

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    virtual void NewDesignEvent(std::string_view eventName) = 0;
};

class LocalAnalyticsService : public AnalyticsService {
public:
    static constexpr const char* kEventFileName = "analytics_events.jsonl";
    static constexpr std::size_t kMaxEventFileBytes = 1u << 20;

    void NewDesignEvent(std::string_view eventName) override;
    const std::vector<AnalyticsEvent>& Events() const { return m_events; }
    void Clear() { m_events.clear(); }

    // Appends to file instead of the data folder's event file; nothing turns
    // the file off (events are then only kept in memory).
    void SetEventFile(std::optional<std::filesystem::path> file);
    void UseDataFolderEventFile();
    // Where the next event goes, or nothing when the file is off.
    std::optional<std::filesystem::path> EventFilePath() const;

    // The events of an event file in order; lines that are not an event are
    // skipped. Empty when the file is missing.
    static std::vector<AnalyticsEvent> ReadEventFile(const std::filesystem::path& file);

private:
    void Append(const AnalyticsEvent& event);

    std::vector<AnalyticsEvent> m_events;
    enum class EFileMode { DATA_FOLDER, FIXED, OFF };
    EFileMode m_fileMode = EFileMode::DATA_FOLDER;
    std::filesystem::path m_fixedFile;
    // The last file written and whether its tail was checked this run.
    std::filesystem::path m_checkedFile;
    bool m_failureLogged = false;
};

namespace Analytics {

// The installed service; a LocalAnalyticsService until SetService is called.
AnalyticsService& Instance();
// Installs a service; nullptr puts a fresh local service back.
void SetService(std::unique_ptr<AnalyticsService> service);
// The installed service when it is the local one, else nullptr (for tests).
LocalAnalyticsService* Local();

}  // namespace Analytics
}  // namespace Platform
