/*
 * Runs the client as a child process and follows it through files and a pipe. Start sends its
 * standard output to a trace file and its errors to a log; ReadNew turns complete trace lines into
 * the list that waits and queries search. No thread does this in the background, so the list grows
 * only while a wait, a command or the end of the process reads the file. A positive m_pid means a
 * child not yet reaped, and whichever of Running or Reap collects it stores the exit code and
 * resets the pid.
 */
#include "tests/e2e/KorvaneProcess.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/core/KeyValueStore.h"

// POSIX leaves this declaration to the program. Start passes it on, so the client inherits the
// test's environment.
extern char** environ;

namespace E2E {
namespace {

using Clock = std::chrono::steady_clock;

// A file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

// Ends a client still running when a test returns early, so none outlives its object. This can
// block for the whole grace period of Stop.
KorvaneProcess::~KorvaneProcess() {
    Stop();
}

std::filesystem::path KorvaneProcess::Executable() {
    // A variable that is set but empty counts as unset.
    if (const char* exe = std::getenv("KORVANE_EXE"); exe && *exe)
        return exe;
    // This test runs from <build>/tests/; the client is <build>/app/korvane.
    std::error_code ec;
    // With the error code overload a failed read gives an empty path instead of throwing. The
    // result is then the relative app/korvane, which Start checks for like any other path.
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return self.parent_path().parent_path() / "app" / "korvane";
}

// True means the process was spawned, not that it is ready; callers wait for a trace line for
// that. The object can be started again: the earlier client is stopped first and its lines are
// dropped, while m_nextId runs on.
bool KorvaneProcess::Start(const std::filesystem::path& dataDir,
                           const std::vector<std::string>& args,
                           const std::filesystem::path& outputDir, std::string* error) {
    Stop();
    const std::filesystem::path exe = Executable();
    if (!std::filesystem::exists(exe)) {
        if (error)
            *error = "no client at " + exe.string() + " (build the korvane target)";
        return false;
    }
    // Shared by all objects in this test program, so two clients or a restart get run1 and run2
    // and do not overwrite each other's files in one folder.
    static int runs = 0;
    const std::string stem = "run" + std::to_string(++runs);
    m_tracePath = outputDir / (stem + ".trace");
    m_logPath = outputDir / (stem + ".log");
    // The offset, the partial line and the list belong to one trace file and must be reset
    // together, or the new file would be read from the old position.
    m_readOffset = 0;
    m_partial.clear();
    m_lines.clear();
    m_exitCode = -1;

    const bool control = std::find(args.begin(), args.end(), "--control") != args.end();
    int pipeFds[2] = {-1, -1};
    if (control) {
        // Close-on-exec keeps the write end out of the child. If the client held a copy of it,
        // CloseInput would never bring it the end of its input.
        if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
            if (error)
                *error = std::string("cannot make the control pipe: ") + std::strerror(errno);
            return false;
        }
        // A client that ended must fail a Send, not kill the test.
        ::signal(SIGPIPE, SIG_IGN);
    }

