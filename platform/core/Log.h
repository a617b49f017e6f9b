#pragma once
// Logging for the whole client: levels, capture hooks for tests and the trace,
// and redaction of secrets from every logged map.
//
// Everything runs on the main thread, so hooks are called synchronously and
// without locks.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Platform {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

namespace Log {

using Hook = std::function<void(LogLevel level, std::string_view tag, std::string_view message)>;

void Write(LogLevel level, std::string_view tag, std::string_view message);
inline void Debug(std::string_view tag, std::string_view message) { Write(LogLevel::Debug, tag, message); }
inline void Info(std::string_view tag, std::string_view message) { Write(LogLevel::Info, tag, message); }
inline void Warning(std::string_view tag, std::string_view message) { Write(LogLevel::Warning, tag, message); }
inline void Error(std::string_view tag, std::string_view message) { Write(LogLevel::Error, tag, message); }

// Messages below this level are dropped before any hook sees them.
void SetMinLevel(LogLevel level);
LogLevel GetMinLevel();

// Standard error output is on by default; tests and the trace turn it off.
void SetConsoleEnabled(bool enabled);

// Returns an id for RemoveHook.
int AddHook(Hook hook);
void RemoveHook(int id);

// Keys whose values never reach a log or trace, compared case-insensitively;
// a key also counts as secret when it contains "password" or "token".
void AddSecretKey(std::string key);
bool IsSecretKey(std::string_view key);

// A copy of the value with every secret key's value replaced by "***", at any depth.
nlohmann::ordered_json Redacted(const nlohmann::ordered_json& value);
// Compact JSON text of Redacted(value).
std::string RedactedDump(const nlohmann::ordered_json& value);

const char* LevelName(LogLevel level);

}  // namespace Log

// Captures every message while alive; for tests.
class LogCapture {
public:
    struct Entry {
        LogLevel level;
        std::string tag;
        std::string message;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Entry>& Entries() const { return m_entries; }
    bool Contains(std::string_view text) const;
    size_t Count(LogLevel level) const;
    void Clear() { m_entries.clear(); }

private:
    int m_hook = -1;
    std::vector<Entry> m_entries;
};

}  // namespace Platform
