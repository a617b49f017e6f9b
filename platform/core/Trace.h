#pragma once
// The --trace output: one JSON line per notable event (a protocol message, a
// scene loaded or unloaded, a screen or dialog shown), so a session can be
// followed and checked from outside the process.
//
//   Trace::Enable(true);                       // korvane --trace
//   Trace::Emit("scene_loaded", {{"name", "menuScene"}, {"mode", "single"}});
//   -> {"kind":"scene_loaded","frame":12,"t":0.2,"name":"menuScene","mode":"single"}
//
// Fields are passed through Log::Redacted first: a password or token never
// reaches the trace. Lines go to standard output only when enabled; hooks
// (TraceCapture in tests) see every line either way. Main thread only.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Platform::Trace {

// A hook gets the kind and the finished line (compact JSON, no newline).
using Hook = std::function<void(std::string_view kind, std::string_view line)>;

void Enable(bool enabled);
bool Enabled();

// True when a line would go anywhere (enabled or hooked): callers that build
// costly fields can skip the work otherwise.
bool Active();

void Emit(std::string_view kind, const nlohmann::ordered_json& fields);
void Emit(std::string_view kind);

int AddHook(Hook hook);
void RemoveHook(int id);

// Back to the start-up state: disabled, no hooks.
void Reset();

}  // namespace Platform::Trace

namespace Platform {

// Collects every trace line while alive; for tests.
class TraceCapture {
public:
    struct Entry {
        std::string kind;
        std::string line;
    };
    TraceCapture();
    ~TraceCapture();
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    const std::vector<Entry>& Entries() const { return m_entries; }
    // Lines of one kind, in order.
    std::vector<std::string> Lines(std::string_view kind) const;
    size_t Count(std::string_view kind) const;
    bool Contains(std::string_view text) const;
    void Clear() { m_entries.clear(); }

private:
    int m_hook = -1;
    std::vector<Entry> m_entries;
};

}  // namespace Platform
