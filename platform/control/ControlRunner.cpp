/*
 * Keeps received commands in a queue and works on the front one frame by frame until it finishes.
 * Receive queues a faulty line too, so answers keep arrival order. Tick calls Advance, which
 * checks the fields on a command's first frame and then takes a step; false means go on next
 * frame, true hands the command to Answer. The trace hook set in the constructor serves trace
 * waits, both by testing new lines against the front command and by storing them for a wait that
 * starts later. m_fingersDown carries held fingers from one touch command to the next.
 */
#include "platform/control/ControlRunner.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/render/RenderTexture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UITree.h"
#include "platform/ui/Utf8.h"

namespace Platform::Control {

using Json = nlohmann::ordered_json;

namespace {

constexpr const char* kTag = "Control";
constexpr const char* kSystem = "control";
constexpr size_t kRecentLines = 2000;

// Deepest nesting in the text, strings skipped; counted before parsing so a
// hostile line never builds a deep tree.
int NestingDepth(std::string_view text) {
    // A backslash inside a string hides the character after it, so an escaped quote does not end
    // the string. For {"a":[1,"[["]} the result is 2: the brackets in the string do not count.
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

double Now() {
    return Time::UnscaledTime();
}

glm::vec2 ScreenSize() {
    return {static_cast<float>(Application::ScreenWidth()),
            static_cast<float>(Application::ScreenHeight())};
}

// Typed reads of a command's fields; each false names the fault.
class Fields {
public:
    // Keeps a reference, so the command's args must outlive this object and must not be moved
    // while it is in use.
    explicit Fields(const Json& args) : m_args(args) {}

    const std::string& Error() const { return m_error; }

    bool Has(const char* key) const { return m_args.contains(key); }

    bool Text(const char* key, std::string& out) {
        const Json* v = Get(key);
        if (!v)
            return false;
        if (!v->is_string())
            return Fail(std::string("\"") + key + "\" must be a string");
        out = v->get<std::string>();
        return true;
    }

    bool NonEmptyText(const char* key, std::string& out) {
        if (!Text(key, out))
            return false;
        if (out.empty())
            return Fail(std::string("\"") + key + "\" is empty");
        return true;
    }

    bool Flag(const char* key, bool& out) {
        // An absent flag is no fault: out keeps the value it came in with, which for submit and
        // clear is false.
        if (!Has(key))
            return true;
        const Json& v = m_args[key];
        if (!v.is_boolean())
            return Fail(std::string("\"") + key + "\" must be true or false");
        out = v.get<bool>();
        return true;
    }

    bool Number(const Json& v, const std::string& name, double& out) {
        if (!v.is_number())
            return Fail("\"" + name + "\" must be a number");
        out = v.get<double>();
        if (!std::isfinite(out))
            return Fail("\"" + name + "\" must be finite");
        return true;
    }

    bool Number(const char* key, double& out) {
        const Json* v = Get(key);
        return v && Number(*v, key, out);
    }

    // Seconds in 0..300; the fallback when absent (required when none).
    bool Seconds(const char* key, double& out, std::optional<double> fallback) {
        // With a fallback the field is optional, but a value that is present is still checked.
        // Without one, Number reports the field as missing.
        if (!Has(key) && fallback) {
            out = *fallback;
            return true;
        }
        if (!Number(key, out))
            return false;
        if (out < 0.0 || out > ControlRunner::kMaxSeconds)
            return Fail(std::string("\"") + key + "\" must be between 0 and 300 seconds");
        return true;
    }

    bool Finger(int& out) {
        if (!Has("finger")) {
            out = 0;
            return true;
        }
        const Json& v = m_args["finger"];
        if (!v.is_number_integer())
            return Fail("\"finger\" must be a whole number");
        // An unsigned value too large for long long turns negative here and fails the range test
        // as well. A number written as 1.0 has already been refused, because JSON reads it as
        // floating point.
        const auto n = v.get<long long>();
        if (n < 0 || n > ControlRunner::kMaxFinger)
            return Fail("\"finger\" must be between 0 and 9");
        out = static_cast<int>(n);
        return true;
    }

    bool OnScreen(glm::vec2 point, const std::string& name) {
        const glm::vec2 size = ScreenSize();
        if (point.x < 0.0f || point.y < 0.0f || point.x > size.x || point.y > size.y)
            return Fail("\"" + name + "\" is off the screen");
        return true;
    }

    // "x" and "y" fields.
    bool Point(glm::vec2& out) {
        double x = 0, y = 0;
        if (!Number("x", x) || !Number("y", y))
            return false;
        out = {static_cast<float>(x), static_cast<float>(y)};
        return OnScreen(out, "x, y");
    }

    // [x, y] or {"x": .., "y": ..} under key.
    bool Point(const char* key, glm::vec2& out) {
        const Json* v = Get(key);
        if (!v)
            return false;
        double x = 0, y = 0;
        const std::string name = key;
        if (v->is_array() && v->size() == 2) {
            if (!Number((*v)[0], name, x) || !Number((*v)[1], name, y))
                return false;
        } else if (v->is_object() && v->contains("x") && v->contains("y")) {
            if (!Number((*v)["x"], name, x) || !Number((*v)["y"], name, y))
                return false;
        } else {
            return Fail("\"" + name + "\" must be [x, y]");
        }
        out = {static_cast<float>(x), static_cast<float>(y)};
        return OnScreen(out, name);
    }

private:
    const Json* Get(const char* key) {
        // The lookup below is on a const object, where operator[] requires the key to exist, so
        // absence has to be caught first.
        if (!Has(key)) {
            Fail(std::string("missing \"") + key + "\"");
            return nullptr;
        }
        return &m_args[key];
    }
    bool Fail(std::string error) {
        // The first fault wins, so the answer names the field that failed first. The constant
        // false lets a check return this call directly.
        if (m_error.empty())
            m_error = std::move(error);
        return false;
    }

    const Json& m_args;
    std::string m_error;
};

// WhyNotClickable's words as the answer gives them.
std::string ClickFault(const std::string& why) {
    if (why == "not visible" || why == "zero size")
        return "hidden";
    return why;
}

bool Matches(const Json& line, const Json& fields) {
    // A subset test: extra keys in the line are ignored, and empty fields match any object.
    // {"a":1} matches {"a":1,"b":2} but not {"a":2}. A nested value must be equal as a whole.
    for (const auto& [key, value] : fields.items()) {
        auto it = line.find(key);
        if (it == line.end() || *it != value)
            return false;
    }
    return true;
}

// PATH and SCENE both keep the awaited name in Command::path; TRACE uses traceKind and traceFields
// instead.
enum class EWait { PATH, SCENE, TRACE };

// A target's name as a file name of its own folder: letters, digits, '-',
// '_' and inner dots kept, anything else (a separator, "..") made '_'.
std::string TargetFileName(const std::string& name) {
    std::string file;
    for (char ch : name) {
        // A dot is kept only after a character that is not a dot, so no name starts with one or
        // holds two in a row. "../x" becomes "_._x" and "a..b" becomes "a._b".
        const bool keep = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
                          (ch >= '0' && ch <= '9') || ch == '-' || ch == '_' ||
                          (ch == '.' && !file.empty() && file.back() != '.');
        file += keep ? ch : '_';
    }
    if (file.empty())
        file = "target";
    return file;
}

}  // namespace

// One queued command with everything that must survive between frames. An error set by Receive
// means it is answered without ever starting. The path field also holds a scene name for a wait
// and the name prefix for write_targets.
struct ControlRunner::Command {
    Json id;  // echoed; null when absent
    std::string cmd;
    Json args = Json::object();
    std::string error;
    Json result = Json::object();

