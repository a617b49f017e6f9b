/*
 * Builds one JSON line per event and hands the same text to standard output and to the registered
 * hooks. One shared state holds the switch and the hooks, and Emit returns before building
 * anything when neither is in use. TraceCapture is a hook tied to an object's lifetime: it
 * registers on construction, copies what it receives and unregisters on destruction.
 */
#include "platform/core/Trace.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace Platform::Trace {
namespace {

struct TraceState {
    bool enabled = false;
    int nextHook = 1;
    // Ids only grow and the map is sorted by id, so hooks run in the order they were added.
    std::map<int, Hook> hooks;
};

TraceState& State() {
    static TraceState state;
    return state;
}

}  // namespace

void Enable(bool enabled) {
    State().enabled = enabled;
}
bool Enabled() {
    return State().enabled;
}
bool Active() {
    return State().enabled || !State().hooks.empty();
}

void Emit(std::string_view kind, const nlohmann::ordered_json& fields) {
    auto& state = State();
    if (!Active())
        return;

    nlohmann::ordered_json line;
    // The ordered JSON type keeps insertion order, so these three keys lead the line.
    line["kind"] = std::string(kind);
    line["frame"] = Time::FrameCount();
    // Milliseconds are enough to follow a session and keep lines short.
    line["t"] = std::round(Time::RealtimeSinceStartup() * 1000.0) / 1000.0;
    if (fields.is_object()) {
        // The line's own keys come first and are never replaced by a field.
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            if (it.key() == "kind" || it.key() == "frame" || it.key() == "t")
                continue;
            line[it.key()] = it.value();
        }
    } else if (!fields.is_null()) {
        // An array or plain value has no keys to merge: 5 becomes "value":5, while null adds
        // nothing.
        line["value"] = fields;
    }
    const std::string text = Log::RedactedDump(line);

    if (state.enabled) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fputc('\n', stdout);
        // Followed live by scripts and tests: never leave a line in the buffer.
        std::fflush(stdout);
    }
    if (state.hooks.empty())
        return;
    // A hook added during this loop gets its first line from the next Emit.
    auto hooks = state.hooks;  // a hook may add or remove hooks
    for (auto& [id, hook] : hooks) {
        // Calling an empty std::function would throw.
        if (hook)
            hook(kind, text);
    }
}

void Emit(std::string_view kind) {
    Emit(kind, nlohmann::ordered_json::object());
}

int AddHook(Hook hook) {
    auto& state = State();
    const int id = state.nextHook++;
    state.hooks.emplace(id, std::move(hook));
    return id;
}

void RemoveHook(int id) {
    State().hooks.erase(id);
}

// The id counter is left alone, so a TraceCapture that outlives a reset cannot remove a newer hook
// when it is destroyed.
void Reset() {
    auto& state = State();
    state.enabled = false;
    state.hooks.clear();
}

}  // namespace Platform::Trace

namespace Platform {

TraceCapture::TraceCapture() {
    // The hook holds this object's address, so the object must stay where it is until the
    // destructor removes the hook.
    m_hook = Trace::AddHook([this](std::string_view kind, std::string_view line) {
        // The views point at text owned by Emit and its caller, so the entry takes copies.
        m_entries.push_back({std::string(kind), std::string(line)});
    });
}

TraceCapture::~TraceCapture() {
    Trace::RemoveHook(m_hook);
}

std::vector<std::string> TraceCapture::Lines(std::string_view kind) const {
    std::vector<std::string> out;
    for (const auto& e : m_entries)
        if (e.kind == kind)
            out.push_back(e.line);
    return out;
}

size_t TraceCapture::Count(std::string_view kind) const {
    return static_cast<size_t>(std::count_if(m_entries.begin(), m_entries.end(),
                                             [&](const Entry& e) { return e.kind == kind; }));
}

// Searches the finished JSON, so quotes and backslashes must be given in their escaped form.
bool TraceCapture::Contains(std::string_view text) const {
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&](const Entry& e) { return e.line.find(text) != std::string::npos; });
}

}  // namespace Platform
