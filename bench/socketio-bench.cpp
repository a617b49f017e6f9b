// socketio-bench: round trips of "echo" events through the local game server.
//
//   socketio-bench --url URL [--path P] [--transport polling|websocket|auto]
//                  [--messages N] [--size BYTES] [--window W] [--ca FILE] [--spin]
//
// Connects, sends N events "echo" with a JSON object of about BYTES bytes and
// a sequence number, keeping at most W in flight, checks each comes back in
// order, and prints one JSON line: messages, seconds, messages per second,
// round-trip p50 and p99 in microseconds, errors.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/net/IoLoop.h"
#include "platform/net/SocketIoClient.h"

namespace {

using Clock = std::chrono::steady_clock;
using Json = nlohmann::ordered_json;
using namespace std::chrono_literals;

// The three counts start at defaults and can only be replaced through Parse, which keeps them
// within 1 to 100000000. The default window of 1 sends the next message only once the last echo is
// in, so the rate then follows directly from the round trip.
struct Options {
    std::string url;
    std::string path = "/socket.io/";
    std::string transport = "websocket";
    int messages = 1000;
    int size = 1024;
    int window = 1;
    std::string ca;
    bool spin = false;
};

// Exits with 2, which tells a bad command line from the 1 that main returns for a failed run.
// Since it does not return, Parse can call it in the middle of a check and carry on as if the
// check had passed.
[[noreturn]] void Usage(const std::string& problem) {
    std::cerr << "socketio-bench: " << problem << "\n"
              << "usage: socketio-bench --url URL [--path P] [--transport polling|websocket|auto] "
                 "[--messages N] [--size BYTES] [--window W] [--ca FILE] [--spin]\n";
    std::exit(2);
}

Options Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string key = argv[i];
        if (key == "--spin") {
            o.spin = true;
            continue;
        }
        if (i + 1 >= argc)
            Usage(key + " needs a value");
        const std::string value = argv[++i];
        // The whole value has to be a number: "10k" stops at the k and is refused, and an empty
        // value reads as 0 and is refused too. A number too large for long comes back as the
        // largest long, which is over the limit, and the limit keeps the cast to int lossless.
        auto number = [&](int& out) {
            char* end = nullptr;
            const long v = std::strtol(value.c_str(), &end, 10);
            if (*end != '\0' || v <= 0 || v > 100000000)
                Usage(key + " needs a positive number");
            out = static_cast<int>(v);
        };
        if (key == "--url")
            o.url = value;
        else if (key == "--path")
            o.path = value;
        else if (key == "--transport")
            o.transport = value;
        else if (key == "--messages")
            number(o.messages);
        else if (key == "--size")
            number(o.size);
        else if (key == "--window")
            number(o.window);
        else if (key == "--ca")
            o.ca = value;
        else
            Usage("unknown option " + key);
    }
    if (o.url.empty())
        Usage("--url is required");
    if (o.transport != "polling" && o.transport != "websocket" && o.transport != "auto")
        Usage("bad --transport");
    return o;
}

// Needs the values in ascending order. The index is p percent of the count, rounded down: with 4
// samples p50 takes index 2 and p99 index 3 (3.96 cut). The cap at the last index matters for p =
// 100, which would otherwise land one past the end.
double Percentile(const std::vector<double>& sorted, double p) {
    if (sorted.empty())
        return 0;
    const auto index =
        std::min(sorted.size() - 1,
                 static_cast<std::size_t>(p / 100.0 * static_cast<double>(sorted.size())));
    return sorted[index];
}

}  // namespace