    bool started = false;
    // Counts progress within a command, and its meaning depends on the command. For swipe and
    // hold, 0 is not yet down, 1 is down and 2 is lifted.
    int step = 0;
    double startTime = 0.0;

    // Read from the fields when the command starts.
    std::string path;
    std::string text;
    bool submit = false;
    bool clear = false;
    // The time-out of a click or wait, but the duration of a sleep, swipe or hold.
    double seconds = 0.0;
    double waitSeconds = 0.0;  // a hold on a widget: how long it may take to be tappable
    int finger = 0;
    glm::vec2 from{0.0f}, to{0.0f};
    EWait wait = EWait::PATH;
    std::string traceKind;
    Json traceFields = Json::object();
    Json traceMatch;  // the line once one matched
    ETouchPhase phase = ETouchPhase::BEGAN;
};

ControlRunner::ControlRunner() {
    EngineSystem system;
    system.name = kSystem;
    system.phase = EEngineSystemPhase::AFTER_ROUTINES;
    // After the touches reached the interface and the other systems ran.
    system.order = 1000;
    // This callback and the trace hook below both capture this, so the runner must keep its
    // address, and the destructor has to remove both.
    system.run = [this] { Tick(); };
    system.reset = [] {};
    Engine::RegisterSystem(std::move(system));

    m_traceHook = Trace::AddHook([this](std::string_view kind, std::string_view line) {
        // Stored before the tests below, since a line of no use to the front command may be what
        // the next one waits for. Past 2000 lines the oldest is dropped and a later wait can no
        // longer find it.
        m_recent.push_back({++m_traceSeq, std::string(kind), std::string(line)});
        if (m_recent.size() > kRecentLines)
            m_recent.pop_front();
        if (m_queue.empty())
            return;
        Command& front = *m_queue.front();
        // Only a started trace wait that has no match yet looks at the line, so the first match is
        // kept even if more follow before the next tick.
        if (!front.started || front.cmd != "wait" || front.wait != EWait::TRACE ||
            !front.traceMatch.is_null() || kind != front.traceKind)
            return;
        // With exceptions turned off, a line that does not parse gives a discarded value, which
        // fails the object test.
        Json parsed = Json::parse(line, nullptr, false);
        if (parsed.is_object() && Matches(parsed, front.traceFields))
            front.traceMatch = std::move(parsed);
    });
}

ControlRunner::~ControlRunner() {
    Trace::RemoveHook(m_traceHook);
    Engine::UnregisterSystem(kSystem);
}

void ControlRunner::Receive(std::string text) {
    Receive(ControlLine{std::move(text), false});
}

void ControlRunner::Receive(const ControlLine& line) {
    auto command = std::make_unique<Command>();
    if (line.tooLong) {
        command->error = "line over 64 KiB";
    } else if (NestingDepth(line.text) > kMaxDepth) {
        command->error = "nested too deep";
    } else {
        Json parsed = Json::parse(line.text, nullptr, false);
        if (parsed.is_discarded()) {
            command->error = "not JSON";
        } else if (!parsed.is_object()) {
            command->error = "not an object";
        } else {
            // The id is read first so that a fault in "cmd" can still be answered under it. After
            // a bad id the command name is read all the same, so the answer can carry it, and the
            // earlier error stands.
            if (auto id = parsed.find("id"); id != parsed.end()) {
                if (id->is_string() || id->is_number())
                    command->id = *id;
                else
                    command->error = "\"id\" must be a string or a number";
            }
            auto cmd = parsed.find("cmd");
            if (cmd == parsed.end()) {
                if (command->error.empty())
                    command->error = "missing \"cmd\"";
            } else if (!cmd->is_string()) {
                if (command->error.empty())
                    command->error = "\"cmd\" must be a string";
            } else {
                command->cmd = cmd->get<std::string>();
            }
            // Moved last, because the id and cmd iterators point into parsed.
            command->args = std::move(parsed);
        }
    }
    m_queue.push_back(std::move(command));
}

void ControlRunner::EndOfInput() {
    m_endOfInput = true;
}

void ControlRunner::Tick() {
    while (!m_queue.empty()) {
        Command& command = *m_queue.front();
        // A command that finishes at once lets the next start in the same frame, so several reads
        // can be answered in one tick. The first that returns false holds back those behind it.
        if (!Advance(command))
            break;
        // Out of the queue before the answer, so its trace hook sees the next.
        std::unique_ptr<Command> done = std::move(m_queue.front());
        m_queue.pop_front();
        Answer(*done);
        // Quitting comes after the answer, so the answer line is emitted first. Commands behind a
        // successful quit stay in the queue for this tick.
        if (done->cmd == "quit" && done->error.empty()) {
            Application::Quit();
            break;
        }
    }
    // Waits for the queue to empty, so commands received before the end of input are answered
    // first. The flag keeps the line from being repeated on later ticks.
    if (m_endOfInput && m_queue.empty() && !m_closedAnnounced) {
        m_closedAnnounced = true;
        Trace::Emit("control_closed");
        Log::Info(kTag, "end of the control input");
    }
}

void ControlRunner::Answer(Command& command) {
    Json fields;
    fields["id"] = command.id;
    fields["cmd"] = command.cmd;
    fields["ok"] = command.error.empty();
    if (!command.error.empty()) {
        fields["error"] = command.error;
        Log::Warning(kTag, (command.cmd.empty() ? std::string("a line") : command.cmd) +
                               " failed: " + command.error);
    }
    // Results are copied after a failure too, which is how a failed click can report "covered_by"
    // beside its error.
    for (auto& [key, value] : command.result.items()) fields[key] = value;
    Trace::Emit("control", fields);
    // Taken after the emit, so the answer's own line, once the hook has numbered it, does not
    // satisfy the next trace wait.
    m_answeredSeq = m_traceSeq;
}

bool ControlRunner::Advance(Command& c) {
    if (!c.error.empty())
        return true;
    const std::string& cmd = c.cmd;
    const double now = Now();
    // Returns true because a failed command is finished as well; Tick tells the two outcomes apart
    // by c.error.
    auto fail = [&](std::string error) {
        c.error = std::move(error);
        return true;
    };

    // Runs once per command. A command that passes goes straight on to its first step in the same
    // frame.
    if (!c.started) {
        c.started = true;
        c.startTime = now;
        Fields f(c.args);
        bool valid = true;
        if (cmd == "click") {
            valid = f.NonEmptyText("path", c.path) && f.Seconds("timeout_s", c.seconds, 0.0);
        } else if (cmd == "type") {
            valid = f.NonEmptyText("path", c.path) && f.Text("text", c.text) &&
                    f.Flag("submit", c.submit) && f.Flag("clear", c.clear);
        } else if (cmd == "back" || cmd == "dump" || cmd == "quit") {
        } else if (cmd == "write_targets") {
            if (f.Has("prefix"))
                valid = f.Text("prefix", c.path);
        } else if (cmd == "wait") {
            // Exactly one target is accepted: with both "path" and "scene" the sum is 2 and the
            // wait is refused, as it is with none.
            const int kinds = int(f.Has("path")) + int(f.Has("scene")) + int(f.Has("trace"));
            if (kinds != 1)
                return fail("wait needs one of \"path\", \"scene\" or \"trace\"");
            valid = f.Seconds("timeout_s", c.seconds, kDefaultWaitSeconds);
            if (valid && f.Has("path")) {
                c.wait = EWait::PATH;
                valid = f.NonEmptyText("path", c.path);
            } else if (valid && f.Has("scene")) {
                c.wait = EWait::SCENE;
                valid = f.NonEmptyText("scene", c.path);
            } else if (valid) {
                c.wait = EWait::TRACE;
                valid = f.NonEmptyText("trace", c.traceKind);
                if (valid && f.Has("fields")) {
                    if (!c.args["fields"].is_object())
                        return fail("\"fields\" must be an object");
                    c.traceFields = c.args["fields"];
                }
                // Written since the previous answer, before this wait began.
                for (const TraceLine& seen : m_recent) {
                    if (!valid || seen.seq <= m_answeredSeq || seen.kind != c.traceKind)
                        continue;
                    Json parsed = Json::parse(seen.line, nullptr, false);
                    if (parsed.is_object() && Matches(parsed, c.traceFields)) {
                        c.traceMatch = std::move(parsed);
                        break;
                    }
                }
            }
        } else if (cmd == "sleep") {
            valid = f.Seconds("seconds", c.seconds, std::nullopt);
        } else if (cmd == "read") {
            valid = f.NonEmptyText("path", c.path);
        } else if (cmd == "tap") {
            valid = f.Point(c.from) && f.Finger(c.finger);
        } else if (cmd == "touch") {
            std::string phase;
            valid = f.Finger(c.finger) && f.Text("phase", phase) && f.Point(c.from);
            if (valid) {
                // Finger fills in 0 for an absent field, so a touch has to test for the field
                // itself; otherwise a lift without one would act on finger 0.
                if (!f.Has("finger"))
                    return fail("missing \"finger\"");
                if (phase == "down")
                    c.phase = ETouchPhase::BEGAN;
                else if (phase == "move")
                    c.phase = ETouchPhase::MOVED;
                else if (phase == "up")
                    c.phase = ETouchPhase::ENDED;
                else
                    return fail("\"phase\" must be \"down\", \"move\" or \"up\"");
            }
        } else if (cmd == "swipe") {
            valid = f.Point("from", c.from) && f.Point("to", c.to) &&
                    f.Seconds("seconds", c.seconds, std::nullopt) && f.Finger(c.finger);
        } else if (cmd == "hold") {
            // On a widget (a long press) or at a point.
            if (f.Has("path"))
                valid =
                    f.NonEmptyText("path", c.path) && f.Seconds("timeout_s", c.waitSeconds, 0.0);
            else
                valid = f.Point(c.from);
            valid = valid && f.Seconds("seconds", c.seconds, std::nullopt) && f.Finger(c.finger);
        } else {
            return fail(cmd.empty() ? "missing \"cmd\"" : "unknown command \"" + cmd + "\"");
        }
        if (!valid)
            return fail(f.Error());

        // A gesture needs its finger free; a touch's move or lift needs it down.
        const bool down = m_fingersDown.count(c.finger) > 0;
        // Commands that take no finger still hold the default 0, so the tests name the ones that
        // use it, and a click runs even while finger 0 is down. Swipes and holds free their finger
        // before they are answered, so one found down here was left by a touch command.
        const bool gesture = cmd == "tap" || cmd == "swipe" || cmd == "hold";
        if ((gesture || (cmd == "touch" && c.phase == ETouchPhase::BEGAN)) && down)
            return fail("finger " + std::to_string(c.finger) + " is already down");
        if (cmd == "touch" && c.phase != ETouchPhase::BEGAN && !down)
            return fail("finger " + std::to_string(c.finger) + " is not down");
    }

    const double elapsed = now - c.startTime;

    if (cmd == "click") {
        auto object = UITree::Find(c.path);
        std::string why = object ? UITree::WhyNotClickable(*object) : "not found";
        if (why.empty()) {
            // The path is taken before the tap, so it tells where the object was when tapped, and
            // it is in the answer even if no button was reached.
            c.result["path"] = UITree::PathOf(*object);
            if (!UITree::Click(*object))
                return fail("the tap reached no button");
            return true;
        }
        // With the default time-out of 0 this is true on the first frame, so the click is tried
        // once. With 5, the object is looked up again each frame until 5 seconds have passed.
        if (elapsed >= c.seconds) {
            // The prefix is 11 characters long, so "covered by Panel" gives "Panel" in covered_by,
            // while the error keeps the whole phrase.
            if (why.rfind("covered by ", 0) == 0)
                c.result["covered_by"] = why.substr(11);
            return fail(ClickFault(why));
        }
        return false;
    }
    if (cmd == "type") {
        auto object = UITree::Find(c.path);
        if (!object)
            return fail("not found");
        auto field = object->GetComponent<InputField>();
        // The path may name a wrapper whose field sits in a child, so the search goes downwards,
        // and the answer gives the path of the field itself.
        if (!field)
            field = object->GetComponentInChildren<InputField>(true);
        if (!field)
            return fail("no input field");
        if (!field->IsInteractable())
            return fail("not interactable");
        // A player would first delete what the field holds.
        if (c.clear)
            field->SetText("");
        if (!field->Type(c.text))
            return fail("the field refused the text");
        if (c.submit)
            field->Submit();
        c.result["path"] = UITree::PathOf(field->GetGameObject());
        // Counts the code points of the text sent, not what the field now holds, and has to come
        // before the text is cleared.
        c.result["length"] = Utf8::CountCodePoints(c.text);
        // The text itself is never answered nor kept.
        c.text.clear();
        return true;
    }
    if (cmd == "back") {
        // Down for one frame, up the next; answered once the lift was seen.
        if (c.step == 0)
            Input::PressKey(EKeyCode::ESCAPE);
        else if (c.step == 1)
            Input::ReleaseKey(EKeyCode::ESCAPE);
        // The step is raised before the comparison: the press frame gives 1, the release frame 2,
        // and the third frame gives 3 and ends the command.
        return ++c.step > 2;
    }
    if (cmd == "wait") {
        bool done = false;
        if (c.wait == EWait::PATH) {
            auto object = UITree::Find(c.path);
            if (object && Canvas::IsVisible(*object)) {
                c.result["path"] = UITree::PathOf(*object);
                done = true;
            }
        } else if (c.wait == EWait::SCENE) {
            if (SceneManager::IsLoaded(c.path)) {
                c.result["scene"] = c.path;
                done = true;
            }
        } else if (!c.traceMatch.is_null()) {
            c.result["line"] = c.traceMatch;
            done = true;
        }
        // Success is tested before the time-out, so a wait with "timeout_s" 0 still succeeds if
        // its condition already holds.
        if (done)
            return true;
        if (elapsed >= c.seconds)
            return fail("timeout");
        return false;
    }
    if (cmd == "sleep")
        return elapsed >= c.seconds;
    if (cmd == "read") {
        auto object = UITree::Find(c.path, true);
        if (!object)
            return fail("not found");
        c.result["path"] = UITree::PathOf(*object);
        c.result["text"] = UITree::ReadText(*object);
        return true;
    }
    if (cmd == "dump") {
        c.result["lines"] = UITree::DumpLines();
        return true;
    }
    if (cmd == "quit")
        return true;
    if (cmd == "write_targets") {
        // Always into the data folder's own "targets" folder: the names are
        // the targets', never a path from the command.
        const std::filesystem::path folder = DataFolder::Get() / "targets";
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec)
            return fail("the targets folder cannot be made: " + ec.message());
        Json written = Json::array();
        std::map<std::string, int> taken;
        for (const RenderTexture* target : RenderTexture::Live()) {
            // The name must start with the prefix. Without one c.path is empty, so it shuts out no
            // target.
            if (!target->IsCreated() || target->GetName().rfind(c.path, 0) != 0)
                continue;
            std::string file = TargetFileName(target->GetName());
            // Counts by cleaned name, because different targets can end up with the same one:
            // "a/b" and "a:b" both become "a_b" and are written as a_b.png and a_b-1.png.
            if (const int n = taken[file]++; n > 0)
                file += "-" + std::to_string(n);
            file += ".png";
            const std::vector<uint8_t> png = target->EncodeToPNG();
            const std::string_view bytes(reinterpret_cast<const char*>(png.data()), png.size());
            // The first failure ends the command without a list of targets, though files written
            // before it stay on disk.
            if (png.empty() || !Files::WriteAtomically(folder / file, bytes))
                return fail("\"" + file + "\" could not be written");
            written.push_back({{"name", target->GetName()},
                               {"file", file},
                               {"width", target->GetWidth()},
                               {"height", target->GetHeight()}});
        }
        c.result["folder"] = folder.string();
        c.result["targets"] = std::move(written);
        return true;
    }

