/*
 * Plays, stops and hides a fighter's effects, each picked by an EParticleFX value. Awake copies
 * the field references into the ParticleSystems map, and from then on playing, stopping and hiding
 * find their system through that map. A reference assigned to a field after Awake is therefore not
 * seen until the map is filled again. Delayed hiding runs in HideAfter, which keeps its own
 * reference and looks at it again once the wait is over.
 */
#include "combat/FightCharacterParticlesController.h"

#include <cmath>

#include "combat/FightCharacter.h"
#include "platform/core/GameObject.h"
#include "platform/fx/ParticleSystem.h"

namespace Korvane {
namespace {

// The names follow the enum values and the array in Field; change all three together. A name left
// out still compiles and leaves a null pointer at the end.
constexpr const char* K_FIELD_NAMES[FightCharacterParticlesController::K_EFFECT_COUNT] = {
    "m_bleedingStrikeHemorrhageParticles",
    "m_tremorParticles",
    "m_stunParticles",
    "m_devastatingAttackParticles",
    "m_interceptSprintParticles",
    "m_demoralizingHowlParticles",
    "m_buffParticles",
    "m_debuffParticles",
    "m_bleedParticles",
    "m_blindRageStartParticles",
    "m_blindRageLoopParticles",
};

}  // namespace

const char* FightCharacterParticlesController::FieldName(EParticleFX fx) {
    const int index = static_cast<int>(fx);
    return index >= 0 && index < K_EFFECT_COUNT ? K_FIELD_NAMES[index] : "";
}

FightCharacterParticlesController::SystemRef* FightCharacterParticlesController::Field(
    EParticleFX fx) {
    // Rebuilt on each call because it holds addresses of this object's own members.
    SystemRef* fields[K_EFFECT_COUNT] = {
        &m_bleedingStrikeHemorrhageParticles,
        &m_tremorParticles,
        &m_stunParticles,
        &m_devastatingAttackParticles,
        &m_interceptSprintParticles,
        &m_demoralizingHowlParticles,
        &m_buffParticles,
        &m_debuffParticles,
        &m_bleedParticles,
        &m_blindRageStartParticles,
        &m_blindRageLoopParticles,
    };
    const int index = static_cast<int>(fx);
    return index >= 0 && index < K_EFFECT_COUNT ? fields[index] : nullptr;
}

const FightCharacterParticlesController::SystemRef* FightCharacterParticlesController::Field(
    EParticleFX fx) const {
    // The other overload only takes addresses and writes nothing, so the object stays unchanged,
    // and the result is const again on return.
    return const_cast<FightCharacterParticlesController*>(this)->Field(fx);
}

void FightCharacterParticlesController::Awake() {
    Character = GetComponent<FightCharacter>();
    ParticleSystems.clear();
    for (int i = 0; i < K_EFFECT_COUNT; ++i) {
        const auto fx = static_cast<EParticleFX>(i);
        // Absent systems are stored too, so each value has an entry and absence shows as a null
        // from Get.
        ParticleSystems[fx] = *Field(fx);
    }
}

void FightCharacterParticlesController::Start() {
    for (auto& [fx, system] : ParticleSystems) {
        if (auto* present = system.Get())
            present->GetGameObject().SetActive(false);
    }
}

Platform::ParticleSystem* FightCharacterParticlesController::System(EParticleFX fx) const {
    auto it = ParticleSystems.find(fx);
    return it == ParticleSystems.end() ? nullptr : it->second.Get();
}

void FightCharacterParticlesController::PlayParticles(EParticleFX fx, bool playChildren,
                                                      bool disableAfterOnePlay) {
    auto* system = System(fx);
    if (!system)
        return;
    // Start or an earlier hide may have left the object off, so it is switched on before Play.
    system->GetGameObject().SetActive(true);
    system->Play(playChildren);
    // Each such call starts its own wait. With a duration of 2 s, plays at 0 s and 2 s start two
    // waits, and the first hides the effect at 3 s, during the second play.
    if (disableAfterOnePlay)
        DisableParticleSystemObject(fx);
}

void FightCharacterParticlesController::StopParticles(EParticleFX fx, bool stopChildren) {
    if (auto* system = System(fx))
        system->Stop(stopChildren);
}

void FightCharacterParticlesController::DisableParticleSystemObject(EParticleFX fx) {
    if (auto* system = System(fx))
        StartRoutine(HideAfter(SystemRef(system), system->GetDuration() + 1.0f, true));
}

void FightCharacterParticlesController::DisableParticleSystemObjectWithWaitTime(EParticleFX fx,
                                                                                float waitTime) {
    auto* system = System(fx);
    if (!system)
        return;
    system->Stop(true);
    // A NaN or infinite wait counts as 0, so the object is still hidden. Stop has already run,
    // hence the false.
    StartRoutine(HideAfter(SystemRef(system), std::isfinite(waitTime) ? waitTime : 0.0f, false));
}

void FightCharacterParticlesController::DisableParticleSystemObjectImmediate(EParticleFX fx) {
    if (auto* system = System(fx))
        system->GetGameObject().SetActive(false);
}

float FightCharacterParticlesController::GetParticleSystemDuration(EParticleFX fx) const {
    const auto* system = System(fx);
    return system ? system->GetDuration() : 0.0f;
}

Platform::Routine FightCharacterParticlesController::HideAfter(SystemRef system, float seconds,
                                                               bool stopFirst) {
    co_await Platform::WaitForSeconds(seconds);
    // The system may have been destroyed during the wait, so the reference is read again here.
    auto* present = system.Get();
    if (!present)
        co_return;
    if (stopFirst)
        present->Stop(true);
    present->GetGameObject().SetActive(false);
}

}  // namespace Korvane
