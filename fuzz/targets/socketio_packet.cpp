// One Socket.IO packet from an Engine.IO message: the header, the payload's
// shape for its type, event extraction (copied and moved out), binary
// placeholders, and decode-encode-decode to the same packet.

#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/FuzzClient.h"
#include "fuzz/FuzzTarget.h"
#include "platform/net/SocketIoPacket.h"

namespace SocketIo = Platform::Net::SocketIo;
using Korvane::Fuzz::Json;

KORVANE_FUZZ_TARGET(socketio_packet) {
    SocketIo::Packet packet;
    Json payload;
    std::string error;
    if (!SocketIo::Decode(Korvane::Fuzz::AsText(data, size), packet, &error, &payload))
        return 0;
    (void)SocketIo::TypeName(packet.type);

    SocketIo::Packet again;
    Json payloadAgain;
    if (!SocketIo::Decode(SocketIo::Encode(packet), again, &error, &payloadAgain) ||
        again.type != packet.type || again.nsp != packet.nsp ||
        again.attachments != packet.attachments || again.id != packet.id ||
        again.json != packet.json || payloadAgain != payload)
        std::abort();

    if (packet.type == SocketIo::EPacketType::BINARY_EVENT ||
        packet.type == SocketIo::EPacketType::BINARY_ACK) {
        // Attachments arrive as binary frames after the header packet.
        std::vector<std::string> attachments;
        for (int i = 0; i < packet.attachments; ++i) attachments.push_back(std::string(i % 7, 'x'));
        (void)SocketIo::FillPlaceholders(payload, attachments);
    }
    if (packet.type == SocketIo::EPacketType::EVENT ||
        packet.type == SocketIo::EPacketType::BINARY_EVENT) {
        std::string name;
        Json args;
        const bool parsed = SocketIo::ParseEvent(payload, name, args);
        std::string takenName;
        Json takenArgs;
        Json moved = payload;
        if (SocketIo::TakeEvent(moved, takenName, takenArgs) != parsed)
            std::abort();
        if (parsed) {
            if (takenName != name || takenArgs != args)
                std::abort();
            // What the client would send back with the same arguments.
            const std::string echoed = SocketIo::EncodeEvent(packet.nsp, name, args, packet.id);
            SocketIo::Packet echo;
            if (!SocketIo::Decode(echoed, echo))
                std::abort();
        }
    }
    return 0;
}
