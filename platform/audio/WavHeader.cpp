/*
 * Reads a WAVE header to learn the sample format and the number of sample frames, and builds a
 * plain PCM header for the opposite direction. Parse walks the RIFF chunks, takes the format from
 * one and finishes at the data chunk, where the gathered values are checked together before the
 * frames are counted. Numbers are put together byte by byte, low byte first, so the host's byte
 * order does not matter.
 */
#include "platform/audio/WavHeader.h"

#include <algorithm>
#include <limits>

namespace Platform {
namespace {

constexpr int K_FORMAT_PCM = 1;
constexpr int K_FORMAT_FLOAT = 3;
constexpr int K_FORMAT_EXTENSIBLE = 0xFFFE;
constexpr int K_MAX_CHANNELS = 32;
constexpr int K_MAX_SAMPLE_RATE = 768000;

// The caller makes sure four bytes exist from this offset. Going through unsigned char keeps bytes
// of 0x80 and above from being sign-extended: 44 AC 00 00 in hex reads as 0xAC44, which is 44100.
uint32_t ReadU32(std::string_view b, size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

uint16_t ReadU16(std::string_view b, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) |
                                 static_cast<unsigned char>(b[at + 1]) << 8);
}

void PutU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void PutU16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

std::optional<WavHeader> Fail(std::string* error, const char* reason) {
    if (error)
        *error = reason;
    return std::nullopt;
}

}  // namespace

std::optional<WavHeader> WavHeader::Parse(std::string_view bytes, std::string* error) {
    // The RIFF size in bytes 4 to 7 is not consulted; the walk below goes by the real length.
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE")
        return Fail(error, "not a RIFF/WAVE file");

    WavHeader header;
    bool haveFormat = false;
    size_t at = 12;
    // Chunk sizes are 32-bit and may claim more than the file holds: every
    // step is checked against the real size so a hostile header cannot make
    // us read past the end or loop forever.
    while (at + 8 <= bytes.size()) {
        const std::string_view id = bytes.substr(at, 4);
        // Held in 64 bits so that adding it to an offset cannot wrap, even where size_t has 32.
        const uint64_t size = ReadU32(bytes, at + 4);
        const size_t body = at + 8;
        const uint64_t available = bytes.size() - body;

        if (id == "fmt ") {
            // One is what the chunk claims and the other what is really there; both must cover the
            // 16 bytes read below.
            if (size < 16 || available < 16)
                return Fail(error, "format chunk too short");
            header.format = ReadU16(bytes, body);
            header.channels = ReadU16(bytes, body + 2);
            // Capped because a larger value would not fit an int; the capped rate then fails the
            // range check at the data chunk.
            header.sampleRate = static_cast<int>(
                std::min<uint32_t>(ReadU32(bytes, body + 4), std::numeric_limits<int>::max()));
            header.blockAlign = ReadU16(bytes, body + 12);
            header.bitsPerSample = ReadU16(bytes, body + 14);
            if (header.format == K_FORMAT_EXTENSIBLE) {
                // The sub-format's first two bytes carry the real format code.
                if (size < 40 || available < 26)
                    return Fail(error, "extensible format chunk too short");
                // Bytes 24 and 25 are the furthest read, which is why 26 available bytes are
                // enough here.
                header.format = ReadU16(bytes, body + 24);
            }
            haveFormat = true;
        } else if (id == "data") {
            // Frames cannot be counted until the block size is known, so the format has to come
            // first.
            if (!haveFormat)
                return Fail(error, "data chunk before the format chunk");
            if (header.format != K_FORMAT_PCM && header.format != K_FORMAT_FLOAT)
                return Fail(error, "unsupported sample format");
            if (header.channels < 1 || header.channels > K_MAX_CHANNELS)
                return Fail(error, "bad channel count");
            if (header.sampleRate < 1 || header.sampleRate > K_MAX_SAMPLE_RATE)
                return Fail(error, "bad sample rate");
            if (header.bitsPerSample < 8 || header.bitsPerSample > 64 || header.bitsPerSample % 8)
                return Fail(error, "bad sample size");
            // Two channels of 16 bits need blocks of 4 bytes. After the checks above this also
            // means the block size is at least 1, so the division below never divides by zero.
            if (header.blockAlign != header.channels * header.bitsPerSample / 8)
                return Fail(error, "block size does not match channels and sample size");
            uint64_t dataBytes = size;
            // A file cut short is accepted with the frames it has: if 4000 bytes are claimed and
            // 1002 present, blocks of 4 give 250 frames and the odd 2 bytes are dropped.
            if (dataBytes > available) {
                dataBytes = available;
                header.truncated = true;
            }
            header.sampleFrames = static_cast<int64_t>(dataBytes / header.blockAlign);
            return header;
        }
        // Chunks are padded to an even size.
        const uint64_t next = body + size + (size & 1);
        // Each step moves on by at least the 8 bytes of a chunk header, so the loop ends. Landing
        // exactly on the end is allowed and leads to the failure below.
        if (next > bytes.size())
            break;
        at = static_cast<size_t>(next);
    }
    return Fail(error, haveFormat ? "no data chunk" : "no format chunk");
}

std::string WavHeader::MakePcmHeader(int channels, int sampleRate, int bitsPerSample,
                                     int64_t sampleFrames) {
    // Bytes in one frame across all channels: 2 channels of 16 bits give 4.
    const uint32_t blockAlign = static_cast<uint32_t>(channels * bitsPerSample / 8);
    const uint32_t dataBytes = static_cast<uint32_t>(sampleFrames) * blockAlign;
    std::string out;
    out.reserve(44);
    out += "RIFF";
    // The RIFF size leaves out its own tag and size field: 44 header bytes less 8, plus the data.
    PutU32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    PutU32(out, 16);
    PutU16(out, K_FORMAT_PCM);
    PutU16(out, static_cast<uint16_t>(channels));
    PutU32(out, static_cast<uint32_t>(sampleRate));
    // Bytes per second: 44100 frames of 4 bytes give 176400.
    PutU32(out, static_cast<uint32_t>(sampleRate) * blockAlign);
    PutU16(out, static_cast<uint16_t>(blockAlign));
    PutU16(out, static_cast<uint16_t>(bitsPerSample));
    out += "data";
    PutU32(out, dataBytes);
    return out;
}

}  // namespace Platform
