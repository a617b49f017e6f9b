#pragma once
// A sound clip as the engine knows it once loaded: a name, its length in
// sample frames, channels and sample rate. The samples themselves are not
// kept (nothing is heard); what matters to game code is how long a clip lasts
// and where a player is within it.
//
//   auto clip = AudioClip::Load("Sounds/UI/click.wav");   // null when missing or broken
//   double seconds = clip->GetLength();
//   auto later = co_await AudioClip::LoadAsync("Sounds/Music/menu_0.wav");   // in a task
//
// Loading by key reads the WAVE header of the asset. A clip stays loaded
// while anyone holds it; loading the same key again meanwhile gives the same
// clip, and dropping the last holder hands it back (LoadedCount shows it).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Task.h"

namespace Platform {

class AudioClip {
public:
    AudioClip(std::string name, int64_t samples, int channels, int frequency);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;
    ~AudioClip();

    const std::string& GetName() const { return m_name; }
    // Sample frames (one sample per channel each).
    int64_t GetSamples() const { return m_samples; }
    int GetChannels() const { return m_channels; }
    // Samples per second.
    int GetFrequency() const { return m_frequency; }
    // Seconds: samples / frequency.
    double GetLength() const;

    // A clip from the bytes of a WAVE file; null (reason in error) when unusable.
    static std::shared_ptr<AudioClip> FromWav(std::string name, std::string_view bytes,
                                              std::string* error = nullptr);

    // Loads the asset of that key (the key includes ".wav"), or gives the
    // clip already loaded under it. Null and logged when the key is refused,
    // missing or not a usable WAVE file.
    static std::shared_ptr<AudioClip> Load(std::string_view key);
    // The same through the engine's asset loader: done in a later frame with
    // the clip (at once when already loaded), faulted when it cannot be loaded.
    static Task<std::shared_ptr<AudioClip>> LoadAsync(std::string key);
    // The clip of that key when it is loaded now.
    static std::shared_ptr<AudioClip> FindLoaded(std::string_view key);
    // Clips loaded by key and still held by someone.
    static size_t LoadedCount();

private:
    static std::shared_ptr<AudioClip> FromAsset(std::string_view key, std::string_view bytes,
                                                std::string* error);

    std::string m_name;
    int64_t m_samples;
    int m_channels;
    int m_frequency;
    std::string m_key;
};

}  // namespace Platform
