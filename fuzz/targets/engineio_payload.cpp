// A long-polling payload of Engine.IO records: whatever splits must join and
// split back to the same packets.

#include <cstdlib>
#include <vector>

#include "fuzz/FuzzClient.h"
#include "fuzz/FuzzTarget.h"
#include "platform/net/EngineIoPacket.h"

namespace EngineIo = Platform::Net::EngineIo;

KORVANE_FUZZ_TARGET(engineio_payload) {
    std::vector<EngineIo::Packet> packets;
    if (!EngineIo::DecodePayload(Korvane::Fuzz::AsText(data, size), packets, 1000))
        return 0;
    std::vector<EngineIo::Packet> again;
    if (!EngineIo::DecodePayload(EngineIo::EncodePayload(packets), again, 1000) ||
        again.size() != packets.size())
        std::abort();
    for (size_t i = 0; i < packets.size(); ++i) {
        if (again[i].type != packets[i].type || again[i].binary != packets[i].binary ||
            again[i].data != packets[i].data)
            std::abort();
    }
    return 0;
}