    // Gestures: one injection a frame, answered the frame after the last.
    if (cmd == "touch") {
        // The first frame injects and the second only answers. A move leaves m_fingersDown as it
        // is, since the finger stays down.
        if (c.step++ > 0)
            return true;
        Input::InjectTouch(c.finger, c.phase, c.from);
        if (c.phase == ETouchPhase::BEGAN)
            m_fingersDown.insert(c.finger);
        else if (c.phase == ETouchPhase::ENDED)
            m_fingersDown.erase(c.finger);
        return false;
    }
    if (cmd == "tap") {
        // Down, up and answer take one frame each. The set of held fingers is left alone: no other
        // command can start in between, and the finger is up again by the answer.
        if (c.step == 0) {
            Input::BeginTouch(c.finger, c.from);
        } else if (c.step == 1) {
            Input::EndTouch(c.finger);
        } else {
            return true;
        }
        ++c.step;
        return false;
    }
    if (cmd == "swipe" || cmd == "hold") {
        // Only a hold can have a path here. Until the widget can be tapped the step stays 0, so
        // the lookup is repeated each frame for up to waitSeconds.
        if (c.step == 0 && !c.path.empty()) {
            // The widget's centre once it can be tapped; the hold starts then.
            auto object = UITree::Find(c.path);
            const std::string why = object ? UITree::WhyNotClickable(*object) : "not found";
            if (!why.empty()) {
                if (elapsed < c.waitSeconds)
                    return false;
                if (why.rfind("covered by ", 0) == 0)
                    c.result["covered_by"] = why.substr(11);
                return fail(ClickFault(why));
            }
            c.result["path"] = UITree::PathOf(*object);
            c.from = object->GetComponent<RectTransform>()->GetScreenRect().Center();
            // Restarts the clock, so time spent waiting for the widget is not taken off the hold.
            c.startTime = now;
            Input::BeginTouch(c.finger, c.from);
            m_fingersDown.insert(c.finger);
            c.step = 1;
            return false;
        }
        if (c.step == 0) {
            Input::BeginTouch(c.finger, c.from);
            m_fingersDown.insert(c.finger);
            c.step = 1;
            return false;
        }
        // The finger counts as held until this frame, one after the lift was injected.
        if (c.step == 2) {
            m_fingersDown.erase(c.finger);
            return true;
        }
        // Zero seconds counts as complete, which also avoids dividing by zero. A 2 second swipe
        // from x 100 to x 300 has fraction 0.25 after 0.5 seconds and is at x 150. The cap keeps a
        // late frame from going past the end point.
        const double fraction = c.seconds > 0.0 ? std::min(1.0, elapsed / c.seconds) : 1.0;
        if (cmd == "swipe") {
            const glm::vec2 at = c.from + (c.to - c.from) * static_cast<float>(fraction);
            Input::MoveTouch(c.finger, at);
        }
        // In a swipe's last frame the move to the end point is injected before the lift, so the
        // finger leaves from there.
        if (fraction >= 1.0) {
            Input::EndTouch(c.finger);
            c.step = 2;
        }
        return false;
    }
    // Reached only by a command that the start block accepts but no branch above handles, so a new
    // command needs an entry in both places.
    return fail("unknown command \"" + cmd + "\"");
}

}  // namespace Platform::Control