    std::vector<std::string> argv = {exe.string(), "--data-dir", dataDir.string(), "--trace"};
    argv.insert(argv.end(), args.begin(), args.end());
    // These pointers look into the strings of argv, which must not change until the spawn is done.
    // The list ends with a null, as posix_spawn requires.
    std::vector<char*> raw;
    for (auto& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The duplicate on descriptor 0 does not carry close-on-exec, so it survives into the client
    // while the original pipe ends are closed there.
    if (control)
        posix_spawn_file_actions_adddup2(&actions, pipeFds[0], 0);
    else
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, m_tracePath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, m_logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = -1;
    // posix_spawn returns its error number instead of setting errno, hence strerror(rc) below.
    const int rc = ::posix_spawn(&pid, raw[0], &actions, nullptr, raw.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The test must drop its own copy of the read end, or a write to a client that has ended would
    // find a reader left and not fail.
    if (control)
        ::close(pipeFds[0]);
    if (rc != 0) {
        if (control)
            ::close(pipeFds[1]);
        if (error)
            *error = std::string("cannot start the client: ") + std::strerror(rc);
        return false;
    }
    m_pid = pid;
    m_input = control ? pipeFds[1] : -1;
    return true;
}

// Collects the child, killing it if it outlasts the wait, then clears the pid and reads the rest
// of the trace. Afterwards the object counts as not running.
void KorvaneProcess::Reap(std::chrono::milliseconds wait) {
    if (m_pid <= 0)
        return;
    const auto deadline = Clock::now() + wait;
    int status = 0;
    while (true) {
        // WNOHANG gives 0 while the child still runs. It is asked before the deadline is checked,
        // so even a wait of 0 takes the real status of a client that has already ended.
        const pid_t done = ::waitpid(m_pid, &status, WNOHANG);
        if (done == m_pid)
            break;
        // The child cannot be waited for, so there is no status to decode; -1 leaves m_exitCode as
        // it was.
        if (done < 0) {
            status = -1;
            break;
        }
        if (Clock::now() >= deadline) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // An exit keeps its own code and a signal is added to 128: SIGTERM (15) gives 143, SIGKILL (9)
    // gives 137.
    if (status >= 0)
        m_exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    m_pid = -1;
    // Read after the end, when nothing more can be written, so the client's last lines are in the
    // list.
    ReadNew();
}

// Does no harm when nothing runs or when called twice. The input is closed only after the client
// has ended, so the client meets the signal and not an end of input.
void KorvaneProcess::Stop() {
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        Reap(std::chrono::milliseconds(8000));
    }
    CloseInput();
}

void KorvaneProcess::Kill() {
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        Reap(std::chrono::milliseconds(8000));
    }
    CloseInput();
}

// Running collects the exit code as it polls. Returns true at once when no client is running.
bool KorvaneProcess::WaitForExit(std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (Running()) {
        if (Clock::now() >= deadline) {
            // A zero wait means one last look, then SIGKILL. The result is false even if that look
            // finds the client ended.
            Reap(std::chrono::milliseconds(0));
            CloseInput();
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Running does not read the trace, so the last lines are fetched here.
    ReadNew();
    CloseInput();
    return true;
}

bool KorvaneProcess::Send(const Json& command) {
    if (m_input < 0)
        return false;
    // dump() without indent escapes line breaks inside strings, so one command is always one line.
    const std::string line = command.dump() + "\n";
    size_t written = 0;
    // A pipe may take only part of the line, so the loop goes on from what was written. A signal
    // that interrupts the write is retried; any other failure, such as a client that has ended,
    // returns false.
    while (written < line.size()) {
        const ssize_t n = ::write(m_input, line.data() + written, line.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += static_cast<size_t>(n);
    }
    return true;
}

Json KorvaneProcess::Command(Json command, std::chrono::milliseconds limit) {
    // WaitFor also looks through old lines, so an id must not be used twice or an earlier answer
    // would match. The counter is never reset, not even by Start.
    if (!command.contains("id"))
        command["id"] = "e2e-" + std::to_string(++m_nextId);
    const Json id = command["id"];
    if (!Send(command))
        return Json{{"id", id}, {"ok", false}, {"error", "no control input"}};
    Json answer;
    const bool answered = WaitFor(
        [&](const Json& line) {
            if (line.value("kind", "") != "control" || line.value("id", Json()) != id)
                return false;
            answer = line;
            return true;
        },
        limit);
    // Reached when the limit passes and also when the client ends before it answers.
    if (!answered)
        return Json{{"id", id}, {"ok", false}, {"error", "no answer"}};
    return answer;
}

bool KorvaneProcess::AnswerConsent(std::string* error) {
    const char* steps[][2] = {{"wait", "TOSAndPrivacy/Panel/AcceptButton"},
                              {"click", "TOSAndPrivacy/Panel/AcceptButton"},
                              {"wait", "Coppa/Panel/OlderButton"},
                              {"click", "Coppa/Panel/OlderButton"}};
    for (const auto& [cmd, path] : steps) {
        Json command{{"cmd", cmd}, {"path", path}};
        // Compared as a std::string because cmd is a plain pointer. The client's 20 seconds are
        // shorter than Command's default of 30, which leaves time for its own refusal to arrive
        // before "no answer" is given.
        if (std::string(cmd) == "wait")
            command["timeout_s"] = 20;
        const Json answer = Command(command);
        if (!answer.value("ok", false)) {
            if (error)
                *error = answer.dump();
            return false;
        }
    }
    return true;
}

// Resetting to -1 makes a second call harmless and makes later Sends return false.
void KorvaneProcess::CloseInput() {
    if (m_input >= 0) {
        ::close(m_input);
        m_input = -1;
    }
}

// More than a query: when the child has ended, this reaps it, stores the exit code and clears the
// pid, which the system may then give to another process.
bool KorvaneProcess::Running() {
    if (m_pid <= 0)
        return false;
    int status = 0;
    if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
        m_exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        m_pid = -1;
        return false;
    }
    return true;
}

// Opens the file anew and goes on from the bytes already taken. An unfinished line waits in
// m_partial: if a read ends in the middle of the third line, two are parsed and the rest is joined
// to the next read. A last line without a line break never reaches the list.
void KorvaneProcess::ReadNew() {
    std::ifstream in(m_tracePath, std::ios::binary);
    if (!in)
        return;
    in.seekg(static_cast<std::streamoff>(m_readOffset));
    std::string chunk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    m_readOffset += chunk.size();
    m_partial += chunk;
    size_t start = 0;
    for (size_t end; (end = m_partial.find('\n', start)) != std::string::npos; start = end + 1) {
        // With exceptions off, text that is not JSON gives a discarded value, which is no object
        // and is dropped below.
        Json line = Json::parse(m_partial.substr(start, end - start), nullptr, false);
        if (line.is_object())
            m_lines.push_back(std::move(line));
    }
    m_partial.erase(0, start);
}

// Tests each line at most once, starting with the oldest, so a predicate that ignores its argument
// still runs only when there is an untested line. The limit is checked after the scan, so a limit
// of 0 still covers what has been written so far.
bool KorvaneProcess::WaitFor(const std::function<bool(const Json&)>& done,
                             std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    // An index, not an iterator: done may itself call Command, which reads more lines and can move
    // the list in memory.
    size_t checked = 0;
    while (true) {
        ReadNew();
        for (; checked < m_lines.size(); ++checked)
            if (done(m_lines[checked]))
                return true;
        // The client may have written between the read above and its end, so the file is read and
        // tested once more before giving up.
        if (!Running()) {
            ReadNew();
            for (; checked < m_lines.size(); ++checked)
                if (done(m_lines[checked]))
                    return true;
            return false;
        }
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// The search starts at the first line of the run, so a step already traced returns at once; this
// cannot wait for a second occurrence.
bool KorvaneProcess::WaitForStep(const std::string& step, std::chrono::milliseconds limit) {
    return WaitFor(
        [&](const Json& line) {
            return line.value("kind", "") == "sign_in" && line.value("step", "") == step;
        },
        limit);
}

bool KorvaneProcess::WaitForScene(const std::string& scene, std::chrono::milliseconds limit) {
    return WaitFor(
        [&](const Json& line) {
            return line.value("kind", "") == "scene_loaded" && line.value("name", "") == scene;
        },
        limit);
}

// Returns copies from the lines read so far and does not read the file itself, so wait for the
// expected line first.
std::vector<Json> KorvaneProcess::Lines(const std::string& kind) const {
    std::vector<Json> out;
    for (const Json& line : m_lines)
        if (line.value("kind", "") == kind)
            out.push_back(line);
    return out;
}

std::vector<Json> KorvaneProcess::Steps(const std::string& step) const {
    std::vector<Json> out;
    for (const Json& line : Lines("sign_in"))
        if (line.value("step", "") == step)
            out.push_back(line);
    return out;
}

std::vector<std::string> KorvaneProcess::ScenesLoaded() const {
    std::vector<std::string> out;
    for (const Json& line : Lines("scene_loaded")) out.push_back(line.value("name", ""));
    return out;
}

std::vector<std::string> KorvaneProcess::CommandsSent() const {
    std::vector<std::string> out;
    for (const Json& line : m_lines) {
        if (line.value("kind", "") == "command_sent")
            out.push_back(line.value("command", ""));
    }
    return out;
}

// Reads the whole file, so it also shows lines that did not parse and any not yet read.
std::string KorvaneProcess::TraceText() const {
    return ReadFile(m_tracePath);
}

std::string KorvaneProcess::LogText() const {
    return ReadFile(m_logPath);
}

void SeedSettings(const std::filesystem::path& dataDir,
                  const std::vector<std::pair<std::string, std::string>>& strings) {
    // The folder comes first because the store file is placed in it. An empty list still creates
    // the folder and saves a store.
    std::filesystem::create_directories(dataDir);
    Platform::KeyValueStore store;
    store.Open(dataDir / Platform::KeyValueStore::kFileName);
    for (const auto& [key, value] : strings) store.SetString(key, value);
    store.Save();
}

int UnusedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which getsockname then reports.
    address.sin_port = 0;
    int port = 0;
    socklen_t length = sizeof address;
    // The port is known only after bind, so the order matters. If either call fails, port stays 0,
    // the same result as when no socket could be made.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

}  // namespace E2E
