// Cost of the packet work on every message: encoding an emit and decoding a
// received event, for the sizes the game sends.

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "platform/net/EngineIoPacket.h"
#include "platform/net/SocketIoPacket.h"

namespace {

using Json = nlohmann::ordered_json;
namespace Eio = Platform::Net::EngineIo;
namespace Sio = Platform::Net::SocketIo;

// The size is that of the pad alone: the keys, the command and the JSON punctuation come on top. A
// run of 'x' holds nothing that JSON must escape.
Json Message(std::size_t bytes) {
    return Json{{"command", "c_get_my_character"},
                {"seq", 42},
                {"data", {{"pad", std::string(bytes, 'x')}}}};
}

void EncodeEmit(benchmark::State& state) {
    const Json message = Message(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        // The message is built before the loop, so only the encoding is timed.
        auto text = Sio::EncodeEventWithArgument("/", "command", message);
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(EncodeEmit)->Arg(64)->Arg(1024)->Arg(64 * 1024);

void DecodeEvent(benchmark::State& state) {
    // The leading 4 is the Engine.IO type of a message; the Socket.IO event text follows it.
    const std::string frame =
        "4" + Sio::EncodeEventWithArgument("/", "subcommands_pack",
                                           Message(static_cast<std::size_t>(state.range(0))));
    for (auto _ : state) {
        // Each layer feeds the next: the Engine.IO data, the Socket.IO payload, then the event's
        // name and arguments. The outputs are new each round, so building and freeing them counts
        // too.
        Eio::Packet engine;
        Eio::Decode(frame, engine);
        Sio::Packet packet;
        Json payload;
        Sio::Decode(engine.data, packet, nullptr, &payload);
        std::string name;
        Json args;
        Sio::ParseEvent(payload, name, args);
        benchmark::DoNotOptimize(args);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(DecodeEvent)->Arg(64)->Arg(1024)->Arg(64 * 1024);

// The argument is a number of packets, not bytes: 32 packets carry 32 * 256 = 8192 pad bytes. Only
// the Engine.IO split is timed; the event texts inside stay undecoded.
void DecodePollingPayload(benchmark::State& state) {
    std::vector<Eio::Packet> packets;
    for (int i = 0; i < state.range(0); ++i)
        packets.push_back({Eio::EPacketType::MESSAGE,
                           Sio::EncodeEventWithArgument("/", "e", Message(256)), false});
    const std::string payload = Eio::EncodePayload(packets);
    for (auto _ : state) {
        std::vector<Eio::Packet> out;
        Eio::DecodePayload(payload, out);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(DecodePollingPayload)->Arg(1)->Arg(32);

}  // namespace
