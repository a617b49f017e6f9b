/*
 * Keeps focus, pause, quit, device facts and outgoing requests in one function-local AppState that
 * the free functions read and change. Focus and pause changes go out synchronously: state first,
 * then live components, then the event. Quit only sets a flag, which RunApplicationEndOfFrame
 * later turns into callbacks, an event and a save. ResetApplication swaps in a fresh AppState, so
 * overrides and recorded URLs do not carry over into the next run.
 */
#include "platform/core/Application.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <random>

#include "platform/core/EngineInternal.h"
#include "platform/core/Files.h"
#include "platform/core/KeyValueStore.h"
#include "platform/core/Log.h"

namespace Platform::Application {
namespace {

constexpr const char* kTag = "Application";

struct AppState {
    bool focused = true;
    bool paused = false;
    // quitRequested is the wish set by Quit, quitting means its delivery has finished, and
    // quitting_ is the event fired in between.
    bool quitRequested = false;
    bool quitting = false;
    Event<bool> focusChanged;
    Event<bool> pauseChanged;
    Event<> quitting_;
    // An empty optional means no override: the language is then read from the environment on each
    // call, the model falls back to a constant, and the id is computed once and kept.
    std::optional<std::string> language;
    std::optional<std::string> model;
    std::optional<std::string> uniqueId;
    int width = 1920;
    int height = 1080;
    float dpi = 420.0f;
    std::vector<std::string> urls;
    std::string clipboard;
};

AppState& S() {
    static AppState state;
    return state;
}

// Targets are collected as Refs before the first call, because a callback may add or destroy
// components and so change e->components mid-loop. Each Ref is resolved again just before its
// call, which skips those gone by then. Active and enabled state is tested only while collecting,
// so a component disabled by an earlier callback is still called.
template <class Call>
void ForEachLiveComponent(const char* what, Call call) {
    auto* e = Internal::Engine();
    if (!e)
        return;
    std::vector<Ref<Component>> targets;
    for (Component* c : e->components)
        if (c && c->IsActiveAndEnabled() && !c->IsPendingDestroy())
            targets.emplace_back(*c);
    for (auto& ref : targets)
        if (Component* c = ref.Get())
            Internal::Guarded(what, c, [&] { call(*c); });
}

// FNV-1a: xor in a byte, then multiply by the prime, wrapping modulo 2^64. The seed is a parameter
// so that one text can give two different hashes.
uint64_t Fnv1a(std::string_view text, uint64_t seed) {
    uint64_t hash = seed;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

std::string Hex(uint64_t value) {
    // Sixteen digits and the terminator. Zero padding fixes the width (255 gives 14 zeros and ff),
    // which the 32-character check in DefaultUniqueId relies on.
    char buffer[17];
    std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(value));
    return buffer;
}

std::string DefaultUniqueId() {
    // Salted so the id is ours alone and the machine id itself never leaves.
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        if (auto text = Files::ReadAll(path)) {
            std::string id = *text;
            while (!id.empty() && std::isspace(static_cast<unsigned char>(id.back())))
                id.pop_back();
            if (id.size() >= 16) {
                // Two seeds over the same salted text give two 64-bit halves, 32 hex digits in
                // all. Changing the salt, a seed or Hex would change the id of each machine that
                // takes this path.
                const std::string salted = "korvane-device:" + id;
                return Hex(Fnv1a(salted, 14695981039346656037ull)) +
                       Hex(Fnv1a(salted, 0x9e3779b97f4a7c15ull));
            }
        }
    }
    const auto file = DataFolder::Get() / "device-id";
    // Only a text of 32 characters is reused, the length written below; a missing file or one of
    // another length leads to a new random id.
    if (auto stored = Files::ReadAll(file); stored && stored->size() == 32)
        return *stored;
    std::random_device rd;
    std::string id = Hex((uint64_t(rd()) << 32) | rd()) + Hex((uint64_t(rd()) << 32) | rd());
    Files::WriteAtomically(file, id);
    return id;
}

bool IsUnreserved(unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~';
}

std::string PercentEncode(std::string_view text) {
    std::string out;
    // Works on bytes, so a multi-byte UTF-8 character becomes several escapes: a space gives %20,
    // the bytes C3 A9 give %C3%A9.
    for (unsigned char c : text) {
        if (IsUnreserved(c)) {
            out += static_cast<char>(c);
        } else {
            char buffer[4];
            std::snprintf(buffer, sizeof buffer, "%%%02X", c);
            out += buffer;
        }
    }
    return out;
}

// The URL with the values of secret query parameters replaced.
std::string RedactUrl(std::string_view url) {
    const size_t query = url.find('?');
    if (query == std::string_view::npos)
        return std::string(url);
    std::string out(url.substr(0, query + 1));
    std::string_view rest = url.substr(query + 1);
    bool first = true;
    while (!rest.empty()) {
        // Cuts one pair off the front per round; without a further ampersand, substr takes the
        // whole rest and the loop ends. If Log::IsSecretKey accepts token, ?a=1&token=abc comes
        // out as ?a=1&token=***.
        const size_t amp = rest.find('&');
        std::string_view pair = rest.substr(0, amp);
        rest = amp == std::string_view::npos ? std::string_view{} : rest.substr(amp + 1);
        if (!first)
            out += '&';
        first = false;
        const size_t eq = pair.find('=');
        const std::string_view key = pair.substr(0, eq);
        if (eq != std::string_view::npos && Log::IsSecretKey(key)) {
            out += std::string(key) + "=***";
        } else {
            out += std::string(pair);
        }
    }
    return out;
}

}  // namespace

