#pragma once
// A particle system as data: it plays, stops, pauses and emits, and reports
// what it shows (how many particles are alive, their age, colour, size)
// without drawing anything.
//
//   auto stun = object->AddComponent<ParticleSystem>();
//   stun->SetDuration(2.0f);
//   stun->SetRateOverTime(20.0f);
//   stun->Play();                                  // with the systems below it
//   ...
//   stun->Stop(true, ParticleSystemStopBehavior::StopEmitting);   // live ones age out
//
// Stepping: in Update, by the scaled frame time (unscaled when set) times
// the simulation speed. Each step ages the live particles (those reaching
// their lifetime die), then, while the system emits, moves its playback
// time and emits rate x time particles (fractions carried to the next step).
// A looping system starts a new cycle at the end of its duration; one that
// does not loop stops emitting and is stopped once its last particle died.
// The start delay holds emission back at the start of a play.
//
// withChildren: Play, Stop, Pause, Clear and IsAlive also act on the
// particle systems of the object's descendants (inactive ones included),
// as engines do. Systems on inactive objects do not step.
//
// Bad settings (NaN, negative rates or lifetimes, a negative Emit count)
// are refused or ignored with a logged warning.

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/ui/UITypes.h"

namespace Platform {

enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };

class ParticleSystem : public Component {
public:
    struct Particle {
        float age = 0.0f;
        float lifetime = 0.0f;
        float size = 0.0f;
        Color color;
        glm::vec3 position{0.0f};  // where it was emitted, in world space
    };

    // The main settings.
    float GetDuration() const { return m_duration; }
    void SetDuration(float seconds);  // at least 0.05 s
    bool GetLooping() const { return m_looping; }
    void SetLooping(bool value) { m_looping = value; }
    float GetStartDelay() const { return m_startDelay; }
    void SetStartDelay(float seconds);
    float GetStartLifetime() const { return m_startLifetime; }
    void SetStartLifetime(float seconds);
    float GetStartSize() const { return m_startSize; }
    void SetStartSize(float size);
    const Color& GetStartColor() const { return m_startColor; }
    void SetStartColor(const Color& color);
    bool GetPlayOnAwake() const { return m_playOnAwake; }
    void SetPlayOnAwake(bool value) { m_playOnAwake = value; }
    int GetMaxParticles() const { return m_maxParticles; }
    void SetMaxParticles(int count);
    float GetSimulationSpeed() const { return m_simulationSpeed; }
    void SetSimulationSpeed(float speed);
    bool GetUseUnscaledTime() const { return m_useUnscaledTime; }
    void SetUseUnscaledTime(bool value) { m_useUnscaledTime = value; }

    // Emission.
    bool GetEmissionEnabled() const { return m_emissionEnabled; }
    void SetEmissionEnabled(bool value) { m_emissionEnabled = value; }
    float GetRateOverTime() const { return m_rateOverTime; }
    void SetRateOverTime(float perSecond);

    // Playback. A stopped system starts a new cycle; a paused one resumes.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    // Removes every live particle; playback goes on.
    void Clear(bool withChildren = true);
    // Emits count particles at once, playing or not (up to the maximum).
    void Emit(int count);

    bool IsPlaying() const { return m_state == State::Playing; }
    bool IsPaused() const { return m_state == State::Paused; }
    bool IsStopped() const { return m_state == State::Stopped; }
    bool IsEmitting() const;
    // Playing, paused, or with live particles.
    bool IsAlive(bool withChildren = true) const;
    // Seconds into the current cycle.
    float GetTime() const { return static_cast<float>(m_time); }

    int ParticleCount() const { return static_cast<int>(m_particles.size()); }
    const std::vector<Particle>& GetParticles() const { return m_particles; }
    // Emitted since the component was made, for tests of rates.
    int64_t TotalEmitted() const { return m_totalEmitted; }

    // One step of dt seconds; Update calls it with the frame's time.
    void Simulate(float dt);

protected:
    void OnEnable() override;
    void Update() override;

private:
    enum class State { Stopped, Playing, Paused };
    std::vector<ParticleSystem*> Family(bool withChildren) const;
    void PlaySelf();
    void EmitParticles(int count);

    float m_duration = 5.0f;
    bool m_looping = true;
    float m_startDelay = 0.0f;
    float m_startLifetime = 5.0f;
    float m_startSize = 1.0f;
    Color m_startColor = Colors::White;
    bool m_playOnAwake = true;
    int m_maxParticles = 1000;
    float m_simulationSpeed = 1.0f;
    bool m_useUnscaledTime = false;
    bool m_emissionEnabled = true;
    float m_rateOverTime = 10.0f;

    State m_state = State::Stopped;
    bool m_emitting = false;
    // Double, so that many short steps add up to whole particles exactly.
    double m_time = 0.0;
    double m_delayLeft = 0.0;
    double m_emitCarry = 0.0;
    std::vector<Particle> m_particles;
    int64_t m_totalEmitted = 0;
};

}  // namespace Platform
