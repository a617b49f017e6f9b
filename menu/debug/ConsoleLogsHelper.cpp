/*
 * While the component is enabled, a log hook passes every message to HandleLog, which drops
 * warnings, masks the rest through Redacted and puts them at the front of one static string. That
 * string belongs to the class, so its text outlives a disabled component. Masking comes before
 * storage, so the unmasked message is never kept here.
 */
#ifdef KORVANE_DEBUG

#include "menu/debug/ConsoleLogsHelper.h"

#include <algorithm>
#include <cctype>

namespace Korvane {
namespace {

// Every level but Error reads "Log"; HandleLog has already dropped warnings.
const char* LogTypeName(Platform::LogLevel level) {
    return level == Platform::LogLevel::Error ? "Error" : "Log";
}

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

}  // namespace

std::string ConsoleLogsHelper::Redacted(std::string_view message) {
    static constexpr std::string_view K_WORDS[] = {"password", "token", "secret", "receipt"};
    std::string out(message);
    for (std::string_view word : K_WORDS) {
        size_t from = 0;
        while (true) {
            // Lowered again on each pass because a mask can change the length, and positions found
            // here index into out.
            const std::string lower = Lower(out);
            const size_t at = lower.find(word, from);
            if (at == std::string::npos)
                break;
            size_t i = at + word.size();
            // The rest of the key ("_hash", "\""), then the separator.
            while (i < out.size() && (std::isalnum(static_cast<unsigned char>(out[i])) ||
                                      out[i] == '_' || out[i] == '"'))
                ++i;
            // Only a key with a value: "password=...", "token: ...".
            size_t separators = 0;
            while (i < out.size() && (out[i] == ' ' || out[i] == ':' || out[i] == '=')) {
                separators += out[i] != ' ';
                ++i;
            }
            if (separators == 0) {
                // A word without ':' or '=' after it is plain prose; the search resumes behind it.
                from = at + word.size();
                continue;
            }
            const bool quoted = i < out.size() && out[i] == '"';
            if (quoted)
                ++i;
            size_t end = i;
            while (end < out.size() &&
                   (quoted ? out[end] != '"'
                           : !std::isspace(static_cast<unsigned char>(out[end])) &&
                                 out[end] != ',' && out[end] != '}' && out[end] != '&'))
                ++end;
            if (end > i)
                out.replace(i, end - i, "***");
            // Resumes past the mask and the character that ended the value. "token: abc, x" has
            // its value at 7 to 10, becomes "token: ***, x", and the search goes on from 11.
            from = i + (end > i ? 3 : 0) + 1;
        }
    }
    return out;
}

void ConsoleLogsHelper::HandleLog(Platform::LogLevel level, std::string_view message) {
    if (level == Platform::LogLevel::Warning)
        return;
    myLog.insert(0, std::string(LogTypeName(level)) + ": " + Redacted(message) + "\n");
    // The newest text is in front, so cutting the tail loses the oldest, possibly in mid-line.
    if (myLog.size() > K_MAX_CHARACTERS)
        myLog.resize(K_KEPT_CHARACTERS);
}

void ConsoleLogsHelper::OnEnable() {
    m_hook = Platform::Log::AddHook([](Platform::LogLevel level, std::string_view,
                                       std::string_view message) { HandleLog(level, message); });
}

void ConsoleLogsHelper::OnDisable() {
    Platform::Log::RemoveHook(m_hook);
    m_hook = 0;
}

}  // namespace Korvane

#endif  // KORVANE_DEBUG
