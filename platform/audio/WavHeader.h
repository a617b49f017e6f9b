#pragma once
// Reads the header of a RIFF/WAVE file: format, channels, sample rate and the
// size of the sample data. Nothing is decoded (nothing is heard here); a clip
// only needs its length in samples and its rate.
//
//   std::string error;
//   if (auto header = WavHeader::Parse(bytes, &error)) clipSamples = header->sampleFrames;
//
// Files come from the asset folder but are treated as untrusted: every size is
// checked against the bytes present, unknown chunks are skipped, and a file
// whose data chunk is cut short counts only the whole sample frames it holds.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

struct WavHeader {
    // 1 integer PCM, 3 IEEE float (from the extensible sub-format too).
    int format = 0;
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    int blockAlign = 0;
    // Frames of samples (one sample per channel each).
    int64_t sampleFrames = 0;
    // The data chunk held fewer bytes than its header said.
    bool truncated = false;

    // Null with a reason when the bytes are no WAVE file this client can use.
    static std::optional<WavHeader> Parse(std::string_view bytes, std::string* error = nullptr);

    // A canonical 44-byte header for PCM data of that many frames; tools and
    // tests use it to make real files.
    static std::string MakePcmHeader(int channels, int sampleRate, int bitsPerSample,
                                     int64_t sampleFrames);
};

}  // namespace Platform
