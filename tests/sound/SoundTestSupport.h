#pragma once
// Helpers for the sound tests: real WAVE files written into a test's own
// asset folder, so clip lengths are whatever the test needs.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/audio/WavHeader.h"

namespace Korvane::Testing {

// Writes <root>/<key> as 8-bit mono PCM of that many frames.
inline void WriteWav(const std::filesystem::path& root, const std::string& key, int rate,
                     int64_t frames, int channels = 1, int bits = 8) {
    const auto path = root / key;
    std::filesystem::create_directories(path.parent_path());
    std::string bytes = Platform::WavHeader::MakePcmHeader(channels, rate, bits, frames);
    bytes.append(static_cast<size_t>(frames * channels * bits / 8), '\x80');
    std::ofstream(path, std::ios::binary) << bytes;
}

// A clip of that length in seconds at 1000 Hz: one sample per millisecond.
inline void WriteClip(const std::filesystem::path& root, const std::string& key, double seconds) {
    WriteWav(root, key, 1000, static_cast<int64_t>(seconds * 1000.0 + 0.5));
}

}  // namespace Korvane::Testing
