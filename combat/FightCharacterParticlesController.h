#pragma once
// A fighter's particle effects (special attacks and conditions), on the
// fighter's object: eleven particle systems placed on the model, each
// switched off at start and shown only while played.
//
//   particles->PlayParticles(EParticleFX::TREMOR, true, true);   // hides itself
//   particles->DisableParticleSystemObjectWithWaitTime(EParticleFX::BLEED, 2);
//
// A value whose system is absent is skipped. The hiding waits are routines
// of this controller: they run in game time, and one started before a
// replay still hides the effect when it ends.

#include <map>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace Platform {
class ParticleSystem;
}

namespace Korvane {

class FightCharacter;

enum class EParticleFX : int {
    HEMORRHAGE = 0,
    TREMOR = 1,
    STUN = 2,
    DEVASTATING_ATTACK = 3,
    INTERCEPT_SPRINT = 4,
    DEMORALIZING_HOWL = 5,
    BUFF = 6,
    DEBUFF = 7,
    BLEED = 8,
    BLIND_RAGE_START_PARTICLES = 9,
    BLIND_RAGE_LOOP_PARTICLES = 10,
};

class FightCharacterParticlesController : public Platform::Component {
public:
    using SystemRef = Platform::Ref<Platform::ParticleSystem>;

    // Paired with EParticleFX in this order (hemorrhage and bleeding strike share the first).
    SystemRef m_bleedingStrikeHemorrhageParticles;
    SystemRef m_tremorParticles;
    SystemRef m_stunParticles;
    SystemRef m_devastatingAttackParticles;
    SystemRef m_interceptSprintParticles;
    SystemRef m_demoralizingHowlParticles;
    SystemRef m_buffParticles;
    SystemRef m_debuffParticles;
    SystemRef m_bleedParticles;
    SystemRef m_blindRageStartParticles;
    SystemRef m_blindRageLoopParticles;

    Platform::Ref<FightCharacter> Character;
    std::map<EParticleFX, SystemRef> ParticleSystems;

    // The eleven fields in EParticleFX order, for building the map and templates.
    static constexpr int K_EFFECT_COUNT = 11;
    SystemRef* Field(EParticleFX fx);
    const SystemRef* Field(EParticleFX fx) const;
    static const char* FieldName(EParticleFX fx);

    virtual void PlayParticles(EParticleFX fx, bool playChildren, bool disableAfterOnePlay);
    virtual void StopParticles(EParticleFX fx, bool stopChildren);
    // Hidden after the main duration + 1 s: stopped with its children, object off.
    void DisableParticleSystemObject(EParticleFX fx);
    // Stops the system at once and deactivates its object after waitTime seconds.
    virtual void DisableParticleSystemObjectWithWaitTime(EParticleFX fx, float waitTime);
    virtual void DisableParticleSystemObjectImmediate(EParticleFX fx);
    // The main duration; 0 when absent.
    float GetParticleSystemDuration(EParticleFX fx) const;

protected:
    void Awake() override;
    void Start() override;

private:
    Platform::ParticleSystem* System(EParticleFX fx) const;
    Platform::Routine HideAfter(SystemRef system, float seconds, bool stopFirst);
};

}  // namespace Korvane
