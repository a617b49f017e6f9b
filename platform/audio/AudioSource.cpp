/*
 * Models playback as a clip position at an anchor time and works out the current position from the
 * unscaled clock. Sync moves that pair forward and ends a finished one-shot; changes to loop,
 * pitch or position call it first, so the time already passed is counted under the old settings.
 * While stopped, the place to start from is held apart in m_startSamples, which the next Play uses
 * up.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/audio/AudioListener.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"

namespace Platform {
namespace {

constexpr const char* K_TAG = "Audio";
constexpr float K_MAX_PITCH = 3.0f;

float Clamp01(float v) {
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == m_clip)
        return;
    // Stop runs before the swap, so the elapsed time is measured against the old clip and the
    // trace names it.
    if (m_state != EState::STOPPED)
        Stop();
    m_clip = std::move(clip);
    m_startSamples = 0;
}

void AudioSource::Play() {
    // A one-shot that ran out since the last read is ended here, so its audio_end comes before the
    // new audio_play.
    Sync();
    if (!m_clip || m_clip->GetSamples() <= 0) {
        // Nothing to play: silent, and free for the next caller.
        m_state = EState::STOPPED;
        m_startSamples = 0;
        TraceState("audio_play");
        return;
    }
    // The start position counts only from STOPPED and only once: after SetTimeSamples(500), the
    // first Play begins at 500 and a second one at 0.
    const int64_t start = m_state == EState::STOPPED ? m_startSamples : 0;
    m_startSamples = 0;
    m_state = EState::PLAYING;
    Anchor(static_cast<double>(start));
    TraceState("audio_play");
}

void AudioSource::Stop() {
    Sync();
    // Read after Sync, so a clip that has just ended by itself is traced as audio_end without an
    // audio_stop as well.
    const bool wasSounding = m_state != EState::STOPPED;
    m_state = EState::STOPPED;
    m_anchorSamples = 0.0;
    m_startSamples = 0;
    if (wasSounding)
        TraceState("audio_stop");
}

void AudioSource::Pause() {
    Sync();
    if (m_state != EState::PLAYING)
        return;
    // Frozen as a whole sample frame. Sync leaves a paused source alone, so this value holds until
    // UnPause or a seek.
    m_anchorSamples = static_cast<double>(GetTimeSamples());
    m_state = EState::PAUSED;
    TraceState("audio_pause");
}

void AudioSource::UnPause() {
    if (m_state != EState::PAUSED)
        return;
    m_state = EState::PLAYING;
    // Takes a fresh anchor time; with the old one the paused stretch would count as played.
    Anchor(m_anchorSamples);
    TraceState("audio_unpause");
}

bool AudioSource::IsPlaying() const {
    Sync();
    return m_state == EState::PLAYING;
}

bool AudioSource::IsPaused() const {
    return m_state == EState::PAUSED;
}

void AudioSource::SetLoop(bool loop) {
    // The end of a one-shot clip that has already passed must not be undone.
    Sync();
    m_loop = loop;
}

void AudioSource::SetVolume(float volume) {
    m_volume = Clamp01(volume);
}

void AudioSource::SetPitch(float pitch) {
    // Settles the time so far at the old pitch. Otherwise one second at 48000 Hz and pitch 1,
    // followed by a change to 2, would read as 96000 instead of 48000.
    Sync();
    if (m_state == EState::PLAYING)
        Anchor(m_anchorSamples);
    m_pitch = std::isnan(pitch) ? 1.0f : std::clamp(pitch, 0.0f, K_MAX_PITCH);
}

void AudioSource::SetSpatialBlend(float blend) {
    m_spatialBlend = Clamp01(blend);
}

double AudioSource::GetTime() const {
    if (!m_clip)
        return 0.0;
    return static_cast<double>(GetTimeSamples()) / m_clip->GetFrequency();
}

void AudioSource::SetTime(double seconds) {
    if (!m_clip)
        return;
    if (!std::isfinite(seconds)) {
        Log::Warning(K_TAG, "refused a clip time that is not a number");
        return;
    }
    // Clamped as a double because casting one beyond the int64_t range is undefined. The bounds
    // lie just outside the clip, so ClampSamples still notices and logs: 10 s in a clip of 48000
    // frames becomes 48000 here and 47999 there.
    SetTimeSamples(static_cast<int64_t>(std::clamp(seconds * m_clip->GetFrequency(), -1.0,
                                                   static_cast<double>(m_clip->GetSamples()))));
}

int64_t AudioSource::GetTimeSamples() const {
    Sync();
    if (m_state == EState::STOPPED)
        return m_startSamples;
    // The position is summed from frame times; a hair of rounding must not
    // read as the sample before.
    return static_cast<int64_t>(std::floor(m_anchorSamples + 1e-6));
}

void AudioSource::SetTimeSamples(int64_t samples) {
    if (!m_clip)
        return;
    Sync();
    samples = ClampSamples(samples);
    if (m_state == EState::STOPPED) {
        m_startSamples = samples;
    } else {
        // A playing source carries on from the new place; a paused one stays paused there.
        Anchor(static_cast<double>(samples));
    }
}

float AudioSource::GetAudibleVolume() const {
    // IsPlaying syncs first, so a one-shot that has run out already counts as silent.
    if (!IsPlaying() || m_mute || !m_clip || AudioListener::ActiveCount() == 0)
        return 0.0f;
    const float groupGain = m_output ? m_output->GetGain() : 1.0f;
    return m_volume * groupGain * AudioListener::GetVolume();
}

void AudioSource::OnEnable() {
    // Looks at the clip only at this moment; one set after enabling needs its own Play.
    if (m_playOnAwake && m_clip)
        Play();
}

void AudioSource::Update() {
    // Reading brings a finished one-shot to its end in the frame it ends, so
    // the trace shows it there.
    Sync();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Sync() const {
    if (m_state != EState::PLAYING || !m_clip)
        return;
    const double now = Time::UnscaledTime();
    const double samples = static_cast<double>(m_clip->GetSamples());
    // Half a second after an anchor at 0, a 44100 Hz clip at pitch 2 stands at 0.5 * 44100 * 2 =
    // 44100.
    double position = m_anchorSamples + (now - m_anchorTime) * m_clip->GetFrequency() * m_pitch;
    if (position >= samples) {
        if (m_loop) {
            // A long gap may pass the end several times, so the remainder is taken: 2500 in a clip
            // of 1000 frames becomes 500.
            position = std::fmod(position, samples);
        } else {
            m_state = EState::STOPPED;
            m_anchorSamples = 0.0;
            TraceState("audio_end");
            return;
        }
    }
    m_anchorSamples = position;
    m_anchorTime = now;
}

void AudioSource::Anchor(double samples) const {
    m_anchorSamples = samples;
    m_anchorTime = Time::UnscaledTime();
}

int64_t AudioSource::ClampSamples(int64_t samples) const {
    // The last valid position is one before the length; an empty or absent clip leaves only 0.
    const int64_t last = m_clip ? std::max<int64_t>(0, m_clip->GetSamples() - 1) : 0;
    if (samples < 0 || samples > last) {
        Log::Warning(K_TAG, "clip position " + std::to_string(samples) + " is outside \"" +
                                (m_clip ? m_clip->GetName() : std::string()) + "\"");
        return std::clamp<int64_t>(samples, 0, last);
    }
    return samples;
}

void AudioSource::TraceState(const char* kind) const {
    if (!Trace::Active())
        return;
    nlohmann::ordered_json fields;
    fields["source"] = GetGameObject().GetName();
    fields["clip"] = m_clip ? nlohmann::ordered_json(m_clip->GetName()) : nlohmann::ordered_json();
    if (std::string_view(kind) == "audio_play") {
        fields["group"] =
            m_output ? nlohmann::ordered_json(m_output->GetName()) : nlohmann::ordered_json();
        fields["volume"] = m_volume;
        fields["loop"] = m_loop;
        // Play sets the state and anchor before tracing, so this reads the position it starts
        // from.
        fields["time"] = GetTime();
    }
    Trace::Emit(kind, fields);
}

}  // namespace Platform
