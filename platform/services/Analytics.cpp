/*
 * Records design events in memory, in the log and, unless turned off, as JSON lines in a file.
 * NewDesignEvent passes each event to Append, which works out the path afresh, rotates a full
 * file, closes a broken last line and writes the new one. m_checkedFile remembers which file's
 * tail has been checked, and is cleared when that may no longer hold. ReadEventFile turns such
 * lines back into events.
 */
#include "platform/services/Analytics.h"

#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/services/ServiceSlot.h"

namespace fs = std::filesystem;

namespace Platform {
namespace {

constexpr const char* kTag = "Analytics";

// True when the file ends in the middle of a line (a write cut short).
bool EndsInsideLine(const fs::path& file) {
    // Opening at the end makes tellg the file size; a missing or empty file has no line to close.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in || in.tellg() <= 0)
        return false;
    in.seekg(-1, std::ios::end);
    char last = '\n';
    return in.get(last) && last != '\n';
}

}  // namespace

std::string AnalyticsEvent::ToJsonLine() const {
    nlohmann::ordered_json line;
    line["kind"] = kind;
    line["name"] = name;
    // Indent -1 keeps the JSON on one line, and the replace handler swaps invalid UTF-8 for a
    // replacement character where the default would throw.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void LocalAnalyticsService::NewDesignEvent(std::string_view eventName) {
    m_events.push_back(AnalyticsEvent{"design", std::string(eventName)});
    Log::Info(kTag, "design event " + std::string(eventName));
    Append(m_events.back());
}

void LocalAnalyticsService::SetEventFile(std::optional<fs::path> file) {
    m_fileMode = file ? EFileMode::FIXED : EFileMode::OFF;
    m_fixedFile = file ? *file : fs::path();
    m_checkedFile.clear();
}

void LocalAnalyticsService::UseDataFolderEventFile() {
    m_fileMode = EFileMode::DATA_FOLDER;
    m_fixedFile.clear();
    m_checkedFile.clear();
}

std::optional<fs::path> LocalAnalyticsService::EventFilePath() const {
    switch (m_fileMode) {
        case EFileMode::DATA_FOLDER:
            return DataFolder::Get() / kEventFileName;
        case EFileMode::FIXED:
            return m_fixedFile;
        case EFileMode::OFF:
            break;
    }
    return std::nullopt;
}

void LocalAnalyticsService::Append(const AnalyticsEvent& event) {
    const auto file = EventFilePath();
    if (!file)
        return;
    std::error_code ec;
    if (file->has_parent_path())
        fs::create_directories(file->parent_path(), ec);

    // A missing file sets ec and so skips the rotation. The size is tested before the write, so a
    // file of 1048575 bytes still takes one more line and rotates at the next event.
    const auto size = fs::file_size(*file, ec);
    if (!ec && size >= kMaxEventFileBytes) {
        fs::path previous = *file;
        previous += ".1";
        // An earlier ".1" is overwritten, so one old file is kept. If the rename fails, events go
        // on into the full file.
        fs::rename(*file, previous, ec);
        if (ec)
            Log::Warning(kTag, "cannot rotate " + file->string() + ": " + ec.message());
        m_checkedFile.clear();
    }

    std::string text;
    // Checked once per file, not per event. A tail like {"kind":"de gets a line feed first, so
    // only that line is lost and the new event stays readable.
    if (m_checkedFile != *file) {
        if (EndsInsideLine(*file))
            text = "\n";
        m_checkedFile = *file;
    }
    text += event.ToJsonLine();
    text += '\n';

    std::ofstream out(*file, std::ios::binary | std::ios::app);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    if (!out) {
        // Once per failing stretch: a full disk must not flood the log.
        if (!m_failureLogged)
            Log::Warning(kTag, "cannot append to " + file->string());
        m_failureLogged = true;
        // The failed write may have left half a line, so the next append looks at the tail again.
        m_checkedFile.clear();
        return;
    }
    m_failureLogged = false;
}

std::vector<AnalyticsEvent> LocalAnalyticsService::ReadEventFile(const fs::path& file) {
    std::vector<AnalyticsEvent> events;
    const auto text = Files::ReadAll(file);
    if (!text)
        return events;
    std::size_t start = 0;
    while (start < text->size()) {
        std::size_t end = text->find('\n', start);
        if (end == std::string::npos)
            end = text->size();
        // The final false turns exceptions off; a broken line gives a discarded value, which
        // is_object rejects.
        const auto line =
            nlohmann::json::parse(text->begin() + static_cast<std::ptrdiff_t>(start),
                                  text->begin() + static_cast<std::ptrdiff_t>(end), nullptr, false);
        if (line.is_object() && line.contains("kind") && line["kind"].is_string() &&
            line.contains("name") && line["name"].is_string()) {
            events.push_back(
                AnalyticsEvent{line["kind"].get<std::string>(), line["name"].get<std::string>()});
        }
        start = end + 1;
    }
    return events;
}

namespace Analytics {

AnalyticsService& Instance() {
    return ServiceSlot<AnalyticsService, LocalAnalyticsService>::Instance();
}

void SetService(std::unique_ptr<AnalyticsService> service) {
    ServiceSlot<AnalyticsService, LocalAnalyticsService>::Set(std::move(service));
}

LocalAnalyticsService* Local() {
    return ServiceSlot<AnalyticsService, LocalAnalyticsService>::Local();
}

}  // namespace Analytics
}  // namespace Platform
