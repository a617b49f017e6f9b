/*
 * Keeps one clip's playback clock: Play rewinds and starts it, Update advances it through
 * Simulate, and Stop, SetClip or the end of a clip that does not loop halts it. The time lives in
 * m_timeSeconds, which stays at 0 or above, and GetNormalizedTime divides it by the clip length.
 */
#include "platform/fx/Animation.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace Platform {

void Animation::SetClip(Clip clip) {
    if (!std::isfinite(clip.length) || clip.length < 0.0f)
        clip.length = 0.0f;
    m_clip = std::move(clip);
    m_playing = false;
    m_timeSeconds = 0.0f;
}

void Animation::SetSpeed(float speed) {
    if (std::isfinite(speed))
        m_speed = speed;
    else
        Log::Warning("Animation", "non-finite speed refused");
}

bool Animation::Play() {
    if (!HasClip())
        return false;
    m_playing = true;
    m_timeSeconds = 0.0f;
    // Such a clip is over before its first step, so Play returns true while IsPlaying already
    // reads false.
    if (!m_clip.loop && m_clip.length <= 0.0f)
        m_playing = false;
    return true;
}

bool Animation::Play(std::string_view name) {
    if (!HasClip() || name != m_clip.name) {
        Log::Warning("Animation", "no clip \"" + std::string(name) + "\" on \"" +
                                      GetGameObject().GetName() + "\"");
        return false;
    }
    return Play();
}

void Animation::Stop() {
    m_playing = false;
    m_timeSeconds = 0.0f;
}

void Animation::SetTime(float seconds) {
    if (std::isfinite(seconds))
        m_timeSeconds = seconds < 0.0f ? 0.0f : seconds;
}

float Animation::GetNormalizedTime() const {
    if (m_clip.length <= 0.0f)
        return 0.0f;
    return m_timeSeconds / m_clip.length;
}

void Animation::Simulate(float dt) {
    if (!m_playing || !std::isfinite(dt))
        return;
    m_timeSeconds += dt * m_speed;
    // A negative speed runs playback back to 0, where it waits and still counts as playing.
    if (m_timeSeconds < 0.0f)
        m_timeSeconds = 0.0f;
    if (!m_clip.loop && m_timeSeconds >= m_clip.length) {
        // Landing exactly on the length makes GetNormalizedTime read 1.
        m_timeSeconds = m_clip.length;
        m_playing = false;
    }
}

void Animation::OnEnable() {
    if (m_playAutomatically && HasClip())
        Play();
}

void Animation::Update() {
    Simulate(Time::DeltaTime());
}

}  // namespace Platform
