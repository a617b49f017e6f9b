// One Engine.IO packet as a WebSocket text frame or a polling record, and the
// same bytes as a binary frame: whatever decodes must encode and decode back
// to the same packet.

#include <cstdlib>

#include "fuzz/FuzzClient.h"
#include "fuzz/FuzzTarget.h"
#include "platform/net/EngineIoPacket.h"

namespace {

namespace EngineIo = Platform::Net::EngineIo;

bool Same(const EngineIo::Packet& a, const EngineIo::Packet& b) {
    return a.type == b.type && a.binary == b.binary && a.data == b.data;
}

}  // namespace

KORVANE_FUZZ_TARGET(engineio_packet) {
    const std::string_view text = Korvane::Fuzz::AsText(data, size);
    EngineIo::Packet packet;
    if (EngineIo::Decode(text, packet)) {
        EngineIo::Packet again;
        if (!EngineIo::Decode(EngineIo::Encode(packet), again) || !Same(packet, again))
            std::abort();
        (void)EngineIo::TypeName(packet.type);
    }

    const EngineIo::Packet frame = EngineIo::DecodeBinaryFrame(text);
    EngineIo::Packet polled;
    if (!EngineIo::Decode(EngineIo::Encode(frame), polled) || !Same(frame, polled))
        std::abort();

    std::string bytes;
    if (EngineIo::Base64Decode(text, bytes)) {
        std::string back;
        if (!EngineIo::Base64Decode(EngineIo::Base64Encode(bytes), back) || back != bytes)
            std::abort();
    }
    return 0;
}
