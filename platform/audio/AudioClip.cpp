/*
 * Turns WAV bytes into clips that carry a name, frame count, channel count and rate, and shares
 * them by asset key for as long as someone owns them. Both loaders try the cache first, then read
 * the bytes and pass them to FromAsset, which parses the header and records the clip. The blocking
 * loader reports failure with null, the awaited one by throwing.
 */
#include "platform/audio/AudioClip.h"

#include <map>
#include <stdexcept>

#include "platform/audio/WavHeader.h"
#include "platform/core/AssetLoader.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"

#include <nlohmann/json.hpp>

namespace Platform {
namespace {

constexpr const char* K_TAG = "Audio";

// Weak entries: the cache never keeps a clip alive by itself, so it needs no
// reset between engine runs and a released clip really goes.
std::map<std::string, std::weak_ptr<AudioClip>, std::less<>>& Cache() {
    static std::map<std::string, std::weak_ptr<AudioClip>, std::less<>> cache;
    return cache;
}

}  // namespace

// Out-of-range values are clamped; a frequency of at least 1 keeps GetLength from dividing by
// zero.
AudioClip::AudioClip(std::string name, int64_t samples, int channels, int frequency)
    : m_name(std::move(name)),
      m_samples(samples < 0 ? 0 : samples),
      m_channels(channels < 1 ? 1 : channels),
      m_frequency(frequency < 1 ? 1 : frequency) {}

AudioClip::~AudioClip() {
    // Only FromAsset sets a key, so a clip made directly by FromWav has no entry to remove.
    if (m_key.empty())
        return;
    auto& cache = Cache();
    // The entry is erased only if expired: FromAsset may have stored a newer clip under the same
    // key, and that one must stay findable.
    if (auto it = cache.find(m_key); it != cache.end() && it->second.expired())
        cache.erase(it);
    if (Trace::Active())
        Trace::Emit("audio_clip_released", {{"key", m_key}});
}

// Seconds: 44100 frames at 22050 Hz give 2.0, whatever the channel count.
double AudioClip::GetLength() const {
    return static_cast<double>(m_samples) / static_cast<double>(m_frequency);
}

std::shared_ptr<AudioClip> AudioClip::FromWav(std::string name, std::string_view bytes,
                                              std::string* error) {
    auto header = WavHeader::Parse(bytes, error);
    if (!header)
        return nullptr;
    return std::make_shared<AudioClip>(std::move(name), header->sampleFrames, header->channels,
                                       header->sampleRate);
}

std::shared_ptr<AudioClip> AudioClip::FromAsset(std::string_view key, std::string_view bytes,
                                                std::string* error) {
    // The clip's name is the last segment without extension, as an engine names assets.
    std::string name(key);
    if (auto slash = name.rfind('/'); slash != std::string::npos)
        name.erase(0, slash + 1);
    // Only the last extension goes: "Sfx/hit.loud.wav" becomes "hit.loud". A leading dot is kept,
    // so ".wav" doesn't end up as an empty name.
    if (auto dot = name.rfind('.'); dot != std::string::npos && dot > 0)
        name.erase(dot);
    auto clip = FromWav(std::move(name), bytes, error);
    if (!clip)
        return nullptr;
    // The key is set only after parsing succeeds, so a refused file leaves the cache untouched.
    clip->m_key = std::string(key);
    Cache()[clip->m_key] = clip;
    if (Trace::Active()) {
        Trace::Emit(
            "audio_clip_loaded",
            {{"key", clip->m_key}, {"samples", clip->m_samples}, {"frequency", clip->m_frequency}});
    }
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view key) {
    if (auto loaded = FindLoaded(key))
        return loaded;
    if (!Assets::IsValidKey(key)) {
        Log::Error(K_TAG, "refused clip key \"" + std::string(key) + "\"");
        return nullptr;
    }
    auto bytes = Assets::ReadBytes(key);
    if (!bytes) {
        Log::Error(K_TAG, "clip \"" + std::string(key) + "\" not found");
        return nullptr;
    }
    std::string error;
    auto clip = FromAsset(key, *bytes, &error);
    if (!clip)
        Log::Error(K_TAG, "clip \"" + std::string(key) + "\" unusable: " + error);
    return clip;
}

Task<std::shared_ptr<AudioClip>> AudioClip::LoadAsync(std::string key) {
    if (auto loaded = FindLoaded(key))
        co_return loaded;
    // Other code can run during this wait, so the lookup made before it may be out of date.
    auto bytes = co_await AssetLoader::LoadBytesAsync(key);
    // Another load of the same key may have finished first.
    if (auto loaded = FindLoaded(key))
        co_return loaded;
    if (!bytes)
        throw std::runtime_error("clip \"" + key + "\" not found");
    std::string error;
    auto clip = FromAsset(key, *bytes, &error);
    if (!clip) {
        Log::Error(K_TAG, "clip \"" + key + "\" unusable: " + error);
        throw std::runtime_error("clip \"" + key + "\" unusable: " + error);
    }
    co_return clip;
}

std::shared_ptr<AudioClip> AudioClip::FindLoaded(std::string_view key) {
    auto& cache = Cache();
    auto it = cache.find(key);
    if (it == cache.end())
        return nullptr;
    // Null when the last owner has gone, which callers treat like a key never loaded.
    return it->second.lock();
}

size_t AudioClip::LoadedCount() {
    size_t count = 0;
    for (const auto& [key, weak] : Cache()) count += weak.expired() ? 0 : 1;
    return count;
}

}  // namespace Platform
