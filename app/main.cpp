// korvane: the headless client. Boots the engine on the real clock, registers
// the scenes, loads the first one and runs frames at 60 per second until the
// application quits, --run-seconds pass, or SIGINT/SIGTERM arrive. With
// --control it also takes commands from standard input (see ControlRunner).

#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>

#include <unistd.h>

#include "app/LaunchOptions.h"
#include "app/Scenes.h"
#include "combat/FighterComponentTypes.h"
#include "foundation/ui/UISetup.h"
#include "platform/control/ControlChannel.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/physics/Physics.h"
#include "platform/ui/TouchInputModule.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

volatile std::sig_atomic_t g_stopSignal = 0;

void OnStopSignal(int) {
    g_stopSignal = 1;
}

int Run(const Korvane::LaunchOptions& options) {
    using Clock = std::chrono::steady_clock;
    using Platform::Application::IsQuitting;

    if (options.dataDir) {
        std::error_code ec;
        std::filesystem::create_directories(*options.dataDir, ec);
        if (ec) {
            std::fprintf(stderr, "korvane: cannot use data folder %s: %s\n",
                         options.dataDir->c_str(), ec.message().c_str());
            return 1;
        }
        Platform::DataFolder::Set(*options.dataDir);
    }
    Platform::Trace::Enable(options.trace);
    Korvane::ApplyEndpoints(options);

    Platform::Engine::Init();
    // Named layers and the collision matrix the fighter templates are made for.
    Platform::Physics::ApplySettings("Settings/Physics");
    // Dialog templates and the helpers' message boxes, before any scene shows one.
    Korvane::UISetup::Install();
    // Fingers reach the interface as on a phone (a tap on a button clicks it).
    Platform::TouchInputModule::Install();
    // The fighter template and the part templates build the game's components.
    Korvane::RegisterFighterComponentTypes();
    Korvane::RegisterScenes(options);
    if (options.control)
        Platform::Control::Start(STDIN_FILENO);
    if (!Platform::SceneManager::LoadScene(Korvane::K_FIRST_SCENE)) {
        Platform::Control::Stop();
        Platform::Engine::Shutdown();
        return 1;
    }

    const Platform::Clock& clock = *Platform::Engine::GetClock();
    double last = clock.Now();
    auto nextFrame = Clock::now();
    while (!IsQuitting()) {
        const double now = clock.Now();
        // A stall is capped by the engine (Time::MaximumDeltaTime).
        const double dt = now - last;
        last = now;
        Platform::Engine::Step(dt);

        const bool timeUp =
            options.runSeconds && Platform::Time::RealtimeSinceStartup() >= *options.runSeconds;
        if ((timeUp || g_stopSignal) && !Platform::Application::IsQuitRequested())
            Platform::Application::Quit();

        nextFrame += std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(kFrameSeconds));
        const auto current = Clock::now();
        // Behind schedule: start the next frame now rather than bursting to catch up.
        if (nextFrame < current)
            nextFrame = current;
        std::this_thread::sleep_until(nextFrame);
    }
    Platform::Control::Stop();
    Platform::Engine::Shutdown();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Korvane::LaunchOptions options;
    std::string error;
    if (!Korvane::ParseLaunchOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "korvane: %s\n\n%s", error.c_str(), Korvane::Usage());
        return 2;
    }
    if (options.help) {
        std::fputs(Korvane::Usage(), stdout);
        return 0;
    }
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    return Run(options);
}