int main(int argc, char** argv) {
    const Options o = Parse(argc, argv);
    Platform::Log::SetMinLevel(Platform::LogLevel::Warning);

    Platform::Net::SocketIoOptions options;
    options.path = o.path;
    options.transports = o.transport == "polling" ? Platform::Net::ETransportMode::POLLING
                         : o.transport == "websocket"
                             ? Platform::Net::ETransportMode::WEBSOCKET
                             : Platform::Net::ETransportMode::POLLING_THEN_WEBSOCKET;
    // A dropped connection ends the run through OnDisconnect, so the figures come from one
    // unbroken connection.
    options.reconnection = false;
    options.caFile = o.ca;
    Platform::Net::SocketIoClient client(o.url, options);

    // 40 bytes are left for the rest of the message: --size 1024 gives 984 of padding, and sizes
    // up to 40 give none.
    const std::string pad(static_cast<std::size_t>(std::max(0, o.size - 40)), 'x');
    std::vector<Clock::time_point> sentAt(static_cast<std::size_t>(o.messages));
    std::vector<double> rtts;
    rtts.reserve(static_cast<std::size_t>(o.messages));
    int next = 0;
    int received = 0;
    int errors = 0;
    bool started = false;
    bool failed = false;
    Clock::time_point begin;

    // Messages in flight are next - received. With a window of 4 and nothing back yet, it sends 0
    // to 3 and stops; each echo then makes room for one more. The send time is taken before the
    // JSON is built, so the round trip includes building and emitting it.
    auto sendMore = [&] {
        while (next < o.messages && next - received < o.window) {
            sentAt[static_cast<std::size_t>(next)] = Clock::now();
            Json message = {{"seq", next}, {"data", pad}};
            if (!client.Emit("echo", message))
                ++errors;
            ++next;
        }
    };
    client.On("echo", [&](const Json& args) {
        const auto now = Clock::now();
        // received doubles as the sequence number expected next. A missing "seq" reads as -1,
        // which never matches. A wrong echo counts as an error and gives no round trip, yet still
        // advances received, so the window keeps moving.
        const bool ok =
            !args.empty() && args[0].is_object() && args[0].value("seq", -1) == received;
        if (ok) {
            rtts.push_back(std::chrono::duration<double, std::micro>(
                               now - sentAt[static_cast<std::size_t>(received)])
                               .count());
        } else {
            ++errors;
        }
        ++received;
        if (received < o.messages)
            sendMore();
    });
    client.OnConnectError([&](std::string_view message) {
        std::cerr << "connect_error: " << message << "\n";
        failed = true;
    });
    client.OnDisconnect([&](std::string_view reason) {
        // A disconnect after the last echo leaves the result alone.
        if (received < o.messages) {
            std::cerr << "disconnect: " << reason << "\n";
            failed = true;
        }
    });
    client.Connect();

    // This limit covers connecting as well as the messages.
    const auto deadline = Clock::now() + 120s;
    while (!failed && received < o.messages && Clock::now() < deadline) {
        if (o.spin) {
            // A frame loop at an unbounded rate: poll without ever blocking.
            Platform::Net::Poll();
        } else {
            // Blocks in the loop until something is ready.
            Platform::Net::RunFor(50ms);
        }
        // In auto mode sending waits until the transport has become websocket, so polling is not
        // measured. The clock starts here, which leaves connecting and upgrading out of the
        // seconds; after this first call the echo handler does the sending.
        if (!started && client.IsConnected() &&
            (o.transport != "auto" || client.TransportName() == "websocket")) {
            started = true;
            begin = Clock::now();
            sendMore();
        }
    }
    const double seconds =
        started ? std::chrono::duration<double>(Clock::now() - begin).count() : 0.0;
    std::sort(rtts.begin(), rtts.end());
    // "messages" is what came back, not what was asked for, and unanswered messages are added to
    // the errors: 1000 asked, 990 back and 2 errors reports 12. A run that never started has 0
    // seconds, hence the guard on the division.
    const Json line = {
        {"client", "korvane"},
        {"transport", std::string(client.TransportName())},
        {"messages", received},
        {"seconds", std::round(seconds * 1e6) / 1e6},
        {"messages_per_second", seconds > 0 ? std::lround(received / seconds) : 0},
        {"rtt_p50_us", std::lround(Percentile(rtts, 50))},
        {"rtt_p99_us", std::lround(Percentile(rtts, 99))},
        {"errors", errors + (received < o.messages ? o.messages - received : 0)},
    };
    std::cout << line.dump() << std::endl;
    client.Close();
    return failed || errors > 0 || received < o.messages ? 1 : 0;
}
