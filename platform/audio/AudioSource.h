#pragma once
// A player of one clip at its object's position: play, stop, pause, loop,
// volume, pitch, 2D/3D blend, mute, the mixer group it plays through, and
// where it is within the clip. Nothing is heard; every value can be read
// back and play/stop/pause are traced ("audio_play", "audio_stop").
//
//   auto source = object->AddComponent<AudioSource>();
//   source->SetClip(AudioClip::Load("Sounds/UI/click.wav"));
//   source->SetOutputAudioMixerGroup(mixer->FindGroup("GUI"));
//   source->Play();
//   ... frames later: source->GetTimeSamples(), source->IsPlaying()
//
// The position follows the engine's unscaled frame time times the pitch,
// like an audio device that keeps playing while the game is slowed or
// paused. It is worked out when read, so it does not depend on the order in
// which components update. A clip that is not looping ends by itself (the
// source stops and rewinds); playing without a clip stays silent and
// counts as not playing. Disabling the component stops it.

#include <cstdint>
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Component.h"

namespace Platform {

class AudioSource : public Component {
public:
    AudioSource() = default;

    // A new clip stops the one playing.
    void SetClip(std::shared_ptr<AudioClip> clip);
    const std::shared_ptr<AudioClip>& GetClip() const { return m_clip; }

    // From the start position set while stopped (SetTime), else from 0;
    // playing again while playing restarts.
    void Play();
    // Stops and rewinds.
    void Stop();
    void Pause();
    void UnPause();
    bool IsPlaying() const;
    bool IsPaused() const;

    void SetLoop(bool loop);
    bool GetLoop() const { return m_loop; }
    // 0 to 1.
    void SetVolume(float volume);
    float GetVolume() const { return m_volume; }
    // 0 (held) to 3; the rate at which the position moves.
    void SetPitch(float pitch);
    float GetPitch() const { return m_pitch; }
    // 0 fully 2D, 1 fully 3D.
    void SetSpatialBlend(float blend);
    float GetSpatialBlend() const { return m_spatialBlend; }
    void SetMute(bool mute) { m_mute = mute; }
    bool GetMute() const { return m_mute; }
    // Starts by itself when enabled with a clip (true unless set).
    void SetPlayOnAwake(bool play) { m_playOnAwake = play; }
    bool GetPlayOnAwake() const { return m_playOnAwake; }

    void SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> group) {
        m_output = std::move(group);
    }
    const std::shared_ptr<AudioMixerGroup>& GetOutputAudioMixerGroup() const { return m_output; }

    // Position in seconds and in sample frames within the clip. Values
    // outside the clip are brought inside it (logged).
    double GetTime() const;
    void SetTime(double seconds);
    int64_t GetTimeSamples() const;
    void SetTimeSamples(int64_t samples);

    // What a listener would hear as a gain: 0 when stopped, paused, muted,
    // without a clip or without an enabled listener; else the volume times the
    // mixer groups' gains and the listener volume.
    float GetAudibleVolume() const;

protected:
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    enum class EState { STOPPED, PLAYING, PAUSED };
    // Brings the position up to now and ends a finished clip.
    void Sync() const;
    void Anchor(double samples) const;
    void TraceState(const char* kind) const;
    int64_t ClampSamples(int64_t samples) const;

    std::shared_ptr<AudioClip> m_clip;
    std::shared_ptr<AudioMixerGroup> m_output;
    bool m_loop = false;
    bool m_mute = false;
    bool m_playOnAwake = true;
    float m_volume = 1.0f;
    float m_pitch = 1.0f;
    float m_spatialBlend = 0.0f;

    // Playback is kept as a position at an anchor time; reading works it
    // forward, so these change inside const getters.
    mutable EState m_state = EState::STOPPED;
    mutable double m_anchorSamples = 0.0;
    mutable double m_anchorTime = 0.0;
    int64_t m_startSamples = 0;
};

}  // namespace Platform
