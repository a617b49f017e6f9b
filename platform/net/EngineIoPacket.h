#pragma once
// Engine.IO protocol v4 packets: the framing under Socket.IO.
//
// A packet is one type digit followed by its data. Over WebSocket every frame
// is one packet (binary frames carry raw bytes); over HTTP long-polling a
// payload holds several packets separated by the record separator 0x1E, and a
// binary packet travels as "b" followed by its bytes in base64. Decoding never
// throws: malformed input gives false and leaves the caller to drop the
// connection.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Net::EngineIo {

enum class EPacketType {
    OPEN = 0,
    CLOSE = 1,
    PING = 2,
    PONG = 3,
    MESSAGE = 4,
    UPGRADE = 5,
    NOOP = 6
};

inline constexpr char K_RECORD_SEPARATOR = '\x1e';
inline constexpr int K_PROTOCOL_VERSION = 4;

struct Packet {
    EPacketType type = EPacketType::MESSAGE;
    std::string data;
    // Binary data packets carry raw bytes in data.
    bool binary = false;
};

// The text of one packet as a WebSocket text frame or one polling record.
// Binary packets are written "b" + base64 (polling form); over WebSocket send
// their bytes as a binary frame instead.
std::string Encode(const Packet& packet);
void EncodeTo(const Packet& packet, std::string& out);

// One packet from a WebSocket text frame or a polling record.
bool Decode(std::string_view text, Packet& out);
// A WebSocket binary frame: a binary message packet holding the bytes.
Packet DecodeBinaryFrame(std::string_view bytes);

// A polling payload from packets; with no packets the payload is empty.
std::string EncodePayload(const std::vector<Packet>& packets);
// Splits a polling payload. Fails on any malformed record, or when it holds
// more than maxPackets records.
bool DecodePayload(std::string_view payload, std::vector<Packet>& out,
                   std::size_t maxPackets = 100000);

std::string Base64Encode(std::string_view bytes);
// Standard alphabet, padding optional; false on any other character.
bool Base64Decode(std::string_view text, std::string& out);

const char* TypeName(EPacketType type);

}  // namespace Platform::Net::EngineIo
