#pragma once
// A one-clip animation player (the legacy kind a camera cut uses): one clip
// by name with a length and a loop flag, Play, Stop, and where playback is.
// Clips carry no curves here; the clip's length and time are what callers
// use (a camera cut lasts as long as its clip).
//
//   animation->SetClip({"cam_intro_02", 4.5f, false});
//   animation->Play();
//   ... 4.5 s later: IsPlaying() is false, GetNormalizedTime() is 1.
//
// Steps in Update by the scaled frame time times the speed. A looping clip
// plays on (its normalized time runs past 1, a whole number per loop); a
// clip that does not loop stops at its end. A clip of length 0 ends at
// once (its normalized time reads 0). With play automatically set, the clip plays when the
// component is enabled.

#include <string>
#include <string_view>

#include "platform/core/Component.h"

namespace Platform {

class Animation : public Component {
public:
    struct Clip {
        std::string name;
        float length = 0.0f;
        bool loop = false;
    };

    const Clip& GetClip() const { return m_clip; }
    // Also stops playback and rewinds. A negative or NaN length reads as 0.
    void SetClip(Clip clip);
    bool HasClip() const { return !m_clip.name.empty(); }
    bool GetPlayAutomatically() const { return m_playAutomatically; }
    void SetPlayAutomatically(bool value) { m_playAutomatically = value; }
    float GetSpeed() const { return m_speed; }
    void SetSpeed(float speed);

    // Plays the clip from its start; false (nothing happens) without a clip.
    bool Play();
    // Plays when name is the clip's name; false otherwise.
    bool Play(std::string_view name);
    // Stops and rewinds.
    void Stop();
    bool IsPlaying() const { return m_playing; }
    bool IsPlaying(std::string_view name) const { return m_playing && name == m_clip.name; }

    float GetTime() const { return m_timeSeconds; }
    void SetTime(float seconds);
    float GetNormalizedTime() const;

    // One step of dt seconds; Update calls it with the frame's time.
    void Simulate(float dt);

protected:
    void OnEnable() override;
    void Update() override;

private:
    Clip m_clip;
    bool m_playAutomatically = true;
    float m_speed = 1.0f;
    bool m_playing = false;
    float m_timeSeconds = 0.0f;
};

}  // namespace Platform
