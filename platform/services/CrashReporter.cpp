/*
 * Stores the user id and the fatal flag for crash reports and logs each change. SetUserId limits
 * the id to kMaxUserIdBytes, stores it, and passes it through Printable for the log alone.
 */
#include "platform/services/CrashReporter.h"

#include "platform/core/Log.h"
#include "platform/services/ServiceSlot.h"

namespace Platform {
namespace {

constexpr const char* kTag = "CrashReporter";
// Enough of an id to recognise it in the log.
constexpr std::size_t kLoggedIdBytes = 64;

std::string Printable(std::string_view text) {
    std::string out;
    // The cut counts bytes, so it may split a UTF-8 character; each non-ASCII byte becomes '?'
    // anyway, as do control characters such as line feeds, which keeps the id on one log line.
    for (char c : text.substr(0, kLoggedIdBytes)) {
        const auto byte = static_cast<unsigned char>(c);
        out += byte >= 0x20 && byte < 0x7f ? c : '?';
    }
    // Tested on the full text: a 70-byte id shows 64 bytes and "...", a 64-byte id shows no dots.
    if (text.size() > kLoggedIdBytes)
        out += "...";
    return out;
}

}  // namespace

void LocalCrashReporter::SetUserId(std::string_view userId) {
    if (userId.size() > kMaxUserIdBytes) {
        Log::Warning(kTag, "user id of " + std::to_string(userId.size()) + " bytes cut to " +
                               std::to_string(kMaxUserIdBytes));
        userId = userId.substr(0, kMaxUserIdBytes);
    }
    m_userId = std::string(userId);
    // An empty id is accepted and clears the stored one.
    Log::Info(kTag, m_userId.empty() ? std::string("user id cleared")
                                     : "user id set to " + Printable(m_userId));
}

void LocalCrashReporter::SetReportUncaughtExceptionsAsFatal(bool fatal) {
    m_fatal = fatal;
    Log::Info(kTag, fatal ? "uncaught exceptions reported as fatal"
                          : "uncaught exceptions reported as non-fatal");
}

namespace CrashReporting {
CrashReporter& Instance() {
    return ServiceSlot<CrashReporter, LocalCrashReporter>::Instance();
}

void SetService(std::unique_ptr<CrashReporter> reporter) {
    ServiceSlot<CrashReporter, LocalCrashReporter>::Set(std::move(reporter));
}

LocalCrashReporter* Local() {
    return ServiceSlot<CrashReporter, LocalCrashReporter>::Local();
}

}  // namespace CrashReporting
}  // namespace Platform
