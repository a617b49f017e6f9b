#pragma once
// The real korvane executable as a test drives it: started with a data
// folder and options, its --trace lines read as they come (standard output
// goes to a file, so a busy client never blocks on a full pipe), stopped
// with SIGTERM as a player's system would. Every wait is bounded. Started
// with --control, it is played through its standard input: Command sends one
// command and waits for its answer, as a player's taps would be.
//
//   KorvaneProcess client;
//   client.Start(dataDir, {"--server", url, "--control"}, outputDir);
//   client.AnswerConsent();      // the terms and age screens of a first start
//   client.WaitFor([](const Json& line) { return line["kind"] == "scene_loaded"; }, 20s);
//   client.Command({{"cmd", "quit"}});
//   client.WaitForExit(10s);
//   client.Lines("sign_in");

#include <sys/types.h>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace E2E {

using Json = nlohmann::ordered_json;

class KorvaneProcess {
public:
    KorvaneProcess() = default;
    ~KorvaneProcess();
    KorvaneProcess(const KorvaneProcess&) = delete;
    KorvaneProcess& operator=(const KorvaneProcess&) = delete;

    // The executable: $KORVANE_EXE, else app/korvane of this build.
    static std::filesystem::path Executable();

    // Starts korvane --data-dir dataDir --trace plus args; its output goes to
    // files in outputDir. With "--control" among args its standard input is a
    // pipe that Send writes to (else /dev/null). False with a message when it
    // cannot start.
    bool Start(const std::filesystem::path& dataDir, const std::vector<std::string>& args,
               const std::filesystem::path& outputDir, std::string* error = nullptr);
    // SIGTERM, then SIGKILL if it has not ended within a few seconds. The
    // exit status is kept.
    void Stop();
    // SIGKILL at once, as a phone ends an app it needs the memory of: no
    // quit, no flush.
    void Kill();
    bool Running();
    // Waits for the client to end by itself; false (and killed) past the limit.
    bool WaitForExit(std::chrono::milliseconds limit);

    // One command line on the control input ("id" as given); false when the
    // client has no control input or it is closed.
    bool Send(const Json& command);
    // Sends the command with an id of its own when it has none and waits up to
    // limit for its answer; the answer, or {"ok":false,"error":"no answer"}.
    Json Command(Json command, std::chrono::milliseconds limit = std::chrono::seconds(30));
    // The start-up consent screens as a new player answers them: terms
    // accepted, then older than the age limit. False with the failing answer.
    bool AnswerConsent(std::string* error = nullptr);
    // End of the control input (the client goes on).
    void CloseInput();
    // The exit code once ended (-1 while running, 128 + signal when killed).
    int ExitCode() const { return m_exitCode; }

    // Reads what the client wrote so far; true when done(line) held for a
    // trace line (old or new) before the limit or the process's end.
    bool WaitFor(const std::function<bool(const Json&)>& done, std::chrono::milliseconds limit);
    // Waits for a "sign_in" line of that step.
    bool WaitForStep(const std::string& step, std::chrono::milliseconds limit);
    // Waits for a "scene_loaded" line of that scene.
    bool WaitForScene(const std::string& scene, std::chrono::milliseconds limit);

    // Every trace line read so far, or those of one kind.
    const std::vector<Json>& Lines() const { return m_lines; }
    std::vector<Json> Lines(const std::string& kind) const;
    // "sign_in" lines of one step.
    std::vector<Json> Steps(const std::string& step) const;
    // The names of the scenes loaded, in order.
    std::vector<std::string> ScenesLoaded() const;
    // Names of the commands the client emitted ("unnumbered", "numbered",
    // "buffered" lines that were sent), in order.
    std::vector<std::string> CommandsSent() const;
    // The raw trace and log text (for failure messages).
    std::string TraceText() const;
    std::string LogText() const;

private:
    void ReadNew();
    void Reap(std::chrono::milliseconds wait);

    pid_t m_pid = -1;
    int m_input = -1;
    int m_nextId = 0;
    int m_exitCode = -1;
    std::filesystem::path m_tracePath;
    std::filesystem::path m_logPath;
    std::size_t m_readOffset = 0;
    std::string m_partial;
    std::vector<Json> m_lines;
};

// Writes string settings (a returning player's stored credentials) as the
// client's own key/value store would hold them. The consent screens are not
// seeded: a test answers them through the control input.
void SeedSettings(const std::filesystem::path& dataDir,
                  const std::vector<std::pair<std::string, std::string>>& strings = {});

// A loopback port nothing listens on (bound, then released).
int UnusedPort();

}  // namespace E2E
