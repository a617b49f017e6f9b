/*
 * Moves commands from a file descriptor to the runner without blocking a frame. ReadReady runs as
 * an engine system: it reads what is ready, lets the line reader cut it up, and passes the lines
 * on once reading has stopped. Start and Stop manage the one shared Channel that ReadReady works
 * on. The descriptor is borrowed, so whoever passed it in still has to close it.
 */
#include "platform/control/ControlChannel.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/control/ControlLineReader.h"
#include "platform/control/ControlRunner.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"

namespace Platform::Control {
namespace {

constexpr const char* kTag = "Control";
constexpr const char* kSystem = "control_input";
// Enough for a burst of commands; a flood waits for the next frames.
constexpr size_t kBytesPerFrame = 256 * 1024;

struct Channel {
    int fd = -1;
    bool open = false;
    ControlLineReader reader;
    ControlRunner runner;
};

std::unique_ptr<Channel>& TheChannel() {
    static std::unique_ptr<Channel> channel;
    return channel;
}

void ReadReady() {
    Channel* channel = TheChannel().get();
    if (!channel || !channel->open)
        return;
    std::vector<ControlLine> lines;
    char buffer[16 * 1024];
    size_t taken = 0;
    // The budget is tested before each read, so the last one may overshoot it by almost a full 16
    // KiB buffer.
    while (taken < kBytesPerFrame) {
        pollfd ready{channel->fd, POLLIN, 0};
        const int n = ::poll(&ready, 1, 0);
        if (n < 0 && errno == EINTR)
            continue;
        // A hang-up or error also goes on to read, which returns the remaining bytes first and
        // then reports the end.
        if (n <= 0 || !(ready.revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)))
            break;
        const ssize_t got = ::read(channel->fd, buffer, sizeof buffer);
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            break;
        if (got <= 0) {
            if (got < 0)
                Log::Warning(
                    kTag, std::string("reading the control input failed: ") + std::strerror(errno));
            channel->reader.Finish(lines);
            channel->open = false;
            break;
        }
        taken += static_cast<size_t>(got);
        channel->reader.Feed(std::string_view(buffer, static_cast<size_t>(got)), lines);
    }
    for (const ControlLine& line : lines) channel->runner.Receive(line);
    if (!channel->open)
        channel->runner.EndOfInput();
}

}  // namespace

void Start(int fd) {
    // The old runner must go before a new one is built: both register under the same system name,
    // so a later destructor would unregister the new one.
    Stop();
    Trace::Enable(true);
    auto channel = std::make_unique<Channel>();
    channel->fd = fd;
    channel->open = fd >= 0;
    TheChannel() = std::move(channel);
    if (fd < 0)
        TheChannel()->runner.EndOfInput();

    EngineSystem system;
    system.name = kSystem;
    system.phase = EEngineSystemPhase::AFTER_ROUTINES;
    system.order = 999;  // just before the runner
    system.run = ReadReady;
    system.reset = [] {};
    Engine::RegisterSystem(std::move(system));
    Log::Info(kTag, "reading commands from the control input");
}

void Stop() {
    if (!TheChannel())
        return;
    Engine::UnregisterSystem(kSystem);
    TheChannel().reset();
}

bool Running() {
    return TheChannel() != nullptr;
}

}  // namespace Platform::Control
