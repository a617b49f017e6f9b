#pragma once
// The one place that plays sound: interface clicks, fight effects at a place
// in the arena, single music pieces, the menu's playlist and the layered fight
// music. Sounds come in banks under an upper-case label, loaded by key on
// demand (LoadSound) and released between the menu and fights
// (UnloadAllSounds). Every sound goes through one of three mixer groups whose
// volumes the player sets.
//
//   auto* sound = SoundManager::GetInstance();
//   co_await sound->LoadSound("UI_BUTTON_CLICK");
//   sound->PlayFX("UI_BUTTON_CLICK", false, 1.0f, EVolumeType::GUI);
//   sound->SetMusicVolume(GameState::GetMusicVolume());
//
// The manager is a persistent object made on first use from the resource
// "Singletons/SoundManager" (the bank table, the mixer and its groups). It
// keeps a pool of players that only grows: a sound takes the first idle one.
// Fades, playlist waits, layer retries and delayed releases are routines of
// the manager, so they stop with it. Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "foundation/sound/EVolumeType.h"
#include "foundation/sound/Sounds.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Task.h"

namespace Korvane {

// One player of the pool.
struct AudioSourceInfo {
    Platform::Ref<Platform::AudioSource> audioSource;
    // The label it was last given; "" while free.
    std::string soundLabelPlaying;
    bool isPlaylist = false;
    // Bumped whenever the player is given a new sound or freed, so a fade
    // still running for its previous sound leaves the new one alone.
    unsigned generation = 0;
};

class SoundManager : public Platform::Component {
public:
    static constexpr std::string_view K_RESOURCE = "Singletons/SoundManager";
    static constexpr std::string_view K_MUSIC_VOLUME = "MusicVol";
    static constexpr std::string_view K_GUI_VOLUME = "GUIVol";
    static constexpr std::string_view K_COMBAT_FX_VOLUME = "CombatFXVol";
    // The mixer's silence, used for every volume below K_MIN_VOLUME.
    static constexpr float K_SILENCE_DB = -80.0f;
    static constexpr float K_MIN_VOLUME = 0.0001f;

    // Made on first use; null only when the engine is not running.
    static SoundManager* GetInstance();
    // The live instance without making one.
    static SoundManager* Instance();

    // Master switch: when false nothing plays.
    bool K_SOUND_IS_ON = true;
    int numInitialAudioSourceInstances = 3;

    void PlaySound(std::string_view label, bool loop, bool is3d, glm::vec3 sourcePosition,
                   float volume, int specificClipIndex, float offsetTime, float fadeInTime,
                   EVolumeType volumeType);
    void PlayFX(std::string_view label, bool loop = false, float volumeFactor = 1.0f,
                EVolumeType volumeType = EVolumeType::GUI);
    void Play3DFX(std::string_view label, glm::vec3 sourcePosition, bool loop = false,
                  float volumeFactor = 1.0f, EVolumeType volumeType = EVolumeType::CombatFX);
    void PlayMusic(std::string_view label, bool loop = true, float volumeFactor = 1.0f);
    void Play3DMusic(std::string_view label, glm::vec3 sourcePosition, bool loop = true,
                     float volumeFactor = 1.0f);

    // Clip 0, then a random clip other than clip 0 and the previous one after
    // each clip's length. Nothing while a playlist runs.
    void PlayMusicPlaylistFirstClipAndThenRandom(std::string_view label, bool skipFirst);
    // One layer of the bank's layered piece up (add) or down, continuing at the
    // same place within the beat, cross-faded over blendTime.
    void PlayIncrementalMusic(std::string_view label, float beatSize, bool add, float blendTime);

    // Loads every clip of the bank one after the other; done at once for a
    // bank already loaded or a label not in the table. Faulted when a clip
    // could not be loaded (its place stays empty, the others load).
    Platform::Task<void> LoadSound(std::string label);
    // Releases every bank; with waiting, a bank whose one-shot sounds are
    // still playing goes when the longest of them ends.
    void UnloadAllSounds(bool waitForNotLoopPlayingSounds);

    void StopSound(std::string_view label);
    void StopAllSounds();
    void MuteSound(std::string_view label, bool mute);
    void FadeOutAllSounds(float time);

    // 0 to 1, as 20 log10(value) dB; below K_MIN_VOLUME the mixer's silence.
    void SetMusicVolume(float value);
    void SetGUIVolume(float value);
    void SetCombatFXVolume(float value);
    // The decibels a volume maps to.
    static float VolumeToDecibels(float value);

    // State for screens and tests.
    const std::vector<AudioSourceInfo>& GetAudioSources() const { return audioSources; }
    const Sounds* GetSounds(std::string_view label) const;
    bool IsPlaylistPlaying() const { return playlistPlaying; }
    int GetCurrentPlaylistPlayingId() const { return currentPlaylistPlayingId; }
    const std::shared_ptr<Platform::AudioMixer>& GetAudioMixer() const { return audioMixer; }
    // Fixes the random clip choices (tests); seeded from the device otherwise.
    // Picks come from the engine's seedable random source; a test may give
    // the manager a generator of its own instead.
    void SetRandomSeed(uint32_t seed) {
        m_random.seed(seed);
        m_ownRandom = true;
    }

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Initialise();
    void ReadResource();
    // The first idle player, or a new one.
    size_t ChooseAudioSource();
    size_t CreateAudioSource();
    // Plays on a chosen player; false when nothing was started.
    bool PlayOn(size_t player, std::string_view label, bool loop, bool is3d, float volume,
                int specificClipIndex, float offsetTime, float fadeInTime, EVolumeType volumeType);
    void FreePlayer(AudioSourceInfo& info);
    std::shared_ptr<Platform::AudioMixerGroup> GroupFor(EVolumeType type) const;
    Sounds* FindSounds(std::string_view label);
    bool IsPlayingLabel(const AudioSourceInfo& info, std::string_view label) const;
    int RandomIndex(int from, int to);  // inclusive
    // The clip to play after the first, or -1 when the bank has no further clip.
    int PickPlaylistClip(Sounds& bank);
    void SetVolumeParameter(std::string_view parameter, float value);
    void ReleaseBank(Sounds& bank);

    Platform::Routine FadeIn(size_t player, unsigned generation, float target, float fadeTime);
    Platform::Routine FadeOut(size_t player, unsigned generation, float fadeTime);
    Platform::Routine PlayNextPlaylistClip(std::string label, float wait, int playlistId);
    Platform::Routine RetryIncrementalMusic(std::string label, float beatSize, bool add,
                                            float blendTime);
    Platform::Routine DelayedUnload(size_t bank, float seconds);
    Platform::Task<void> LoadBank(size_t bank);

    bool m_initialised = false;
    std::vector<AudioSourceInfo> audioSources;
    int newAudioSourceNumber = 0;
    bool playlistPlaying = false;
    int currentPlaylistPlayingId = -1;
    std::shared_ptr<Platform::AudioMixer> audioMixer;
    std::shared_ptr<Platform::AudioMixerGroup> audioMixerGroupMusic;
    std::shared_ptr<Platform::AudioMixerGroup> audioMixerGroupGUI;
    std::shared_ptr<Platform::AudioMixerGroup> audioMixerGroupCombatFX;
    std::vector<Sounds> soundsArray;
    std::map<std::string, size_t, std::less<>> indexByLabel;
    std::mt19937 m_random{std::random_device{}()};
    bool m_ownRandom = false;
};

}  // namespace Korvane