void RaiseFocus(bool hasFocus) {
    // Set before anyone is told, so a handler that asks IsFocused sees the new value. Raising the
    // current value again is not filtered and notifies everyone once more.
    S().focused = hasFocus;
    Log::Info(kTag, hasFocus ? "focus gained" : "focus lost");
    ForEachLiveComponent("OnApplicationFocus",
                         [&](Component& c) { ComponentAccess::OnApplicationFocus(c, hasFocus); });
    S().focusChanged.Invoke(hasFocus);
}

// Same order as RaiseFocus, with the save last so that values the handlers write while pausing are
// saved too.
void RaisePause(bool paused) {
    S().paused = paused;
    Log::Info(kTag, paused ? "paused" : "resumed");
    ForEachLiveComponent("OnApplicationPause",
                         [&](Component& c) { ComponentAccess::OnApplicationPause(c, paused); });
    S().pauseChanged.Invoke(paused);
    // The system may end a paused app without a word: keep the settings safe.
    if (paused && Internal::Engine())
        KeyValueStore::Instance().Save();
}

bool IsFocused() {
    return S().focused;
}
bool IsPaused() {
    return S().paused;
}
Event<bool>& FocusChanged() {
    return S().focusChanged;
}
Event<bool>& PauseChanged() {
    return S().pauseChanged;
}

void Quit() {
    if (!S().quitRequested)
        Log::Info(kTag, "quit requested");
    S().quitRequested = true;
}
bool IsQuitRequested() {
    return S().quitRequested;
}
bool IsQuitting() {
    return S().quitting;
}
Event<>& Quitting() {
    return S().quitting_;
}

