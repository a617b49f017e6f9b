#pragma once
// The korvane command line: what the player's launcher (or a test script)
// tells the client at start-up.
//
//   korvane [--server URL] [--version-url URL] [--log-url URL] [--data-dir DIR]
//           [--trace] [--run-seconds S] [--control] [--help]

#include <filesystem>
#include <optional>
#include <string>

namespace Korvane {

struct LaunchOptions {
    // The game server's socket endpoint (both of them: production and
    // staging), the version query and the connection-failure report,
    // overriding the built-in ones.
    std::optional<std::string> server;
    std::optional<std::string> versionUrl;
    std::optional<std::string> logUrl;
    // The persistent data folder; the user's XDG data folder when absent.
    std::optional<std::filesystem::path> dataDir;
    bool trace = false;
    // Quit after this many seconds of real time; run until quit when absent.
    std::optional<double> runSeconds;
    // Commands a line on standard input, answered on the trace (turns it on).
    bool control = false;
    bool help = false;
};

// Accepts "--name value" and "--name=value". False with a message for an
// unknown option, a missing or malformed value (an endpoint that is not an
// http, https, ws or wss URL among them).
bool ParseLaunchOptions(int argc, const char* const* argv, LaunchOptions& options,
                        std::string& error);

// Puts the endpoints the options name in place of the built-in ones.
void ApplyEndpoints(const LaunchOptions& options);

const char* Usage();

}  // namespace Korvane
