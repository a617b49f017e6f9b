/*
 * Turns packets into Engine.IO text and back, for single packets and for long-polling payloads
 * that join several with a separator. Text records start with a type digit, while binary ones
 * start with 'b' and carry base64, so both can share one text body. EncodePayload and
 * DecodePayload walk the records and leave each one to EncodeTo and Decode, which call the base64
 * helpers for binary data. DecodeBinaryFrame takes raw bytes with no prefix or base64. Malformed
 * input is reported by a false return, and the functions share only constant tables.
 */
#include "platform/net/EngineIoPacket.h"

#include <array>

namespace Platform::Net::EngineIo {
namespace {

constexpr char K_ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<signed char, 256> MakeReverse() {
    std::array<signed char, 256> table{};
    // Bytes outside the alphabet stay at -1, which Base64Decode takes as invalid; zero would not
    // do, as it is the value of 'A'.
    for (auto& v : table) v = -1;
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(K_ALPHABET[i])] = static_cast<signed char>(i);
    return table;
}
constexpr auto K_REVERSE = MakeReverse();

}  // namespace

std::string Base64Encode(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // Written as i + 2 < size because size - 2 would wrap around for inputs shorter than two
    // bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 |
                           static_cast<unsigned char>(bytes[i + 1]) << 8 |
                           static_cast<unsigned char>(bytes[i + 2]);
        out += K_ALPHABET[v >> 18 & 63];
        out += K_ALPHABET[v >> 12 & 63];
        out += K_ALPHABET[v >> 6 & 63];
        out += K_ALPHABET[v & 63];
    }
    const std::size_t rest = bytes.size() - i;
    // One byte left fills two characters: "M" is 77, giving 19 and 16, so the output is "TQ==".
    if (rest == 1) {
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        out += K_ALPHABET[v >> 18 & 63];
        out += K_ALPHABET[v >> 12 & 63];
        out += "==";
    } else if (rest == 2) {
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 |
                           static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += K_ALPHABET[v >> 18 & 63];
        out += K_ALPHABET[v >> 12 & 63];
        out += K_ALPHABET[v >> 6 & 63];
        out += '=';
    }
    return out;
}

bool Base64Decode(std::string_view text, std::string& out) {
    out.clear();
    while (!text.empty() && text.back() == '=') text.remove_suffix(1);
    // A lone last character holds only 6 bits, too few for a byte.
    if (text.size() % 4 == 1)
        return false;
    out.reserve(text.size() * 3 / 4);
    unsigned buffer = 0;
    int bits = 0;
    for (char c : text) {
        const int v = K_REVERSE[static_cast<unsigned char>(c)];
        if (v < 0)
            return false;
        // Old bits may shift out at the top; this is harmless for an unsigned value, since only
        // the low bits are still needed.
        buffer = buffer << 6 | static_cast<unsigned>(v);
        bits += 6;
        // For "TQ" the buffer reaches 19 * 64 + 16 = 1232 with 12 bits; shifting by the 4 left
        // over yields 77, "M".
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>(buffer >> bits & 0xff);
        }
    }
    return true;
}

void EncodeTo(const Packet& packet, std::string& out) {
    // The packet's type is not written here, so a binary packet always decodes as MESSAGE.
    if (packet.binary) {
        out += 'b';
        out += Base64Encode(packet.data);
        return;
    }
    out += static_cast<char>('0' + static_cast<int>(packet.type));
    out += packet.data;
}

std::string Encode(const Packet& packet) {
    std::string out;
    out.reserve(packet.data.size() + 1);
    EncodeTo(packet, out);
    return out;
}

// On false, out may already be partly overwritten.
bool Decode(std::string_view text, Packet& out) {
    if (text.empty())
        return false;
    const char head = text.front();
    if (head == 'b') {
        out.type = EPacketType::MESSAGE;
        out.binary = true;
        return Base64Decode(text.substr(1), out.data);
    }
    if (head < '0' || head > '6')
        return false;
    out.type = static_cast<EPacketType>(head - '0');
    out.binary = false;
    out.data.assign(text.substr(1));
    return true;
}

Packet DecodeBinaryFrame(std::string_view bytes) {
    Packet packet;
    packet.type = EPacketType::MESSAGE;
    packet.binary = true;
    packet.data.assign(bytes);
    return packet;
}

std::string EncodePayload(const std::vector<Packet>& packets) {
    std::size_t size = 0;
    // The extra 2 covers the prefix and separator; base64 growth is not counted, so the string may
    // still reallocate.
    for (const auto& p : packets) size += p.data.size() + 2;
    std::string out;
    out.reserve(size);
    for (std::size_t i = 0; i < packets.size(); ++i) {
        if (i > 0)
            out += K_RECORD_SEPARATOR;
        EncodeTo(packets[i], out);
    }
    return out;
}

// On failure, out keeps the records decoded before the bad one.
bool DecodePayload(std::string_view payload, std::vector<Packet>& out, std::size_t maxPackets) {
    out.clear();
    if (payload.empty())
        return false;
    std::size_t start = 0;
    while (true) {
        // Checked before each record is parsed, so a long payload stops at the limit.
        if (out.size() >= maxPackets)
            return false;
        const std::size_t end = payload.find(K_RECORD_SEPARATOR, start);
        const std::string_view record = payload.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        Packet packet;
        // An empty record fails here, so a leading, doubled or trailing separator rejects the
        // payload.
        if (!Decode(record, packet))
            return false;
        out.push_back(std::move(packet));
        if (end == std::string_view::npos)
            return true;
        start = end + 1;
    }
}

const char* TypeName(EPacketType type) {
    switch (type) {
        case EPacketType::OPEN:
            return "open";
        case EPacketType::CLOSE:
            return "close";
        case EPacketType::PING:
            return "ping";
        case EPacketType::PONG:
            return "pong";
        case EPacketType::MESSAGE:
            return "message";
        case EPacketType::UPGRADE:
            return "upgrade";
        case EPacketType::NOOP:
            return "noop";
    }
    return "unknown";
}

}  // namespace Platform::Net::EngineIo
