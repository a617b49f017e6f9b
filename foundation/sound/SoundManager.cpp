/*
 * Plays labelled sounds through a growing pool of players and loads, fades and releases the clip
 * banks behind the labels. A request picks an idle player with ChooseAudioSource, and PlayOn then
 * takes the bank's clip, configures the player and starts it. A bank has to be loaded before it
 * can be played. Fades, playlists and delayed unloads run as routines that outlive the call, so
 * they hold indices and re-check shared state when they wake. A player's generation tells a fade
 * that its sound was replaced, and playlistPlaying with currentPlaylistPlayingId tells a playlist
 * routine that it is over.
 */
#include "foundation/sound/SoundManager.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Loose.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"

namespace Korvane {
namespace {

using Platform::AudioClip;
using Platform::AudioSource;
using Platform::Ref;
namespace Loose = Platform::Loose;
namespace Log = Platform::Log;

constexpr const char* K_TAG = "SoundManager";
// A pool that keeps growing means sounds are never freed; cap what the
// resource may ask for at start.
constexpr int K_MAX_INITIAL_SOURCES = 64;

const char* GroupName(EVolumeType type) {
    switch (type) {
        case EVolumeType::MUSIC:
            return "MUSIC";
        case EVolumeType::GUI:
            return "GUI";
        case EVolumeType::CombatFX:
            return "CombatFX";
    }
    return "?";
}

// The static lives inside the function, so it is constructed on first use and does not depend on
// the initialisation order of other files.
Ref<SoundManager>& InstanceRef() {
    static Ref<SoundManager> instance;
    return instance;
}

}  // namespace

SoundManager* SoundManager::Instance() {
    return InstanceRef().Get();
}

// Creates the manager on first use. Callers must handle null, which comes back when the engine is
// not running or the object or component cannot be made.
SoundManager* SoundManager::GetInstance() {
    if (auto* manager = Instance())
        return manager;
    if (!Platform::Engine::IsRunning()) {
        Log::Error(K_TAG, "no sound manager without a running engine");
        return nullptr;
    }
    auto object = Platform::GameObject::Create("SoundManager");
    if (!object)
        return nullptr;
    auto manager = object->AddComponent<SoundManager>();
    if (!manager)
        return nullptr;
    // Inside a scene builder Awake waits for the builder to finish; the
    // manager must be usable right away.
    manager->Initialise();
    return manager.Get();
}

void SoundManager::Awake() {
    Initialise();
}

void SoundManager::OnDisable() {
    // Routines outlive a disabled component; this one's end with it.
    StopAllRoutines();
}

void SoundManager::OnDestroy() {
    // Only the registered manager clears the reference; a duplicate destroying itself must leave
    // the real one in place.
    if (InstanceRef() == this)
        InstanceRef().Reset();
}

// Reached from both Awake and GetInstance, in either order; the flag makes the second call do
// nothing. Without it the resource would be read twice and the banks appended again.
void SoundManager::Initialise() {
    if (m_initialised)
        return;
    m_initialised = true;
    if (auto* other = Instance(); other && other != this) {
        Log::Warning(K_TAG, "a second sound manager destroys itself");
        Platform::Destroy(GetGameObject());
        return;
    }
    Platform::DontDestroyOnLoad(GetGameObject());
    ReadResource();
    for (size_t i = 0; i < soundsArray.size(); ++i) {
        const std::string& label = soundsArray[i].label;
        if (indexByLabel.count(label))
            Log::Error(K_TAG, "Sound label " + label + " is repeated");
        // Stores an index, not a pointer. With a repeated label the later bank wins and lookups no
        // longer reach the earlier one.
        indexByLabel[label] = i;
    }
    InstanceRef() = Ref<SoundManager>(*this);
    for (int i = 0; i < numInitialAudioSourceInstances; ++i) CreateAudioSource();
}

// If the resource is missing or broken, the members keep their defaults and no bank is added, so
// later plays report an unknown label.
void SoundManager::ReadResource() {
    auto text = Platform::Assets::ReadText(K_RESOURCE);
    auto data = text ? Loose::Parse(*text) : std::nullopt;
    if (!data || !Loose::IsMap(*data)) {
        Log::Error(K_TAG, "resource \"" + std::string(K_RESOURCE) + "\" is missing or broken");
        return;
    }
    K_SOUND_IS_ON = Loose::GetBool(*data, "K_SOUND_IS_ON", true);
    // Defaults to 3 and is kept within 0 to the cap: -2 becomes 0 and 200 becomes 64. It limits
    // only the players made at start; ChooseAudioSource can add more.
    numInitialAudioSourceInstances = std::clamp(
        Loose::GetInt(*data, "numInitialAudioSourceInstances", 3), 0, K_MAX_INITIAL_SOURCES);

    const std::string mixerKey = Loose::GetText(*data, "audioMixer", "");
    if (!mixerKey.empty())
        audioMixer = Platform::AudioMixer::Load(mixerKey);
    if (audioMixer) {
        audioMixerGroupMusic =
            audioMixer->FindGroup(Loose::GetText(*data, "audioMixerGroupMusic", "Music"));
        audioMixerGroupGUI =
            audioMixer->FindGroup(Loose::GetText(*data, "audioMixerGroupGUI", "GUI"));
        audioMixerGroupCombatFX =
            audioMixer->FindGroup(Loose::GetText(*data, "audioMixerGroupCombatFX", "CombatFX"));
    } else {
        Log::Error(K_TAG, "no mixer: sounds play without volume groups");
    }

    for (const auto& entry : Loose::GetList(*data, "soundsArray")) {
        const std::string label = Loose::GetText(entry, "label", "");
        if (label.empty()) {
            Log::Error(K_TAG, "a sound bank without a label is skipped");
            continue;
        }
        Sounds bank;
        bank.label = label;
        for (const auto& path : Loose::GetList(entry, "clipsPaths"))
            bank.clipsPaths.push_back(Loose::ToText(path));
        soundsArray.push_back(std::move(bank));
    }
}

// Adds an entry even when the object or its source could not be made, so the returned index is
// valid in every case. PlayOn checks for the missing source and returns false.
size_t SoundManager::CreateAudioSource() {
    auto object = Platform::GameObject::Create("audioSource" + std::to_string(newAudioSourceNumber),
                                               &GetTransform());
    ++newAudioSourceNumber;
    AudioSourceInfo info;
    if (object) {
        auto source = object->AddComponent<AudioSource>();
        if (source) {
            source->SetPlayOnAwake(false);
            source->SetSpatialBlend(1.0f);
        }
        info.audioSource = source;
    }
    audioSources.push_back(std::move(info));
    return audioSources.size() - 1;
}

// Returns the first idle player, or a new one when all are busy. Indices stay valid because
// nothing here removes players, but growing the vector invalidates references to its elements, so
// take those after this call.
size_t SoundManager::ChooseAudioSource() {
    for (size_t i = 0; i < audioSources.size(); ++i) {
        auto* source = audioSources[i].audioSource.Get();
        if (source && !source->IsPlaying())
            return i;
    }
    return CreateAudioSource();
}

Sounds* SoundManager::FindSounds(std::string_view label) {
    auto it = indexByLabel.find(label);
    return it == indexByLabel.end() ? nullptr : &soundsArray[it->second];
}

const Sounds* SoundManager::GetSounds(std::string_view label) const {
    auto it = indexByLabel.find(label);
    return it == indexByLabel.end() ? nullptr : &soundsArray[it->second];
}

// The label stays on a player after its sound has run out, so the label alone does not prove that
// it is playing.
bool SoundManager::IsPlayingLabel(const AudioSourceInfo& info, std::string_view label) const {
    const auto* source = info.audioSource.Get();
    return info.soundLabelPlaying == label && source && source->IsPlaying();
}

std::shared_ptr<Platform::AudioMixerGroup> SoundManager::GroupFor(EVolumeType type) const {
    switch (type) {
        case EVolumeType::GUI:
            return audioMixerGroupGUI;
        case EVolumeType::CombatFX:
            return audioMixerGroupCombatFX;
        case EVolumeType::MUSIC:
        default:
            return audioMixerGroupMusic;
    }
}

// Both ends are included. The engine's Range excludes its upper end, hence to + 1, while
// uniform_int_distribution includes it. An empty or single-value range returns from without
// drawing a number.
int SoundManager::RandomIndex(int from, int to) {
    if (to <= from)
        return from;
    if (!m_ownRandom)
        return Platform::Random::Range(from, to + 1);
    return std::uniform_int_distribution<int>(from, to)(m_random);
}

// Makes the player available to ChooseAudioSource again. The new generation ends fades still
// running for the old sound.
void SoundManager::FreePlayer(AudioSourceInfo& info) {
    if (auto* source = info.audioSource.Get()) {
        source->Stop();
        source->SetClip(nullptr);
    }
    info.soundLabelPlaying.clear();
    info.isPlaylist = false;
    ++info.generation;
}

void SoundManager::PlaySound(std::string_view label, bool loop, bool is3d, glm::vec3 sourcePosition,
                             float volume, int specificClipIndex, float offsetTime,
                             float fadeInTime, EVolumeType volumeType) {
    // Written as a negated comparison so that NaN is refused along with zero and negative volumes.
    if (!(volume > 0.0f) || !K_SOUND_IS_ON)
        return;
    const size_t player = ChooseAudioSource();
    if (auto* source = audioSources[player].audioSource.Get())
        source->GetTransform().SetPosition(sourcePosition);
    PlayOn(player, label, loop, is3d, volume, specificClipIndex, offsetTime, fadeInTime,
           volumeType);
}

// Returns true only when playback was started on the player. The playlist code relies on this to
// decide whether to continue.
bool SoundManager::PlayOn(size_t player, std::string_view label, bool loop, bool is3d, float volume,
                          int specificClipIndex, float offsetTime, float fadeInTime,
                          EVolumeType volumeType) {
    if (!K_SOUND_IS_ON)
        return false;
    Sounds* bank = FindSounds(label);
    if (!bank) {
        Log::Error(K_TAG, "Sound type " + std::string(label) + " does not exist");
        return false;
    }
    AudioSourceInfo& info = audioSources[player];
    AudioSource* source = info.audioSource.Get();
    if (!source)
        return false;
    source->SetOutputAudioMixerGroup(GroupFor(volumeType));
    info.soundLabelPlaying = std::string(label);
    info.isPlaylist = false;
    // Changed before the bank is checked, so even a failed play cuts off fades left from the
    // player's previous sound. Otherwise an old fade-out could silence or free the new one.
    ++info.generation;

    if (!bank->IsLoaded()) {
        Log::Error(K_TAG,
                   "Sound type " + std::string(label) + " needs to be loaded before it's played!");
        return false;
    }
    const int count = static_cast<int>(bank->clips.size());
    if (count == 0)
        return false;
    // An index outside the bank, such as the usual -1, means a random clip. With 4 clips, 2 plays
    // clip 2, while -1 or 4 picks one of 0 to 3.
    const int index = specificClipIndex >= 0 && specificClipIndex < count
                          ? specificClipIndex
                          : RandomIndex(0, count - 1);
    // PickPlaylistClip uses this to avoid a repeat, and PlayIncrementalMusic takes it as the
    // current layer.
    bank->lastIndex = index;
    const auto& clip = bank->clips[static_cast<size_t>(index)];

    source->SetClip(clip);
    source->SetSpatialBlend(is3d ? 1.0f : 0.0f);
    const bool fade = fadeInTime > 0.0f;
    // Set before Play, so a sound that fades in starts silent instead of being heard at full
    // volume for a moment.
    source->SetVolume(fade ? 0.0f : volume);
    source->SetLoop(loop);
    // Seconds become samples at the clip's own rate: 1.5 s at 44100 Hz is sample 66150. This
    // follows SetClip because the position belongs to the new clip.
    if (clip && std::isfinite(offsetTime) && offsetTime > 0.0f)
        source->SetTimeSamples(
            std::llround(static_cast<double>(offsetTime) * clip->GetFrequency()));
    source->Play();
    if (Platform::Trace::Active())
        Platform::Trace::Emit("sound_play", {{"label", std::string(label)},
                                             {"group", GroupName(volumeType)},
                                             {"positioned", is3d},
                                             {"volume", volume},
                                             {"loop", loop}});
    // FadeIn divides by the fade time, so it is started only for a positive one. It receives the
    // generation set above and ends once that is out of date.
    if (fade)
        StartRoutine(FadeIn(player, info.generation, volume, fadeInTime));
    return true;
}

void SoundManager::PlayFX(std::string_view label, bool loop, float volumeFactor,
                          EVolumeType volumeType) {
    PlaySound(label, loop, false, glm::vec3(0.0f), volumeFactor, -1, 0.0f, 0.0f, volumeType);
}

void SoundManager::Play3DFX(std::string_view label, glm::vec3 sourcePosition, bool loop,
                            float volumeFactor, EVolumeType volumeType) {
    PlaySound(label, loop, true, sourcePosition, volumeFactor, -1, 0.0f, 0.0f, volumeType);
}

void SoundManager::PlayMusic(std::string_view label, bool loop, float volumeFactor) {
    PlaySound(label, loop, false, glm::vec3(0.0f), volumeFactor, -1, 0.0f, 0.0f,
              EVolumeType::MUSIC);
}

void SoundManager::Play3DMusic(std::string_view label, glm::vec3 sourcePosition, bool loop,
                               float volumeFactor) {
    PlaySound(label, loop, true, sourcePosition, volumeFactor, -1, 0.0f, 0.0f, EVolumeType::MUSIC);
}

// ---- Music playlist

void SoundManager::PlayMusicPlaylistFirstClipAndThenRandom(std::string_view label, bool skipFirst) {
    if (playlistPlaying)
        return;
    if (skipFirst) {
        // Must be set before the routine starts, because the routine ends as soon as it finds this
        // false. The new id makes a routine left over from an earlier playlist end too.
        playlistPlaying = true;
        ++currentPlaylistPlayingId;
        StartRoutine(PlayNextPlaylistClip(std::string(label), 0.0f, currentPlaylistPlayingId));
        return;
    }
    const size_t player = ChooseAudioSource();
    const Sounds* bank = FindSounds(label);
    if (!bank || !bank->IsLoaded()) {
        Log::Debug(K_TAG, "playlist " + std::string(label) +
                              (bank ? " is not loaded" : " does not exist"));
        return;
    }
    if (!PlayOn(player, label, false, false, 1.0f, 0, 0.0f, 0.0f, EVolumeType::MUSIC))
        return;
    audioSources[player].isPlaylist = true;
    playlistPlaying = true;
    ++currentPlaylistPlayingId;
    // PlayOn returned true, so the bank has at least one clip and front() is valid.
    const auto& clip = bank->clips.front();
    StartRoutine(PlayNextPlaylistClip(std::string(label),
                                      clip ? static_cast<float>(clip->GetLength()) : 0.0f,
                                      currentPlaylistPlayingId));
}

// Returns -1 when there is no clip besides the first, which ends the playlist. With two clips the
// second one repeats.
int SoundManager::PickPlaylistClip(Sounds& bank) {
    const int count = static_cast<int>(bank.clips.size());
    if (count <= 1)
        return -1;
    if (count == 2)
        return 1;
    // Never the first clip again, and not the one just played.
    if (bank.lastIndex < 1)
        return RandomIndex(1, count - 1);
    // Draws from one value fewer and shifts past the last clip, so the others stay equally likely.
    // With 5 clips and lastIndex 2 the draw is 1, 2 or 3, which becomes 1, 3 or 4.
    int index = RandomIndex(1, count - 2);
    if (index >= bank.lastIndex)
        ++index;
    return index;
}

// The label is taken by value because the routine outlives the caller's string. A playlist is one
// such routine, which waits out a clip, picks the next and loops.
Platform::Routine SoundManager::PlayNextPlaylistClip(std::string label, float wait,
                                                     int playlistId) {
    while (true) {
        co_await Platform::WaitForSecondsRealtime(wait);
        // A stop, an unload, the fade-out of a playlist player or a newer
        // playlist ends this chain after the clip that is playing.
        if (!playlistPlaying || playlistId != currentPlaylistPlayingId)
            co_return;
        // Looked up again after each wait, since the bank may have been unloaded in the meantime.
        Sounds* bank = FindSounds(label);
        const int index = bank && bank->IsLoaded() ? PickPlaylistClip(*bank) : -1;
        if (index < 0) {
            // Nothing further to play: the playlist is over, so a later
            // request may start one again.
            if (!bank || !bank->IsLoaded())
                Log::Debug(K_TAG, "playlist " + label + " is not loaded");
            playlistPlaying = false;
            co_return;
        }
        const size_t player = ChooseAudioSource();
        if (!PlayOn(player, label, false, false, 1.0f, index, 0.0f, 0.0f, EVolumeType::MUSIC)) {
            playlistPlaying = false;
            co_return;
        }
        audioSources[player].isPlaylist = true;
        const auto& clip = bank->clips[static_cast<size_t>(index)];
        // The clip's length sets the time of the next pick; the player itself is not polled. A
        // null clip gives 0, so the next pick follows without delay.
        wait = clip ? static_cast<float>(clip->GetLength()) : 0.0f;
    }
}

// ---- Layered music

void SoundManager::PlayIncrementalMusic(std::string_view label, float beatSize, bool add,
                                        float blendTime) {
    Sounds* bank = FindSounds(label);
    if (!bank) {
        Log::Error(K_TAG, "Sound type " + std::string(label) + " does not exist");
        return;
    }
    const int count = static_cast<int>(bank->clips.size());
    if (!std::isfinite(blendTime) || blendTime < 0.0f)
        blendTime = 0.0f;

    std::vector<size_t> playing;
    for (size_t i = 0; i < audioSources.size(); ++i) {
        if (IsPlayingLabel(audioSources[i], label))
            playing.push_back(i);
    }
    if (playing.empty()) {
        PlaySound(label, true, false, glm::vec3(0.0f), 1.0f, add ? 0 : count - 1, 0.0f, 0.0f,
                  EVolumeType::MUSIC);
        return;
    }
    if (playing.size() > 1) {
        // A blend is still going on: ask again halfway through it.
        StartRoutine(RetryIncrementalMusic(std::string(label), beatSize, add, blendTime));
        return;
    }
    // Clamped because lastIndex may not name a valid layer; max keeps the upper bound at 0 for an
    // empty bank.
    const int current = std::clamp(bank->lastIndex, 0, std::max(0, count - 1));
    // At the top (or bottom) layer a request changes nothing.
    if (add ? current >= count - 1 : current <= 0)
        return;
    const int next = add ? current + 1 : current - 1;

    AudioSourceInfo& info = audioSources[playing.front()];
    // Read before the fade-out starts, because with a blend time of 0 that routine stops the
    // player in its first step.
    const double position = info.audioSource->GetTime();
    StartRoutine(FadeOut(playing.front(), info.generation, blendTime));
    // Keeps the new layer in step with the beat by starting it at the same point within a beat: at
    // 10.5 s with a beat size of 4, it starts at 2.5 s.
    const double offset =
        beatSize > 0.0f && std::isfinite(beatSize) ? std::fmod(position, beatSize) : 0.0;
    PlaySound(label, true, false, glm::vec3(0.0f), 1.0f, next, static_cast<float>(offset),
              blendTime, EVolumeType::MUSIC);
}

Platform::Routine SoundManager::RetryIncrementalMusic(std::string label, float beatSize, bool add,
                                                      float blendTime) {
    // Waits in real time, so a blend of 2 s is retried after 1 s. If two players are still
    // sounding by then, the request is queued again.
    co_await Platform::WaitForSecondsRealtime(blendTime * 0.5f);
    PlayIncrementalMusic(label, beatSize, add, blendTime);
}

// ---- Fades

Platform::Routine SoundManager::FadeIn(size_t player, unsigned generation, float target,
                                       float fadeTime) {
    float progress = 0.0f;
    // The player is addressed by index on every pass, because the vector may have grown between
    // frames.
    while (true) {
        // Given another sound meanwhile: the new sound sets its own volume.
        if (audioSources[player].generation != generation)
            co_return;
        AudioSource* source = audioSources[player].audioSource.Get();
        if (!source)
            co_return;
        // Scaled time: a slowed or paused game slows or holds the fade.
        const float step = Platform::Time::DeltaTime() / fadeTime;
        // Steps are a share of the target: for target 0.8 over 2 s, a frame of 0.5 s adds 0.2, so
        // four frames reach it. min stops a long last frame from overshooting.
        source->SetVolume(std::min(target, source->GetVolume() + step * target));
        progress += step;
        if (progress >= 1.0f)
            co_return;
        co_await Platform::NextFrame{};
    }
}

// Frees the player once the fade is complete. A fade time of 0 or less skips the division and
// frees it on the first pass.
Platform::Routine SoundManager::FadeOut(size_t player, unsigned generation, float fadeTime) {
    float progress = 0.0f;
    while (true) {
        if (audioSources[player].generation != generation)
            co_return;
        AudioSource* source = audioSources[player].audioSource.Get();
        if (!source)
            co_return;
        if (fadeTime > 0.0f) {
            const float step = Platform::Time::DeltaTime() / fadeTime;
            source->SetVolume(source->GetVolume() - step);
            progress += step;
        } else {
            progress = 1.0f;
        }
        if (progress >= 1.0f) {
            AudioSourceInfo& info = audioSources[player];
            // Checked before FreePlayer, which clears isPlaylist and stops the source. A playlist
            // clip that had already ended by itself does not end the playlist.
            if (info.isPlaylist && source->IsPlaying())
                playlistPlaying = false;
            FreePlayer(info);
            co_return;
        }
        co_await Platform::NextFrame{};
    }
}

// Covers idle players too. If one is given a new sound meanwhile, its generation changes and the
// fade leaves that sound alone.
void SoundManager::FadeOutAllSounds(float time) {
    for (size_t i = 0; i < audioSources.size(); ++i) {
        StartRoutine(FadeOut(i, audioSources[i].generation, time));
    }
}

// ---- Stopping

void SoundManager::StopSound(std::string_view label) {
    for (auto& info : audioSources) {
        if (!IsPlayingLabel(info, label))
            continue;
        FreePlayer(info);
        playlistPlaying = false;
        return;
    }
}

void SoundManager::StopAllSounds() {
    for (auto& info : audioSources) FreePlayer(info);
    playlistPlaying = false;
}

void SoundManager::MuteSound(std::string_view label, bool mute) {
    for (auto& info : audioSources) {
        if (!IsPlayingLabel(info, label))
            continue;
        info.audioSource->SetMute(mute);
        return;
    }
}

// ---- Loading and releasing banks

Platform::Task<void> SoundManager::LoadSound(std::string label) {
    auto it = indexByLabel.find(label);
    if (it == indexByLabel.end()) {
        Log::Debug(K_TAG, "LoadSound: " + label + " is not in the sound table");
        co_return;
    }
    co_await LoadBank(it->second);
}

// Loads the clips one after another into the positions of their paths. A failed clip stays null in
// its slot, so indices keep matching clipsPaths, and the first error is thrown after the rest have
// been tried.
Platform::Task<void> SoundManager::LoadBank(size_t index) {
    if (soundsArray[index].IsLoaded()) {
        // Clearing the mark cancels an unload that is waiting for its sounds to finish, so the
        // bank stays loaded.
        soundsArray[index].delayedUnloadActive = false;
        co_return;
    }
    soundsArray[index].BeginLoad();
    // Remembered so that each resumed load can tell whether the bank still belongs to it.
    const unsigned generation = soundsArray[index].Generation();
    const std::vector<std::string> paths = soundsArray[index].clipsPaths;
    std::string firstError;
    for (size_t i = 0; i < paths.size(); ++i) {
        std::shared_ptr<AudioClip> clip;
        try {
            clip = co_await AudioClip::LoadAsync(paths[i] + ".wav");
        } catch (const std::exception& e) {
            if (firstError.empty())
                firstError = e.what();
        }
        // Released while loading: whatever arrives now is not kept.
        if (soundsArray[index].Generation() != generation)
            co_return;
        soundsArray[index].clips[i] = std::move(clip);
    }
    soundsArray[index].delayedUnloadActive = false;
    if (!firstError.empty()) {
        // The other clips are kept; the caller may ignore the failure.
        throw std::runtime_error("sound bank " + soundsArray[index].label + ": " + firstError);
    }
}

// Frees a player only if both the label and the clip belong to this bank. The comparison needs the
// bank's clip list, so it runs before Unload.
void SoundManager::ReleaseBank(Sounds& bank) {
    // What the engine does when a clip's asset goes: its players fall silent.
    for (auto& info : audioSources) {
        auto* source = info.audioSource.Get();
        if (!source || info.soundLabelPlaying != bank.label || !source->GetClip())
            continue;
        if (std::find(bank.clips.begin(), bank.clips.end(), source->GetClip()) != bank.clips.end())
            FreePlayer(info);
    }
    bank.Unload();
    bank.delayedUnloadActive = false;
}

// Releases the banks at once, or with waiting lets sounds that do not loop finish first. Looping
// sounds never delay a release, as they have no end to wait for.
void SoundManager::UnloadAllSounds(bool waitForNotLoopPlayingSounds) {
    for (size_t i = 0; i < soundsArray.size(); ++i) {
        Sounds& bank = soundsArray[i];
        if (!waitForNotLoopPlayingSounds) {
            ReleaseBank(bank);
            continue;
        }
        // Stays at -1 when there is nothing to wait for. Zero would not do, since a sound on its
        // last sample also has 0 s left.
        double longest = -1.0;
        for (const auto& info : audioSources) {
            if (!IsPlayingLabel(info, bank.label) || info.audioSource->GetLoop())
                continue;
            const auto& clip = info.audioSource->GetClip();
            if (!clip)
                continue;
            // Remaining samples divided by the rate give seconds: 88200 samples at position 44100
            // and 44100 Hz leave 1 s. The bank waits for the longest of its sounds.
            const double left =
                static_cast<double>(clip->GetSamples() - info.audioSource->GetTimeSamples()) /
                clip->GetFrequency();
            longest = std::max(longest, left);
        }
        if (longest < 0.0) {
            ReleaseBank(bank);
            continue;
        }
        bank.delayedUnloadActive = true;
        StartRoutine(DelayedUnload(i, static_cast<float>(longest)));
    }
    playlistPlaying = false;
}

Platform::Routine SoundManager::DelayedUnload(size_t index, float seconds) {
    co_await Platform::WaitForSecondsRealtime(seconds);
    // A load of the bank meanwhile cleared the mark: keep it.
    if (soundsArray[index].delayedUnloadActive)
        ReleaseBank(soundsArray[index]);
}

// ---- Volumes

float SoundManager::VolumeToDecibels(float value) {
    if (!(value >= K_MIN_VOLUME))
        return K_SILENCE_DB;
    return 20.0f * std::log10(value);
}

void SoundManager::SetVolumeParameter(std::string_view parameter, float value) {
    if (!audioMixer) {
        Log::Error(K_TAG, "no mixer for " + std::string(parameter));
        return;
    }
    audioMixer->SetFloat(parameter, VolumeToDecibels(value));
}

void SoundManager::SetMusicVolume(float value) {
    SetVolumeParameter(K_MUSIC_VOLUME, value);
}
void SoundManager::SetGUIVolume(float value) {
    SetVolumeParameter(K_GUI_VOLUME, value);
}
void SoundManager::SetCombatFXVolume(float value) {
    SetVolumeParameter(K_COMBAT_FX_VOLUME, value);
}

}  // namespace Korvane
