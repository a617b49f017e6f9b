/*
 * Sends each message through Write, which applies the minimum level, prints to standard error and
 * then calls the registered hooks. Level, console switch, hooks and secret keys share one state
 * object that is built on first use. Redaction is a separate step: Write passes its text on as
 * given, so a caller logs a map by first turning it into text with RedactedDump. LogCapture is an
 * ordinary hook tied to the lifetime of an object.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

namespace Platform {
namespace {

struct LogState {
    LogLevel minLevel = LogLevel::Info;
    bool console = true;
    int nextHook = 1;
    std::map<int, Log::Hook> hooks;
    // Entries must be lower case, because IsSecretKey looks up the lower-cased key.
    std::set<std::string> secretKeys{"password", "pass", "pwd", "token", "secret"};
};

LogState& State() {
    static LogState state;
    return state;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    // Taken as unsigned char because tolower is undefined for negative values, which bytes above
    // 127 can be as plain char.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// A secret key loses its whole value, even an object or list, without a descent into it. Other
// values are searched further: {"user":{"Token":"x"}} becomes {"user":{"Token":"***"}}.
void RedactInPlace(nlohmann::ordered_json& value) {
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (Log::IsSecretKey(it.key())) {
                it.value() = "***";
            } else {
                RedactInPlace(it.value());
            }
        }
    } else if (value.is_array()) {
        for (auto& element : value) RedactInPlace(element);
    }
}

}  // namespace

namespace Log {

void Write(LogLevel level, std::string_view tag, std::string_view message) {
    auto& state = State();
    if (level < state.minLevel) return;
    if (state.console) {
        // A string_view need not end in a zero byte, so the lengths are passed as precisions.
        std::fprintf(stderr, "[%s] %.*s: %.*s\n", LevelName(level), static_cast<int>(tag.size()),
                     tag.data(), static_cast<int>(message.size()), message.data());
    }
    if (state.hooks.empty()) return;
    // A hook may add or remove hooks; call the ones present when the message came.
    auto hooks = state.hooks;
    for (auto& [id, hook] : hooks) {
        // Calling an empty std::function would throw.
        if (hook) hook(level, tag, message);
    }
}

void SetMinLevel(LogLevel level) { State().minLevel = level; }
LogLevel GetMinLevel() { return State().minLevel; }
void SetConsoleEnabled(bool enabled) { State().console = enabled; }

int AddHook(Hook hook) {
    auto& state = State();
    // Ids only grow, and the map is ordered by id, so hooks run in the order they were added.
    int id = state.nextHook++;
    state.hooks.emplace(id, std::move(hook));
    return id;
}

void RemoveHook(int id) { State().hooks.erase(id); }

void AddSecretKey(std::string key) { State().secretKeys.insert(Lower(key)); }

bool IsSecretKey(std::string_view key) {
    const std::string lower = Lower(key);
    // The set matches whole keys: "Pass" is secret, "compass" is not. The substring test below
    // catches forms such as "accessToken".
    if (State().secretKeys.count(lower)) return true;
    return lower.find("password") != std::string::npos || lower.find("token") != std::string::npos;
}

nlohmann::ordered_json Redacted(const nlohmann::ordered_json& value) {
    // Works on a copy, so the caller's data keeps its real values.
    nlohmann::ordered_json copy = value;
    RedactInPlace(copy);
    return copy;
}

std::string RedactedDump(const nlohmann::ordered_json& value) {
    return Redacted(value).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

}  // namespace Log

LogCapture::LogCapture() {
    // The views are valid only during the call, so tag and message are copied into strings. The
    // hook holds this, which is why the destructor must remove it and the class cannot be copied.
    m_hook = Log::AddHook([this](LogLevel level, std::string_view tag, std::string_view message) {
        m_entries.push_back({level, std::string(tag), std::string(message)});
    });
}

LogCapture::~LogCapture() { Log::RemoveHook(m_hook); }

bool LogCapture::Contains(std::string_view text) const {
    // Message and tag are searched separately; a text spanning both is not found.
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry& e) {
        return e.message.find(text) != std::string::npos || e.tag.find(text) != std::string::npos;
    });
}

size_t LogCapture::Count(LogLevel level) const {
    // Counts this exact level, not the ones above it.
    return static_cast<size_t>(std::count_if(m_entries.begin(), m_entries.end(),
                                             [&](const Entry& e) { return e.level == level; }));
}

}  // namespace Platform