std::string LanguageNameFromLocale(std::string_view locale) {
    std::string code;
    // Only the leading letters count: pt_BR.UTF-8 gives pt and so Portuguese, C.UTF-8 gives c and
    // so English. The whole code must match, so fil does not pass for fi and ends as Unknown.
    for (char c : locale) {
        if (!std::isalpha(static_cast<unsigned char>(c)))
            break;
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (code.empty() || code == "c" || code == "posix")
        return "English";
    static const std::pair<const char*, const char*> kNames[] = {
        {"af", "Afrikaans"},     {"ar", "Arabic"},        {"eu", "Basque"},    {"be", "Belarusian"},
        {"bg", "Bulgarian"},     {"ca", "Catalan"},       {"zh", "Chinese"},   {"cs", "Czech"},
        {"da", "Danish"},        {"nl", "Dutch"},         {"en", "English"},   {"et", "Estonian"},
        {"fo", "Faroese"},       {"fi", "Finnish"},       {"fr", "French"},    {"de", "German"},
        {"el", "Greek"},         {"he", "Hebrew"},        {"hu", "Hungarian"}, {"is", "Icelandic"},
        {"id", "Indonesian"},    {"it", "Italian"},       {"ja", "Japanese"},  {"ko", "Korean"},
        {"lv", "Latvian"},       {"lt", "Lithuanian"},    {"nb", "Norwegian"}, {"no", "Norwegian"},
        {"pl", "Polish"},        {"pt", "Portuguese"},    {"ro", "Romanian"},  {"ru", "Russian"},
        {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"}, {"sk", "Slovak"},    {"sl", "Slovenian"},
        {"es", "Spanish"},       {"sv", "Swedish"},       {"th", "Thai"},      {"tr", "Turkish"},
        {"uk", "Ukrainian"},     {"vi", "Vietnamese"},    {"hi", "Hindi"}};
    for (const auto& [iso, name] : kNames)
        if (code == iso)
            return name;
    return "Unknown";
}

std::string SystemLanguage() {
    if (S().language)
        return *S().language;
    // The first variable that is set and not empty decides, even when its language turns out to be
    // Unknown.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = std::getenv(variable); value && *value)
            return LanguageNameFromLocale(value);
    }
    return "English";
}
void SetSystemLanguage(std::string language) {
    S().language = std::move(language);
}

std::string DeviceModel() {
    return S().model.value_or("Korvane headless (Linux)");
}
void SetDeviceModel(std::string model) {
    S().model = std::move(model);
}

std::string DeviceUniqueIdentifier() {
    // Computed on first use, since it reads files and may write one; an id set beforehand avoids
    // that work.
    if (!S().uniqueId)
        S().uniqueId = DefaultUniqueId();
    return *S().uniqueId;
}
void SetDeviceUniqueIdentifier(std::string id) {
    S().uniqueId = std::move(id);
}

int ScreenWidth() {
    return S().width;
}
int ScreenHeight() {
    return S().height;
}
float ScreenDpi() {
    return S().dpi;
}
void SetScreen(int width, int height, float dpi) {
    // The negated comparison refuses a NaN dpi too. A refused call leaves all three values as they
    // were.
    if (width <= 0 || height <= 0 || !(dpi > 0.0f)) {
        Log::Warning(kTag, "refused screen " + std::to_string(width) + "x" +
                               std::to_string(height) + " @ " + std::to_string(dpi));
        return;
    }
    S().width = width;
    S().height = height;
    S().dpi = dpi;
}

std::string PersistentDataPath() {
    return DataFolder::Get().string();
}

void OpenUrl(std::string_view url) {
    S().urls.emplace_back(url);
    // The query of a mail URL holds subject and body, so only the recipient is logged: with the
    // question mark at index 20, that is the 13 characters after the 7 of the prefix.
    if (url.substr(0, 7) == "mailto:") {
        const size_t q = url.find('?');
        Log::Info(kTag, "open mail to " +
                            std::string(url.substr(
                                7, q == std::string_view::npos ? std::string_view::npos : q - 7)));
        return;
    }
    Log::Info(kTag, "open url " + RedactUrl(url));
}

void OpenMail(std::string_view to, std::string_view subject, std::string_view body) {
    // Encoding keeps an ampersand in the text from starting a new parameter: A&B travels as A%26B.
    OpenUrl("mailto:" + std::string(to) + "?subject=" + PercentEncode(subject) +
            "&body=" + PercentEncode(body));
}

const std::vector<std::string>& OpenedUrls() {
    return S().urls;
}
void ClearOpenedUrls() {
    S().urls.clear();
}

void SetClipboardText(std::string text) {
    S().clipboard = std::move(text);
}
const std::string& ClipboardText() {
    return S().clipboard;
}

}  // namespace Platform::Application

namespace Platform::Internal {

void RunApplicationEndOfFrame() {
    auto& s = Application::S();
    // Once quitting is set, later frames return here, so a quit is delivered a single time per
    // run.
    if (!s.quitRequested || s.quitting)
        return;
    Application::ForEachLiveComponent("OnApplicationQuit",
                                      [](Component& c) { ComponentAccess::OnApplicationQuit(c); });
    s.quitting_.Invoke();
    // Saved after the callbacks and the event, so their writes are included. quitting turns true
    // last, so IsQuitting still answers false inside those handlers.
    KeyValueStore::Instance().Save();
    s.quitting = true;
    Log::Info("Application", "quitting");
}

void ResetApplication() {
    Application::S() = Application::AppState{};
}

}  // namespace Platform::Internal
