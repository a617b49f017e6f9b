#pragma once
// A fighter's particle effects (special attacks and conditions), on the
// fighter's object.
//
// For now the requests the status effects make, recorded; the particle
// systems themselves come with the fight's effects.

#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace Korvane {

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
    void PlayParticles(EParticleFX fx, bool playChildren, bool disableAfterOnePlay);
    void StopParticles(EParticleFX fx, bool stopChildren);
    // Stops the system at once and deactivates its object after waitTime seconds.
    void DisableParticleSystemObjectWithWaitTime(EParticleFX fx, float waitTime);

    // Calls made on the parts still to come, in order.
    std::vector<std::string> m_recordedCalls;
};

}  // namespace Korvane
