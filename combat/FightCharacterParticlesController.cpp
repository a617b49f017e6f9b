#include "combat/FightCharacterParticlesController.h"

#include <sstream>

namespace Korvane {
namespace {

std::string Call(const char* name, EParticleFX fx, const std::string& rest) {
    std::ostringstream out;
    out << name << "(" << static_cast<int>(fx) << rest << ")";
    return out.str();
}

const char* Bool(bool value) {
    return value ? ", true" : ", false";
}

}  // namespace

void FightCharacterParticlesController::PlayParticles(EParticleFX fx, bool playChildren,
                                                      bool disableAfterOnePlay) {
    m_recordedCalls.push_back(
        Call("PlayParticles", fx, std::string(Bool(playChildren)) + Bool(disableAfterOnePlay)));
}

void FightCharacterParticlesController::StopParticles(EParticleFX fx, bool stopChildren) {
    m_recordedCalls.push_back(Call("StopParticles", fx, Bool(stopChildren)));
}

void FightCharacterParticlesController::DisableParticleSystemObjectWithWaitTime(EParticleFX fx,
                                                                                float waitTime) {
    std::ostringstream rest;
    rest << ", " << waitTime;
    m_recordedCalls.push_back(Call("DisableParticleSystemObjectWithWaitTime", fx, rest.str()));
}

}  // namespace Korvane
