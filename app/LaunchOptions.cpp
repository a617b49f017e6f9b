/*
 * Turns the command line into a LaunchOptions and, as a separate step, hands the endpoints it
 * names to Constants. ParseLaunchOptions walks the arguments once from left to right, writes each
 * accepted option straight into the caller's struct and stops at the first one it rejects. Parsing
 * alone changes no global state; that happens in ApplyEndpoints.
 */
#include "app/LaunchOptions.h"

#include <cmath>
#include <string_view>

#include "foundation/util/Constants.h"
#include "platform/core/Loose.h"
#include "platform/net/Url.h"

namespace Korvane {

const char* Usage() {
    return "usage: korvane [options]\n"
           "\n"
           "The headless game client: boots the engine, loads the first scene and runs\n"
           "frames at 60 per second until it quits.\n"
           "\n"
           "  --server URL        game server socket endpoint, replacing both the\n"
           "                      production and the staging one (default: built in)\n"
           "  --version-url URL   base of the version query (default: built in)\n"
           "  --log-url URL       base of the connection-failure report (default: built in)\n"
           "  --data-dir DIR      persistent data folder (default: $XDG_DATA_HOME/korvane,\n"
           "                      without XDG_DATA_HOME ~/.local/share/korvane)\n"
           "  --trace             print one JSON line per protocol message, scene load and\n"
           "                      screen shown to standard output\n"
           "  --run-seconds S     quit after S seconds of real time\n"
           "  --control           read one JSON command a line from standard input (click,\n"
           "                      type, back, wait, sleep, read, dump, tap, touch, swipe,\n"
           "                      hold, write_targets, quit) and answer each on the trace;\n"
           "                      turns --trace on\n"
           "  --help              show this text\n";
}

// On failure the options accepted before the bad one stay written, so the caller should use the
// struct only after true. The error text is set only on failure. When an option is repeated, the
// last value wins.
bool ParseLaunchOptions(int argc, const char* const* argv, LaunchOptions& options,
                        std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i] ? argv[i] : "";
        std::string_view name = arg;
        std::optional<std::string> inlineValue;
        if (const size_t eq = arg.find('=');
            arg.rfind("--", 0) == 0 && eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            inlineValue = std::string(arg.substr(eq + 1));
        }
        // Without an inline value this takes the next argument and moves the loop index past it,
        // so it must run at most once per option. The next argument is taken as it stands, even
        // when it begins with dashes.
        auto value = [&]() -> std::optional<std::string> {
            if (inlineValue)
                return inlineValue;
            if (i + 1 >= argc || !argv[i + 1])
                return std::nullopt;
            return std::string(argv[++i]);
        };
        // A switch with an inline value, such as "--trace=1", is an error rather than being read
        // as true or false.
        auto flag = [&](bool& target) {
            if (inlineValue) {
                error = std::string(name) + " takes no value";
                return false;
            }
            target = true;
            return true;
        };

        if (name == "--help" || name == "-h") {
            if (!flag(options.help))
                return false;
        } else if (name == "--trace") {
            if (!flag(options.trace))
                return false;
        } else if (name == "--control") {
            if (!flag(options.control))
                return false;
            options.trace = true;
        } else if (name == "--server" || name == "--version-url" || name == "--log-url" ||
                   name == "--data-dir" || name == "--run-seconds") {
            auto v = value();
            // An inline value with nothing after the equals sign counts as missing, just like an
            // option at the end of the line.
            if (!v || v->empty()) {
                error = std::string(name) + " needs a value";
                return false;
            }
            if ((name == "--server" || name == "--version-url" || name == "--log-url") &&
                !Platform::Net::Url::Parse(*v)) {
                error =
                    std::string(name) + " needs an http, https, ws or wss URL, not \"" + *v + "\"";
                return false;
            }
            if (name == "--server") {
                options.server = *v;
            } else if (name == "--version-url") {
                options.versionUrl = *v;
            } else if (name == "--log-url") {
                options.logUrl = *v;
            } else if (name == "--data-dir") {
                options.dataDir = std::filesystem::path(*v);
            } else {
                auto seconds = Platform::Loose::ParseDouble(*v);
                // NaN passes the comparison with zero, so the finite test is what rejects it. Zero
                // is accepted.
                if (!seconds || *seconds < 0.0 || !std::isfinite(*seconds)) {
                    error = "--run-seconds needs a number of seconds, not \"" + *v + "\"";
                    return false;
                }
                options.runSeconds = *seconds;
            }
        } else {
            error = "unknown option \"" + std::string(arg) + "\"";
            return false;
        }
    }
    return true;
}

// Absent options leave the built-in endpoints alone.
void ApplyEndpoints(const LaunchOptions& options) {
    if (options.server)
        Constants::SetServerUrl(*options.server);
    if (options.versionUrl)
        Constants::SetVersionUrl(*options.versionUrl);
    if (options.logUrl)
        Constants::SetLogUrl(*options.logUrl);
}

}  // namespace Korvane
