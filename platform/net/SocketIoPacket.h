#pragma once
// Socket.IO protocol v5 packets, carried in Engine.IO message packets.
//
// Wire form: type digit, then "<attachments>-" for binary packets, then
// "<namespace>," when the namespace is not "/", then the acknowledgement id
// digits, then the JSON payload. Decoding checks the shape of the payload for
// the packet type the way the reference server does, and never throws.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Platform::Net::SocketIo {

enum class EPacketType {
    CONNECT = 0,
    DISCONNECT = 1,
    EVENT = 2,
    ACK = 3,
    CONNECT_ERROR = 4,
    BINARY_EVENT = 5,
    BINARY_ACK = 6
};

inline constexpr int K_PROTOCOL_VERSION = 5;
// A packet announcing more binary attachments than this is refused.
inline constexpr int K_MAX_ATTACHMENTS = 256;

struct Packet {
    EPacketType type = EPacketType::EVENT;
    std::string nsp = "/";
    int attachments = 0;
    // -1: no acknowledgement asked.
    int64_t id = -1;
    // The payload as JSON text, empty when there is none.
    std::string json;
};

std::string Encode(const Packet& packet);

// A payload nested deeper than this is refused before it is parsed, so that no
// later recursive walk over it can exhaust the stack.
inline constexpr int K_MAX_JSON_DEPTH = 200;

// Checks the header and that the payload is JSON of the right shape for the
// type; on failure error says why. The parsed payload is handed out through
// payload when given, so it is parsed once.
bool Decode(std::string_view text, Packet& out, std::string* error = nullptr,
            nlohmann::ordered_json* payload = nullptr);

// Deepest nesting of arrays and objects in JSON text (strings skipped).
int JsonDepth(std::string_view text);

// "2[<event>,<args...>]" for the namespace; args must be a JSON array (the
// arguments in order).
std::string EncodeEvent(std::string_view nsp, std::string_view event,
                        const nlohmann::ordered_json& args, int64_t id = -1);

// The same with exactly one argument, without building an array first.
std::string EncodeEventWithArgument(std::string_view nsp, std::string_view event,
                                    const nlohmann::ordered_json& arg, int64_t id = -1);

// Event name and arguments (the array after the name) of a decoded EVENT or
// BINARY_EVENT packet whose attachments are already in place.
bool ParseEvent(const nlohmann::ordered_json& payload, std::string& name,
                nlohmann::ordered_json& args);

// The same, moving the arguments out of payload instead of copying them.
bool TakeEvent(nlohmann::ordered_json& payload, std::string& name, nlohmann::ordered_json& args);

// Replaces every {"_placeholder":true,"num":n} in value by the binary
// attachment n; false when a placeholder names a missing attachment.
bool FillPlaceholders(nlohmann::ordered_json& value, const std::vector<std::string>& attachments);

const char* TypeName(EPacketType type);

}  // namespace Platform::Net::SocketIo
