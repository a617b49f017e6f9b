/*
 * Simulates the emission and ageing of particles without drawing them. Play, Stop and Pause set
 * the state of each system in the family, and Simulate, called by Update with the frame time, does
 * the work over time. State and m_emitting are separate: a system that does not loop stays Playing
 * with m_emitting off until its last particle dies, while Stop goes to Stopped at once and by
 * default leaves live particles to age out.
 */
#include "platform/fx/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace Platform {

namespace {

constexpr float kMinDuration = 0.05f;

bool Usable(const char* what, float value, const ParticleSystem& system) {
    if (std::isfinite(value) && value >= 0.0f)
        return true;
    Log::Warning("Particles", std::string("ParticleSystem \"") + system.GetGameObject().GetName() +
                                  "\": " + what + " " + std::to_string(value) + " refused");
    return false;
}

}  // namespace

void ParticleSystem::SetDuration(float seconds) {
    // The minimum also keeps the fmod in Simulate from dividing by zero.
    if (Usable("duration", seconds, *this))
        m_duration = std::max(seconds, kMinDuration);
}

void ParticleSystem::SetStartDelay(float seconds) {
    if (Usable("start delay", seconds, *this))
        m_startDelay = seconds;
}

void ParticleSystem::SetStartLifetime(float seconds) {
    if (Usable("start lifetime", seconds, *this))
        m_startLifetime = seconds;
}

void ParticleSystem::SetStartSize(float size) {
    if (Usable("start size", size, *this))
        m_startSize = size;
}

void ParticleSystem::SetStartColor(const Color& color) {
    if (std::isfinite(color.r) && std::isfinite(color.g) && std::isfinite(color.b) &&
        std::isfinite(color.a))
        m_startColor = color;
    else
        Log::Warning("Particles", "non-finite start colour refused");
}

void ParticleSystem::SetMaxParticles(int count) {
    m_maxParticles = std::max(count, 0);
}

void ParticleSystem::SetSimulationSpeed(float speed) {
    if (Usable("simulation speed", speed, *this))
        m_simulationSpeed = speed;
}

void ParticleSystem::SetRateOverTime(float perSecond) {
    if (Usable("rate over time", perSecond, *this))
        m_rateOverTime = perSecond;
}

// Lists this system first, then those below it. The const_cast lets the const IsAlive share the
// walk with the methods that change state.
std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) const {
    std::vector<ParticleSystem*> family{const_cast<ParticleSystem*>(this)};
    if (!withChildren)
        return family;
    for (auto& child : GetGameObject().GetComponentsInChildren<ParticleSystem>(true)) {
        if (child.Get() && child.Get() != this)
            family.push_back(child.Get());
    }
    return family;
}

void ParticleSystem::PlaySelf() {
    // This includes a system that has finished emitting but still has live particles: Play does
    // not restart it until they are gone.
    if (m_state == State::Playing)
        return;
    // Resuming keeps the playback time, the remaining delay and the carried fraction as Pause left
    // them.
    if (m_state == State::Paused) {
        m_state = State::Playing;
        return;
    }
    m_state = State::Playing;
    m_emitting = true;
    m_time = 0.0;
    m_delayLeft = m_startDelay;
    m_emitCarry = 0.0;
}

void ParticleSystem::Play(bool withChildren) {
    for (auto* system : Family(withChildren)) system->PlaySelf();
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    for (auto* system : Family(withChildren)) {
        system->m_state = State::Stopped;
        system->m_emitting = false;
        system->m_emitCarry = 0.0;
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear)
            system->m_particles.clear();
    }
}

void ParticleSystem::Pause(bool withChildren) {
    for (auto* system : Family(withChildren)) {
        if (system->m_state == State::Playing)
            system->m_state = State::Paused;
    }
}

void ParticleSystem::Clear(bool withChildren) {
    for (auto* system : Family(withChildren)) system->m_particles.clear();
}

void ParticleSystem::Emit(int count) {
    if (count < 0) {
        Log::Warning("Particles", "Emit with a negative count ignored");
        return;
    }
    EmitParticles(count);
}

void ParticleSystem::EmitParticles(int count) {
    // Lowering the maximum does not remove live particles, so room can be negative and is held at
    // 0. With a maximum of 100 and 95 alive, a request for 20 emits 5 and the other 15 are lost,
    // not postponed.
    const int room = m_maxParticles - ParticleCount();
    count = std::min(count, std::max(room, 0));
    const glm::vec3 position = GetTransform().GetPosition();
    for (int i = 0; i < count; ++i)
        m_particles.push_back({0.0f, m_startLifetime, m_startSize, m_startColor, position});
    m_totalEmitted += count;
}

bool ParticleSystem::IsEmitting() const {
    return m_state == State::Playing && m_emitting;
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    for (const auto* system : Family(withChildren)) {
        if (system->m_state != State::Stopped || !system->m_particles.empty())
            return true;
    }
    return false;
}

void ParticleSystem::Simulate(float dt) {
    if (m_state == State::Paused || !std::isfinite(dt) || dt <= 0.0f)
        return;
    // Ageing comes before emission, so a particle born in this step keeps age 0 until the next
    // one. Stopped systems pass through here too, which is how their remaining particles die.
    for (auto& p : m_particles) p.age += dt;
    std::erase_if(m_particles, [](const Particle& p) { return p.age >= p.lifetime; });

    if (m_state == State::Playing && m_emitting) {
        double step = dt;
        if (m_delayLeft > 0.0) {
            // A step can straddle the end of the delay: with 0.3 s left and a step of 0.5 s, the
            // remaining 0.2 s already emits.
            const double used = std::min(m_delayLeft, step);
            m_delayLeft -= used;
            step -= used;
        }
        if (step > 0.0) {
            // Only the time up to the end of the duration emits: at 1.9 s of 2 s, a step of 0.5 s
            // counts as 0.1 s. If SetDuration moved the end behind m_time, the step is negative,
            // nothing is emitted and m_time falls back to the end.
            if (!m_looping)
                step = std::min(step, m_duration - m_time);
            if (m_emissionEnabled && step > 0.0) {
                m_emitCarry += m_rateOverTime * step;
                // A hair of slack so that 60 steps of 1/60 s at 10 per second give 10.
                const double whole = std::floor(m_emitCarry + 1e-9);
                // The slack can round up a carry just below a whole number, which would leave a
                // tiny negative rest.
                m_emitCarry = std::max(0.0, m_emitCarry - whole);
                // The cap keeps the conversion to int in range at extreme rates or steps.
                EmitParticles(static_cast<int>(std::min(whole, 1e6)));
            }
            m_time += step;
            if (m_looping) {
                m_time = std::fmod(m_time, static_cast<double>(m_duration));
            } else if (m_time >= m_duration - 1e-9) {
                m_time = m_duration;
                m_emitting = false;
            }
        }
    }
    if (m_state == State::Playing && !m_emitting && m_particles.empty())
        m_state = State::Stopped;
}

void ParticleSystem::OnEnable() {
    if (m_playOnAwake)
        PlaySelf();
}

void ParticleSystem::Update() {
    const float dt = m_useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    Simulate(dt * m_simulationSpeed);
}

}  // namespace Platform
